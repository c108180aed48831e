// The panel over the page once the learner has played the range through:
// right of total, failures, accuracy, waiting time, speed and hands, the best
// play of the song with these hands and whether this one is a new best, the
// summary's further lines, and the keys that go on from there. Drawn in the
// game's font and colours, sized to the window so it reads on a small and a
// large screen alike.
#pragma once

#include <string>
#include <vector>

#include "game/PlaySummary.h"
#include "render/StringImage.h"

class BG_EndPanel {
public:
    // The keys it names; Enter only when there is a next song.
    static constexpr const char* kAgainKey = "Home";
    static constexpr const char* kNextKey = "Enter";
    static constexpr const char* kLibraryKey = "F";

    // For a view of height ÷ width ratio, centred at the view's middle.
    void Layout(float ratio) { mRatio = ratio; }
    void Draw(const BG_PlaySummary& summary, const std::string& title);

    // Whether Enter opens a next song from here.
    bool mNextSong = false;
    // The panel's rectangle of the last frame drawn.
    float mLeft = 0.0f;
    float mTop = 0.0f;
    float mWidth = 0.0f;
    float mHeight = 0.0f;

private:
    struct Text {
        std::string mText;
        float mX;
        float mY;
        float mCapital;  // capital height
        float mRed, mGreen, mBlue;
        int mAlign;
    };
    // The texts of a frame, laid out; kept images keep their glyphs while
    // their text stays the same.
    std::vector<Text> Texts(const BG_PlaySummary& summary, const std::string& title) const;
    float RowHeight(std::size_t lines) const;
    float TextWidth(const std::string& text, float capital) const;

    float mRatio = 0.5625f;
    std::vector<BG_StringImage> mImages;
};
