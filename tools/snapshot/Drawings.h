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

// Name to drawing; later drawings register themselves here.
std::map<std::string, BG_SnapshotDrawing>& BG_SnapshotDrawings();

// Text in the font at several sizes and alignments, the seconds watch, and a
// few pictures of Data/ turned and mirrored.
void BG_DrawTestCard(int pixelWidth, int pixelHeight);
