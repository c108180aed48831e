#include "songfile/SongPrinter.h"

#include "score/KeySwitchObject.h"
#include "score/MusicNoteAccord.h"
#include "score/OctaveObject.h"
#include "score/PauseObject.h"
#include "score/StaffObjectArray.h"
#include "score/TriolObject.h"

namespace {

const char* Hand(u32 left)
{
    return left ? "LEFT" : "RIGHT";
}

char TieMark(const BG_MusicNote& note)
{
    if (note.mTie) {
        if (note.mTieEnd) return note.mTieUp ? '{' : '}';
        return note.mTieUp ? '(' : ')';
    }
    if (note.mTieEnd) return note.mTieUp ? '[' : ']';
    return 0;
}

void PrintAccord(const BG_MusicNoteAccord& accord, std::ostream& out)
{
    out << (accord.Notes().size() == 1 ? "NOTE " : "CHORD ");
    bool first = true;
    bool changeLinkLength = false;
    for (const BG_MusicNote* notePointer : accord.Notes()) {
        const BG_MusicNote& note = *notePointer;
        if (note.mFlat) out << '-';
        else if (!first) out << '+';
        out << note.mNote;
        if (char mark = TieMark(note)) out << mark;
        if (note.mAlwaysAccidental) out << 'A';
        if (note.mToggleShift) out << 'S';
        if (note.mWideAccidental) out << 'W';
        changeLinkLength = changeLinkLength || note.mChangeLinkLength;
        first = false;
    }
    int hand = accord.mLeft ? (accord.mUp ? 3 : 1) : (accord.mUp ? 0 : 2);
    out << ' ' << hand << ' ' << accord.mDuration << ' ' << accord.mLocation;
    if (accord.mLinkTypesSet && (accord.mInitialLinkType != accord.mDuration || accord.mFinalLinkType != accord.mDuration))
        out << " LINK_TYPE " << accord.mInitialLinkType << ' ' << accord.mFinalLinkType;
    if (changeLinkLength || accord.mChangeLinkLength) out << " CHANGE_LINK_LENGTH";
    if (accord.mInitialLink) out << "  # beam at line " << accord.mLinkLine << (accord.mFinalLink ? ", last chord of the beam" : "");
}

}  // namespace

void BG_PrintStaffObject(const BG_StaffObject& object, std::ostream& out)
{
    switch (object.mType) {
    case kAccordType:
        PrintAccord(static_cast<const BG_MusicNoteAccord&>(object), out);
        break;
    case kPauseType: {
        const auto& pause = static_cast<const BG_PauseObject&>(object);
        out << "REST " << Hand(pause.mLeft);
        if (pause.HasLine()) out << " LINE " << unsigned(pause.mLine);
        out << ' ' << pause.mDuration << ' ' << pause.mLocation;
        break;
    }
    case kKeySwitchType:
        out << "CLEF " << Hand(object.mLeft) << ' ' << object.mLocation;
        break;
    case kOctaveType:
        if (object.mInOctave) out << "OCTAVE " << Hand(object.mLeft) << (object.mUp ? " UP " : " DOWN ") << object.mLocation;
        else out << "OCTAVE_END " << Hand(object.mLeft) << ' ' << object.mLocation;
        break;
    case kTriolType: {
        const auto& triol = static_cast<const BG_TriolObject&>(object);
        if (triol.mEnd) {
            out << "TRIPLET_END " << Hand(triol.mLeft);
            break;
        }
        out << "TRIPLET " << Hand(triol.mLeft) << (triol.mUp ? " UP " : " DOWN ") << triol.mNoteNumber << ' '
            << triol.mInnerDuration << ' ' << triol.mDrawLine << (triol.mArc ? " ARC " : " ") << triol.mDuration << ' '
            << triol.mLocation << (triol.mHide ? " HIDE" : "");
        break;
    }
    default:
        out << "# " << object.Name() << " at " << object.mLocation;
        break;
    }
}

void BG_PrintSong(const BG_StaffObjectArray& score, std::ostream& out)
{
    out << "TITLE " << score.mTitle << '\n';
    out << "AUTHOR " << score.mAuthor << '\n';
    out << "BEATS_PER_MEASURE " << score.mTaktBitNumber << '\n';
    out << "BEAT " << score.mBitDuration << '\n';
    out << "TEMPO " << score.ShownBitsPerMinute() << '\n';
    out << "KEY " << score.mKeyAlterations;
    if (score.mKeyAlterations > 0) out << (score.mFlats ? " FLATS" : " SHARPS");
    out << '\n';
    if (score.mCloseStaffs) out << "CLOSE_STAFFS\n";
    if (score.mCompactStems) out << "COMPACT_STEMS\n";
    out << "SHOWN_MEASURES " << score.mShowTactNumber << '\n';
    out << "# " << score.Count() << " objects\n";
    for (const BG_StaffObject* object : static_cast<const BG_StaffObjectList&>(score)) {
        BG_PrintStaffObject(*object, out);
        out << '\n';
    }
}
