// The picture of a tuplet: its number, with an arc over or under the notes.
// Horizontal staffs only.
#pragma once

#include "render/StaffObjectPicture.h"
#include "render/StringImage.h"
#include "score/TriolObject.h"

class BG_TriolPicture : public BG_StaffObjectPicture {
public:
    BG_TriolPicture();

    void SetHeight(float h) override;
    void LoadPictures();
    void DrawTriol(const BG_TriolObject& tuplet);

    BG_IconTexture mTupletArc;
    BG_StringImage mNumber;
};
