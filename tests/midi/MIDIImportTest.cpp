// The import of hand-made MIDI files into a score: hands, grid, note
// values, ties, triplets, rests, meter, key and names.
#include <gtest/gtest.h>

#include <sstream>

#include "midi/MIDIBytes.h"
#include "midi/MIDIFileReader.h"
#include "midi/MIDIImport.h"
#include "midi/SoundingNotes.h"
#include "score/PauseObject.h"
#include "songfile/ErrorOf.h"

namespace {

constexpr u32 kQuarter = 480;  // ticks

struct Imported {
    BG_StaffObjectArray score;
    BG_MIDIImportReport report;
};

void Import(Imported& out, const std::string& bytes, BG_MIDIImportOptions options = {})
{
    out.report = BG_MIDIImport::Import(BG_MIDIFileReader::ReadBytes(bytes), options, out.score);
}

std::string ReportText(const BG_MIDIImportReport& report)
{
    std::ostringstream text;
    report.Print(text);
    return text.str();
}

// "REST L 0+64", "CHORD R 48+16 60) 64", "TRIPLET R 16/24 at 0" ... in song order.
std::vector<std::string> Objects(const BG_StaffObjectArray& score)
{
    std::vector<std::string> lines;
    for (BG_StaffObject* object : static_cast<const BG_StaffObjectList&>(score)) {
        std::string hand = object->mLeft ? "L" : "R";
        std::string place = std::to_string(object->mLocation) + "+" + std::to_string(object->mDuration);
        if (object->mType == kPauseType) {
            lines.push_back("REST " + hand + " " + place);
        } else if (object->mType == kTriolType) {
            auto* t = static_cast<BG_TriolObject*>(object);
            lines.push_back(std::string(t->mEnd ? "TRIPLET_END " : "TRIPLET ") + hand + " " + place + " inner " +
                            std::to_string(t->mInnerDuration));
        } else if (object->mType == kAccordType) {
            std::string text = "CHORD " + hand + " " + place;
            for (const BG_MusicNote* n : static_cast<BG_MusicNoteAccord*>(object)->Notes())
                text += " " + std::string(n->mTieEnd ? "]" : "") + std::to_string(n->mNote) +
                        (n->mFlat && BG_Note::IsBlackKey(n->mNote) ? "b" : "") + (n->mTie ? ")" : "");
            lines.push_back(text);
        }
    }
    return lines;
}

std::vector<std::string> OfHand(const std::vector<std::string>& lines, char hand)
{
    std::vector<std::string> kept;
    for (const std::string& line : lines)
        if (line.find(std::string(" ") + hand + " ") != std::string::npos) kept.push_back(line);
    return kept;
}

TEST(MIDIImport, APerformedMelodyIsQuantisedBackOntoItsGrid)
{
    // Quarter, quarter, two eighths, four sixteenths, a half: played early
    // and late by up to 25 ticks, released early (the last note held).
    struct Played {
        int pitch;
        u32 on, length;
        int jitter;
    } played[] = {{67, 0, 480, 12},     {71, 480, 480, -20},  {69, 960, 240, 25},  {66, 1200, 240, -9},
                  {67, 1440, 120, 14},  {69, 1560, 120, -25}, {71, 1680, 120, 7},  {72, 1800, 120, -3},
                  {67, 1920, 960, 18}};
    TrackBytes track;
    track.Name("Melody");
    for (const Played& p : played)
        track.Note(p.on + p.jitter, p.on + p.jitter + p.length * (p.on < 1920 ? 85 : 100) / 100, p.pitch);
    Imported song;
    Import(song, MIDIFileOf(kQuarter, {track.Chunk()}));
    std::vector<std::string> expected = {"R67@0+16",  "R71@16+16", "R69@32+8", "R66@40+8", "R67@48+4",
                                         "R69@52+4",  "R71@56+4",  "R72@60+4", "R67@64+32"};
    EXPECT_EQ(SoundingText(song.score), expected);
    EXPECT_EQ(song.report.mGrid.size(), 1u);
    EXPECT_EQ(song.report.mGrid.begin()->first, "sixteenths");
    // F sharp and the melody's notes make G major.
    EXPECT_EQ(song.score.mKeyAlterations, 1u);
    EXPECT_EQ(song.score.mFlats, 0u);
    EXPECT_NE(song.report.mKey.find("G major), estimated from the notes"), std::string::npos);
    // The left hand is silent: a whole rest in each of the two measures.
    EXPECT_EQ(OfHand(Objects(song.score), 'L'), (std::vector<std::string>{"REST L 0+64", "REST L 64+64"}));
    // The right hand's half note leaves a half rest at the end.
    EXPECT_EQ(Objects(song.score)[9], "REST R 96+32");
}

TEST(MIDIImport, TwoChannelsOfOneTrackAreTheHandsTheHigherOneRight)
{
    TrackBytes track;
    // Channel 3 sounds higher on the whole, even though channel 2 reaches
    // above one of its notes.
    track.Note(0, 960, 48, 2).Note(960, 1920, 64, 2);
    track.Note(0, 480, 72, 3).Note(480, 960, 62, 3).Note(960, 1920, 76, 3);
    Imported song;
    Import(song, MIDIFileOf(kQuarter, {track.Chunk()}));
    EXPECT_EQ(SoundingText(song.score),
              (std::vector<std::string>{"L48@0+32", "R72@0+16", "R62@16+16", "L64@32+32", "R76@32+32"}));
    EXPECT_EQ(song.report.mParts[0].mUse, "left hand");
    EXPECT_EQ(song.report.mParts[1].mUse, "right hand");
}

TEST(MIDIImport, OneStreamIsSplitByPitchKeepingChordsAndPhrasesTogether)
{
    TrackBytes track;
    // A phrase that dips below middle C stays in the right hand; a chord
    // within an octave across the split goes to one hand; a chord wider
    // than an octave is divided.
    const int melody[] = {67, 64, 59, 57, 60};
    for (int i = 0; i < 5; ++i) track.Note(u64(i) * kQuarter, u64(i + 1) * kQuarter, melody[i]);
    track.Note(0, 4 * kQuarter, 43).Note(0, 4 * kQuarter, 47).Note(0, 4 * kQuarter, 50);
    const u64 later = 8 * kQuarter;  // after a measure of silence, a new phrase
    track.Note(later, later + kQuarter, 57).Note(later, later + kQuarter, 60).Note(later, later + kQuarter, 64);
    track.Note(later + kQuarter, later + 2 * kQuarter, 45).Note(later + kQuarter, later + 2 * kQuarter, 76);
    Imported song;
    Import(song, MIDIFileOf(kQuarter, {track.Chunk()}));
    EXPECT_EQ(SoundingText(song.score),
              (std::vector<std::string>{"L43@0+64", "L47@0+64", "L50@0+64", "R67@0+16", "R64@16+16", "R59@32+16",
                                        "R57@48+16", "R60@64+16", "R57@128+16", "R60@128+16", "R64@128+16",
                                        "L45@144+16", "R76@144+16"}));
    EXPECT_EQ(song.report.mParts[0].mUse, "both hands, split at C4");

    // Split lower, at F3, the chord G2-B2-D3 still stays together.
    BG_MIDIImportOptions low;
    low.SetHands("split=F3");
    Imported split;
    Import(split, MIDIFileOf(kQuarter, {track.Chunk()}), low);
    const std::vector<std::string> lower = SoundingText(split.score);
    EXPECT_EQ(std::vector<std::string>(lower.begin(), lower.begin() + 4),
              (std::vector<std::string>{"L43@0+64", "L47@0+64", "L50@0+64", "R67@0+16"}));
    EXPECT_EQ(split.report.mParts[0].mUse, "both hands, split at F3");
}

TEST(MIDIImport, TripletsBecomeTripletBracketsWithTheirNotesInInnerUnits)
{
    TrackBytes track;
    // Eighth triplets on beat 1, a quarter-note triplet over beats 3 and 4
    // (with a little jitter), straight eighths on beat 2.
    track.Note(0, 150, 60).Note(160, 310, 62).Note(322, 470, 64);
    track.Note(480, 700, 65).Note(720, 940, 67);
    track.Note(960, 1270, 69).Note(1280, 1590, 71).Note(1605, 1910, 72);
    Imported song;
    Import(song, MIDIFileOf(kQuarter, {track.Chunk()}));
    EXPECT_EQ(OfHand(Objects(song.score), 'R'),
              (std::vector<std::string>{"TRIPLET R 0+16 inner 24", "CHORD R 0+8 60", "CHORD R 8+8 62",
                                        "CHORD R 16+8 64", "TRIPLET_END R 0+16 inner 24", "CHORD R 16+8 65",
                                        "CHORD R 24+8 67", "TRIPLET R 32+32 inner 48", "CHORD R 0+16 69",
                                        "CHORD R 16+16 71", "CHORD R 32+16 72", "TRIPLET_END R 32+32 inner 48"}));
    EXPECT_EQ(SoundingText(song.score)[1], "R62@5.3333333+5.3333333");
    EXPECT_EQ(song.report.mGrid.at("eighth triplets"), 3u);
}

TEST(MIDIImport, ANoteAcrossABarLineIsSplitIntoTiedNotes)
{
    TrackBytes track;
    track.TimeSignature(0, 3, 2);
    // In 3/4: a dotted half from beat 3 runs two beats into measure 2.
    track.Note(2 * kQuarter, 5 * kQuarter, 65);
    track.Note(5 * kQuarter, 6 * kQuarter, 60);
    Imported song;
    Import(song, MIDIFileOf(kQuarter, {track.Chunk()}));
    EXPECT_EQ(song.score.mTaktBitNumber, 3u);
    EXPECT_EQ(song.score.mBitDuration, 16u);
    EXPECT_EQ(OfHand(Objects(song.score), 'R'),
              (std::vector<std::string>{"REST R 0+32", "CHORD R 32+16 65)", "CHORD R 48+32 ]65",
                                        "CHORD R 80+16 60"}));
    EXPECT_EQ(SoundingText(song.score), (std::vector<std::string>{"R65@32+48", "R60@80+16"}));
    EXPECT_EQ(song.report.mMeasures, 2u);
}

TEST(MIDIImport, ChordsNeedOneOnsetAndOneLength)
{
    TrackBytes track;
    track.Note(0, 960, 60).Note(0, 960, 64).Note(0, 480, 67);  // C-E half notes, G a quarter
    track.Note(960, 1920, 61).Note(960, 1920, 60);             // C and C#: C# is spelled D flat to fit
    Imported song;
    Import(song, MIDIFileOf(kQuarter, {track.Chunk()}));
    std::vector<std::string> right = OfHand(Objects(song.score), 'R');
    EXPECT_EQ(right, (std::vector<std::string>{"CHORD R 0+16 67", "CHORD R 0+32 60 64", "CHORD R 32+32 60 61b"}));

    // C, C# and D struck together: no spelling gives three lines, one is
    // left out, and it is not counted as kept.
    TrackBytes cluster;
    cluster.Note(0, 480, 60).Note(0, 480, 61).Note(0, 480, 62);
    Imported crowded;
    Import(crowded, MIDIFileOf(kQuarter, {cluster.Chunk()}));
    EXPECT_EQ(OfHand(Objects(crowded.score), 'R')[0], "CHORD R 0+16 60 62");
    EXPECT_EQ(crowded.report.mNotesKept, 2u);
    EXPECT_NE(ReportText(crowded.report).find("notes: 2 kept, 1 left out (on the line of another note struck with it)"),
              std::string::npos)
        << ReportText(crowded.report);
}

TEST(MIDIImport, PercussionIsLeftOutAndAFileWithoutNotesIsRefused)
{
    TrackBytes drums;
    drums.Note(0, 100, 36, 9).Note(480, 580, 38, 9);
    TrackBytes piano;
    piano.Note(0, 480, 60);
    Imported song;
    Import(song, MIDIFileOf(kQuarter, {piano.Chunk(), drums.Chunk()}));
    EXPECT_EQ(SoundingText(song.score), std::vector<std::string>{"R60@0+16"});
    EXPECT_EQ(song.report.mNotesDropped.at("percussion (channel 10)"), 2u);
    EXPECT_NE(ReportText(song.report).find("track 2 channel 10: 2 notes, left out: percussion"), std::string::npos);

    BG_StaffObjectArray score;
    EXPECT_EQ(ErrorOf([&] {
                  BG_MIDIImport::Import(BG_MIDIFileReader::ReadBytes(MIDIFileOf(kQuarter, {drums.Chunk()})), {}, score);
              }),
              "The MIDI file has no notes to import\n 2 left out: percussion (channel 10)");
    TrackBytes late;  // every note after the last measure a score holds
    late.Note(300 * 4 * kQuarter, 300 * 4 * kQuarter + kQuarter, 60);
    EXPECT_EQ(ErrorOf([&] {
                  BG_MIDIImport::Import(BG_MIDIFileReader::ReadBytes(MIDIFileOf(kQuarter, {late.Chunk()})), {}, score);
              }),
              "The MIDI file has no notes to import\n 1 left out: beyond the 255 measures a score holds");
    TrackBytes empty;
    empty.Name("Nothing");
    EXPECT_EQ(ErrorOf([&] {
                  BG_MIDIImport::Import(BG_MIDIFileReader::ReadBytes(MIDIFileOf(kQuarter, {empty.Chunk()})), {}, score);
              }),
              "The MIDI file has no notes to import");
}

TEST(MIDIImport, TrackNamesSayWhichTracksAreTheHands)
{
    auto track = [](const std::string& name, int pitch) {
        TrackBytes t;
        t.Name(name);
        t.Note(0, 480, pitch);
        return t.Chunk();
    };
    struct Case {
        std::vector<std::string> names;
        std::vector<std::string> sounding;
    } cases[] = {
        // Right/left win; "Bass" is accompaniment then.
        {{"Solo-Right", "Bass", "Piano LH"}, {"L60@0+16", "R72@0+16"}},
        {{"rh", "Strings", "lh"}, {"L60@0+16", "R72@0+16"}},
        // Treble and bass say no hand: three piano tracks split by pitch.
        {{"Treble", "Choir", "Bass"}, {"L50@0+16", "L60@0+16", "R72@0+16"}},
        // No names: every track is imported, split by pitch (notes struck
        // together wider than an octave divided at their widest gap).
        {{"Flute", "Cello", "Organ"}, {"L50@0+16", "L60@0+16", "R72@0+16"}},
    };
    const int pitches[] = {72, 50, 60};
    for (const Case& c : cases) {
        std::vector<std::string> chunks;
        for (int i = 0; i < 3; ++i) chunks.push_back(track(c.names[i], pitches[i]));
        Imported song;
        Import(song, MIDIFileOf(kQuarter, chunks));
        EXPECT_EQ(SoundingText(song.score), c.sounding) << c.names[0];
    }
    // --tracks picks tracks; the rest is left out and listed.
    BG_MIDIImportOptions options;
    options.SetTracks("1,3");
    Imported picked;
    Import(picked, MIDIFileOf(kQuarter, {track("A", 72), track("B", 50), track("C", 55)}), options);
    EXPECT_EQ(SoundingText(picked.score), (std::vector<std::string>{"L55@0+16", "R72@0+16"}));
    EXPECT_EQ(picked.report.mParts[1].mUse, "left out: not in --tracks");
    options.SetTracks("4");
    BG_StaffObjectArray score;
    EXPECT_EQ(ErrorOf([&] {
                  BG_MIDIImport::Import(BG_MIDIFileReader::ReadBytes(MIDIFileOf(kQuarter, {track("A", 72)})), options,
                                        score);
              }),
              "--tracks: the file has 1 track, there is no track 4");
}

TEST(MIDIImport, MeterTempoKeyTitleAndWhatTheScoreCannotHold)
{
    TrackBytes conductor;
    conductor.Name("Barcarolle").Meta(0, 0x02, "Someone").TimeSignature(0, 6, 3, 36).Key(0, -1).Tempo(0, 750000);
    conductor.Tempo(2880, 600000).TimeSignature(2880, 9, 3, 36);
    TrackBytes piano;
    piano.Note(0, 720, 70).Note(720, 1440, 65).Note(1440, 4320, 58);
    Imported song;
    Import(song, MIDIFileOf(kQuarter, {conductor.Chunk(), piano.Chunk()}));
    EXPECT_EQ(song.score.mTaktBitNumber, 2u);
    EXPECT_EQ(song.score.mBitDuration, 24u);
    EXPECT_EQ(song.score.mTimeCompression, 47u);  // 750000 us a quarter: 46.9 ms a unit
    EXPECT_EQ(song.score.mKeyAlterations, 1u);
    EXPECT_EQ(song.score.mFlats, 1u);
    EXPECT_EQ(song.score.mTitle, "Barcarolle");
    EXPECT_EQ(song.score.mAuthor, "Someone");
    // B flat in F major is written as a flat.
    EXPECT_EQ(Objects(song.score)[0], "CHORD R 0+24 70b");
    const std::string report = ReportText(song.report);
    EXPECT_NE(report.find("time signature: 6/8 (2 beats of 24 units)"), std::string::npos) << report;
    EXPECT_NE(report.find("key: 1 flat (F major), from the file"), std::string::npos) << report;
    EXPECT_NE(report.find("cannot hold: 1 later tempo change"), std::string::npos) << report;
    EXPECT_NE(report.find("cannot hold: 1 later time signature change"), std::string::npos) << report;

    BG_MIDIImportOptions options;
    options.mTitle = "Mine";
    options.mAuthor = "Me";
    Imported named;
    Import(named, MIDIFileOf(kQuarter, {conductor.Chunk(), piano.Chunk()}), options);
    EXPECT_EQ(named.score.mTitle, "Mine");
    EXPECT_EQ(named.score.mAuthor, "Me");
}

TEST(MIDIImport, ASongLongerThanTheScoreHoldsIsCutAtItsLastMeasure)
{
    TrackBytes track;
    const u64 measure = 4 * kQuarter;
    track.Note(0, kQuarter, 60);
    track.Note(254 * measure, 256 * measure, 62);  // runs a measure past the last one
    track.Note(300 * measure, 300 * measure + kQuarter, 64);
    Imported song;
    Import(song, MIDIFileOf(kQuarter, {track.Chunk()}));
    EXPECT_EQ(SoundingText(song.score), (std::vector<std::string>{"R60@0+16", "R62@16256+64"}));
    EXPECT_EQ(song.score.mTactCount, 255u);
    EXPECT_EQ(song.report.mNotesDropped.at("beyond the 255 measures a score holds"), 1u);
    EXPECT_NE(ReportText(song.report).find("cannot hold: the song is longer than 255 measures: 1 notes after them are "
                                           "left out, 1 cut at the end"),
              std::string::npos);
}

TEST(MIDIImport, OptionTextsAreCheckedStrictly)
{
    BG_MIDIImportOptions options;
    options.SetHands("split=F#3");
    EXPECT_EQ(options.mSplitPitch, 54u);
    options.SetHands("split=48");
    EXPECT_EQ(options.mSplitPitch, 48u);
    options.SetTracks("2,4-6");
    EXPECT_EQ(options.mTracks, (std::vector<u32>{2, 4, 5, 6}));
    for (const char* bad : {"split=", "split=H2", "split=128", "both"})
        EXPECT_NE(ErrorOf([&] { options.SetHands(bad); }).find("--hands"), std::string::npos) << bad;
    for (const char* bad : {"", "0", "1,", "3-1", "a", "1;2", "99999999999"})
        EXPECT_NE(ErrorOf([&] { options.SetTracks(bad); }).find("--tracks"), std::string::npos) << bad;
}

}  // namespace
