#include "midi/import/HandAssigner.h"

#include <algorithm>
#include <cctype>

#include "base/Error.h"
#include "base/Format.h"
#include "midi/import/LineSplitter.h"
#include "midi/import/PitchSplitter.h"

namespace {

// The words of a name, in lower case: letters (any byte of a UTF-8
// character counts as one), digits and dots, as in "R.H.".
std::vector<std::string> WordsOf(const std::string& name)
{
    std::vector<std::string> words(1);
    for (char c : name) {
        const unsigned char byte = static_cast<unsigned char>(c);
        if (std::isalnum(byte) || byte >= 0x80 || c == '.') {
            words.back() += static_cast<char>(std::tolower(byte));
        } else if (!words.back().empty()) {
            words.emplace_back();
        }
    }
    if (words.back().empty()) words.pop_back();
    return words;
}

// What says a hand in a track's name, as whole words: the names and short
// forms of the hands in the languages scores are written in.
struct HandWords {
    const char* mWords;
    u32 mHand;
};
constexpr HandWords kHandWords[] = {
    {"right", kRightHand},         {"left", kLeftHand},
    {"rh", kRightHand},            {"lh", kLeftHand},
    {"r.h.", kRightHand},          {"l.h.", kLeftHand},
    {"r.h", kRightHand},           {"l.h", kLeftHand},
    {"main droite", kRightHand},   {"main gauche", kLeftHand},
    {"m.d.", kRightHand},          {"m.g.", kLeftHand},
    {"md", kRightHand},            {"mg", kLeftHand},
    {"mano destra", kRightHand},   {"mano sinistra", kLeftHand},
    {"m.s.", kLeftHand},
    {"mano derecha", kRightHand},  {"mano izquierda", kLeftHand},
    {"rechte hand", kRightHand},   {"linke hand", kLeftHand},
    {"rechts", kRightHand},        {"links", kLeftHand},
    {"rechterhand", kRightHand},   {"linkerhand", kLeftHand},
    {"droite", kRightHand},        {"gauche", kLeftHand},
    {"destra", kRightHand},        {"sinistra", kLeftHand},
};

// True when the words hold the phrase's words one after the other.
bool HasPhrase(const std::vector<std::string>& words, const char* phrase)
{
    const std::vector<std::string> wanted = WordsOf(phrase);
    return std::search(words.begin(), words.end(), wanted.begin(), wanted.end()) != words.end();
}

double MeanPitch(const std::vector<const BG_MIDIPart*>& group)
{
    double sum = 0, count = 0;
    for (const BG_MIDIPart* part : group) {
        sum += part->MeanPitch() * double(part->mNotes.size());
        count += double(part->mNotes.size());
    }
    return count > 0 ? sum / count : 0;
}

}  // namespace

int BG_HandAssigner::HandOfName(const std::string& name)
{
    const std::vector<std::string> words = WordsOf(name);
    bool says[2] = {false, false};
    for (const HandWords& entry : kHandWords) says[entry.mHand] = says[entry.mHand] || HasPhrase(words, entry.mWords);
    if (says[kRightHand] == says[kLeftHand]) return -1;
    return says[kRightHand] ? int(kRightHand) : int(kLeftHand);
}

std::vector<BG_ImportNote> BG_HandAssigner::Assign(const std::vector<BG_MIDIPart>& parts, u32 division,
                                                   const BG_MIDIImportOptions& options, BG_MIDIImportReport& report)
{
    BG_HandAssigner assigner(parts, division, options, report);
    assigner.Run();
    return std::move(assigner.mNotes);
}

BG_HandAssigner::BG_HandAssigner(const std::vector<BG_MIDIPart>& parts, u32 division,
                                 const BG_MIDIImportOptions& options, BG_MIDIImportReport& report)
    : mParts(parts), mDivision(division), mOptions(options), mReport(report)
{
}

void BG_HandAssigner::Run()
{
    using Hands = BG_MIDIImportOptions::Hands;
    if (mParts.empty()) return;
    std::vector<const BG_MIDIPart*> all;
    for (const BG_MIDIPart& part : mParts) all.push_back(&part);
    switch (mOptions.mHands) {
    case Hands::Split:
        SplitByPitch(all, mOptions.mSplitPitch);
        return;
    case Hands::Tracks:
    case Hands::Channels: {
        const bool byTrack = mOptions.mHands == Hands::Tracks;
        auto groups = GroupsBy(all, byTrack);
        if (groups.size() != 2)
            throw BG_Error(BG_Format("--hands %s needs two %s with notes, the file has %zu",
                                     byTrack ? "tracks" : "channels", byTrack ? "tracks" : "channels",
                                     groups.size()));
        TakeTwoGroups(groups);
        return;
    }
    case Hands::Auto:
        break;
    }
    // Names decide where they say which part is a hand; the others are
    // accompaniment, unless the tracks were picked by hand.
    bool named = false;
    for (const BG_MIDIPart& part : mParts) named = named || HandOfName(part.mName) >= 0;
    if (named) {
        for (const BG_MIDIPart& part : mParts) {
            int hand = HandOfName(part.mName);
            if (hand >= 0)
                TakePart(part, u32(hand),
                         hand == int(kLeftHand) ? "left hand (by its name)" : "right hand (by its name)");
            else if (mOptions.mTracks.empty())
                LeaveOut(part, "accompaniment (the track names say which are the hands)");
            else
                TakePart(part, kRightHand, "right hand");  // placed below by pitch
        }
        if (!mOptions.mTracks.empty()) ReassignUnnamedByPitch();
        return;
    }
    // Else the music decides: a piano part that plays the song is the hands,
    // as the piano's tracks or channels say, else split by pitch.
    std::vector<const BG_MIDIPart*> pianos;
    for (const BG_MIDIPart& part : mParts)
        if (part.IsPiano()) pianos.push_back(&part);
    if (!pianos.empty() && PlaysTheSong(pianos)) {
        for (const BG_MIDIPart& part : mParts)
            if (!part.IsPiano()) LeaveOut(part, "accompaniment (a piano part plays the song)");
        auto tracks = GroupsBy(pianos, true);
        if (tracks.size() == 2) return TakeTwoGroups(tracks);
        auto channels = GroupsBy(pianos, false);
        if (tracks.size() == 1 && channels.size() == 2) return TakeTwoGroups(channels);
        return SplitByPitch(pianos, mOptions.mSplitPitch);
    }
    SplitByLines();
}

// A piano part (or several) plays the song when it strikes most of its tune
// line and of its bass line: what the hands would take from all the parts.
bool BG_HandAssigner::PlaysTheSong(const std::vector<const BG_MIDIPart*>& pianos) const
{
    std::vector<BG_ImportNote> notes;
    std::vector<bool> piano;
    for (const BG_MIDIPart& part : mParts) {
        const bool isPiano = std::find(pianos.begin(), pianos.end(), &part) != pianos.end();
        for (const BG_MIDINote* note : part.mNotes) {
            notes.push_back(ImportNoteOf(*note, kRightHand));
            piano.push_back(isPiano);
        }
    }
    const BG_LineSplitter::Shares shares = BG_LineSplitter::LineShares(notes, piano);
    return shares.mTune >= kPianoTune && shares.mBass >= kPianoBass;
}

// The tune line to the right hand and the bass line to the left, from all
// parts together.
void BG_HandAssigner::SplitByLines()
{
    for (const BG_MIDIPart& part : mParts) TakePart(part, kRightHand, "");
    const BG_LineSplit split = BG_LineSplitter::Split(mNotes, mOptions.mSplitPitch);
    mReport.CountDropped("between the tune and the bass line, out of a hand's reach", split.mOutOfReach);
    mReport.CountDropped("more notes at once than a hand plays", split.mTooMany);
    std::size_t at = 0;
    for (const BG_MIDIPart& part : mParts) {
        u32 count[2] = {0, 0}, leftOut = 0;
        for (std::size_t i = 0; i < part.mNotes.size(); ++i, ++at) {
            if (mNotes[at].mDropped) ++leftOut;
            else ++count[mNotes[at].mHand];
        }
        std::string use = BG_Format("tune and bass lines: %u right hand, %u left hand", count[kRightHand],
                                    count[kLeftHand]);
        if (leftOut) use += BG_Format(", %u left out", leftOut);
        mReport.mParts[part.mReportIndex].mUse = use;
    }
    std::erase_if(mNotes, [](const BG_ImportNote& note) { return note.mDropped; });
}

void BG_HandAssigner::TakePart(const BG_MIDIPart& part, u32 hand, const char* use)
{
    for (const BG_MIDINote* note : part.mNotes) mNotes.push_back(ImportNoteOf(*note, hand));
    mReport.mParts[part.mReportIndex].mUse = use;
}

BG_ImportNote BG_HandAssigner::ImportNoteOf(const BG_MIDINote& note, u32 hand) const
{
    BG_ImportNote imported;
    imported.mStart = ToThirds(note.mStart);
    imported.mEnd = ToThirds(note.mEnd);
    imported.mPitch = note.mPitch;
    imported.mHand = hand;
    return imported;
}

void BG_HandAssigner::LeaveOut(const BG_MIDIPart& part, const char* why)
{
    mReport.mParts[part.mReportIndex].mUse = std::string("left out: ") + why;
    mReport.CountDropped(why, static_cast<u32>(part.mNotes.size()));
}

double BG_HandAssigner::ToThirds(u64 tick) const
{
    return double(tick) * double(16 * kThirds) / double(mDivision);
}

// Parts grouped by track or by channel, for hands given by two groups.
std::vector<std::vector<const BG_MIDIPart*>> BG_HandAssigner::GroupsBy(const std::vector<const BG_MIDIPart*>& parts,
                                                                      bool byTrack)
{
    std::vector<std::vector<const BG_MIDIPart*>> groups;
    std::vector<u32> keys;
    for (const BG_MIDIPart* part : parts) {
        u32 key = byTrack ? part->mTrack : part->mChannel;
        auto at = std::find(keys.begin(), keys.end(), key);
        if (at == keys.end()) {
            keys.push_back(key);
            groups.emplace_back();
            at = keys.end() - 1;
        }
        groups[static_cast<std::size_t>(at - keys.begin())].push_back(part);
    }
    return groups;
}

// Two groups: the higher-sounding one is the right hand.
void BG_HandAssigner::TakeTwoGroups(const std::vector<std::vector<const BG_MIDIPart*>>& groups)
{
    const bool firstIsRight = MeanPitch(groups[0]) >= MeanPitch(groups[1]);
    for (std::size_t g = 0; g < 2; ++g) {
        const bool right = (g == 0) == firstIsRight;
        for (const BG_MIDIPart* part : groups[g])
            TakePart(*part, right ? kRightHand : kLeftHand, right ? "right hand" : "left hand");
    }
}

// Picked tracks without a hand in their name go to the hand nearer their
// pitch.
void BG_HandAssigner::ReassignUnnamedByPitch()
{
    std::size_t at = 0;
    for (const BG_MIDIPart& part : mParts) {
        const bool named = HandOfName(part.mName) >= 0;
        const u32 hand = part.MeanPitch() >= mOptions.mSplitPitch ? kRightHand : kLeftHand;
        for (std::size_t i = 0; i < part.mNotes.size(); ++i, ++at)
            if (!named) mNotes[at].mHand = hand;
        if (!named) mReport.mParts[part.mReportIndex].mUse = hand == kLeftHand ? "left hand" : "right hand";
    }
}

void BG_HandAssigner::SplitByPitch(const std::vector<const BG_MIDIPart*>& parts, u32 split)
{
    const std::size_t first = mNotes.size();
    for (const BG_MIDIPart* part : parts) {
        TakePart(*part, kRightHand, "");
        mReport.mParts[part->mReportIndex].mUse = "both hands, split at " + BG_PitchName(split);
    }
    BG_SplitByPitch(std::span<BG_ImportNote>(mNotes).subspan(first), split);
}
