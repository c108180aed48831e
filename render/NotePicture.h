// The base of the note pictures: the arcs of ties leaving and reaching a note.
#pragma once

#include "render/StaffObjectPicture.h"
#include "score/MusicNote.h"

class BG_NotePicture : public BG_StaffObjectPicture {
public:
    BG_NotePicture();

    using BG_StaffObjectPicture::Draw;

    virtual void SetLinkColor(float r, float g, float b);
    virtual void LoadLinks();
    virtual void DrawTie(const BG_MusicNote& note);
    virtual void DrawTieEnd(const BG_MusicNote& note);
    virtual void LoadPictures() = 0;
    virtual void Draw(const BG_MusicNote& note);
    virtual void DrawVertical(const BG_MusicNote&) {}
    virtual void DrawHorizontal(const BG_MusicNote&) {}

    BG_IconTexture mTieArc;
    BG_IconTexture mTieEndArc;
    u32 mShowNames = 0;

protected:
    // The length the last tie arc was drawn with; a tie whose note has gone
    // keeps it.
    float mTieLength = 0.0f;
};
