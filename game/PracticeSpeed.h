// The playing speed: a percentage of the song's own tempo, in steps of 10
// from 40 to 150, applied to the score's time compression, and the speed
// kept for each song between runs.
#pragma once

#include <string>
#include <vector>

#include "base/Types.h"

class BG_StaffObjectArray;

class BG_PracticeSpeed {
public:
    static constexpr u32 kLowest = 40;
    static constexpr u32 kHighest = 150;
    static constexpr u32 kStep = 10;
    static constexpr u32 kNormal = 100;
    // The settings keep the speeds of this many songs, the latest first.
    static constexpr std::size_t kKeptSongs = 100;

    // The time compression that plays a song of songCompression at percent:
    // the nearest whole number of milliseconds per unit, at least 1.
    static u32 Compression(u32 songCompression, u32 percent);
    // The next speed in direction (+1 faster, -1 slower), within the range.
    static u32 Step(u32 percent, int direction);
    // Times a laid-out score anew at compression and lays it out again,
    // keeping its place in the song. A tempo at which the song does not fit
    // in time raises BG_Error and leaves the score at its old tempo.
    static void Retime(BG_StaffObjectArray& score, u32 compression);

    // 100 for a song without a kept speed.
    u32 SongSpeed(const std::string& book, const std::string& title) const;
    // Keeps the speed of a song; 100 forgets it.
    void SetSongSpeed(const std::string& book, const std::string& title, u32 percent);
    // One song a line: percent, book and title, separated by tabs.
    std::string Serialize() const;
    // Replaces what is kept; lines that do not parse are left out.
    void Parse(const std::string& text);

private:
    struct Entry {
        std::string mBook;
        std::string mTitle;
        u32 mPercent = kNormal;
    };
    std::vector<Entry> mSongs;  // latest first
};
