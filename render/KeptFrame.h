// Draws a frame only where it differs from the frame before, when the
// buffer still holds that frame (software GL under X keeps the back buffer
// across a swap: the swap copies it to the window). A pass of the frame with
// nothing to touch (an empty scissor box) takes its record (render/
// DrawRecord.h); the entries that differ from the last frame's give the
// rectangles where the frame changed, and the frame is drawn again with the
// scissor box on each of them. The picture is the one a whole frame draws,
// pixel for pixel: outside the rectangles every operation is the same as
// before, inside them the whole frame is drawn. While the game waits at a
// note, that is the glow's pulse and the seconds of the watch; when the
// score moves, or the frame holds other operations than before, the frame
// is drawn whole.
#pragma once

#include <functional>
#include <vector>

#include "base/Types.h"
#include "render/DrawRecord.h"

class BG_KeptFrame {
public:
    enum class Kind { Whole, Partial, Unchanged };

    // The one clear call: the next frame is drawn whole. Whatever changes
    // the picture without changing a recorded operation calls it (a
    // texture's pixels replaced under its name, a new buffer).
    void Invalidate() { mValid = false; }

    // One frame of draw() (which draws the whole picture from the identity
    // model-view matrix, as for a whole frame), in a buffer of that size.
    // bufferKeepsFrame: the buffer holds the frame drawn last.
    Kind Draw(u32 width, u32 height, bool bufferKeepsFrame, const std::function<void()>& draw);

    // What the last frame did: its kind and the pixels it drew again (the
    // whole buffer for a whole frame).
    Kind LastKind() const { return mLastKind; }
    u64 LastPixels() const { return mLastPixels; }

    // Changes over more than this share of the window draw the frame whole.
    static constexpr double kMostOfTheWindow = 0.5;
    // At most this many rectangles a frame; more are joined.
    static constexpr std::size_t kMaxRectangles = 6;

private:
    struct Box {
        i32 mLeft, mBottom, mRight, mTop;
        u64 Area() const { return u64(mRight - mLeft) * u64(mTop - mBottom); }
    };
    Kind DrawWhole(const std::function<void()>& draw, bool recorded);
    // The rectangles where now differs from mLast, joined and cut to the
    // window; false when the frames are not comparable.
    bool Changes(const std::vector<BG_DrawEntry>& now, std::vector<Box>& boxes) const;

    bool mValid = false;
    u32 mWidth = 0;
    u32 mHeight = 0;
    std::vector<BG_DrawEntry> mLast;
    std::vector<BG_DrawEntry> mNow;
    std::vector<Box> mBoxes;
    Kind mLastKind = Kind::Whole;
    u64 mLastPixels = 0;
};
