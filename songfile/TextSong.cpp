// Whole text songs: the header, then one record a line.
#include <memory>

#include "base/Error.h"
#include "score/KeySwitchObject.h"
#include "score/MusicNoteAccord.h"
#include "score/OctaveObject.h"
#include "score/PauseObject.h"
#include "score/RestValues.h"
#include "score/StaffObjectArray.h"
#include "score/TriolObject.h"
#include "base/Format.h"
#include "songfile/TextStaffObjectFile.h"

namespace {

void ApplyHeader(const BG_SongHeader& header, BG_StaffObjectArray& score)
{
    score.mSongEnd = 1;
    score.mTitle = header.mTitle;
    score.mAuthor = header.mAuthor;
    score.SetTaktBitNumber(header.mTaktBitNumber);
    score.SetBitDuration(header.mBitDuration);
    score.SetShowTactNumber(header.mShowTactNumber);
    score.SetBitsPerMinute(header.mBitsPerMinute);
    score.SetKeyAlterations(header.mKeyAlterations, header.mFlats);
    score.mCompactStems = header.mCompactStems;
    score.mCloseStaffs = header.mCloseStaffs || header.mCompactStems;
}

// The open triplet of one staff while records are read.
struct OpenTriol {
    const BG_TriolObject* mBeginning = nullptr;
};

// The end of a triplet takes its numbers from the beginning.
std::unique_ptr<BG_TriolObject> EndOf(const BG_TriolObject& beginning)
{
    auto end = std::make_unique<BG_TriolObject>();
    end->SetLeft(beginning.mLeft);
    end->SetUp(beginning.mUp);
    end->SetNoteNumber(beginning.mNoteNumber);
    end->SetInnerDuration(beginning.mInnerDuration);
    end->mDrawLine = beginning.mDrawLine;
    end->mArc = beginning.mArc;
    end->mHide = beginning.mHide;
    end->mEnd = 1;
    end->SetDuration(beginning.mDuration);
    end->SetLocation(beginning.mLocation);
    return end;
}

// A rest within the measures a score holds (or within its triplet): one
// that runs past them is left as it is, for the song's check to refuse.
bool FitsTheScore(const BG_PauseObject& rest, const BG_TriolObject* triplet, const BG_StaffObjectArray& score)
{
    if (triplet != nullptr) return u64(rest.mLocation) + rest.mDuration <= triplet->mInnerDuration;
    const u64 measure = u64(score.mTaktBitNumber) * score.mBitDuration;
    return u64(rest.mLocation) + rest.mDuration <= 256 * measure;
}

// A rest of a length without a picture as the rests with pictures that
// fill its time: inside a triplet from the triplet's start, else cut at
// the bar lines and showing the beat.
void AppendDrawnRests(const BG_PauseObject& rest, bool inTriplet, BG_StaffObjectArray& score)
{
    const u32 measure = score.mTaktBitNumber * score.mBitDuration;
    const auto values = inTriplet ? BG_RestValues(rest.mLocation, rest.mDuration, 0)
                                  : BG_SilenceRestValues(rest.mLocation, rest.mDuration, measure, score.mBitDuration);
    for (const auto& [location, duration] : values) {
        auto piece = std::make_unique<BG_PauseObject>();
        piece->SetLeft(rest.mLeft);
        piece->SetLine(rest.mLine);
        piece->SetDuration(duration);
        piece->SetLocation(location);
        score.Append(piece.release());
    }
}

}  // namespace

void BG_TextStaffObjectFile::ReadRecords(BG_StaffObjectArray& score)
{
    u32 objects = 0;
    OpenTriol open[2];  // right, left
    for (;;) {
        SkipBlanks();
        if (PeekChar() < 0) break;
        // Counted only for a message: counting for every record would take
        // a long song's length squared.
        const std::size_t recordStart = mReadPosition;
        try {
            if (!NextLexeme())
                throw BG_Error(BG_Format("A record must begin with a word, not %s", ExcerptHere().c_str()));
            std::string word = mLexeme;
            std::unique_ptr<BG_StaffObject> object;
            if (word == "CHORD" || word == "NOTE") {
                object = std::make_unique<BG_MusicNoteAccord>();
                object->TextRead(*this);
            } else if (word == "REST") {
                auto rest = std::make_unique<BG_PauseObject>();
                rest->TextRead(*this);
                const BG_TriolObject* triplet = open[rest->mLeft ? 1 : 0].mBeginning;
                if (!BG_IsNoteValue(rest->mDuration) && FitsTheScore(*rest, triplet, score)) {
                    // No picture has that length: the rests that have, one
                    // after the other.
                    ExpectLineEnd();
                    AppendDrawnRests(*rest, triplet != nullptr, score);
                    objects += 1;
                    continue;
                }
                object = std::move(rest);
            } else if (word == "CLEF") {
                object = std::make_unique<BG_KeySwitchObject>();
                object->TextRead(*this);
            } else if (word == "OCTAVE" || word == "OCTAVE_END") {
                object = std::make_unique<BG_OctaveObject>();
                object->SetInOctave(word == "OCTAVE");
                object->TextRead(*this);
            } else if (word == "TRIPLET") {
                auto triol = std::make_unique<BG_TriolObject>();
                triol->TextRead(*this);
                OpenTriol& staff = open[triol->mLeft ? 1 : 0];
                if (staff.mBeginning)
                    throw BG_Error(BG_Format(triol->mLeft
                                                 ? "Inside left triol of %ul location is another triol of %ul location"
                                                 : "Inside right triol of %ul location is another triol of %ul location",
                                             staff.mBeginning->mLocation, triol->mLocation));
                staff.mBeginning = triol.get();
                object = std::move(triol);
            } else if (word == "TRIPLET_END") {
                u32 left = ExpectOneOf("LEFT", "RIGHT");
                OpenTriol& staff = open[left];
                if (!staff.mBeginning)
                    throw BG_Error(left ? "End of left triol goes before any triol object"
                                        : "End of right triol goes before any triol object");
                object = EndOf(*staff.mBeginning);
                staff.mBeginning = nullptr;
            } else if (IsHeaderWord(word)) {
                throw BG_Error(BG_Format("Header field %s must come before the first record", word.c_str()));
            } else {
                throw BG_Error(BG_Format("Unknown record %s", word.c_str()));
            }
            ExpectLineEnd();
            score.Append(object.release());
            ++objects;
        } catch (const BG_Error& error) {
            throw BG_Error(BG_Format("Error read text after %u object at line %u:\n %s", objects,
                                     LineNumberAt(recordStart), error.c_str()));
        }
    }
    // A triplet left open would swallow the rest of its staff.
    for (int left = 0; left < 2; ++left) {
        if (!open[left].mBeginning) continue;
        std::string text = BG_Format(left ? "Left triol at %lu is not finished" : "Right triol at %lu is not finished",
                                     static_cast<unsigned long>(open[left].mBeginning->mLocation));
        throw BG_Error(BG_Format("Error read text after %u object at line %u:\n %s", objects, LineNumber(), text.c_str()));
    }
}

void BG_TextStaffObjectFile::Read(const std::string& fileName, BG_StaffObjectArray& score)
{
    try {
        OpenForReading(fileName);
        ApplyHeader(ReadSongHeader(), score);
        ReadRecords(score);
        Close();
    } catch (const BG_Error& error) {
        Close();
        throw BG_Error(BG_Format("Error read file %s:\n %s", fileName.c_str(), error.c_str()));
    }
}

void BG_TextStaffObjectFile::ReadText(const std::string& name, std::string text, BG_StaffObjectArray& score)
{
    try {
        OpenForReadingText(name, std::move(text));
        ApplyHeader(ReadSongHeader(), score);
        ReadRecords(score);
        Close();
    } catch (const BG_Error& error) {
        Close();
        throw BG_Error(BG_Format("Error read file %s:\n %s", name.c_str(), error.c_str()));
    }
}
