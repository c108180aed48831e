// The root of every drawn thing: a placed rectangle in the drawing space
// (one unit = the window's width, origin at the window's centre, y upward).
#pragma once

class BG_Object {
public:
    BG_Object() = default;
    BG_Object(const BG_Object&) = default;
    BG_Object& operator=(const BG_Object&) = default;
    virtual ~BG_Object() = default;

    virtual void SetPosition(float x, float y);
    virtual void SetSize(float w, float h);
    virtual void SetWidth(float w);
    virtual void SetHeight(float h);
    virtual void SetAngle(float a) { mAngle = a; }
    virtual float Left() const { return mX - 0.5f * mWidth; }
    virtual float Bottom() const { return mY - 0.5f * mHeight; }

    // Enters the object's frame: the model-view origin moves to (mX, mY).
    // A pending OpenGL error, or a frame already entered, is raised.
    void TranslateView();
    // Leaves the frame entered by TranslateView.
    void RestoreView();

    float mX = 0.0f;
    float mY = 0.0f;
    float mAngle = 0.0f;
    float mWidth = 0.0f;
    float mHeight = 0.0f;
    int mVisible = 1;
    int mTranslated = 0;
    int mPushed = 0;
};
