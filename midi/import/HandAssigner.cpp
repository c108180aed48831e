#include "midi/import/HandAssigner.h"

#include <algorithm>
#include <cctype>

#include "base/Error.h"
#include "base/Format.h"
#include "midi/import/PitchSplitter.h"

namespace {

std::string Lower(std::string text)
{
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

bool HasWord(const std::string& lowerText, const std::string& word)
{
    for (std::size_t at = lowerText.find(word); at != std::string::npos; at = lowerText.find(word, at + 1)) {
        bool startsWord = at == 0 || !std::isalnum(static_cast<unsigned char>(lowerText[at - 1]));
        std::size_t after = at + word.size();
        bool endsWord = after >= lowerText.size() || !std::isalnum(static_cast<unsigned char>(lowerText[after]));
        if (startsWord && endsWord) return true;
    }
    return false;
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

int BG_HandAssigner::HandOfName(const std::string& name, int rules)
{
    const std::string text = Lower(name);
    bool right, left;
    if (rules == 0) {
        right = text.find("right") != std::string::npos || HasWord(text, "rh");
        left = text.find("left") != std::string::npos || HasWord(text, "lh");
    } else {
        right = text.find("treble") != std::string::npos || text.find("upper") != std::string::npos;
        left = text.find("bass") != std::string::npos || text.find("lower") != std::string::npos;
    }
    if (right == left) return -1;
    return right ? int(kRightHand) : int(kLeftHand);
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
    switch (mOptions.mHands) {
    case Hands::Split:
        SplitByPitch(mOptions.mSplitPitch);
        return;
    case Hands::Tracks:
    case Hands::Channels: {
        const bool byTrack = mOptions.mHands == Hands::Tracks;
        auto groups = GroupsBy(byTrack);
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
    for (int rules = 0; rules < 2; ++rules) {
        bool named = false;
        for (const BG_MIDIPart& part : mParts) named = named || HandOfName(part.mName, rules) >= 0;
        if (!named) continue;
        for (const BG_MIDIPart& part : mParts) {
            int hand = HandOfName(part.mName, rules);
            if (hand >= 0)
                TakePart(part, u32(hand),
                         hand == int(kLeftHand) ? "left hand (by its name)" : "right hand (by its name)");
            else if (mOptions.mTracks.empty())
                LeaveOut(part, "accompaniment (the track names say which are the hands)");
            else
                TakePart(part, kRightHand, "right hand");  // placed below by pitch
        }
        if (!mOptions.mTracks.empty()) ReassignUnnamedByPitch(rules);
        return;
    }
    auto tracks = GroupsBy(true);
    if (tracks.size() == 2) return TakeTwoGroups(tracks);
    auto channels = GroupsBy(false);
    if (tracks.size() == 1 && channels.size() == 2) return TakeTwoGroups(channels);
    SplitByPitch(mOptions.mSplitPitch);
}

void BG_HandAssigner::TakePart(const BG_MIDIPart& part, u32 hand, const char* use)
{
    for (const BG_MIDINote* note : part.mNotes) {
        BG_ImportNote imported;
        imported.mStart = ToThirds(note->mStart);
        imported.mEnd = ToThirds(note->mEnd);
        imported.mPitch = note->mPitch;
        imported.mHand = hand;
        mNotes.push_back(imported);
    }
    mReport.mParts[part.mReportIndex].mUse = use;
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
std::vector<std::vector<const BG_MIDIPart*>> BG_HandAssigner::GroupsBy(bool byTrack) const
{
    std::vector<std::vector<const BG_MIDIPart*>> groups;
    std::vector<u32> keys;
    for (const BG_MIDIPart& part : mParts) {
        u32 key = byTrack ? part.mTrack : part.mChannel;
        auto at = std::find(keys.begin(), keys.end(), key);
        if (at == keys.end()) {
            keys.push_back(key);
            groups.emplace_back();
            at = keys.end() - 1;
        }
        groups[static_cast<std::size_t>(at - keys.begin())].push_back(&part);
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
void BG_HandAssigner::ReassignUnnamedByPitch(int rules)
{
    std::size_t at = 0;
    for (const BG_MIDIPart& part : mParts) {
        const bool named = HandOfName(part.mName, rules) >= 0;
        const u32 hand = part.MeanPitch() >= mOptions.mSplitPitch ? kRightHand : kLeftHand;
        for (std::size_t i = 0; i < part.mNotes.size(); ++i, ++at)
            if (!named) mNotes[at].mHand = hand;
        if (!named) mReport.mParts[part.mReportIndex].mUse = hand == kLeftHand ? "left hand" : "right hand";
    }
}

void BG_HandAssigner::SplitByPitch(u32 split)
{
    const std::size_t first = mNotes.size();
    for (const BG_MIDIPart& part : mParts) {
        TakePart(part, kRightHand, "");
        mReport.mParts[part.mReportIndex].mUse = "both hands, split at " + BG_PitchName(split);
    }
    BG_SplitByPitch(std::span<BG_ImportNote>(mNotes).subspan(first), split);
}
