// Zip archives made in memory with libzip for the tests of compressed
// MusicXML files (.mxl): any entries, and the sizes an archive states
// changed afterwards, as a damaged or hostile file may have them.
#pragma once

#include <zip.h>

#include <cstdint>
#include <cstring>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

// The bytes of an archive of these entries (name, contents), deflated.
inline std::string ZipBytes(const std::vector<std::pair<std::string, std::string>>& entries)
{
    zip_error_t error;
    zip_error_init(&error);
    zip_source_t* target = zip_source_buffer_create(nullptr, 0, 0, &error);
    zip_t* archive = target ? zip_open_from_source(target, ZIP_TRUNCATE, &error) : nullptr;
    if (!archive) throw std::runtime_error("cannot make a zip archive");
    zip_source_keep(target);
    for (const auto& [name, contents] : entries) {
        zip_source_t* source = zip_source_buffer(archive, contents.data(), contents.size(), 0);
        if (!source || zip_file_add(archive, name.c_str(), source, ZIP_FL_OVERWRITE) < 0)
            throw std::runtime_error("cannot add " + name);
    }
    if (zip_close(archive) != 0) throw std::runtime_error("cannot close the zip archive");
    zip_stat_t stat;
    zip_source_stat(target, &stat);
    std::string bytes(std::size_t(stat.size), '\0');
    zip_source_open(target);
    zip_source_read(target, bytes.data(), stat.size);
    zip_source_close(target);
    zip_source_free(target);
    return bytes;
}

// The container that names the score of a compressed MusicXML file.
inline std::string ContainerXML(const std::string& rootFile)
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<container>\n  <rootfiles>\n"
           "    <rootfile full-path=\"" +
           rootFile + "\" media-type=\"application/vnd.recordare.musicxml+xml\"/>\n  </rootfiles>\n</container>\n";
}

// Writes a claimed uncompressed size into every header of the entry of
// that name (local and central), as a file may lie about it.
inline void ClaimSize(std::string& bytes, const std::string& name, std::uint32_t size)
{
    auto patch = [&](const char* signature, std::size_t sizeAt, std::size_t nameLengthAt, std::size_t nameAt) {
        for (std::size_t at = bytes.find(signature); at != std::string::npos; at = bytes.find(signature, at + 4)) {
            const std::size_t nameLength = std::uint8_t(bytes[at + nameLengthAt]) |
                                           std::uint8_t(bytes[at + nameLengthAt + 1]) << 8;
            if (bytes.compare(at + nameAt, nameLength, name) != 0) continue;
            for (int i = 0; i < 4; ++i) bytes[at + sizeAt + i] = char((size >> (8 * i)) & 0xFF);
        }
    };
    patch("PK\3\4", 22, 26, 30);
    patch("PK\1\2", 24, 28, 46);
}
