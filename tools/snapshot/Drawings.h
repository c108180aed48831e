// The drawings the snapshot tool knows, by name. Each draws one frame into
// the current context, whose drawing space and GL state are already set, with
// the outline font built and the working folder at the stage (Data/ beside).
#pragma once

#include <functional>
#include <map>
#include <string>

struct BG_SnapshotDrawing {
    std::string summary;
    std::function<void(int pixelWidth, int pixelHeight)> draw;
};

// Name to drawing.
std::map<std::string, BG_SnapshotDrawing>& BG_SnapshotDrawings();

// Other areas add a drawing from a source file of their own, added to the
// tool with target_sources(clavorune-snapshot PRIVATE ...):
//   const bool gRegistered = BG_RegisterSnapshotDrawing("name", "what it shows", DrawIt);
bool BG_RegisterSnapshotDrawing(const std::string& name, const std::string& summary,
                                std::function<void(int pixelWidth, int pixelHeight)> draw);

// Text in the font at several sizes and alignments, the seconds watch, and a
// few pictures of Data/ turned and mirrored.
void BG_DrawTestCard(int pixelWidth, int pixelHeight);
