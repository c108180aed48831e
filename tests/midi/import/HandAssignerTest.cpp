// Which hand plays each part: by --hands, by the track names, by a piano
// part's two tracks or channels, else split by pitch, else by the tune and
// bass lines of all parts.
#include <gtest/gtest.h>

#include "midi/import/HandAssigner.h"
#include "midi/import/NoteListText.h"
#include "songfile/ErrorOf.h"

namespace {

constexpr u32 kDivision = 96;

struct PartCase {
    std::string name;
    std::vector<int> pitches;  // a quarter note each, one after the other
    u8 channel = 0;
    int program = BG_MIDITrack::kNoProgram;  // none: a grand piano
};

// One track a part, or one track with the parts on their channels.
BG_MIDISequence SequenceOf(const std::vector<PartCase>& parts, bool oneTrack = false)
{
    BG_MIDISequence sequence;
    sequence.mDivision = kDivision;
    for (const PartCase& part : parts) {
        if (!oneTrack || sequence.mTracks.empty()) sequence.mTracks.emplace_back();
        BG_MIDITrack& track = sequence.mTracks.back();
        track.mName = part.name;
        track.mPrograms[part.channel] = part.program;
        u64 at = 0;
        for (int pitch : part.pitches) {
            track.mNotes.push_back({at, at + kDivision, u8(pitch), 80, part.channel});
            at += kDivision;
        }
    }
    return sequence;
}

struct Assigned {
    std::vector<std::string> uses;
    std::string hands;
};

Assigned Assign(const BG_MIDISequence& sequence, const BG_MIDIImportOptions& options = {})
{
    BG_MIDIImportReport report;
    const std::vector<BG_MIDIPart> parts = BG_CollectParts(sequence, options, report);
    BG_NoteList list;
    list.mNotes = BG_HandAssigner::Assign(parts, sequence.mDivision, options, report);
    Assigned assigned;
    for (const BG_MIDIImportReport::Part& line : report.mParts) assigned.uses.push_back(line.mUse);
    assigned.hands = HandsText(list);
    return assigned;
}

const std::string kAccompaniment = "left out: accompaniment (the track names say which are the hands)";

TEST(HandAssigner, TrackNamesThenTwoPartsThenThePitchDecide)
{
    struct Case {
        std::vector<PartCase> parts;
        std::vector<std::string> uses;
        std::string hands;  // of the notes kept, in the order of the parts
    } cases[] = {
        {{{"Solo-Right", {72}}, {"Bass", {50}}, {"Piano LH", {60}}},
         {"right hand (by its name)", kAccompaniment, "left hand (by its name)"},
         "RL"},
        // Treble and bass are no hands: three piano tracks split by pitch.
        {{{"Treble", {72}}, {"Choir", {64}}, {"Bass", {50}}},
         {"both hands, split at C4", "both hands, split at C4", "both hands, split at C4"},
         "RRL"},
        {{{"Upper", {72}}, {"Left", {50}}}, {kAccompaniment, "left hand (by its name)"}, "L"},
        // Two tracks: the higher-sounding one is the right hand, whichever
        // comes first.
        {{{"Flute", {72, 74}}, {"Cello", {50, 48}}}, {"right hand", "left hand"}, "RRLL"},
        {{{"Cello", {50, 76}}, {"Flute", {64, 65}}}, {"left hand", "right hand"}, "LLRR"},
        // More parts, no names: one stream split by pitch.
        {{{"A", {72}}, {"B", {50}}, {"C", {64}}},
         {"both hands, split at C4", "both hands, split at C4", "both hands, split at C4"},
         "RLR"},
    };
    for (const Case& c : cases) {
        const Assigned assigned = Assign(SequenceOf(c.parts));
        EXPECT_EQ(assigned.uses, c.uses) << c.parts[0].name;
        EXPECT_EQ(assigned.hands, c.hands) << c.parts[0].name;
    }
}

TEST(HandAssigner, TwoChannelsOfOneTrackAreTheHands)
{
    const Assigned assigned = Assign(SequenceOf({{"Piano", {48, 50}, 1}, {"Piano", {67}, 2}}, true));
    EXPECT_EQ(assigned.uses, (std::vector<std::string>{"left hand", "right hand"}));
    EXPECT_EQ(assigned.hands, "LLR");
}

TEST(HandAssigner, TheOptionsChooseHowHandsAreFound)
{
    struct Case {
        std::string hands, tracks;
        std::vector<PartCase> parts;
        std::vector<std::string> uses;
        std::string assigned;
    } cases[] = {
        // A split by pitch overrides the names.
        {"split=F3", "", {{"Right", {72, 50}}, {"Left", {55}}},
         {"both hands, split at F3", "both hands, split at F3"}, "RLL"},
        {"tracks", "", {{"Right", {50}}, {"Left", {72}}}, {"left hand", "right hand"}, "LR"},
        // Picked tracks without a hand in their name go by their pitch.
        {"auto", "1-3", {{"Right", {72}}, {"Strings", {48, 52}}, {"Flute", {79}}},
         {"right hand (by its name)", "left hand", "right hand"}, "RLLR"},
    };
    for (const Case& c : cases) {
        BG_MIDIImportOptions options;
        options.SetHands(c.hands);
        if (!c.tracks.empty()) options.SetTracks(c.tracks);
        const Assigned assigned = Assign(SequenceOf(c.parts), options);
        EXPECT_EQ(assigned.uses, c.uses) << c.hands;
        EXPECT_EQ(assigned.hands, c.assigned) << c.hands;
    }
    BG_MIDIImportOptions tracks;
    tracks.SetHands("tracks");
    EXPECT_EQ(ErrorOf([&] { Assign(SequenceOf({{"A", {60}}, {"B", {62}}, {"C", {64}}}), tracks); }),
              "--hands tracks needs two tracks with notes, the file has 3");
    BG_MIDIImportOptions channels;
    channels.SetHands("channels");
    EXPECT_EQ(ErrorOf([&] { Assign(SequenceOf({{"A", {60}}, {"B", {62}}}), channels); }),
              "--hands channels needs two channels with notes, the file has 1");
}

TEST(HandAssigner, NotesComeInThirdsOfAUnitAsPlayed)
{
    BG_MIDISequence sequence = SequenceOf({{"Right", {60}}});
    sequence.mTracks[0].mNotes[0].mStart = 100;  // a little after the first beat
    sequence.mTracks[0].mNotes[0].mEnd = 148;    // for half a beat
    BG_MIDIImportReport report;
    const std::vector<BG_ImportNote> notes =
        BG_HandAssigner::Assign(BG_CollectParts(sequence, {}, report), kDivision, {}, report);
    ASSERT_EQ(notes.size(), 1u);
    EXPECT_DOUBLE_EQ(notes[0].mStart, 50);
    EXPECT_DOUBLE_EQ(notes[0].mEnd, 74);
}

TEST(HandAssigner, ANameSaysAHandOnlyWhenItSaysOne)
{
    struct Case {
        const char* name;
        int hand;
    } cases[] = {
        {"Solo-Right", kRightHand},    {"RH", kRightHand},          {"rh piano", kRightHand},
        {"Piano LH", kLeftHand},       {"Right Hand", kRightHand},  {"Piano R.H.", kRightHand},
        {"l.h.", kLeftHand},           {"Main droite", kRightHand}, {"main gauche", kLeftHand},
        {"Mano Sinistra", kLeftHand},  {"mano destra", kRightHand}, {"Rechte Hand", kRightHand},
        {"linke Hand", kLeftHand},     {"Piano (MD)", kRightHand},
        // Instruments and other words that hold a hand's letters.
        {"Rhodes", -1},                {"Upright Bass", -1},        {"Bright Acoustic Piano", -1},
        {"Bassoon", -1},               {"Flower Song", -1},         {"Double Bass", -1},
        {"Scale-Bass", -1},            {"Bass", -1},                {"Treble", -1},
        {"Upper voice", -1},           {"Lower", -1},               {"Leftover", -1},
        {"Left and right", -1},        {"", -1},
    };
    for (const Case& c : cases) EXPECT_EQ(BG_HandAssigner::HandOfName(c.name), c.hand) << c.name;
}

// Without names the music decides: a piano part that plays most of the
// tune and bass lines is the hands; else the tune line of all parts goes to
// the right hand and their bass line to the left.
TEST(HandAssigner, APianoPartThatPlaysTheSongElseTheTuneAndBassLines)
{
    constexpr int kFlute = 73, kStrings = 48, kBass = 32, kPiano = 1;
    struct Case {
        const char* what;
        std::vector<PartCase> parts;
        std::vector<std::string> uses;
        std::string hands;
    } cases[] = {
        {"a bright piano plays the song on two channels, strings along",
         {{"Bright Acoustic Piano", {72, 74, 76, 77}, 0, kPiano}, {"Bright Acoustic Piano", {48, 50, 52, 53}, 1, kPiano},
          {"Strings", {60, 62, 64, 65}, 2, kStrings}},
         {"right hand", "left hand", "left out: accompaniment (a piano part plays the song)"},
         "RRRRLLLL"},
        {"a piano that only accompanies: the lines of all parts",
         {{"Flute", {79, 81, 83, 84}, 0, kFlute}, {"Piano", {64, 65, 67, 69}, 1, kPiano},
          {"Upright Bass", {40, 41, 43, 45}, 2, kBass}},
         {"tune and bass lines: 4 right hand, 0 left hand", "tune and bass lines: 4 right hand, 0 left hand",
          "tune and bass lines: 0 right hand, 4 left hand"},
         "RRRRRRRRLLLL"},
        {"a note between the lines out of both hands' reach is left out",
         {{"Flute", {88}, 0, kFlute}, {"Strings", {64}, 1, kStrings}, {"Bass", {40}, 2, kBass}},
         {"tune and bass lines: 1 right hand, 0 left hand", "tune and bass lines: 0 right hand, 0 left hand, 1 left out",
          "tune and bass lines: 0 right hand, 1 left hand"},
         "RL"},
    };
    for (const Case& c : cases) {
        const Assigned assigned = Assign(SequenceOf(c.parts, true));
        EXPECT_EQ(assigned.uses, c.uses) << c.what;
        EXPECT_EQ(assigned.hands, c.hands) << c.what;
    }
}

}  // namespace
