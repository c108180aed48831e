#include "render/KeptFrame.h"

#include <GL/gl.h>

#include <algorithm>

namespace {

// Rectangles closer than this are drawn as one: a pass costs the whole
// frame's GL calls, a few pixels more cost nearly nothing.
constexpr i32 kJoinPixels = 16;

// The scissor box is on for the passes of a frame and off again when they
// are done, also when one of them fails.
struct Scissor {
    Scissor() { glEnable(GL_SCISSOR_TEST); }
    ~Scissor() { glDisable(GL_SCISSOR_TEST); }
};

}  // namespace

BG_KeptFrame::Kind BG_KeptFrame::DrawWhole(const std::function<void()>& draw, bool recorded)
{
    mValid = false;
    if (recorded) {
        // The record of this frame is in mNow already.
        draw();
        mLast.swap(mNow);
    } else {
        gDrawRecord.Begin();
        struct EndRecord {
            ~EndRecord() { gDrawRecord.End(); }
        } endRecord;
        draw();
        gDrawRecord.TakeEntries(mLast);
    }
    mValid = true;
    mLastKind = Kind::Whole;
    mLastPixels = u64(mWidth) * mHeight;
    return mLastKind;
}

BG_KeptFrame::Kind BG_KeptFrame::Draw(u32 width, u32 height, bool bufferKeepsFrame, const std::function<void()>& draw)
{
    if (!bufferKeepsFrame || !mValid || width != mWidth || height != mHeight) {
        mWidth = width;
        mHeight = height;
        return DrawWhole(draw, false);
    }
    mValid = false;
    {
        // The record of this frame, drawing nothing.
        Scissor scissor;
        // Dry: the operations only record; anything that draws all the same
        // touches no pixel.
        glScissor(0, 0, 0, 0);
        gDrawRecord.Begin(true);
        struct EndRecord {
            ~EndRecord() { gDrawRecord.End(); }
        } endRecord;
        draw();
        gDrawRecord.TakeEntries(mNow);
    }
    if (!Changes(mNow, mBoxes)) {
        return DrawWhole(draw, true);
    }
    u64 pixels = 0;
    for (const Box& box : mBoxes) {
        pixels += box.Area();
    }
    if (static_cast<double>(pixels) > kMostOfTheWindow * static_cast<double>(width) * height) {
        return DrawWhole(draw, true);
    }
    if (!mBoxes.empty()) {
        Scissor scissor;
        for (const Box& box : mBoxes) {
            glScissor(box.mLeft, box.mBottom, box.mRight - box.mLeft, box.mTop - box.mBottom);
            draw();
        }
    }
    mLast.swap(mNow);
    mValid = true;
    mLastKind = mBoxes.empty() ? Kind::Unchanged : Kind::Partial;
    mLastPixels = pixels;
    return mLastKind;
}

bool BG_KeptFrame::Changes(const std::vector<BG_DrawEntry>& now, std::vector<Box>& boxes) const
{
    boxes.clear();
    // Operations added or left out shift every later one: no comparison.
    if (now.size() != mLast.size()) {
        return false;
    }
    const i32 width = static_cast<i32>(mWidth);
    const i32 height = static_cast<i32>(mHeight);
    const auto add = [&](const BG_DrawEntry& entry) {
        Box box{std::max(entry.mLeft, 0), std::max(entry.mBottom, 0), std::min(entry.mRight, width),
                std::min(entry.mTop, height)};
        if (box.mLeft >= box.mRight || box.mBottom >= box.mTop) {
            return;
        }
        boxes.push_back(box);
    };
    for (std::size_t i = 0; i < now.size(); ++i) {
        if (!(now[i] == mLast[i])) {
            add(mLast[i]);
            add(now[i]);
        }
    }
    // Joins boxes that overlap or nearly touch until none do.
    for (bool joined = true; joined;) {
        joined = false;
        for (std::size_t a = 0; a < boxes.size() && !joined; ++a) {
            for (std::size_t b = a + 1; b < boxes.size(); ++b) {
                Box& first = boxes[a];
                const Box& second = boxes[b];
                if (first.mLeft - kJoinPixels <= second.mRight && second.mLeft - kJoinPixels <= first.mRight &&
                    first.mBottom - kJoinPixels <= second.mTop && second.mBottom - kJoinPixels <= first.mTop) {
                    first = {std::min(first.mLeft, second.mLeft), std::min(first.mBottom, second.mBottom),
                             std::max(first.mRight, second.mRight), std::max(first.mTop, second.mTop)};
                    boxes.erase(boxes.begin() + static_cast<std::ptrdiff_t>(b));
                    joined = true;
                    break;
                }
            }
        }
    }
    if (boxes.size() > kMaxRectangles) {
        Box all = boxes.front();
        for (const Box& box : boxes) {
            all = {std::min(all.mLeft, box.mLeft), std::min(all.mBottom, box.mBottom), std::max(all.mRight, box.mRight),
                   std::max(all.mTop, box.mTop)};
        }
        boxes.assign(1, all);
    }
    return true;
}
