// The notes of a chord in line order. The pointers of small chords are kept
// inside the chord and only larger chords use a vector, so that building a
// chord allocates nothing. Read like a standard container.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <iterator>
#include <vector>

class BG_MusicNote;

class BG_NoteOrder {
public:
    static constexpr std::size_t kInlineCount = 4;
    using value_type = BG_MusicNote*;
    using const_iterator = BG_MusicNote* const*;
    using iterator = const_iterator;
    using const_reverse_iterator = std::reverse_iterator<const_iterator>;

    const_iterator begin() const { return Data(); }
    const_iterator end() const { return Data() + mCount; }
    const_reverse_iterator rbegin() const { return const_reverse_iterator(end()); }
    const_reverse_iterator rend() const { return const_reverse_iterator(begin()); }
    std::size_t size() const { return mCount; }
    bool empty() const { return mCount == 0; }
    BG_MusicNote* front() const { return *begin(); }
    BG_MusicNote* back() const { return *(end() - 1); }

    // Puts note at index (0 to size()); may throw std::bad_alloc, which
    // leaves the order as it was.
    void Insert(std::size_t index, BG_MusicNote* note)
    {
        if (mSpill.empty() && mCount < kInlineCount) {
            std::copy_backward(mInline.begin() + index, mInline.begin() + mCount, mInline.begin() + mCount + 1);
            mInline[index] = note;
            ++mCount;
            return;
        }
        if (mSpill.empty()) {
            std::vector<BG_MusicNote*> spill;
            spill.reserve(2 * kInlineCount);
            spill.assign(mInline.begin(), mInline.begin() + mCount);
            mSpill.swap(spill);
        }
        mSpill.insert(mSpill.begin() + static_cast<std::ptrdiff_t>(index), note);
        ++mCount;
    }
    void Clear()
    {
        mSpill.clear();
        mCount = 0;
    }

private:
    const_iterator Data() const { return mSpill.empty() ? mInline.data() : mSpill.data(); }

    std::array<BG_MusicNote*, kInlineCount> mInline{};
    std::vector<BG_MusicNote*> mSpill;
    std::size_t mCount = 0;
};
