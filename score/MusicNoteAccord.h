// A chord: one or more notes of one hand that sound together, kept sorted by
// line, lowest first, never two on one line.
#pragma once

#include <array>
#include <memory>
#include <cstddef>
#include <new>
#include <vector>

#include "score/MusicNote.h"
#include "score/NoteOrder.h"

class BG_MusicNoteAccord : public BG_StaffObject {
public:
    using NoteList = BG_NoteOrder;

    BG_MusicNoteAccord() : BG_StaffObject(kAccordType) {}
    BG_MusicNoteAccord(const BG_MusicNoteAccord&) = delete;
    BG_MusicNoteAccord& operator=(const BG_MusicNoteAccord&) = delete;
    ~BG_MusicNoteAccord() override;

    void SetState(u32 state, float position) override;
    void ChangeState(u32 state, float position) override;
    const char* Name() const override;
    // Only the plain and dotted values from 1 (a sixty-fourth) to 96.
    void SetDuration(u32 units) override;
    void SetLocation(u32 units) override;
    void SetLeft(u32 flag) override;
    void SetKeySwitched(u32 flag) override;
    void SetInOctave(u32 flag) override;
    void SetOctaveUp(u32 flag) override;
    // Gives the stem to the lowest (up) or highest (down) note.
    void SetUp(u32 flag) override;
    void SetTime(u32 t) override;
    void SetLife(u32 life) override;
    // Records of the song files (defined with the song-file code).
    void BinRead(BG_BinRecordFile& file) override;
    void BinWrite(BG_BinRecordFile& file) override;
    void TextRead(BG_TextRecordFile& file) override;

    BG_MusicNote* AddNote(u32 pitch, u32 flat, u32 tie = 0, u32 tieUp = 0, u32 tieEnd = 0,
                          u32 toggleShift = 0, u32 wideAccidental = 0,
                          u32 changeLinkLength = 0, u32 alwaysAccidental = 0);
    BG_MusicNote* AddNoteCopy(const BG_MusicNote& note);
    void Clear();
    void SetSecond(u32 flag);
    void ArrangeSeconds();
    // Beams the chord: the stem reaches the link line, which must lie
    // outside the chord's lines.
    void SetLink(u32 linkLine);
    void SetInitialLink(u32 flag);
    void SetFinalLink(u32 flag);
    void SetChangeLinkLength(u32 flag);
    void SetLinkTypes(u32 initial, u32 final);
    void ClearLinkTypes();
    void RemoveLink();
    void AdjustHold(u32 beatMs);
    void SetHold(float value);

    const NoteList& Notes() const { return mNotes; }
    bool HasNotes() const { return !mNotes.empty(); }
    BG_MusicNote* LowestNote() const { return mNotes.empty() ? nullptr : mNotes.front(); }
    BG_MusicNote* HighestNote() const { return mNotes.empty() ? nullptr : mNotes.back(); }

    u32 mInitialLink = 0;
    u32 mFinalLink = 0;
    u32 mSecond = 0;
    u32 mLinkLine = 0xFFFFFFFF;
    u32 mChangeLinkLength = 0;
    u32 mLinkTypesSet = 0;
    u32 mInitialLinkType = 0;
    u32 mFinalLinkType = 0;

private:
    // Chords of up to this many notes keep them inside the chord, so that
    // reading a song does not allocate once per note.
    static constexpr std::size_t kInlineNotes = BG_NoteOrder::kInlineCount;

    // A new default note in the next free place; its address stays valid
    // until the chord is cleared.
    BG_MusicNote& CreateNote();
    // Destroys the note CreateNote made last, before it joined mNotes.
    void DestroyNewestNote();

    // Room for the first notes; the first min(mNotes.size(), kInlineNotes)
    // places hold live notes, so that no flag per place is needed.
    struct alignas(BG_MusicNote) NotePlace {
        std::byte mBytes[sizeof(BG_MusicNote)];
    };
    BG_MusicNote* InlineNote(std::size_t index)
    {
        return std::launder(reinterpret_cast<BG_MusicNote*>(mInlineNotes[index].mBytes));
    }
    std::array<NotePlace, kInlineNotes> mInlineNotes;
    std::vector<std::unique_ptr<BG_MusicNote>> mExtraNotes;
    // The notes by line, lowest first.
    NoteList mNotes;
};
