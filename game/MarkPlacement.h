// Where a mark (a spider at a wrong key, "oops" at a key let go too early)
// stands beside the notes to play rather than on them. Worked along the
// staff and across it, so one rule serves lying and upright staffs: the
// passed notes lie towards smaller "along" values.
#pragma once

#include <vector>

// A picture's centre and size.
struct BG_PlacedBox {
    float mAlong;
    float mAcross;
    float mAlongSize;
    float mAcrossSize;
};

// The mark's centre along the staff: as it is when it covers none of the
// notes, else just beside the first note it covers on the side of the passed
// notes, or on the other side when there it would reach before first (the
// end of the clef, key and time signature). A mark's picture has room
// around its figure: four fifths of it count as covering.
float BG_AlongBesideNotes(const BG_PlacedBox& mark, const std::vector<BG_PlacedBox>& notes, float first);
