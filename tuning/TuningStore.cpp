#include "tuning/TuningStore.h"

#include "platform/Registry.h"

void BG_RegistryTuningStore::Open()
{
    mRegistry.OpenForReadingAndWriting();
}

u32 BG_RegistryTuningStore::ReadString(const char* name, char* buffer, u32 size)
{
    return mRegistry.ReadString(name, buffer, size);
}

u32 BG_RegistryTuningStore::ReadNumber(const char* name)
{
    return mRegistry.ReadNumber(name);
}

void BG_RegistryTuningStore::WriteString(const char* name, const char* text)
{
    mRegistry.WriteString(name, text);
}

void BG_RegistryTuningStore::WriteNumber(const char* name, u32 value)
{
    mRegistry.WriteNumber(name, value);
}

bool BG_RegistryTuningStore::HasValue(const char* name) const
{
    return mRegistry.HasValue(name);
}
