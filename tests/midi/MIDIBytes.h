// Writes small Standard MIDI Files for tests, byte by byte, so that every
// fixture (good or broken) is made here and never taken from elsewhere.
#pragma once

#include <algorithm>
#include <initializer_list>
#include <string>
#include <vector>

#include "base/Types.h"

inline std::string VarLen(u32 value)
{
    std::string bytes(1, char(value & 0x7F));
    while ((value >>= 7) != 0) bytes.insert(bytes.begin(), char((value & 0x7F) | 0x80));
    return bytes;
}

inline std::string U32(u32 value)
{
    return {char(value >> 24), char(value >> 16), char(value >> 8), char(value)};
}

inline std::string U16(u32 value) { return {char(value >> 8), char(value)}; }

// The events of one track, added in time order with absolute ticks.
class TrackBytes {
public:
    // Raw event bytes (status and data) at a tick.
    TrackBytes& Event(u64 tick, std::initializer_list<int> bytes)
    {
        mBytes += VarLen(u32(tick - mLast));
        mLast = tick;
        for (int b : bytes) mBytes += char(b);
        return *this;
    }
    TrackBytes& Meta(u64 tick, int type, const std::string& data)
    {
        Event(tick, {0xFF, type});
        mBytes += VarLen(u32(data.size())) + data;
        return *this;
    }
    TrackBytes& Name(const std::string& name) { return Meta(mLast, 0x03, name); }
    TrackBytes& Tempo(u64 tick, u32 microseconds)
    {
        return Meta(tick, 0x51, std::string{char(microseconds >> 16), char(microseconds >> 8), char(microseconds)});
    }
    TrackBytes& TimeSignature(u64 tick, int numerator, int power, int clocks = 24)
    {
        return Meta(tick, 0x58, std::string{char(numerator), char(power), char(clocks), 8});
    }
    TrackBytes& Key(u64 tick, int sharps, int minor = 0) { return Meta(tick, 0x59, std::string{char(sharps), char(minor)}); }
    // A note from on to off on a channel (0 to 15).
    TrackBytes& Note(u64 on, u64 off, int pitch, int channel = 0)
    {
        mPending.push_back({on, 0x90 | channel, pitch, 80});
        mPending.push_back({off, 0x80 | channel, pitch, 64});
        return *this;
    }
    // The notes added with Note, in time order, then the end of track.
    std::string Chunk(bool endOfTrack = true)
    {
        FlushNotes();
        std::string bytes = mBytes;
        if (endOfTrack) bytes += VarLen(0) + "\xFF\x2F" + std::string(1, '\0');
        return "MTrk" + U32(u32(bytes.size())) + bytes;
    }
    std::string mBytes;

private:
    struct Pending {
        u64 mTick;
        int mStatus, mPitch, mVelocity;
    };
    void FlushNotes()
    {
        std::stable_sort(mPending.begin(), mPending.end(), [](const Pending& a, const Pending& b) {
            // At one tick, note-offs first, so a repeated key is ended before it is struck again.
            return a.mTick != b.mTick ? a.mTick < b.mTick : (a.mStatus & 0xF0) < (b.mStatus & 0xF0);
        });
        for (const Pending& p : mPending) Event(p.mTick, {p.mStatus, p.mPitch, p.mVelocity});
        mPending.clear();
    }
    u64 mLast = 0;
    std::vector<Pending> mPending;
};

inline std::string MIDIHeader(u32 format, u32 tracks, u32 division)
{
    return "MThd" + U32(6) + U16(format) + U16(tracks) + U16(division);
}

inline std::string MIDIFileOf(u32 division, std::vector<std::string> chunks, u32 format = 99)
{
    if (format == 99) format = chunks.size() == 1 ? 0 : 1;
    std::string bytes = MIDIHeader(format, u32(chunks.size()), division);
    for (const std::string& chunk : chunks) bytes += chunk;
    return bytes;
}
