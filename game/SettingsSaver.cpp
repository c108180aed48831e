#include "game/SettingsSaver.h"

#include <algorithm>

#include "platform/Registry.h"

namespace {

// As the file keeps it: a text ends at a NUL, so a title that holds one
// would otherwise never compare equal to what was stored.
BG_SettingsValue AsStored(BG_SettingsValue value)
{
    if (value.mType == BG_SettingsValue::Type::String) {
        value.mText.resize(std::min(value.mText.size(), value.mText.find('\0')));
    }
    return value;
}

}  // namespace

void BG_SettingsSaver::Start(const std::vector<BG_SettingsChange>& values)
{
    mStored.clear();
    for (const BG_SettingsChange& value : values) {
        mStored[value.mName] = AsStored(value.mValue);
    }
    mStarted = true;
}

std::vector<BG_SettingsChange> BG_SettingsSaver::Changed(const std::vector<BG_SettingsChange>& values) const
{
    std::vector<BG_SettingsChange> changed;
    for (const BG_SettingsChange& value : values) {
        const auto stored = mStored.find(value.mName);
        if (stored == mStored.end() || stored->second != AsStored(value.mValue)) {
            changed.push_back({value.mName, AsStored(value.mValue)});
        }
    }
    return changed;
}

bool BG_SettingsSaver::Write(BG_Registry& store, const std::vector<BG_SettingsChange>& values)
{
    if (store.mWriteDisabled != 0) {
        return false;
    }
    store.WriteValues(values);
    for (const BG_SettingsChange& value : values) {
        mStored[value.mName] = AsStored(value.mValue);
    }
    return true;
}
