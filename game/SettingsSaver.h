// What a game keeps for its next start (the song, the note names, the
// practice choices), written as it changes rather than only at the closing:
// the values as the game started with them are remembered, and a write
// holds the values that differ from them, all in one write of the settings
// file.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "platform/SettingsFile.h"

class BG_Registry;

class BG_SettingsSaver {
public:
    // The values as they stand once the game has started: what the learner
    // changes after that is written. Until then nothing is written, so that
    // a start that failed half-way leaves the stored values alone.
    void Start(const std::vector<BG_SettingsChange>& values);
    bool Started() const { return mStarted; }

    // Those of values that differ from what was started with or written.
    std::vector<BG_SettingsChange> Changed(const std::vector<BG_SettingsChange>& values) const;
    // Writes values in one write of the store, which must be open for
    // writing, and remembers them as stored. False when the store's writes
    // are disabled (nothing was written). Raises the store's error.
    bool Write(BG_Registry& store, const std::vector<BG_SettingsChange>& values);

private:
    std::map<std::string, BG_SettingsValue> mStored;
    bool mStarted = false;
};
