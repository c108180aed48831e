// Frames drawn only where they changed are the frames drawn whole, pixel
// for pixel: the real game on an offscreen surface that keeps its picture,
// each kept frame read back and compared with the same moment drawn whole,
// in every level, while the score waits (the glow pulses, the watch counts),
// with wrong and held keys, an early release, results, the help, the
// keyboard on screen, the browser, and while the game plays the song itself.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <string>

#include "game/PianoGameHost.h"
#include "platform/KeyCodes.h"
#include "tools/snapshot/PngFile.h"

namespace {

constexpr u32 kKeyF = 0x46;
constexpr u32 kKeyK = 0x4B;
constexpr u32 kKeyP = 0x50;
constexpr u32 kKeyS = 0x53;

class KeptFrameTest : public PianoGameHost {
protected:
    void SetUp() override
    {
        PianoGameHost::SetUp();
        mHost.mKeepsLastFrame = true;
    }

    // One frame as the game draws it, against the same moment drawn whole.
    void Compare(const std::string& what)
    {
        mCounter.mNow += mFrameMs;
        ASSERT_EQ(mGame->Frame(), 1u);
        const BG_KeptFrame::Kind kind = mGame->mKeptFrame.LastKind();
        const std::vector<u8> kept = Context().ReadPixels();
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        mGame->Draw();
        mGame->DrawHelp();
        const std::vector<u8> whole = Context().ReadPixels();
        ++mKinds[kind];
        ASSERT_EQ(kept.size(), whole.size());
        size_t differing = 0;
        u32 left = kWidth, right = 0, bottom = kHeight, top = 0;
        for (size_t i = 0; i < kept.size(); i += 4) {
            if (kept[i] != whole[i] || kept[i + 1] != whole[i + 1] || kept[i + 2] != whole[i + 2]) {
                ++differing;
                const u32 x = static_cast<u32>(i / 4 % kWidth), y = static_cast<u32>(i / 4 / kWidth);
                left = std::min(left, x);
                right = std::max(right, x);
                bottom = std::min(bottom, y);
                top = std::max(top, y);
            }
        }
        if (differing != 0 && std::getenv("KEPT_FRAME_PICTURES") != nullptr) {
            const std::string folder = std::getenv("KEPT_FRAME_PICTURES");
            BG_WritePng(folder + "/kept.png", kWidth, kHeight, kept);
            BG_WritePng(folder + "/whole.png", kWidth, kHeight, whole);
        }
        ASSERT_EQ(differing, 0u) << what << ", level " << mLevel << ", a " << KindName(kind)
                                 << " frame: pixels differ from x " << left << " to " << right << ", y " << bottom
                                 << " to " << top;
    }
    void CompareFor(u32 ms, const std::string& what)
    {
        for (u32 t = 0; t < ms; t += mFrameMs) {
            Compare(what);
            if (HasFatalFailure()) return;
        }
    }
    static const char* KindName(BG_KeptFrame::Kind kind)
    {
        switch (kind) {
        case BG_KeptFrame::Kind::Whole: return "whole";
        case BG_KeptFrame::Kind::Partial: return "partial";
        case BG_KeptFrame::Kind::Unchanged: return "unchanged";
        }
        return "?";
    }
    // The first due note of the learner that is not done, or null.
    const BG_MusicNote* Waiting()
    {
        for (const BG_StaffObject* object : mGame->DueList()) {
            if (object->IsNote()) {
                const auto* note = static_cast<const BG_MusicNote*>(object);
                if (note->mDone == 0 && note->mAutomatic == 0) return note;
            }
        }
        return nullptr;
    }

    u32 mLevel = 0;
    std::map<BG_KeptFrame::Kind, int> mKinds;
};

TEST_F(KeptFrameTest, KeptFramesAreTheWholeFramesInEveryLevel)
{
    Start();
    for (mLevel = 1; mLevel <= 6; ++mLevel) {
        if (mLevel == 4) {
            Press(kKeyK);  // the keyboard on screen, its keys lit as they are played
        }
        SCOPED_TRACE("level " + std::to_string(mLevel));
        Press(0x30 + mLevel);
        Press(kKeyP);
        ASSERT_TRUE(RunUntil([&] { return Waiting() != nullptr; }));
        // The score runs on to the note's hold point and stands there; the
        // glow pulses and the watch counts the seconds.
        CompareFor(1500, "waiting at a note");
        const BG_MusicNote* note = Waiting();
        ASSERT_NE(note, nullptr);
        const u32 pitch = note->mNote;

        On(pitch == 40 ? 41 : pitch - 1);  // a wrong key: the spider
        CompareFor(400, "a wrong key held");
        Off(pitch == 40 ? 41 : pitch - 1);
        CompareFor(200, "the wrong key released");

        On(pitch);  // held: the green glow, then the score goes on
        CompareFor(300, "the right key held");
        Off(pitch);
        CompareFor(600, "a note played");

        if (const BG_MusicNote* next = Waiting()) {
            On(next->mNote);  // released at once: "ups"
            Compare("an early release");
            Off(next->mNote);
            CompareFor(700, "after an early release");
        }

        Hold(BG_VK::F1);
        Release(BG_VK::F1);
        CompareFor(300, "the help");
        Hold(BG_VK::Escape);
        Release(BG_VK::Escape);
        CompareFor(200, "the help closed");
    }
    // The browser over the whole view, and back.
    Hold(kKeyF);
    Release(kKeyF);
    CompareFor(300, "the browser");
    Hold(BG_VK::Escape);
    Release(BG_VK::Escape);
    CompareFor(200, "the browser closed");
    // The game plays the song itself: the score scrolls.
    Press(0x35);
    Press(kKeyS);
    CompareFor(1500, "listening");

    // The waiting frames were drawn where they changed, not whole.
    EXPECT_GT(mKinds[BG_KeptFrame::Kind::Partial] + mKinds[BG_KeptFrame::Kind::Unchanged],
              mKinds[BG_KeptFrame::Kind::Whole])
        << mKinds[BG_KeptFrame::Kind::Whole] << " whole, " << mKinds[BG_KeptFrame::Kind::Partial] << " partial, "
        << mKinds[BG_KeptFrame::Kind::Unchanged] << " unchanged";
    EXPECT_GT(mKinds[BG_KeptFrame::Kind::Partial], 0);
}

}  // namespace
