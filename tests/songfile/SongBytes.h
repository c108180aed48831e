// Builds binary song files byte by byte, for tests that need files no
// writer of ours would make.
#pragma once

#include <string>

#include "base/Types.h"

struct SongBytes {
    std::string mBytes;

    SongBytes& Byte(u32 value)
    {
        mBytes += static_cast<char>(value & 0xFF);
        return *this;
    }
    SongBytes& U32(u32 value)
    {
        for (int i = 0; i < 4; ++i) Byte(value >> (8 * i));
        return *this;
    }
    SongBytes& Text(const std::string& text)
    {
        Byte(static_cast<u32>(text.size()));
        mBytes += text;
        return *this;
    }
    SongBytes& Raw(const std::string& bytes)
    {
        mBytes += bytes;
        return *this;
    }
    // Header text, version, title, author, 4 beats of 16, half page 1,
    // the tempo and the key byte.
    SongBytes& Header(u32 bpm = 120, u32 key = 0, const std::string& title = "T", const std::string& author = "A")
    {
        Raw("Clavorune Song File v2").Byte(1).Text(title).Text(author);
        return Byte(4).Byte(16).Byte(1).U32(bpm).Byte(key);
    }
    // A chord record of one note (tag 1), right hand, stems up, no beam.
    SongBytes& Note(u32 pitch, u32 duration, u32 location, u32 noteFlag = 0)
    {
        return Byte(1).Byte(1).Byte(noteFlag).Byte(pitch).Byte(0x02).U32(duration).U32(location);
    }
    SongBytes& Rest(u32 left, u32 duration, u32 location)
    {
        return Byte(2).Byte(left).U32(duration).U32(location);
    }
    SongBytes& Triol(u32 flag, u32 count, u32 inner, u32 line, u32 duration, u32 location)
    {
        return Byte(4).Byte(flag).U32(count).U32(inner).Byte(line).U32(duration).U32(location);
    }
    // Everything but the last n bytes.
    std::string Cut(std::size_t n) const { return mBytes.substr(0, mBytes.size() - n); }
};
