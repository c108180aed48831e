// The settings program's help: four HTML pages of ours, one per topic,
// staged in help/ beside the program (installed: ../share/clavorune/help).
#pragma once

#include <filesystem>

#include "base/Types.h"

// Topics: 150 the program, 151 "Sound Playback", 152 "MIDI Input",
// 153 "Screen Mode".
constexpr u32 kHelpTopicGeneral = 150;

// The topic of a page's help context (0x20000 plus its dialog number); any
// other context gives the general topic.
u32 BG_HelpTopicFor(u32 contextId);
// The page's file name inside the help folder.
const char* BG_HelpFileFor(u32 topic);
// The help folder of a program in programFolder: help/ beside it, else
// ../share/clavorune/help; the first when neither exists.
std::filesystem::path BG_FindHelpFolder(const std::filesystem::path& programFolder);
