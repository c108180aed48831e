// What every snapshot does around its drawing: the offscreen context, the
// drawing space, the outline font, and the PNG.
#pragma once

#include <filesystem>
#include <functional>
#include <string>

// Reads "WIDTHxHEIGHT" within the sizes the offscreen context takes.
bool BG_ParseSnapshotSize(const char* text, int& width, int& height);

// Runs a snapshot: 0, or 1 after printing the error that ended it.
int BG_SnapshotStatus(const std::function<void()>& run);

// Draws offscreen with the stage folder as working folder (so "Data/..."
// resolves as in the game), writes OUT.png and prints its path. Answers the
// exit status: 0, or 1 after printing the error.
int BG_RunSnapshot(const std::filesystem::path& stage, const std::string& output, int width, int height,
                   const std::function<void()>& draw);
