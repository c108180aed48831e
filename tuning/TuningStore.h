// What the settings pages read and write: the settings store of the game
// (BG_Registry, opened for reading and writing) behind a small interface,
// so that the pages' logic can be tried against a store of a test's own.
#pragma once

#include "base/Types.h"

class BG_Registry;

class BG_TuningStore {
public:
    virtual ~BG_TuningStore() = default;
    // All of these raise BG_Error with the store's texts.
    virtual void Open() = 0;
    virtual u32 ReadString(const char* name, char* buffer, u32 size) = 0;
    virtual u32 ReadNumber(const char* name) = 0;
    virtual void WriteString(const char* name, const char* text) = 0;
    virtual void WriteNumber(const char* name, u32 value) = 0;
    // Whether a value of that name is stored at all (of any type).
    virtual bool HasValue(const char* name) const = 0;

    u32 ReadFlag(const char* name) { return ReadNumber(name) != 0 ? 1 : 0; }
    void WriteFlag(const char* name, u32 value) { WriteNumber(name, value == 1 ? 1 : 0); }
};

class BG_RegistryTuningStore : public BG_TuningStore {
public:
    explicit BG_RegistryTuningStore(BG_Registry& registry) : mRegistry(registry) {}

    void Open() override;
    u32 ReadString(const char* name, char* buffer, u32 size) override;
    u32 ReadNumber(const char* name) override;
    void WriteString(const char* name, const char* text) override;
    void WriteNumber(const char* name, u32 value) override;
    bool HasValue(const char* name) const override;

private:
    BG_Registry& mRegistry;
};
