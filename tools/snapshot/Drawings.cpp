#include "tools/snapshot/Drawings.h"

std::map<std::string, BG_SnapshotDrawing>& BG_SnapshotDrawings()
{
    // Built on first use, so that registrations from any file's static
    // initialisation find it.
    static std::map<std::string, BG_SnapshotDrawing> drawings;
    return drawings;
}

bool BG_RegisterSnapshotDrawing(const std::string& name, const std::string& summary,
                                std::function<void(int pixelWidth, int pixelHeight)> draw)
{
    return BG_SnapshotDrawings().emplace(name, BG_SnapshotDrawing{summary, std::move(draw)}).second;
}
