#include "midi/musicxml/MXLArchive.h"

#include <zip.h>

#include <memory>
#include <pugixml.hpp>

#include "base/Error.h"
#include "base/Format.h"

namespace {

constexpr const char* kContainer = "META-INF/container.xml";

struct ArchiveCloser {
    void operator()(zip_t* archive) const { zip_discard(archive); }
};
struct EntryCloser {
    void operator()(zip_file_t* entry) const { zip_fclose(entry); }
};
using Archive = std::unique_ptr<zip_t, ArchiveCloser>;

Archive OpenArchive(std::string_view bytes)
{
    zip_error_t error;
    zip_error_init(&error);
    zip_source_t* source = zip_source_buffer_create(bytes.data(), bytes.size(), 0, &error);
    if (!source) {
        const std::string why = zip_error_strerror(&error);
        zip_error_fini(&error);
        throw BG_Error("the compressed score cannot be read: " + why);
    }
    zip_t* archive = zip_open_from_source(source, ZIP_RDONLY, &error);
    if (!archive) {
        zip_source_free(source);
        const std::string why = zip_error_strerror(&error);
        zip_error_fini(&error);
        throw BG_Error("not a zip archive, as a compressed MusicXML file (.mxl) is: " + why);
    }
    zip_error_fini(&error);
    return Archive(archive);
}

// One entry inflated whole, refused when it states or turns out to hold
// more than the largest score.
std::string ReadEntry(zip_t* archive, const std::string& name)
{
    const zip_int64_t index = zip_name_locate(archive, name.c_str(), 0);
    if (index < 0) throw BG_Error(BG_Format("the archive has no %s", name.c_str()));
    zip_stat_t stat;
    zip_stat_init(&stat);
    if (zip_stat_index(archive, zip_uint64_t(index), 0, &stat) != 0 || !(stat.valid & ZIP_STAT_SIZE))
        throw BG_Error(BG_Format("%s in the archive cannot be read: %s", name.c_str(), zip_strerror(archive)));
    if (stat.size > BG_MXLArchive::kMaxRootFileSize)
        throw BG_Error(BG_Format("%s claims %llu bytes, more than a score may have (%llu)", name.c_str(),
                                 static_cast<unsigned long long>(stat.size),
                                 static_cast<unsigned long long>(BG_MXLArchive::kMaxRootFileSize)));
    std::unique_ptr<zip_file_t, EntryCloser> entry(zip_fopen_index(archive, zip_uint64_t(index), 0));
    if (!entry)
        throw BG_Error(BG_Format("%s in the archive cannot be opened: %s", name.c_str(), zip_strerror(archive)));
    // One byte more than stated shows an entry that lies about its size.
    std::string text(std::size_t(stat.size) + 1, '\0');
    std::size_t filled = 0;
    while (filled < text.size()) {
        const zip_int64_t got = zip_fread(entry.get(), text.data() + filled, text.size() - filled);
        if (got < 0)
            throw BG_Error(BG_Format("%s in the archive is damaged: %s", name.c_str(), zip_file_strerror(entry.get())));
        if (got == 0) break;
        filled += std::size_t(got);
    }
    if (filled > stat.size) throw BG_Error(BG_Format("%s holds more than the archive states", name.c_str()));
    text.resize(filled);
    return text;
}

// The score's path in the archive: the first root file of container.xml
// that is MusicXML (one without a media type counts as MusicXML).
std::string RootFileName(const std::string& container)
{
    pugi::xml_document document;
    const pugi::xml_parse_result parsed = document.load_buffer(container.data(), container.size());
    if (!parsed) throw BG_Error(BG_Format("%s is not XML: %s", kContainer, parsed.description()));
    for (pugi::xml_node file : document.child("container").child("rootfiles").children("rootfile")) {
        const std::string type = file.attribute("media-type").as_string();
        const std::string path = file.attribute("full-path").as_string();
        if (!path.empty() && (type.empty() || type == "application/vnd.recordare.musicxml+xml")) return path;
    }
    throw BG_Error(BG_Format("%s names no MusicXML root file", kContainer));
}

}  // namespace

bool BG_MXLArchive::IsArchive(std::string_view bytes) { return bytes.substr(0, 4) == std::string_view("PK\3\4", 4); }

std::string BG_MXLArchive::RootFileText(std::string_view bytes)
{
    Archive archive = OpenArchive(bytes);
    if (zip_name_locate(archive.get(), kContainer, 0) < 0)
        throw BG_Error(BG_Format("the archive has no %s, which names the score in a compressed MusicXML file",
                                 kContainer));
    const std::string root = RootFileName(ReadEntry(archive.get(), kContainer));
    return ReadEntry(archive.get(), root);
}
