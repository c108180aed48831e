#include "game/PracticeSpeed.h"

#include <algorithm>
#include <charconv>
#include <exception>
#include <sstream>

#include "base/Error.h"
#include "score/StaffObjectArray.h"
#include "score/StaffObjectCast.h"

namespace {

// Tabs and line breaks would split a stored line.
std::string Clean(std::string text)
{
    std::replace_if(text.begin(), text.end(), [](char c) { return c == '\t' || c == '\n' || c == '\r'; }, ' ');
    return text;
}

bool IsSpeed(u32 percent)
{
    return percent >= BG_PracticeSpeed::kLowest && percent <= BG_PracticeSpeed::kHighest &&
           percent % BG_PracticeSpeed::kStep == 0;
}

// ArrangeObjects flips the shift of every note marked to toggle it, so a
// second layout of the same notes must find them as the reader left them.
void UndoShiftToggles(BG_StaffObjectArray& score)
{
    for (BG_StaffObjectList& list : score.mStateLists) {
        for (BG_StaffObject* object : list) {
            BG_MusicNote* music = AsMusicNote(object);
            BG_StaffNote* note = AsStaffNote(object);
            if (music != nullptr && music->mToggleShift && note != nullptr) {
                note->mShifted ^= 1;
            }
        }
    }
}

}  // namespace

u32 BG_PracticeSpeed::Compression(u32 songCompression, u32 percent)
{
    const u64 scaled = (static_cast<u64>(songCompression) * kNormal * 2 + percent) / (2 * static_cast<u64>(percent));
    return static_cast<u32>(std::clamp<u64>(scaled, 1, 0xFFFFFFFF));
}

u32 BG_PracticeSpeed::Step(u32 percent, int direction)
{
    const int next = static_cast<int>(percent) + direction * static_cast<int>(kStep);
    return static_cast<u32>(std::clamp(next, static_cast<int>(kLowest), static_cast<int>(kHighest)));
}

void BG_PracticeSpeed::Retime(BG_StaffObjectArray& score, u32 compression)
{
    if (compression == score.mTimeCompression) {
        return;
    }
    // Either way the timing is built anew, which drops the measures from the
    // state lists: the layout is made again at whichever tempo stands.
    std::exception_ptr failure;
    try {
        score.SetTimeCompression(compression);
    } catch (const BG_Error&) {
        failure = std::current_exception();
    }
    UndoShiftToggles(score);
    score.ArrangeObjects();
    // Counted while the lists were being filled again: counted anew.
    score.CountPlayableNotes();
    if (failure) {
        std::rethrow_exception(failure);
    }
}

u32 BG_PracticeSpeed::SongSpeed(const std::string& book, const std::string& title) const
{
    const std::string cleanBook = Clean(book);
    const std::string cleanTitle = Clean(title);
    for (const Entry& entry : mSongs) {
        if (entry.mBook == cleanBook && entry.mTitle == cleanTitle) {
            return entry.mPercent;
        }
    }
    return kNormal;
}

void BG_PracticeSpeed::SetSongSpeed(const std::string& book, const std::string& title, u32 percent)
{
    Entry entry{Clean(book), Clean(title), percent};
    std::erase_if(mSongs, [&entry](const Entry& kept) {
        return kept.mBook == entry.mBook && kept.mTitle == entry.mTitle;
    });
    if (percent == kNormal || !IsSpeed(percent)) {
        return;
    }
    mSongs.insert(mSongs.begin(), std::move(entry));
    if (mSongs.size() > kKeptSongs) {
        mSongs.resize(kKeptSongs);
    }
}

std::string BG_PracticeSpeed::Serialize() const
{
    std::string text;
    for (const Entry& entry : mSongs) {
        text += std::to_string(entry.mPercent) + '\t' + entry.mBook + '\t' + entry.mTitle + '\n';
    }
    return text;
}

void BG_PracticeSpeed::Parse(const std::string& text)
{
    mSongs.clear();
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line) && mSongs.size() < kKeptSongs;) {
        const auto first = line.find('\t');
        const auto second = first == std::string::npos ? first : line.find('\t', first + 1);
        if (second == std::string::npos || line.find('\t', second + 1) != std::string::npos) {
            continue;
        }
        u32 percent = 0;
        const char* end = line.data() + first;
        const auto [stop, error] = std::from_chars(line.data(), end, percent);
        if (error != std::errc() || stop != end || !IsSpeed(percent) || percent == kNormal) {
            continue;
        }
        Entry entry{line.substr(first + 1, second - first - 1), line.substr(second + 1), percent};
        if (SongSpeed(entry.mBook, entry.mTitle) == kNormal) {
            mSongs.push_back(std::move(entry));
        }
    }
}
