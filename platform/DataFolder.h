// Where a program's shipped files are, so that it can find them whatever
// folder the desktop started it in. The game's paths stay relative ("Data/",
// "Songs"); the program makes the data folder its working folder first.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

// The folder that holds the shipped Data/ folder: the program's own folder
// when Data/ is beside it (the build's stage, an unpacked copy), else
// share/<folderName> beside the program's bin folder (an installation under
// some prefix). Empty when neither has Data/.
std::filesystem::path FindDataFolder(const std::filesystem::path& programFolder, std::string_view folderName);

// Makes the data folder of the running program (found from /proc/self/exe)
// the working folder. Answers false, with the reason in `complaint`, when
// there is none or it cannot be entered; the working folder is then left as
// it was.
bool EnterDataFolder(std::string_view folderName, std::string& complaint);
