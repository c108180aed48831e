// Which hand plays each part of a MIDI file: as --hands says, else by the
// track names (right/left, RH/LH, else treble/upper and bass/lower), else
// two tracks or two channels as the two hands (the higher-sounding one
// right), else one stream split by pitch. Answers the parts' notes with
// their played positions in thirds of a unit and their hands, in the order
// of the parts.
#pragma once

#include <vector>

#include "midi/import/MIDIImportOptions.h"
#include "midi/import/MIDIImportReport.h"
#include "midi/import/MIDIParts.h"
#include "midi/import/NoteList.h"

class BG_HandAssigner {
public:
    // Writes each part's use into its report line; notes left out are
    // counted there. --hands tracks or channels without two of them is an
    // error.
    static std::vector<BG_ImportNote> Assign(const std::vector<BG_MIDIPart>& parts, u32 division,
                                             const BG_MIDIImportOptions& options, BG_MIDIImportReport& report);
    // Which hand a track's name says it is: kRightHand, kLeftHand, or -1
    // for neither. Rules 0 are right/left (RH, LH as words); rules 1,
    // tried only when no track names a hand that way, treble/upper and
    // bass/lower.
    static int HandOfName(const std::string& name, int rules);

private:
    BG_HandAssigner(const std::vector<BG_MIDIPart>& parts, u32 division, const BG_MIDIImportOptions& options,
                    BG_MIDIImportReport& report);
    void Run();
    void TakePart(const BG_MIDIPart& part, u32 hand, const char* use);
    void LeaveOut(const BG_MIDIPart& part, const char* why);
    double ToThirds(u64 tick) const;
    std::vector<std::vector<const BG_MIDIPart*>> GroupsBy(bool byTrack) const;
    void TakeTwoGroups(const std::vector<std::vector<const BG_MIDIPart*>>& groups);
    void ReassignUnnamedByPitch(int rules);
    void SplitByPitch(u32 split);

    const std::vector<BG_MIDIPart>& mParts;
    const u32 mDivision;
    const BG_MIDIImportOptions& mOptions;
    BG_MIDIImportReport& mReport;
    std::vector<BG_ImportNote> mNotes;
};
