// Which hand plays each part of a MIDI file: as --hands says, else by the
// track names where a name says a hand (right/left, RH/LH and the like,
// as whole words), else a piano part that plays the song (its two tracks
// or channels as the hands, the higher-sounding one right, else split by
// pitch), else the tune line of all parts for the right hand and their
// bass line for the left. Answers the parts' notes with their played
// positions in thirds of a unit and their hands, in the order of the parts.
#pragma once

#include <vector>

#include "midi/import/MIDIImportOptions.h"
#include "midi/import/MIDIImportReport.h"
#include "midi/import/MIDIParts.h"
#include "midi/import/NoteList.h"

class BG_HandAssigner {
public:
    // A piano part plays the song when it strikes this much of its tune
    // line and of its bass line.
    static constexpr double kPianoTune = 0.8;
    static constexpr double kPianoBass = 0.6;

    // Writes each part's use into its report line; notes left out are
    // counted there. --hands tracks or channels without two of them is an
    // error.
    static std::vector<BG_ImportNote> Assign(const std::vector<BG_MIDIPart>& parts, u32 division,
                                             const BG_MIDIImportOptions& options, BG_MIDIImportReport& report);
    // Which hand a track's name says it is: kRightHand, kLeftHand, or -1
    // for neither (or both). Only words for the hands count, never an
    // instrument: "Upright Bass" and "Bright Piano" say no hand.
    static int HandOfName(const std::string& name);

private:
    BG_HandAssigner(const std::vector<BG_MIDIPart>& parts, u32 division, const BG_MIDIImportOptions& options,
                    BG_MIDIImportReport& report);
    void Run();
    void TakePart(const BG_MIDIPart& part, u32 hand, const char* use);
    BG_ImportNote ImportNoteOf(const BG_MIDINote& note, u32 hand) const;
    void LeaveOut(const BG_MIDIPart& part, const char* why);
    double ToThirds(u64 tick) const;
    static std::vector<std::vector<const BG_MIDIPart*>> GroupsBy(const std::vector<const BG_MIDIPart*>& parts,
                                                                 bool byTrack);
    void TakeTwoGroups(const std::vector<std::vector<const BG_MIDIPart*>>& groups);
    void ReassignUnnamedByPitch();
    void SplitByPitch(const std::vector<const BG_MIDIPart*>& parts, u32 split);
    bool PlaysTheSong(const std::vector<const BG_MIDIPart*>& pianos) const;
    void SplitByLines();

    const std::vector<BG_MIDIPart>& mParts;
    const u32 mDivision;
    const BG_MIDIImportOptions& mOptions;
    BG_MIDIImportReport& mReport;
    std::vector<BG_ImportNote> mNotes;
};
