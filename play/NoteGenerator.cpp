#include "play/NoteGenerator.h"

#include "base/Error.h"

BG_NoteGenerator::BG_NoteGenerator(BG_PseudoRandom* source)
    : mLineChoice(source), mNameChoice(source), mFlatCoin(source), mSecondFlatCoin(source)
{
    for (BG_Random* coin : {&mFlatCoin, &mSecondFlatCoin}) {
        coin->SetWeight(0, 1);
        coin->SetWeight(1, 1);
    }
}

void BG_NoteGenerator::SetRandomSource(BG_PseudoRandom* source)
{
    for (BG_Random* choice : {&mLineChoice, &mNameChoice, &mFlatCoin, &mSecondFlatCoin}) {
        choice->mSource = source;
    }
}

u32 BG_NoteGenerator::WhiteKeyOfLine(u32 line)
{
    constexpr u32 kSteps[7] = {0, 2, 4, 5, 7, 9, 11};
    return 12 * (line / 7) + kSteps[line % 7];
}

void BG_NoteGenerator::SetLineRandom(u32 firstLine, u32 lastLine, u32 pattern)
{
    if (firstLine > lastLine) {
        throw BG_Error("BG_NoteGenerator::SetLineRandom\nlast line less than first");
    }
    mLineRange.mLow = WhiteKeyOfLine(firstLine);
    mLineRange.mHigh = WhiteKeyOfLine(lastLine);
    mLineRange.mWhiteKeysOnly = 1;
    mLineRange.mPattern = pattern;
}

void BG_NoteGenerator::SetNameNoteRandom(u32 low, u32 high)
{
    if (low > high) {
        throw BG_Error("BG_NoteGenerator::SetNameNoteRandom\nlast note less than first");
    }
    mNameRange.mLow = low;
    mNameRange.mHigh = high;
    mNameRange.mWhiteKeysOnly = 0;
}

void BG_NoteGenerator::Fill(BG_Random& choice, const BG_NoteRange& range)
{
    choice.RemoveAll();
    const u32 base = BG_Note::LineOf(range.mLow, 0);
    // Counted wide so that a range ending at the largest number still ends.
    for (u64 wide = range.mLow; wide <= range.mHigh; ++wide) {
        const u32 pitch = static_cast<u32>(wide);
        if (range.mWhiteKeysOnly == 0) {
            choice.SetWeight(pitch, range.mWeight);
            continue;
        }
        if (BG_Note::IsBlackKey(pitch)) {
            continue;
        }
        const u32 line = BG_Note::LineOf(pitch, 0);
        bool add = false;
        switch (range.mPattern) {
        case 0: add = true; break;
        case 1: add = line % 2 == 1; break;
        case 2: add = line % 2 == 0; break;
        case 3: add = (line - base) % 2 == 1; break;
        case 4: add = (line - base) % 3 == 2; break;
        default: break;
        }
        if (add) {
            choice.SetWeight(pitch, range.mWeight);
        }
    }
}

void BG_NoteGenerator::Build()
{
    Fill(mLineChoice, mLineRange);
    Fill(mNameChoice, mNameRange);
}

void BG_NoteGenerator::GenerateNote(BG_StaffNote& note)
{
    const u32 pitch = mLineChoice.GetRandom();
    note.SetNote(pitch, mFlatCoin.GetRandom() == 0 ? 1 : 0);
    note.SetLife(mLife);
    note.SetDuration(mDuration);
    note.mSourceNote.mNote = mNameChoice.GetRandom();
    note.mSourceNote.mFlat = mSecondFlatCoin.GetRandom() == 0 ? 1 : 0;
    note.SetLeft(mLeft);
    note.mKeyHeld = 0;
    note.mDone = 0;
    note.mFailed = 0;
}
