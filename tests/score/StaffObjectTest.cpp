#include <gtest/gtest.h>

#include "ScoreBuilder.h"

namespace {

class FakeRecordFile : public BG_BinRecordFile, public BG_TextRecordFile {
public:
    const std::string& FileName() const override { return mName; }
    std::string mName = "Songs/Book/song.kvs";
};

struct IgnoreOctaveMarks {
    IgnoreOctaveMarks() { gIgnoreOctaveMarks = 1; }
    ~IgnoreOctaveMarks() { gIgnoreOctaveMarks = 0; }
};

}  // namespace

TEST(Note, LineOfPitchAndSpelling)
{
    struct Case {
        u32 pitch;
        u32 flat;
        u32 line;
    };
    for (const Case c : {Case{60, 0, 35}, Case{61, 0, 35}, Case{61, 1, 36}, Case{0, 0, 0},
                         Case{127, 0, 74}, Case{71, 0, 41}, Case{70, 1, 41}, Case{70, 0, 40},
                         Case{59, 0, 34}, Case{66, 1, 39}}) {
        EXPECT_EQ(BG_Note::LineOf(c.pitch, c.flat), c.line) << c.pitch << " flat " << c.flat;
    }
}

TEST(Note, PitchAbove127IsRefusedAndKeepsTheNote)
{
    BG_Note note;
    note.SetNote(64, 1);
    EXPECT_EQ(ErrorOf([&] { note.SetNote(128, 0); }), "BG_Note::SetNote:/nNote is more than 127");
    EXPECT_EQ(note.mNote, 64u);
    EXPECT_EQ(note.mFlat, 1u);
}

TEST(MusicNote, LineFollowsClefAndOctaveMarks)
{
    struct Case {
        u32 pitch;
        u32 left;
        u32 keySwitched;
        u32 inOctave;
        u32 octaveUp;
        u32 line;
        u32 soundingLine;  // with gIgnoreOctaveMarks
    };
    const Case cases[] = {
        {60, 0, 1, 0, 0, 47, 47},
        {60, 1, 1, 0, 0, 23, 23},
        {72, 0, 0, 1, 1, 35, 42},
        {72, 0, 0, 1, 0, 49, 42},
        // Low notes moved down stop at line 0 instead of wrapping.
        {2, 1, 1, 0, 0, 0, 0},
        {0, 0, 0, 1, 1, 0, 0},
        {5, 1, 1, 1, 1, 0, 0},
        // The highest pitch moved up by both still has a line.
        {127, 0, 1, 1, 0, 93, 86},
    };
    for (const Case& c : cases) {
        BG_MusicNote note;
        note.SetNote(c.pitch, 0);
        note.SetLeft(c.left);
        note.SetKeySwitched(c.keySwitched);
        note.SetInOctave(c.inOctave);
        note.SetOctaveUp(c.octaveUp);
        EXPECT_EQ(note.Line(), c.line) << "pitch " << c.pitch;
        IgnoreOctaveMarks ignore;
        EXPECT_EQ(note.Line(), c.soundingLine) << "pitch " << c.pitch;
    }
}

TEST(MusicNote, AdjustHoldByBeat)
{
    struct Case {
        u32 life;
        u32 tie;
        float hold;
    };
    for (const Case c : {Case{500, 0, 0.0f}, Case{1000, 0, 0.5f}, Case{750, 0, 500.0f / 750.0f},
                         Case{250, 0, 0.0f}, Case{500, 1, 1.0f}, Case{1000, 1, 1.0f}}) {
        BG_MusicNote note;
        note.SetTime(1000);
        note.SetLife(c.life);
        note.mTie = c.tie;
        note.AdjustHold(500);
        EXPECT_FLOAT_EQ(note.mHoldPosition, c.hold) << "life " << c.life << " tie " << c.tie;
    }
    BG_MusicNote tied;
    tied.mTie = 1;
    tied.SetHold(0.0f);
    EXPECT_EQ(tied.mHoldPosition, 1.0f);
}

TEST(StaffObject, NamesAndTypeCodes)
{
    BG_StaffObject base(kStaffNoteType);
    BG_StaffNote staffNote;
    BG_MusicNote musicNote;
    BG_MusicNoteAccord accord;
    BG_PauseObject pause;
    BG_TriolObject triol;
    BG_KeySwitchObject keySwitch;
    BG_OctaveObject octave;
    BG_FinishObject finish;
    BG_LimitObject limit;
    BG_TactObject tact(64, 0, 0);
    const std::pair<const BG_StaffObject*, std::pair<u32, std::string>> expected[] = {
        {&base, {127, "Undefined Staff Object"}},   {&staffNote, {127, "Undefined Staff Object"}},
        {&musicNote, {127, "Music Note"}},          {&accord, {129, "Music Note Accord"}},
        {&pause, {128, "Pause Object"}},            {&triol, {150, "Triol Object"}},
        {&keySwitch, {200, "Key Switch Object"}},   {&octave, {201, "Octave Object"}},
        {&finish, {202, "Finish Object"}},          {&limit, {203, "Limit Object"}},
        {&tact, {255, "Tact Object"}},
    };
    for (const auto& [object, typeAndName] : expected) {
        EXPECT_EQ(object->mType, typeAndName.first);
        EXPECT_EQ(object->Name(), typeAndName.second);
    }
    EXPECT_EQ(base.Line(), 35u);
    EXPECT_EQ(base.mDuration, 1u);
    EXPECT_EQ(base.mUp, 1u);
    EXPECT_EQ(base.mVisible, 1u);
    EXPECT_EQ(musicNote.mStemLength, 5u);
    EXPECT_EQ(musicNote.mShowAccidental, 1u);
    EXPECT_EQ(musicNote.mAccidentalOutsideKey, 1u);
}

TEST(StaffObject, ObjectsWithoutRecordsFailNamingTypeAndFile)
{
    FakeRecordFile file;
    BG_TactObject tact(64, 0, 1);
    BG_FinishObject finish;
    BG_LimitObject limit;
    EXPECT_EQ(ErrorOf([&] { tact.BinRead(file); }),
              "Staff object of type 255 is not implements BinRead for file Songs/Book/song.kvs");
    EXPECT_EQ(ErrorOf([&] { finish.BinWrite(file); }),
              "Staff object of type 202 is not implements BinWrite for file Songs/Book/song.kvs");
    EXPECT_EQ(ErrorOf([&] { limit.TextRead(file); }),
              "Staff object of type 203 is not implements TextRead for file Songs/Book/song.kvs");
}

TEST(StaffObject, RecordsRefuseAFileWithoutThatKindOfRecord)
{
    // The fake file holds neither binary nor text records: every record
    // fails at its first field, and the object keeps what it had.
    FakeRecordFile file;
    BG_PauseObject pause;
    pause.SetDuration(8);
    EXPECT_EQ(ErrorOf([&] { pause.BinRead(file); }), "Staff object record needs a binary song file");
    EXPECT_EQ(ErrorOf([&] { pause.BinWrite(file); }), "Staff object record needs a binary song file");
    EXPECT_EQ(ErrorOf([&] { pause.TextRead(file); }), "Staff object record needs a text song file");
    EXPECT_EQ(pause.mDuration, 8u);
}

TEST(StaffObject, ZeroDurationIsRefused)
{
    BG_PauseObject pause;
    pause.SetDuration(8);
    EXPECT_EQ(ErrorOf([&] { pause.SetDuration(0); }), "BG_MusicNote::SetDuration: duration is 0");
    EXPECT_EQ(pause.mDuration, 8u);
    EXPECT_EQ(ErrorOf([] { BG_TactObject tact(0, 0, 0); }), "BG_MusicNote::SetDuration: duration is 0");
}

TEST(MusicNoteAccord, SecondsShiftAndStemOfTheLowestNote)
{
    BG_MusicNoteAccord chord;
    chord.AddNote(62, 0);
    chord.AddNote(60, 0);
    chord.SetUp(1);
    chord.ArrangeSeconds();
    ASSERT_EQ(chord.Notes().size(), 2u);
    const BG_MusicNote* c = chord.LowestNote();
    const BG_MusicNote* d = chord.HighestNote();
    EXPECT_EQ(c->mNote, 60u);
    EXPECT_EQ(d->mNote, 62u);
    EXPECT_EQ(c->mShifted, 0u);
    EXPECT_EQ(d->mShifted, 1u);
    EXPECT_EQ(chord.mSecond, 1u);
    EXPECT_EQ(c->mSecond, 1u);
    EXPECT_EQ(d->mSecond, 1u);
    EXPECT_EQ(c->mStemLength, 7u);
    EXPECT_EQ(d->mStemLength, 0u);

    BG_MusicNoteAccord down;
    down.AddNote(60, 0);
    down.AddNote(62, 0);
    down.SetUp(0);
    down.ArrangeSeconds();
    EXPECT_EQ(down.HighestNote()->mStemLength, 7u);
    EXPECT_EQ(down.LowestNote()->mStemLength, 0u);
    EXPECT_EQ(down.HighestNote()->mShifted, 0u);
    EXPECT_EQ(down.LowestNote()->mShifted, 1u) << "with stems down the lower note of the second moves";
}

TEST(MusicNoteAccord, NotesKeepLineOrderAndSameLineIsRefused)
{
    BG_MusicNoteAccord chord;
    chord.SetLeft(1);
    chord.SetDuration(16);
    chord.SetLocation(32);
    chord.AddNote(67, 0);
    chord.AddNote(48, 0);
    chord.AddNote(64, 0, 1);
    EXPECT_EQ(chord.mSecond, 0u);
    chord.AddNote(68, 1);  // A flat: on the line of A, next to G
    EXPECT_EQ(chord.mSecond, 1u);
    EXPECT_EQ(ErrorOf([&] { chord.AddNote(66, 1); }),
              "BG_MusicNoteAccord::AddNote: note with the same line already exists");
    EXPECT_EQ(ErrorOf([&] { chord.AddNote(200, 0); }), "BG_Note::SetNote:/nNote is more than 127");
    std::vector<u32> pitches;
    for (const BG_MusicNote* note : chord.Notes()) {
        pitches.push_back(note->mNote);
        EXPECT_EQ(note->mLeft, 1u);
        EXPECT_EQ(note->mLocation, 32u);
        EXPECT_EQ(note->mDuration, 16u);
    }
    EXPECT_EQ(pitches, (std::vector<u32>{48, 64, 67, 68}));
    EXPECT_EQ(chord.Notes().front()->mTie, 0u);
    EXPECT_EQ((*std::next(chord.Notes().begin()))->mTie, 1u);
}

// The first notes live inside the chord and later ones on the heap: the
// notes handed out keep their addresses while more are added around them,
// a refused note leaves no trace in either place, and a cleared chord
// fills again.
TEST(MusicNoteAccord, LargeChordsKeepTheirNotesInPlace)
{
    BG_MusicNoteAccord chord;
    std::vector<std::pair<const BG_MusicNote*, u32>> added;
    for (const u32 pitch : {72u, 60u, 84u, 65u, 79u, 55u, 91u}) {
        added.emplace_back(chord.AddNote(pitch, 0), pitch);
        if (pitch == 60u) {
            EXPECT_EQ(ErrorOf([&] { chord.AddNote(60, 0); }),
                      "BG_MusicNoteAccord::AddNote: note with the same line already exists");
        }
    }
    EXPECT_EQ(ErrorOf([&] { chord.AddNote(84, 0); }),
              "BG_MusicNoteAccord::AddNote: note with the same line already exists");
    for (const auto& [note, pitch] : added) {
        EXPECT_EQ(note->mNote, pitch);
    }
    std::vector<u32> pitches;
    for (const BG_MusicNote* note : chord.Notes()) {
        pitches.push_back(note->mNote);
    }
    EXPECT_EQ(pitches, (std::vector<u32>{55, 60, 65, 72, 79, 84, 91}));

    chord.Clear();
    EXPECT_FALSE(chord.HasNotes());
    for (const u32 pitch : {64u, 62u, 67u, 69u, 71u}) {
        chord.AddNote(pitch, 0);
    }
    pitches.clear();
    for (const BG_MusicNote* note : chord.Notes()) {
        pitches.push_back(note->mNote);
    }
    EXPECT_EQ(pitches, (std::vector<u32>{62, 64, 67, 69, 71}));
    EXPECT_EQ(chord.mSecond, 1u);
}

TEST(MusicNoteAccord, DurationsOfTheNoteValuesOnly)
{
    BG_MusicNoteAccord chord;
    chord.AddNote(60, 0);
    for (const u32 good : {1u, 2u, 3u, 4u, 6u, 8u, 12u, 16u, 24u, 32u, 48u, 64u, 96u}) {
        chord.SetDuration(good);
        EXPECT_EQ(chord.LowestNote()->mDuration, good);
    }
    for (const u32 bad : {0u, 5u, 72u, 128u}) {
        EXPECT_EQ(ErrorOf([&] { chord.SetDuration(bad); }),
                  "Uknown accord duratin = " + std::to_string(bad));
    }
    EXPECT_EQ(chord.mDuration, 96u);
}

TEST(MusicNoteAccord, LinkLineSetsStemsAndIsRefusedInside)
{
    BG_MusicNoteAccord chord;
    chord.AddNote(60, 0);  // line 35
    chord.AddNote(64, 0);  // line 37
    chord.SetUp(1);
    chord.SetLink(44);
    EXPECT_EQ(chord.mUp, 1u);
    EXPECT_EQ(chord.LowestNote()->mStemLength, 9u);
    EXPECT_EQ(chord.HighestNote()->mStemLength, 0u);
    EXPECT_EQ(chord.mInitialLink, 1u);
    EXPECT_EQ(chord.HighestNote()->mInitialLink, 1u);
    chord.SetLink(30);
    EXPECT_EQ(chord.mUp, 0u);
    EXPECT_EQ(chord.HighestNote()->mStemLength, 7u);
    EXPECT_EQ(chord.LowestNote()->mStemLength, 0u);
    EXPECT_EQ(ErrorOf([&] { chord.SetLink(36); }), "BG_MusicNoteAccord::SetLink: link line is inside accord");
    EXPECT_EQ(chord.mLinkLine, 30u);
    chord.SetLinkTypes(8, 4);
    EXPECT_EQ(chord.LowestNote()->mFinalLinkType, 4u);
    chord.RemoveLink();
    EXPECT_EQ(chord.mLinkLine, 0xFFFFFFFFu);
    EXPECT_EQ(chord.LowestNote()->mInitialLink, 0u);
    EXPECT_EQ(chord.LowestNote()->mLinkTypesSet, 0u);
}

TEST(MusicNoteAccord, StateAndTimePassToEveryNote)
{
    BG_MusicNoteAccord chord;
    chord.AddNote(60, 0);
    chord.AddNote(67, 0);
    chord.SetTime(320);
    chord.SetLife(160);
    chord.SetState(2, 0.25f);
    chord.ChangeState(3, 0.5f);
    chord.SetKeySwitched(1);
    chord.SetInOctave(1);
    chord.SetOctaveUp(1);
    for (const BG_MusicNote* note : chord.Notes()) {
        EXPECT_EQ(note->mTime, 320u);
        EXPECT_EQ(note->mLife, 160u);
        EXPECT_EQ(note->mState, 3u);
        EXPECT_EQ(note->mPreviousState, 2u);
        EXPECT_EQ(note->mKeySwitched, 1u);
        EXPECT_EQ(note->mInOctave, 1u);
        EXPECT_EQ(note->mOctaveUp, 1u);
    }
    chord.Clear();
    EXPECT_FALSE(chord.HasNotes());
    EXPECT_EQ(chord.mLinkLine, 0xFFFFFFFFu);
}

TEST(StaffMarks, LinesOfRestsClefChangesAndOctaveMarks)
{
    BG_PauseObject rest;
    rest.SetLeft(1);
    EXPECT_EQ(rest.Line(), 30u);
    EXPECT_EQ(rest.HasLine(), 0u);
    rest.SetLeft(0);
    EXPECT_EQ(rest.Line(), 42u);
    rest.SetLine(128);
    EXPECT_EQ(rest.Line(), 128u);
    EXPECT_EQ(rest.HasLine(), 1u);

    BG_KeySwitchObject clef;
    EXPECT_EQ(clef.Line(), 40u);
    clef.SetKeySwitched(1);
    EXPECT_EQ(clef.Line(), 42u);
    clef.SetLeft(1);
    EXPECT_EQ(clef.Line(), 28u);
    clef.SetKeySwitched(0);
    EXPECT_EQ(clef.Line(), 30u);

    BG_OctaveObject mark;
    const u32 expected[2][2] = {{35, 47}, {23, 35}};  // [left][up]
    for (u32 left = 0; left < 2; ++left) {
        for (u32 up = 0; up < 2; ++up) {
            mark.SetLeft(left);
            mark.SetUp(up);
            EXPECT_EQ(mark.Line(), expected[left][up]) << "left " << left << " up " << up;
        }
    }
    BG_OctaveObject::SetOctaveLines(1, 2, 3, 4);
    EXPECT_EQ(mark.Line(), 2u);
    BG_OctaveObject::ResetOctaveLines();
    EXPECT_EQ(mark.Line(), 35u);
}

TEST(StaffMarks, TriolArcAndLimits)
{
    BG_TriolObject triol;
    triol.SetDuration(16);
    triol.SetNoteNumber(3);
    triol.AdjustArcLength(10);
    EXPECT_EQ(triol.mArcLength, 133u);
    EXPECT_EQ(ErrorOf([&] { triol.SetNoteNumber(0); }), "BG_TriolObject::SetNoteNumber:\nNo note in triol");
    EXPECT_EQ(ErrorOf([&] { triol.SetInnerDuration(0); }),
              "BG_TriolObject::SetInnerDuration:\nZero inner duration for triol");
    triol.mNoteNumber = 0;
    EXPECT_EQ(ErrorOf([&] { triol.AdjustArcLength(10); }), "BG_TriolObject::AdjustArcLength:\nZero note number");
    // The draw line moves like a note's and stops at line 0.
    triol.mDrawLine = 5;
    triol.SetLeft(1);
    triol.SetKeySwitched(1);
    EXPECT_EQ(triol.Line(), 0u);

    BG_FinishObject finish;
    finish.SetLowLine(20);
    EXPECT_EQ(finish.mLowLine, 25u);
    finish.SetLowLine(28);
    EXPECT_EQ(finish.mLowLine, 28u);
    finish.SetHighLine(50);
    EXPECT_EQ(finish.mHighLine, 45u);
    finish.SetHighLineShifted(40);
    EXPECT_EQ(finish.HighLine(), 40u);
    IgnoreOctaveMarks ignore;
    EXPECT_EQ(finish.HighLine(), 45u);
    EXPECT_EQ(finish.LowLine(), 28u);
}

TEST(TactObject, SettersRefuseZeroAndOctaveContinuation)
{
    BG_TactObject tact(64, 128, 1);
    EXPECT_EQ(tact.mDuration, 64u);
    EXPECT_EQ(tact.mLocation, 128u);
    EXPECT_EQ(tact.mLeft, 1u);
    EXPECT_EQ(ErrorOf([&] { tact.SetKeyAlterations(8, 0); }),
              "BG_StaffObjectArray::SetKeyAlterations: Number of key alterations is more than 7");
    EXPECT_EQ(ErrorOf([&] { tact.SetTimeCompression(0); }),
              "BG_StaffObjectArray::SetTimeCompression: zero time compression");
    EXPECT_EQ(ErrorOf([&] { tact.SetBitDuration(0); }), "BG_StaffObjectArray::SetBitDuration: zero bit duration");
    EXPECT_EQ(ErrorOf([&] { tact.SetTaktBitNumber(0); }),
              "BG_StaffObjectArray::SetTaktBitNumber: zero tact bit number");
    tact.SetTime(1280);
    tact.CreateOctaveObject(300, 1);
    ASSERT_TRUE(tact.mOctave);
    EXPECT_EQ(tact.mOctave->mTime, 1280u);
    EXPECT_EQ(tact.mOctave->mLife, 300u);
    EXPECT_EQ(tact.mOctave->mLocation, 128u);
    EXPECT_EQ(tact.mOctave->mLeft, 1u);
    EXPECT_EQ(tact.mOctave->mUp, 1u);
    EXPECT_EQ(tact.mOctave->mInOctave, 1u);
    EXPECT_EQ(tact.mOctave->mAtTactStart, 1u);
    EXPECT_EQ(tact.mInOctave, 1u);
    tact.RemoveOctaveObject();
    EXPECT_FALSE(tact.mOctave);
    EXPECT_EQ(tact.mInOctave, 0u);
}
