// The picture of an octave mark: "8" and "va" with a dashed line to the end
// of the mark, or the short stroke that ends it. Horizontal staffs only.
#pragma once

#include "render/StaffObjectPicture.h"
#include "render/StringImage.h"
#include "score/OctaveObject.h"

class BG_OctavePicture : public BG_StaffObjectPicture {
public:
    BG_OctavePicture();

    void SetRed(float v) override;
    void SetGreen(float v) override;
    void SetBlue(float v) override;
    void SetAlpha(float v) override;
    void SetHeight(float h) override;
    // limit: x of the right end of the staff page; dueLength: ms of the
    // score's state after the due one.
    void DrawOctave(const BG_OctaveObject& mark, float limit, u32 dueLength);

    BG_StringImage mDigit;
    BG_StringImage mSuffix;

private:
    void Line(float x0, float y0, float x1, float y1);
};
