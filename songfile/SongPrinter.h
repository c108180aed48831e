// A score written out in the text notation: the header lines, then one
// record a line in song order. What the notation cannot say (beams of a
// binary song) follows the record as a comment, so the output reads back
// as a text song.
#pragma once

#include <ostream>

class BG_StaffObjectArray;
class BG_StaffObject;

void BG_PrintSong(const BG_StaffObjectArray& score, std::ostream& out);
void BG_PrintStaffObject(const BG_StaffObject& object, std::ostream& out);
