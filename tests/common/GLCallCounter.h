// Counts the OpenGL calls a program makes: the benchmark defines the GL entry
// points it uses itself, counts each call and passes it on to the real
// library. Only for measuring; never linked into the programs.
#pragma once

#include <atomic>
#include <cstdint>

std::uint64_t BG_GLCallCount();
