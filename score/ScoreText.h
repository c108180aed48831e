// printf-style formatting of the score's error texts.
#pragma once

#include <cstdio>
#include <string>

template <typename... Args>
std::string ScoreText(const char* format, Args... args)
{
    const int length = std::snprintf(nullptr, 0, format, args...);
    if (length <= 0) {
        return format;
    }
    std::string text(static_cast<std::size_t>(length), '\0');
    std::snprintf(text.data(), text.size() + 1, format, args...);
    return text;
}
