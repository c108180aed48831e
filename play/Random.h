// A weighted random choice over unsigned keys. The keys are kept in 17
// buckets (bucket = (key / 16) mod 17); the walk over them, bucket 0 to 16
// and within a bucket the key inserted last first, decides which key a
// random number picks.
#pragma once

#include <array>
#include <vector>

#include "base/Types.h"
#include "play/PseudoRandom.h"

class BG_Random {
public:
    static constexpr u32 kBuckets = 17;

    explicit BG_Random(BG_PseudoRandom* source = &gPseudoRandom) : mSource(source) {}
    BG_Random(const BG_Random&) = default;
    BG_Random& operator=(const BG_Random&) = default;
    virtual ~BG_Random() = default;

    // Weight 0 is ignored unless mKeepZero is set (a stored key then keeps
    // its weight); otherwise the key gets the weight, inserted when new.
    void SetWeight(u32 key, u32 weight);
    // A key drawn with a probability proportional to its weight.
    u32 GetRandom();
    void RemoveAll();

    u32 Count() const;
    // 1 and the key's weight when the key is stored, else 0.
    u32 Lookup(u32 key, u32& weight) const;
    // The keys in the order of the walk.
    std::vector<u32> Keys() const;

    u32 mKeepZero = 0;
    BG_PseudoRandom* mSource;

private:
    struct Entry {
        u32 mKey;
        u32 mWeight;
    };
    static u32 BucketOf(u32 key) { return (key / 16) % kBuckets; }
    Entry* Find(u32 key);

    // Each bucket holds its entries oldest first; the walk reads it backwards.
    std::array<std::vector<Entry>, kBuckets> mBuckets;
};
