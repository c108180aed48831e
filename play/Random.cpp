#include "play/Random.h"

#include <new>

#include "base/Error.h"

BG_Random::Entry* BG_Random::Find(u32 key)
{
    for (Entry& entry : mBuckets[BucketOf(key)]) {
        if (entry.mKey == key) {
            return &entry;
        }
    }
    return nullptr;
}

void BG_Random::SetWeight(u32 key, u32 weight)
{
    if (weight == 0 && mKeepZero == 0) {
        return;
    }
    if (Entry* entry = Find(key)) {
        entry->mWeight = weight;
        return;
    }
    std::vector<Entry>& bucket = mBuckets[BucketOf(key)];
    try {
        if (bucket.size() == bucket.capacity()) {
            bucket.reserve(bucket.size() + 10);  // entries come in blocks of ten
        }
        bucket.push_back({key, weight});
    } catch (const std::bad_alloc&) {
        throw BG_Error("Error to allocate memory");
    }
}

u32 BG_Random::GetRandom()
{
    if (Count() == 0) {
        throw BG_Error("BG_Random::GetRandom:\nNo element in BG_Random");
    }
    // Summed wide, so that large weights cannot wrap the total.
    u64 sum = 0;
    for (const std::vector<Entry>& bucket : mBuckets) {
        for (const Entry& entry : bucket) {
            sum += entry.mWeight;
        }
    }
    if (sum == 0) {
        throw BG_Error("BG_Random::GetRandom:\nAll elements  are 0 in BG_Random");
    }
    u64 r = mSource->Next() % sum;
    for (const std::vector<Entry>& bucket : mBuckets) {
        for (auto entry = bucket.rbegin(); entry != bucket.rend(); ++entry) {
            if (r < entry->mWeight) {
                return entry->mKey;
            }
            r -= entry->mWeight;
        }
    }
    throw BG_Error("BG_Random::GetRandom:\nNo element in BG_Random");  // not reached: r < sum
}

void BG_Random::RemoveAll()
{
    for (std::vector<Entry>& bucket : mBuckets) {
        bucket.clear();
    }
}

u32 BG_Random::Count() const
{
    u32 count = 0;
    for (const std::vector<Entry>& bucket : mBuckets) {
        count += static_cast<u32>(bucket.size());
    }
    return count;
}

u32 BG_Random::Lookup(u32 key, u32& weight) const
{
    for (const Entry& entry : mBuckets[BucketOf(key)]) {
        if (entry.mKey == key) {
            weight = entry.mWeight;
            return 1;
        }
    }
    return 0;
}

std::vector<u32> BG_Random::Keys() const
{
    std::vector<u32> keys;
    for (const std::vector<Entry>& bucket : mBuckets) {
        for (auto entry = bucket.rbegin(); entry != bucket.rend(); ++entry) {
            keys.push_back(entry->mKey);
        }
    }
    return keys;
}
