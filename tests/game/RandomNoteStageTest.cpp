// The staff object game's own random-note stage, through a small game that
// keeps the base main stage: on an offscreen context in the stage folder,
// with a frame clock the test advances and fake MIDI devices that record
// what is sent.
#include <GL/gl.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "game/PianoGameHost.h"
#include "game/StaffObjectGame.h"
#include "render/SharedBitmaps.h"
#include "tools/snapshot/PngFile.h"

namespace {

// One level of nothing; the stage starts from the main stage alone.
class RandomNoteGame : public BG_StaffObjectGame {
public:
    explicit RandomNoteGame(BG_GameHost& host) : BG_StaffObjectGame(host, 1) {}

    void StartGame() override { SetLevel(0); }
    void ApplyLevelDefinition(u32 /*level*/) override {}
    void LoadGameResources() override { mStaffPage.LoadPictures(); }
    void InitObjects() override
    {
        mStaffPage.SetVertical(0);
        mStaffPage.SetLineRatio(0.2f);
        mStaffPage.SetBassRange(13, 23);    // lines 23 to 35
        mStaffPage.SetTrebleRange(12, 35);  // lines 35 to 46
        mStaffPage.SetBassMargins(1, 1);
        mStaffPage.SetTrebleMargins(1, 1);
        mStaffPage.SetSpaceColor(1.0f, 1.0f, 1.0f);
        mStaffPage.SetMode(mPageMode);
    }
    void ResizeObjects(u32 width, u32 height) override
    {
        const float r = static_cast<float>(height) / static_cast<float>(width);
        mPageWidth = 0.9f;
        mPageHeight = 0.8f * r;
        mStaffPage.SetSize(mPageWidth, mPageHeight);
        mStaffPage.SetPosition(-0.5f * mPageWidth, -0.5f * mPageHeight);
    }
    void Draw() override
    {
        glClear(GL_COLOR_BUFFER_BIT);
        DrawFrame();
        mStaffPage.DrawBody();
        DrawFireWork();
    }

    u32 mPageMode = 0;
};

// A short message sent: status, note, velocity.
struct Message {
    u32 status, note, velocity;
    bool operator==(const Message& o) const { return status == o.status && note == o.note && velocity == o.velocity; }
};

void PrintTo(const Message& m, std::ostream* out)
{
    *out << "(0x" << std::hex << m.status << std::dec << " " << m.note << " " << m.velocity << ")";
}

Message NoteOn(u32 note) { return {0x90, note, 64}; }
Message NoteOff(u32 note) { return {0x80, note, 64}; }

// The piano game's host (stage folder, settings, fake MIDI devices, keys,
// clock) with the test game in place of the piano game.
class RandomNoteStage : public PianoGameHost {
protected:
    void TearDown() override
    {
        if (mStageGame) {
            BG_DeleteGame(mStageGame.release());
        }
        mHost.mSettings = nullptr;
        PianoGameHost::TearDown();
    }

    // Initialized and activated as the entry routine does it, no frame run.
    RandomNoteGame& Begin(u32 pageMode = 0)
    {
        Store("");
        mRegistry = std::make_unique<BG_Registry>("Clavorune", mFolder.Path(), mFolder.Path() / "settings.conf");
        mHost.mSettings = mRegistry.get();
        mRegistry->OpenForReading();
        mStageGame = std::make_unique<RandomNoteGame>(mHost);
        mStageGame->mPageMode = pageMode;
        mStageGame->Initialize();
        mRegistry->Close();
        mStageGame->SetActive(1);
        mMIDI.mOutput.ClearSent();
        return *mStageGame;
    }
    u32 Step()
    {
        mCounter.mNow += kFrameMs;
        return mStageGame->Frame();
    }
    // Frames until the burst has ended and the next one started.
    void NextBurst()
    {
        const u32 before = mMIDI.mOutput.Sent().size();
        for (u32 t = 0; t < 10000 && mMIDI.mOutput.Sent().size() == before; t += kFrameMs) {
            ASSERT_EQ(Step(), 1u);
        }
        ASSERT_GT(mMIDI.mOutput.Sent().size(), before) << "no new note within 10 s";
    }

    std::vector<Message> Sent()
    {
        std::vector<Message> messages;
        for (u32 m : mMIDI.mOutput.Sent()) {
            messages.push_back({m & 0xFF, (m >> 8) & 0xFF, (m >> 16) & 0xFF});
        }
        return messages;
    }

    std::unique_ptr<RandomNoteGame> mStageGame;
};

TEST_F(RandomNoteStage, StartsOnTheFirstFrameAndPlaysOneNoteABurst)
{
    RandomNoteGame& game = Begin();
    EXPECT_EQ(game.StageRunning(0), 0u);
    ASSERT_EQ(Step(), 1u);
    ASSERT_EQ(game.StageRunning(0), 1u) << "the note process is born finished";
    EXPECT_TRUE(Sent().empty()) << "the first frame only starts the stage";

    // The generator covers the white keys of the page's lines, 23 to 46.
    std::vector<u32> keys = game.mNoteGenerator.mLineChoice.Keys();
    std::set<u32> pitches(keys.begin(), keys.end());
    EXPECT_EQ(pitches.size(), 46u - 23u + 1u);
    EXPECT_EQ(*pitches.begin(), BG_NoteGenerator::WhiteKeyOfLine(23));
    EXPECT_EQ(*pitches.rbegin(), BG_NoteGenerator::WhiteKeyOfLine(46));
    EXPECT_EQ(game.mNoteGenerator.mLeft, 0u);

    ASSERT_EQ(Step(), 1u);
    const u32 first = game.mLastRandomNote;
    EXPECT_EQ(Sent(), (std::vector<Message>{NoteOff(60), NoteOn(first)}));
    EXPECT_EQ(pitches.count(first), 1u);
    EXPECT_EQ(game.mFireWork.mStop, 0u);
    EXPECT_EQ(game.mFireWork.ParticleCount(), 20u);
    EXPECT_EQ(game.mFireWork.mMinLife, 1000);
    EXPECT_EQ(game.mFireWork.mMaxLife, 2000);
    EXPECT_EQ(game.mFireWork.StateInterval(kParticleVanishing), 200u);
    const float side = game.mStaffPage.LineDistance();
    EXPECT_FLOAT_EQ(game.mParticleIcon.mWidth, side);
    EXPECT_FLOAT_EQ(game.mFireWork.mWidth, 0.01f * side);
    EXPECT_EQ(game.mParticleIcon.mBitmap, gSharedBitmaps.mNoteNames[BG_Note::LineOf(first, 0) % 7]);
    EXPECT_NEAR(game.mFireWork.mRed, 0.22f, 1e-5f);
    EXPECT_NEAR(game.mFireWork.mGreen, 0.55f, 1e-5f);
    EXPECT_NEAR(game.mFireWork.mBlue, 0.77f, 1e-5f);

    // No new note while the burst flies: its longest particle lives
    // 1 + 1000 to 2000 + 200 ms.
    NextBurst();
    const u32 flown = static_cast<u32>(mCounter.mNow) - 2 * kFrameMs;
    EXPECT_GE(flown, 1200u);
    EXPECT_LE(flown, 2201u + kFrameMs);
    const u32 second = game.mLastRandomNote;
    EXPECT_EQ(Sent(), (std::vector<Message>{NoteOff(60), NoteOn(first), NoteOff(first), NoteOn(second)}));
    EXPECT_NEAR(game.mFireWork.mRed, 0.44f, 1e-5f);
    EXPECT_NEAR(game.mFireWork.mGreen, 0.10f, 1e-5f) << "0.55 + 0.55 wraps back by 1";
    EXPECT_NEAR(game.mFireWork.mBlue, 0.54f, 1e-5f);
}

TEST_F(RandomNoteStage, UpWhileABurstFliesEndsTheProgramAndReleasesTheLastNote)
{
    RandomNoteGame& game = Begin();
    ASSERT_EQ(Step(), 1u);
    ASSERT_EQ(Step(), 1u);
    NextBurst();
    for (int i = 0; i < 5; ++i) {
        ASSERT_EQ(Step(), 1u);
    }
    ASSERT_EQ(game.mFireWork.mStop, 0u) << "the burst still flies";
    const u32 last = game.mLastRandomNote;
    mMIDI.mOutput.ClearSent();
    game.KeyDown(BG_VK::Up);
    EXPECT_EQ(Step(), 0u);
    EXPECT_EQ(Sent(), (std::vector<Message>{NoteOff(last)}));
    EXPECT_EQ(game.StageRunning(0), 0u);
}

// The notes replayed from the same seed: where each burst stands.
TEST_F(RandomNoteStage, EachBurstStandsAtItsNoteOnTheStaffItsLineChooses)
{
    struct Case {
        u32 pageMode;
        const char* name;
    };
    for (const Case c : {Case{0, "both staffs"}, Case{1, "bass staff only"}}) {
        SCOPED_TRACE(c.name);
        RandomNoteGame& game = Begin(c.pageMode);
        BG_PseudoRandom noteSource(2024);
        game.mNoteGenerator.SetRandomSource(&noteSource);
        ASSERT_EQ(Step(), 1u);
        EXPECT_EQ(game.mNoteGenerator.mLeft, c.pageMode == 1 ? 1u : 0u);

        BG_PseudoRandom probeSource(2024);
        BG_NoteGenerator probe(&probeSource);
        probe.SetLineRandom(game.mStaffPage.FirstLine(), game.mStaffPage.LastLine(), 0);
        probe.SetNameNoteRandom(0, 20);
        probe.mLeft = game.mNoteGenerator.mLeft;
        probe.Build();

        std::set<u32> staffsUsed;
        bool sharedLineSeen = c.pageMode != 0;
        for (int burst = 0; burst < 40; ++burst) {
            game.mFireWork.SetStop(1);  // the next frame starts the next burst
            ASSERT_EQ(Step(), 1u);
            BG_MusicNote note;
            probe.GenerateNote(note);
            ASSERT_EQ(game.mLastRandomNote, note.mNote) << "burst " << burst;
            const u32 line = note.Line();
            // Below the treble staff's first line the bass staff; line 36,
            // above the bass staff's range here, goes to the treble staff.
            u32 left = c.pageMode == 1 || line < 37 ? 1 : 0;
            BG_Object expected;
            expected.SetSize(game.mFireWork.mWidth, game.mFireWork.mHeight);
            const float along = 0.05f * note.mSourceNote.mNote;
            if (game.mStaffPage.PlaceObject(expected, left, line, along) == 0 && c.pageMode == 0) {
                ASSERT_EQ(line, 36u);
                left = 0;
                ASSERT_EQ(game.mStaffPage.PlaceObject(expected, left, line, along), 1u);
                sharedLineSeen = true;
            }
            ASSERT_TRUE(game.mStaffPage.StaffFor(left)->mVisible) << "line " << line;
            staffsUsed.insert(left);
            EXPECT_FLOAT_EQ(game.mFireWork.mX, expected.mX) << "line " << line;
            EXPECT_FLOAT_EQ(game.mFireWork.mY, expected.mY) << "line " << line;
        }
        EXPECT_EQ(staffsUsed.size(), c.pageMode == 1 ? 1u : 2u);
        EXPECT_TRUE(sharedLineSeen) << "line 36 came up";
        BG_DeleteGame(mStageGame.release());
    }
}

TEST_F(RandomNoteStage, BurstIsDrawnOverTheStaff)
{
    RandomNoteGame& game = Begin();
    ASSERT_EQ(Step(), 1u);
    ASSERT_EQ(Step(), 1u);
    for (int i = 0; i < 30; ++i) {
        ASSERT_EQ(Step(), 1u);  // half a second: the particles have spread
    }
    game.Draw();
    const std::vector<u8> withBurst = Context().ReadPixels();
    if (const char* folder = std::getenv("RANDOM_NOTE_PICTURES")) {
        BG_WritePng(std::string(folder) + "/burst.png", kWidth, kHeight, withBurst);
    }
    const u32 stop = game.mFireWork.mStop;
    game.mFireWork.SetStop(1);
    game.Draw();
    const std::vector<u8> without = Context().ReadPixels();
    game.mFireWork.SetStop(stop);

    // The particles' pixels lie around the burst's place.
    const float r = static_cast<float>(kHeight) / kWidth;
    const int cx = static_cast<int>((game.mFireWork.mX + 0.5f) * kWidth);
    const int cy = static_cast<int>((game.mFireWork.mY / r + 0.5f) * kHeight);
    const int reach = static_cast<int>(0.25f * kWidth);
    u32 near = 0, far = 0;
    for (u32 y = 0; y < kHeight; ++y) {
        for (u32 x = 0; x < kWidth; ++x) {
            const std::size_t i = (y * kWidth + x) * 4;
            if (withBurst[i] != without[i] || withBurst[i + 1] != without[i + 1] || withBurst[i + 2] != without[i + 2]) {
                (std::abs(static_cast<int>(x) - cx) < reach && std::abs(static_cast<int>(y) - cy) < reach ? near : far)++;
            }
        }
    }
    EXPECT_GT(near, 200u) << "the burst at (" << cx << ", " << cy << ") is drawn";
    EXPECT_EQ(far, 0u);
}

}  // namespace
