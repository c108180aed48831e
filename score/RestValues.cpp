#include "score/RestValues.h"

#include <algorithm>
#include <iterator>

namespace {

constexpr u32 kPlainValues[] = {64, 32, 16, 8, 4, 2, 1};

}  // namespace

bool BG_IsNoteValue(u32 units)
{
    switch (units) {
    case 1: case 2: case 3: case 4: case 6: case 8: case 12:
    case 16: case 24: case 32: case 48: case 64: case 96:
        return true;
    default:
        return false;
    }
}

std::vector<std::pair<u32, u32>> BG_RestValues(u32 location, u32 length, u32 origin)
{
    std::vector<std::pair<u32, u32>> values;
    for (u32 remaining = length; remaining > 0;) {
        // A value of 1 always fits, so one is found.
        const u32 value = *std::find_if(std::begin(kPlainValues), std::end(kPlainValues),
                                        [&](u32 v) { return v <= remaining && (location - origin) % v == 0; });
        values.push_back({location, value});
        location += value;
        remaining -= value;
    }
    return values;
}

std::vector<std::pair<u32, u32>> BG_MeasureRestValues(u32 start, u32 measure, u32 beat)
{
    if (BG_IsNoteValue(measure)) return {{start, measure}};
    if (beat % 3 == 0 && beat > 0 && measure % beat == 0) {
        // The beats in plain groups (1, 2 or 4 beats), each a dotted rest.
        std::vector<std::pair<u32, u32>> dotted;
        for (const auto& [first, beats] : BG_RestValues(0, measure / beat, 0)) {
            if (!BG_IsNoteValue(beats * beat)) {
                dotted.clear();
                break;
            }
            dotted.push_back({start + first * beat, beats * beat});
        }
        if (!dotted.empty()) return dotted;
    }
    return BG_RestValues(start, measure, start);
}

std::vector<std::pair<u32, u32>> BG_SilenceRestValues(u32 location, u32 length, u32 measure, u32 beat)
{
    std::vector<std::pair<u32, u32>> values;
    for (u32 at = location, end = location + length; at < end;) {
        const u32 measureStart = at / measure * measure;
        const u32 pieceEnd = std::min(end, measureStart + measure);
        const auto piece = pieceEnd - at == measure ? BG_MeasureRestValues(at, measure, beat)
                                                    : BG_RestValues(at, pieceEnd - at, measureStart);
        values.insert(values.end(), piece.begin(), piece.end());
        at = pieceEnd;
    }
    return values;
}
