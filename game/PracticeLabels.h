// What the screen says of the practice tools, in the bottom strip between
// the counters and the speed: while the played range loops, its measures
// and the passes played ("Loop 4-6, pass 3"), and for a few seconds what a
// tool has just done ("Clean pass: faster, 80%") in its place.
#pragma once

#include <string>

#include "base/Types.h"
#include "render/StringImage.h"

class BG_Lesson;

class BG_PracticeLabels {
public:
    static constexpr u32 kNoticeMs = 4000;

    BG_PracticeLabels();

    void ShowNotice(const std::string& text);
    // The notice's time runs with the frame clock, also under the help.
    void Run(u32 elapsedMs);
    // The notice on screen now, or an empty text.
    const std::string& Notice() const;
    // Text of size charSize centred at height y between left and right,
    // narrowed when it would not fit.
    void Draw(const BG_Lesson& lesson, float left, float right, float y, float charSize);

private:
    void DrawFitted(BG_StringImage& label, float left, float right, float y, float charSize);

    BG_StringImage mNotice;
    BG_StringImage mLoopLabel;
    u32 mNoticeLeftMs = 0;
};
