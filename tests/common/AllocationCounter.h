// Counts the heap allocations of the program through replaced global
// operators new and delete. Only for measuring; never linked into the programs.
#pragma once

#include <cstdint>

std::uint64_t BG_AllocationCount();
