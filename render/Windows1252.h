// The outline font draws byte codes of the Windows-1252 set. Names on Linux
// are UTF-8, while songs made elsewhere may carry Windows-1252 titles; every
// text on the screen goes through this mapping so that both show correctly.
#pragma once

#include <string>
#include <string_view>

// Whether text is valid UTF-8 with at least one character beyond ASCII, the
// only kind of text that the mapping changes.
bool BG_IsMappedUtf8(std::string_view text);

// text as Windows-1252 bytes: valid UTF-8 that is not plain ASCII is decoded
// and every character mapped, those without a Windows-1252 code becoming "?";
// any other text is taken as Windows-1252 bytes already and kept as it is.
// The result replaces out.
void BG_ToWindows1252(std::string_view text, std::string& out);
std::string BG_ToWindows1252(std::string_view text);
