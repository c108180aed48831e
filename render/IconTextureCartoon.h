// A small animation: an icon that shows the frames of a timed series one
// after another as its time runs.
#pragma once

#include "render/BitmapArray.h"
#include "render/Texture.h"
#include "time/TimeObject.h"

class BG_IconTextureCartoon : public BG_IconTexture, public BG_TimeRunObject {
public:
    // Born stopped and hidden.
    BG_IconTextureCartoon() { mVisible = 0; }
    ~BG_IconTextureCartoon() override;

    void SetFrames(BG_TimedBitmapArray* frames);
    // A stopped cartoon is hidden.
    void SetStop(u32 flag) override;
    // Back to frame 0, visible and running.
    void Start() override;
    // Shows the frame for mTime; 0 (hidden, and then stopped) past the end.
    u32 Update() override;

    BG_TimedBitmapArray* mFrames = nullptr;
    int mOwnsFrames = 0;
    int mCyclic = 0;
    int mHoldLast = 0;
};
