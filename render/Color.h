// A red, green, blue, alpha colour with components from 0 to 1; opaque white
// when new. The setters are virtual so that objects made of several coloured
// parts can pass a colour on to each part.
#pragma once

class BG_Color {
public:
    BG_Color() = default;
    BG_Color(const BG_Color&) = default;
    BG_Color& operator=(const BG_Color&) = default;
    virtual ~BG_Color() = default;

    virtual void SetRed(float v) { mRed = Limited(v); }
    virtual void SetGreen(float v) { mGreen = Limited(v); }
    virtual void SetBlue(float v) { mBlue = Limited(v); }
    virtual void SetAlpha(float v) { mAlpha = Limited(v); }

    void SetColor(float r, float g, float b)
    {
        SetRed(r);
        SetGreen(g);
        SetBlue(b);
    }
    void SetColor(float r, float g, float b, float a)
    {
        SetRed(r);
        SetGreen(g);
        SetBlue(b);
        SetAlpha(a);
    }
    bool IsOpaqueWhite() const { return mRed == 1.0f && mGreen == 1.0f && mBlue == 1.0f && mAlpha == 1.0f; }

    // Below 0 and not-a-number give 0, above 1 gives 1.
    static float Limited(float v)
    {
        if (!(v > 0.0f)) return 0.0f;
        return v > 1.0f ? 1.0f : v;
    }

    float mRed = 1.0f;
    float mGreen = 1.0f;
    float mBlue = 1.0f;
    float mAlpha = 1.0f;
};
