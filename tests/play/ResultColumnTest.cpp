// The result column: what it adds, where each result is drawn, the fade of
// the newest, read back from an offscreen context.
#include <gtest/gtest.h>

#include "common/BmpWriter.h"
#include "play/ResultColumn.h"
#include "render/GLTest.h"
#include "common/TempFolder.h"
#include "songfile/ErrorOf.h"

namespace {

// Records every drawn result with the icon's place and alpha.
class RecordingColumn : public BG_ResultColumn {
public:
    struct Drawn {
        u32 number;
        float x, y, alpha;
    };
    void DrawResultHook(const BG_ResultColumnElement& element) override
    {
        mDrawn.push_back({element.mNumber, mIcon.mX, mIcon.mY, mIcon.mAlpha});
    }
    std::vector<Drawn> mDrawn;
};

class ResultColumnTest : public BG_GLTest {
protected:
    void SetUp() override
    {
        BG_GLTest::SetUp();
        // Solid pictures, opaque everywhere: red for type 2, green for type 3.
        const BG_TestPicture opaque(8, 8, 0, 0, 0);
        BG_WriteBmp("Data/result_0_mask.bmp", opaque, BG_BmpLayout::Bits24);
        BG_WriteBmp("Data/result_0_image.bmp", BG_TestPicture(8, 8, 255, 0, 0), BG_BmpLayout::Bits24);
        BG_WriteBmp("Data/result_1_mask.bmp", opaque, BG_BmpLayout::Bits24);
        BG_WriteBmp("Data/result_1_image.bmp", BG_TestPicture(8, 8, 0, 255, 0), BG_BmpLayout::Bits24);
        mColumn.Load("result", 2);
    }
    // A column from the view's bottom-left corner, height units high.
    void Place(u32 maxShow, float height, float width = 0.1f)
    {
        mColumn.SetMaxShowResult(maxShow);
        mColumn.SetPosition(-0.5f, -0.375f);
        mColumn.SetSize(width, height);
    }
    void AddOpaque(i32 type, u32 count)
    {
        for (u32 i = 0; i < count; ++i) ASSERT_EQ(mColumn.AddResult(type, ""), 1u);
        mColumn.RunInterval(BG_ResultColumn::kFadeInterval);
    }

    WorkingFolder mFolder;
    RecordingColumn mColumn;
};

TEST_F(ResultColumnTest, AddsResultsWithValuesAndSequenceNumbers)
{
    EXPECT_EQ(mColumn.AddResult(2, ""), 1u);
    EXPECT_EQ(mColumn.AddResult(3, "x"), 1u);
    EXPECT_EQ(mColumn.AddResult(5, ""), 0u) << "a type without picture is not added";
    ASSERT_EQ(mColumn.mResults.size(), 2u);
    EXPECT_EQ(mColumn.mResults[1].mNumber, 1u);
    EXPECT_EQ(mColumn.mResults[1].mText, "x");
    EXPECT_EQ(mColumn.mTotal, 3u);
    EXPECT_EQ(ErrorOf([&] { mColumn.AddResult(4, ""); }), "BG_ResultColumn::AddResult: bitmap is out of range")
        << "type 4 needs a third picture";
    EXPECT_EQ(mColumn.mResults.size(), 2u);
    EXPECT_EQ(mColumn.mTotal, 3u);
    mColumn.Reset();
    EXPECT_TRUE(mColumn.mResults.empty());
    EXPECT_EQ(mColumn.mTotal, 0u);
    EXPECT_EQ(mColumn.AddResult(2, ""), 1u);
    EXPECT_EQ(mColumn.mResults[0].mNumber, 0u) << "numbers start again after a reset";
}

TEST_F(ResultColumnTest, RunsWhileItHoldsResults)
{
    EXPECT_EQ(mColumn.RunInterval(10), 0u) << "stopped when built";
    mColumn.AddResult(2, "");
    EXPECT_EQ(mColumn.RunInterval(10), 1u);
    mColumn.Reset();
    EXPECT_EQ(mColumn.RunInterval(10), 0u);
    EXPECT_EQ(mColumn.mStop, 1u);
}

TEST_F(ResultColumnTest, RefusesAColumnOfNoResults)
{
    EXPECT_EQ(ErrorOf([&] { mColumn.SetMaxShowResult(0); }),
              "BG_ResultColumn::SetMaxShowResult: max show result must not be 0");
}

TEST_F(ResultColumnTest, FifteenthResultSitsAtTheTopEdgeAndTheSixteenthIsNotDrawn)
{
    Place(15, 0.5f);
    AddOpaque(2, 15);
    ASSERT_EQ(mColumn.AddResult(3, ""), 1u);
    mColumn.RunInterval(BG_ResultColumn::kFadeInterval);
    mColumn.Draw();
    Read();
    ASSERT_EQ(mColumn.mDrawn.size(), 15u);
    const int column = PixelX(-0.45f);
    const int top = PixelY(-0.375f + 0.5f);
    EXPECT_EQ(At(column, PixelY(-0.375f) + 1), (BG_Pixel{255, 0, 0, 255})) << "first result at the bottom";
    EXPECT_EQ(At(column, top - 2), (BG_Pixel{255, 0, 0, 255})) << "15th result reaches the top edge";
    EXPECT_EQ(At(column, top + 3), (BG_Pixel{0, 0, 0, 0})) << "nothing above the column";
    for (int row = 0; row < kHeight; ++row) EXPECT_NE(At(column, row).g, 255) << "the 16th (green) shows nowhere";
}

// Heights at which the 15th centre, computed in floating point, lies a
// rounding step above the last place: it must be drawn all the same.
TEST_F(ResultColumnTest, RoundingNeverHidesTheLastPlace)
{
    for (const auto& [y, height] : {std::pair{-0.374f, 0.300003022f}, std::pair{-0.367f, 0.300024003f},
                                    std::pair{-0.3f, 0.5f}}) {
        mColumn.mDrawn.clear();
        mColumn.Reset();
        mColumn.SetMaxShowResult(15);
        mColumn.SetPosition(-0.5f, y);
        mColumn.SetSize(0.1f, height);
        AddOpaque(2, 16);
        mColumn.Draw();
        ASSERT_EQ(mColumn.mDrawn.size(), 15u) << "height " << height;
        EXPECT_NEAR(mColumn.mDrawn.back().y, y + height - 0.5f * mColumn.mIcon.mHeight, 1e-5f);
    }
}

TEST_F(ResultColumnTest, AColumnOfOneDrawsEveryResultInItsOnePlaceNewestLast)
{
    Place(1, 0.2f);
    EXPECT_FLOAT_EQ(mColumn.mIcon.mHeight, 0.2f) << "the icon fills the column";
    AddOpaque(2, 2);
    AddOpaque(3, 1);
    mColumn.Draw();
    ASSERT_EQ(mColumn.mDrawn.size(), 3u);
    for (const auto& drawn : mColumn.mDrawn) EXPECT_FLOAT_EQ(drawn.y, mColumn.mDrawn[0].y);
    Read();
    EXPECT_EQ(AtSpace(-0.45f, -0.275f), (BG_Pixel{0, 255, 0, 255})) << "the newest (green) on top";
}

TEST_F(ResultColumnTest, NewestFadesInOver300Milliseconds)
{
    Place(15, 0.5f);
    AddOpaque(2, 1);
    mColumn.AddResult(3, "");
    const BG_Pixel black{0, 0, 0, 0};
    const float newestY = mColumn.mY + 0.5f * mColumn.mIcon.mHeight + mColumn.mStep * (0.5f - mColumn.mIcon.mHeight);

    mColumn.Draw();
    Read();
    EXPECT_EQ(AtSpace(-0.45f, newestY), black) << "transparent right after it was added";
    EXPECT_EQ(AtSpace(-0.45f, -0.36f), (BG_Pixel{255, 0, 0, 255})) << "older results stay opaque";

    glClear(GL_COLOR_BUFFER_BIT);
    mColumn.RunInterval(150);
    mColumn.Draw();
    Read();
    EXPECT_NEAR(AtSpace(-0.45f, newestY).g, 128, 3) << "half way";

    glClear(GL_COLOR_BUFFER_BIT);
    mColumn.RunInterval(150);
    mColumn.Draw();
    Read();
    EXPECT_EQ(AtSpace(-0.45f, newestY), (BG_Pixel{0, 255, 0, 255})) << "opaque after 300 ms";
}

TEST_F(ResultColumnTest, HorizontalColumnStacksRightwards)
{
    mColumn.SetVertical(0);
    mColumn.SetMaxShowResult(4);
    mColumn.SetPosition(-0.5f, -0.375f);
    mColumn.SetSize(0.4f, 0.05f);
    EXPECT_FLOAT_EQ(mColumn.mIcon.mWidth, 0.1f);
    EXPECT_FLOAT_EQ(mColumn.mIcon.mHeight, 0.05f);
    AddOpaque(2, 5);
    mColumn.Draw();
    ASSERT_EQ(mColumn.mDrawn.size(), 4u);
    for (u32 i = 0; i < 4; ++i) {
        EXPECT_NEAR(mColumn.mDrawn[i].x, -0.45f + 0.1f * float(i), 1e-6f);
        EXPECT_FLOAT_EQ(mColumn.mDrawn[i].y, -0.35f);
    }
}

TEST_F(ResultColumnTest, DrawingATypeWithoutPictureIsAnError)
{
    Place(15, 0.5f);
    mColumn.mResults.push_back({5, 0, ""});
    EXPECT_EQ(ErrorOf([&] { mColumn.Draw(); }), "BG_ResultColumn::Draw: type has no bitmap");
    mColumn.mResults = {{4, 0, ""}};
    EXPECT_EQ(ErrorOf([&] { mColumn.Draw(); }), "BG_ResultColumn::Draw: bitmap is out of range");
}

}  // namespace
