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

// The data folder of the running program (found from /proc/self/exe), or
// the program's own folder when it has none, so that errors name that.
std::filesystem::path ProgramDataFolder(std::string_view folderName);

// Makes the data folder of the running program (found from /proc/self/exe)
// the working folder. Answers false, with the reason in `complaint`, when
// there is none or it cannot be entered; the working folder is then left as
// it was.
bool EnterDataFolder(std::string_view folderName, std::string& complaint);

// The learner's own song books, beside the shipped ones (which are
// read-only once installed): Tarnwickhold/Clavorune/Songs in the user's data
// folder (${XDG_DATA_HOME:-$HOME/.local/share}). Empty without a home folder.
std::filesystem::path LearnerSongsFolder();

// Creates the learner's song folder when it is missing, with a README.txt
// inside that says what to put there. An existing folder is left as it is.
// Answers false, with the reason in `complaint`, when it cannot be made.
bool PrepareLearnerSongsFolder(const std::filesystem::path& folder, std::string& complaint);
