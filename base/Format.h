// printf-style formatting of the song-file and MIDI messages.
#pragma once

#include <string>

std::string BG_Format(const char* format, ...) __attribute__((format(printf, 1, 2)));
