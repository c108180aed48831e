// Measures, clef and octave bookkeeping, accidentals and line ranges: the
// preparation of a timed score for drawing.
#include <new>

#include "base/Error.h"
#include "score/KeySwitchObject.h"
#include "score/ScoreText.h"
#include "score/StaffObjectArray.h"
#include "score/StaffObjectCast.h"

namespace {

constexpr u32 kSharpOrder[7] = {3, 0, 4, 1, 5, 2, 6};  // F C G D A E B
constexpr u32 kFlatOrder[7] = {6, 2, 5, 1, 4, 0, 3};   // B E A D G C F

// A line outside the memory has no accidental: reads answer 0 and writes
// are dropped.
class MemoryCell {
public:
    MemoryCell(BG_StaffObjectArray::AccidentalMemory& memory, u32 line)
        : mCell(line < memory.size() ? &memory[line] : nullptr)
    {
    }
    bool IsSet() const { return mCell && *mCell; }
    void Set(u32 value)
    {
        if (mCell) {
            *mCell = value;
        }
    }

private:
    u32* mCell;
};

// How far a stem of a short left-hand note may stick out above the written
// range before it extends it, with compact stems.
u32 CompactStemAllowance(u32 duration)
{
    if (duration <= 1) {
        return 7;
    }
    if (duration == 2) {
        return 5;
    }
    if (duration <= 4) {
        return 3;
    }
    return 1;
}

struct StaffWalk {
    u32 clef = 0;
    BG_OctaveObject* octave = nullptr;
};

}  // namespace

void BG_StaffObjectArray::RemoveTactsFromStateLists()
{
    if (!mTactsListed) {
        return;
    }
    for (BG_StaffObjectList& list : mStateLists) {
        for (auto it = list.begin(); it != list.end();) {
            it = (*it)->mType == kTactType ? list.Erase(it) : std::next(it);
        }
    }
    mListsCurrent = false;
}

void BG_StaffObjectArray::OrganizeTacts()
{
    RemoveTactsFromStateLists();
    mTacts.clear();
    const u64 tactLength = static_cast<u64>(mTaktBitNumber) * mBitDuration;
    if (tactLength < 2) {
        throw BG_Error("BG_StaffObjectArray::OrganizeTacts:/Tact duration less than 2");
    }
    u64 count = mSongEnd / tactLength;
    if (count > 255 || tactLength > 0xFFFFFFFF) {
        throw BG_Error("The tact number exceeds the maximal allowed number");
    }
    if (mSongEnd % tactLength != 0) {
        ++count;
    }
    if (count == 0) {
        count = 1;
    }
    mTactCount = static_cast<u32>(count);
    const u32 length = static_cast<u32>(tactLength);
    mTactsListed = true;
    for (u32 i = 0; i < mTactCount; ++i) {
        const bool last = i + 1 == mTactCount;
        for (const u32 left : {1u, 0u}) {
            try {
                mTacts.push_back(std::make_unique<BG_TactObject>(length, i * length, left));
            } catch (const std::bad_alloc&) {
                if (!last) {
                    throw BG_Error("BG_StaffObjectArray::OrganizeTacts:\n Failure create left tact object");
                }
                throw BG_Error(left ? "BG_StaffObjectArray::CreateTacts:\n Failure create last left tact object"
                                    : "BG_StaffObjectArray::CreateTacts:\n Failure create last right tact object");
            }
            BG_TactObject& tact = *mTacts.back();
            SetStaffObjectTime(tact, nullptr);
            AddToStateList(tact);
        }
    }
}

void BG_StaffObjectArray::ArrangeObjects()
{
    OrganizeTacts();
    StaffWalk staffs[2];
    mMinNoteLength = 8.0f;
    for (u32 state = kScoreStateNumber; state-- > 0;) {
        for (BG_StaffObject* object : mStateLists[state]) {
            StaffWalk& staff = staffs[object->mLeft ? 1 : 0];
            switch (object->mType) {
            case kTactType: {
                auto* tact = dynamic_cast<BG_TactObject*>(object);
                if (!tact) {
                    break;
                }
                tact->SetKeyAlterations(mKeyAlterations, mFlats);
                tact->SetTimeCompression(mTimeCompression);
                tact->SetTaktBitNumber(mTaktBitNumber);
                tact->SetBitDuration(mBitDuration);
                // Accidentals last to the end of the measure.
                ResetAccidentals();
                tact->SetKeySwitched(staff.clef);
                if (!staff.octave) {
                    tact->RemoveOctaveObject();
                    break;
                }
                const BG_OctaveObject& mark = *staff.octave;
                if (mark.mTime == tact->mTime) {
                    staff.octave->mAtTactStart = 1;
                    break;
                }
                const u64 markEnd = static_cast<u64>(mark.mTime) + mark.mLife;
                if (markEnd < tact->mTime) {
                    throw BG_Error(ScoreText(
                        tact->mLeft ? "Tact object with location=%lu is out of \ncurrent left octave with location%lu"
                                    : "Tact object with location=%lu is out of \ncurrent right octave with location%lu",
                        static_cast<unsigned long>(tact->mLocation), static_cast<unsigned long>(mark.mLocation)));
                }
                tact->CreateOctaveObject(static_cast<u32>(markEnd - tact->mTime), mark.mUp);
                break;
            }
            case kKeySwitchType:
                staff.clef ^= 1;
                object->SetKeySwitched(staff.clef);
                if (object->mLeft) {
                    ResetLeftAccidentals();
                } else {
                    ResetRightAccidentals();
                }
                LineRangeStep(*object);
                break;
            case kOctaveType: {
                auto* mark = dynamic_cast<BG_OctaveObject*>(object);
                if (!mark) {
                    break;
                }
                if (staff.octave && !mark->IsBeginning()) {
                    mark->SetUp(staff.octave->mUp);
                    mark->SetOctaveUp(staff.octave->mUp);
                    staff.octave = nullptr;
                } else if (!staff.octave && mark->IsBeginning()) {
                    staff.octave = mark;
                }
                break;
            }
            case kStaffNoteType: {
                auto* note = AsStaffNote(object);
                auto* music = AsMusicNote(object);
                if (music && music->mToggleShift && note) {
                    note->mShifted ^= 1;
                }
                object->SetKeySwitched(staff.clef);
                object->SetInOctave(staff.octave ? 1 : 0);
                if (staff.octave) {
                    object->SetOctaveUp(staff.octave->mUp);
                }
                if (music) {
                    SetAccidentals(*music);
                    SetKeyFlags(*music);
                }
                const float length = static_cast<float>(object->mLife) / static_cast<float>(mTimeCompression);
                if (length < mMinNoteLength) {
                    mMinNoteLength = length;
                }
                LineRangeStep(*object);
                break;
            }
            case kTriolType: {
                object->SetKeySwitched(staff.clef);
                object->SetInOctave(staff.octave ? 1 : 0);
                if (staff.octave) {
                    object->SetOctaveUp(staff.octave->mUp);
                }
                const auto* triol = dynamic_cast<BG_TriolObject*>(object);
                if (triol && !triol->mEnd) {
                    LineRangeStep(*object);
                }
                break;
            }
            default:
                LineRangeStep(*object);
                break;
            }
        }
    }
    mFinish.SetLowLine(mLowLeft);
    mFinish.SetHighLine(mHighRight);
    mFinish.SetLowLineShifted(mLowLeftShifted);
    mFinish.SetHighLineShifted(mHighRightShifted);
}

void BG_StaffObjectArray::LineRangeStep(BG_StaffObject& object)
{
    const bool left = object.mLeft != 0;
    const u32 savedIgnore = gIgnoreOctaveMarks;

    gIgnoreOctaveMarks = 1;
    const u32 sounding = object.Line();
    u32& low = left ? mLowLeft : mLowRight;
    u32& high = left ? mHighLeft : mHighRight;
    if (sounding < low) {
        low = sounding;
    } else if (sounding > high) {
        high = sounding;
    }

    gIgnoreOctaveMarks = 0;
    const u32 line = object.Line();
    gIgnoreOctaveMarks = savedIgnore;
    u32& writtenLow = left ? mLowLeftShifted : mLowRightShifted;
    u32& writtenHigh = left ? mHighLeftShifted : mHighRightShifted;
    const bool underDown = object.mInOctave && !object.mOctaveUp;
    const bool underUp = object.mInOctave && object.mOctaveUp;
    // The 2 lines leave room for the mark's bracket.
    if (underDown && line >= 2 && line - 2 < writtenLow) {
        writtenLow = line - 2;
    } else if (line < writtenLow) {
        writtenLow = line;
    } else if (underUp && line + 2 > writtenHigh) {
        writtenHigh = line + 2;
    } else if (line > writtenHigh) {
        writtenHigh = line;
    }

    const auto* note = AsMusicNote(&object);
    if (!note || note->mStemLength == 0 || note->mDuration > 48) {
        return;
    }
    const u32 stem = note->mStemLength;
    const u32 stemEnd = note->mUp ? line + stem : (stem > line ? 0 : line - stem);
    if (stemEnd < writtenLow) {
        writtenLow = stemEnd;
    } else if (stemEnd > writtenHigh) {
        if (!left || !mCompactStems) {
            writtenHigh = stemEnd;
        } else if (note->mDuration <= 8) {
            const u32 allowance = CompactStemAllowance(note->mDuration);
            if (stemEnd > writtenHigh + allowance) {
                writtenHigh = stemEnd - allowance;
            }
        }
    }
}

void BG_StaffObjectArray::ResetAccidentals()
{
    mFlatsInKey.fill(0);
    mSharpsInKey.fill(0);
    ResetLeftAccidentals();
    ResetRightAccidentals();
    const u32* order = mFlats ? kFlatOrder : kSharpOrder;
    auto& table = mFlats ? mFlatsInKey : mSharpsInKey;
    for (u32 i = 0; i < mKeyAlterations && i < 7; ++i) {
        table[order[i]] = 1;
    }
}

void BG_StaffObjectArray::ResetLeftAccidentals()
{
    mLeftFlats.fill(0);
    mLeftSharps.fill(0);
    mLeftNaturals.fill(0);
}

void BG_StaffObjectArray::ResetRightAccidentals()
{
    mRightFlats.fill(0);
    mRightSharps.fill(0);
    mRightNaturals.fill(0);
}

void BG_StaffObjectArray::SetAccidentals(BG_MusicNote& note)
{
    const bool black = BG_Note::IsBlackKey(note.mNote);
    if (note.mAlwaysAccidental) {
        if (black) {
            note.mShowAccidental = 1;
        } else {
            note.mShowNatural = 1;
        }
        return;
    }
    const u32 line = note.Line();
    const u32 step = BG_Note::LineOf(note.mNote, note.mFlat) % 7;
    const bool left = note.mLeft != 0;
    MemoryCell flat(left ? mLeftFlats : mRightFlats, line);
    MemoryCell sharp(left ? mLeftSharps : mRightSharps, line);
    MemoryCell natural(left ? mLeftNaturals : mRightNaturals, line);

    if (!black) {
        if (natural.IsSet()) {
            note.mShowNatural = 0;
        } else if (!flat.IsSet() && !sharp.IsSet() && !mFlatsInKey[step] && !mSharpsInKey[step]) {
            note.mShowNatural = 0;
        } else {
            note.mShowNatural = 1;
            natural.Set(1);
            flat.Set(0);
            sharp.Set(0);
        }
        return;
    }
    const bool spelledFlat = note.mFlat == 1;
    MemoryCell& own = spelledFlat ? flat : sharp;
    MemoryCell& other = spelledFlat ? sharp : flat;
    const u32 inKey = spelledFlat ? mFlatsInKey[step] : mSharpsInKey[step];
    if (own.IsSet()) {
        note.mShowAccidental = 0;
    } else if (!natural.IsSet() && inKey) {
        note.mShowAccidental = 0;
    } else {
        note.mShowAccidental = 1;
        own.Set(1);
        other.Set(0);
        natural.Set(0);
    }
}

void BG_StaffObjectArray::SetKeyFlags(BG_MusicNote& note)
{
    note.mAlteredByKey = 0;
    note.mAccidentalOutsideKey = 1;
    const u32 step = BG_Note::LineOf(note.mNote, note.mFlat) % 7;
    const auto& keyTable = mFlats ? mFlatsInKey : mSharpsInKey;
    if (!keyTable[step]) {
        return;
    }
    if (!BG_Note::IsBlackKey(note.mNote)) {
        note.mAlteredByKey = 1;
    } else if ((note.mFlat == 1) == (mFlats != 0)) {
        note.mAccidentalOutsideKey = 0;
    }
}
