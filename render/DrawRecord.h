// What one frame draws, operation by operation: the rectangle of the window
// it touches and a digest of everything else that decides its pixels (its
// shape in its own space, the matrices and viewport it is drawn through, its
// colours, texture, blending and clipping). Two frames whose records agree
// entry by entry are the same picture; where an entry differs, the pictures
// differ at most inside that entry's rectangles of both frames.
// BG_KeptFrame compares the records of consecutive frames.
//
// Every drawing operation of the program adds its entry while a record is
// taken: textures, text, the clear, and the few shapes drawn with GL calls
// of their own (BG_RecordedShape). Outside a record nothing is added and the
// cost is one test of a flag. A dry record only records: the operations set
// their GL state as ever but draw nothing, so that taking the record of a
// frame costs little more than walking it.
#pragma once

#include <cstddef>
#include <vector>

#include "base/Types.h"

// FNV-1a over the bytes it is given.
class BG_Digest {
public:
    BG_Digest& Add(const void* bytes, std::size_t size);
    BG_Digest& Add(float value) { return Add(&value, sizeof value); }
    BG_Digest& Add(u32 value) { return Add(&value, sizeof value); }
    BG_Digest& Add(u64 value) { return Add(&value, sizeof value); }
    u64 Value() const { return mValue; }

private:
    u64 mValue = 14695981039346656037ull;
};

struct BG_DrawEntry {
    u64 mDigest = 0;
    // Window pixels, left and bottom included, right and top excluded.
    i32 mLeft = 0;
    i32 mBottom = 0;
    i32 mRight = 0;
    i32 mTop = 0;
    bool operator==(const BG_DrawEntry& other) const
    {
        return mDigest == other.mDigest && mLeft == other.mLeft && mBottom == other.mBottom && mRight == other.mRight &&
               mTop == other.mTop;
    }
};

class BG_DrawRecord {
public:
    bool Recording() const { return mRecording; }
    // False while a dry record is taken: the operation records itself and
    // skips its drawing calls.
    bool Drawing() const { return !mDry; }
    // Starts a record of its own (the entries of the last one are dropped).
    void Begin(bool dry = false);
    void End();
    const std::vector<BG_DrawEntry>& Entries() const { return mEntries; }
    void TakeEntries(std::vector<BG_DrawEntry>& entries) { entries.swap(mEntries); }

    // One operation covering the box (x0, y0)-(x1, y1) of the current
    // model-view space; look is the digest of its own data. The current
    // colour, blending, alpha test, texturing, clip planes and matrices are
    // added here.
    void Add(u64 look, float x0, float y0, float x1, float y1);
    // One operation over the whole viewport (a clear).
    void AddWholeView(u64 look);

private:
    bool mRecording = false;
    bool mDry = false;
    std::vector<BG_DrawEntry> mEntries;
};

extern BG_DrawRecord gDrawRecord;

// A shape drawn with GL calls of its own, recorded as it is drawn: its
// vertices and colours go to GL and into the digest, and End adds its entry
// covering them all (with the colour current then).
class BG_RecordedShape {
public:
    // look: what else decides the shape's pixels (a line width, a kind).
    explicit BG_RecordedShape(u64 look = 0);
    BG_RecordedShape(const BG_RecordedShape&) = delete;
    BG_RecordedShape& operator=(const BG_RecordedShape&) = delete;

    void Begin(unsigned mode);  // glBegin
    void End();                 // glEnd, and the entry
    void Vertex(float x, float y);
    void Color(float red, float green, float blue);
    void Color(const float* rgb) { Color(rgb[0], rgb[1], rgb[2]); }

private:
    bool mRecording;
    BG_Digest mDigest;
    float mX0 = 0.0f;
    float mY0 = 0.0f;
    float mX1 = 0.0f;
    float mY1 = 0.0f;
    bool mEmpty = true;
};

// A filled rectangle in the current colour, recorded.
void BG_FillRect(float x0, float y0, float x1, float y1);
// Clears the colour buffer to the clear colour, recorded.
void BG_ClearView();
