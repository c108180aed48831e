// The settings pages' surroundings for tests: a store of values in memory
// with the settings store's error texts, and plain controls.
#pragma once

#include <map>
#include <set>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "base/Error.h"
#include "platform/SettingsFile.h"
#include "tuning/TuningControls.h"
#include "tuning/TuningStore.h"

class FakeTuningStore : public BG_TuningStore {
public:
    void Open() override { ++mOpens; }
    u32 ReadString(const char* name, char* buffer, u32 size) override
    {
        const BG_SettingsValue& value = Stored(name, BG_SettingsValue::Type::String);
        if (value.mText.size() + 1 > size) {
            throw BG_Error("Registery " + Quoted(name) + " is Too Long to Read");
        }
        value.mText.copy(buffer, value.mText.size());
        buffer[value.mText.size()] = '\0';
        return static_cast<u32>(value.mText.size() + 1);
    }
    u32 ReadNumber(const char* name) override { return Stored(name, BG_SettingsValue::Type::Number).mNumber; }
    void WriteString(const char* name, const char* text) override
    {
        Write(name, BG_SettingsValue::String(text));
    }
    void WriteNumber(const char* name, u32 value) override { Write(name, BG_SettingsValue::Number(value)); }
    bool HasValue(const char* name) const override { return mValues.count(name) != 0; }

    void SetString(const std::string& name, const std::string& text)
    {
        mValues[name] = BG_SettingsValue::String(text);
    }
    void SetNumber(const std::string& name, u32 number) { mValues[name] = BG_SettingsValue::Number(number); }

    std::map<std::string, BG_SettingsValue> mValues;
    // Every write that reached the store, in order: name and value.
    std::vector<std::pair<std::string, BG_SettingsValue>> mWrites;
    std::set<std::string> mFailingWrites;  // raise the store's write error
    std::set<std::string> mStrangeReads;   // raise something that is not a BG_Error
    int mOpens = 0;

private:
    static std::string Quoted(const char* name) { return std::string("\"") + name + "\""; }

    const BG_SettingsValue& Stored(const char* name, BG_SettingsValue::Type type)
    {
        if (mStrangeReads.count(name)) {
            throw std::runtime_error("strange");
        }
        auto found = mValues.find(name);
        if (found == mValues.end()) {
            throw BG_Error("Error to Read Registery " + Quoted(name));
        }
        if (found->second.mType != type) {
            throw BG_Error("Wrong Type of Registry Value " + Quoted(name));
        }
        return found->second;
    }
    void Write(const char* name, BG_SettingsValue value)
    {
        if (mFailingWrites.count(name)) {
            throw BG_Error("Error to Write Registry Value " + Quoted(name));
        }
        mWrites.emplace_back(name, value);
        mValues[name] = std::move(value);
    }
};

class FakeCombo : public BG_ComboControl {
public:
    void AddString(const std::string& text) override { mItems.push_back(text); }
    i32 GetCount() const override { return static_cast<i32>(mItems.size()); }
    void SetCurSel(i32 position) override { mSelected = position >= 0 && position < GetCount() ? position : -1; }
    i32 GetCurSel() const override { return mSelected; }
    std::string GetText(i32 position) const override { return mItems.at(static_cast<std::size_t>(position)); }

    std::string SelectedText() const { return mSelected < 0 ? "(none)" : mItems[static_cast<std::size_t>(mSelected)]; }

    std::vector<std::string> mItems;
    i32 mSelected = -1;
};

// A check box, or a radio button when given the other button of its group.
class FakeCheck : public BG_CheckControl {
public:
    void SetCheck(bool checked) override
    {
        mChecked = checked;
        if (checked && mPartner) {
            mPartner->mChecked = false;
        }
        mWasSet = true;
    }
    bool GetCheck() const override { return mChecked; }
    bool WasSet() const override { return mWasSet; }

    // What a click of the user does (a radio button checks itself).
    void Click()
    {
        SetCheck(mPartner ? true : !mChecked);
        if (mPartner) {
            mPartner->mWasSet = true;
        }
    }

    FakeCheck* mPartner = nullptr;
    bool mChecked = false;
    bool mWasSet = false;
};
