#include "game/ComputerPiano.h"

#include <algorithm>

#include "platform/KeyCodes.h"

namespace {

struct PianoKey {
    u32 mVirtualKey;
    const char* mLetter;
    u32 mPitch;  // with the rows where they start
};

constexpr u32 kComma = 0xBC;
constexpr u32 kPeriod = 0xBE;
constexpr u32 kSemicolon = 0xBA;
constexpr u32 kSlash = 0xBF;
constexpr u32 kLeftBracket = 0xDB;
constexpr u32 kRightBracket = 0xDD;
constexpr u32 kEquals = 0xBB;
constexpr u32 kMinus = 0xBD;
constexpr u32 kKeypadPlus = 0x6B;
constexpr u32 kKeypadMinus = 0x6D;
constexpr u32 kKeyboardKey = 'K';

// The lower row first, so that where the rows overlap its letter comes first.
constexpr PianoKey kKeys[] = {
    {'Z', "Z", 48},       {'S', "S", 49},        {'X', "X", 50},         {'D', "D", 51},      {'C', "C", 52},
    {'V', "V", 53},       {'G', "G", 54},        {'B', "B", 55},         {'H', "H", 56},      {'N', "N", 57},
    {'J', "J", 58},       {'M', "M", 59},        {kComma, ",", 60},      {'L', "L", 61},      {kPeriod, ".", 62},
    {kSemicolon, ";", 63}, {kSlash, "/", 64},

    {'Q', "Q", 60},       {'2', "2", 61},        {'W', "W", 62},         {'3', "3", 63},      {'E', "E", 64},
    {'R', "R", 65},       {'5', "5", 66},        {'T', "T", 67},         {'6', "6", 68},      {'Y', "Y", 69},
    {'7', "7", 70},       {'U', "U", 71},        {'I', "I", 72},         {'9', "9", 73},      {'O', "O", 74},
    {'0', "0", 75},       {'P', "P", 76},        {kLeftBracket, "[", 77}, {kEquals, "=", 78}, {kRightBracket, "]", 79},
};
constexpr u32 kFirstPitch = 48;
constexpr u32 kLastPitch = 79;

// The keys whose commands rest while the piano plays: every letter and digit
// but K, and the speed keys.
bool RestsWhileOn(u32 virtualKey)
{
    const bool letter = virtualKey >= 'A' && virtualKey <= 'Z';
    const bool digit = virtualKey >= '0' && virtualKey <= '9';
    const bool speed = virtualKey == kMinus || virtualKey == kEquals || virtualKey == kKeypadMinus ||
                       virtualKey == kKeypadPlus;
    return (letter && virtualKey != kKeyboardKey) || digit || speed;
}

}  // namespace

std::array<u32, 256> BG_ComputerPiano::MakeUnstruck()
{
    std::array<u32, 256> struck{};
    struck.fill(kNoNote);
    return struck;
}

u32 BG_ComputerPiano::PitchOf(u32 virtualKey) const
{
    for (const PianoKey& key : kKeys) {
        if (key.mVirtualKey == virtualKey) {
            return static_cast<u32>(static_cast<int>(key.mPitch) + 12 * mOctave);
        }
    }
    return kNoNote;
}

std::vector<std::string> BG_ComputerPiano::LettersOf(u32 pitch) const
{
    std::vector<std::string> letters;
    for (const PianoKey& key : kKeys) {
        if (static_cast<int>(key.mPitch) + 12 * mOctave == static_cast<int>(pitch)) {
            letters.emplace_back(key.mLetter);
        }
    }
    return letters;
}

u32 BG_ComputerPiano::LowestPitch() const
{
    return static_cast<u32>(static_cast<int>(kFirstPitch) + 12 * mOctave);
}

u32 BG_ComputerPiano::HighestPitch() const
{
    return static_cast<u32>(static_cast<int>(kLastPitch) + 12 * mOctave);
}

BG_ComputerPiano::Answer BG_ComputerPiano::Switch(bool on)
{
    Answer answer;
    answer.mTaken = true;
    answer.mSwitched = mOn != on;
    mOn = on;
    return answer;
}

BG_ComputerPiano::Answer BG_ComputerPiano::Move(int octaves)
{
    Answer answer;
    answer.mTaken = true;
    const int moved = std::clamp(mOctave + octaves, kLowestOctave, kHighestOctave);
    answer.mMoved = moved != mOctave;
    mOctave = moved;
    return answer;
}

BG_ComputerPiano::Answer BG_ComputerPiano::KeyDown(u32 virtualKey, bool ctrl)
{
    if (virtualKey >= mStruck.size() || ctrl) {
        return {};
    }
    if (virtualKey == BG_VK::Tab) {
        return Switch(!mOn);
    }
    if (!mOn) {
        return {};
    }
    switch (virtualKey) {
    case BG_VK::Escape: return Switch(false);
    case BG_VK::Next: return Move(-1);
    case BG_VK::Prior: return Move(1);
    default: break;
    }
    Answer answer;
    const u32 pitch = PitchOf(virtualKey);
    if (pitch != kNoNote) {
        answer.mTaken = true;
        // A key already striking (its up was lost with the focus) strikes anew.
        answer.mRelease = mStruck[virtualKey];
        answer.mStrike = pitch;
        mStruck[virtualKey] = pitch;
        return answer;
    }
    answer.mTaken = RestsWhileOn(virtualKey);
    answer.mRests = answer.mTaken;
    return answer;
}

BG_ComputerPiano::Answer BG_ComputerPiano::KeyUp(u32 virtualKey)
{
    Answer answer;
    if (virtualKey >= mStruck.size() || mStruck[virtualKey] == kNoNote) {
        return answer;
    }
    answer.mTaken = true;
    const u32 note = mStruck[virtualKey];
    mStruck[virtualKey] = kNoNote;
    // Where the rows overlap two keys may hold one note: it sounds till both are up.
    if (std::find(mStruck.begin(), mStruck.end(), note) == mStruck.end()) {
        answer.mRelease = note;
    }
    return answer;
}

std::vector<u32> BG_ComputerPiano::ReleaseAll()
{
    std::vector<u32> notes;
    for (u32& note : mStruck) {
        if (note != kNoNote && std::find(notes.begin(), notes.end(), note) == notes.end()) {
            notes.push_back(note);
        }
        note = kNoNote;
    }
    return notes;
}
