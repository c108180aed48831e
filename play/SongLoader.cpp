#include "play/SongLoader.h"

#include <algorithm>

#include "base/Error.h"
#include "base/Format.h"
#include "base/Types.h"
#include "midi/MIDIImport.h"
#include "midi/musicxml/MusicXMLImport.h"
#include "render/DrawableDurations.h"
#include "score/MusicNote.h"
#include "score/StaffObjectArray.h"
#include "songfile/BinStaffObjectFile.h"
#include "songfile/TextStaffObjectFile.h"

namespace {

// The shown texts are those the game has always shown for such songs.
constexpr const char* kCheckContext = "BG_ZuveDiradGame::CheckSong:\n";
constexpr u32 kMostKeyAlterations = 7;

template <typename File>
void ReadWith(const std::string& fileName, BG_StaffObjectArray& score)
{
    File file;
    file.Read(fileName, score);
}

template <typename File>
void ReadDescriptionWith(const std::string& fileName, std::string& title, std::string& author)
{
    File file;
    file.ReadDescription(fileName, title, author);
}

// A MIDI file is imported in memory with the default options; its errors
// name the file and the reason as a reader's do.
void ImportMIDIFile(const std::string& fileName, BG_StaffObjectArray& score)
{
    BG_MIDIImport::ImportFile(fileName, BG_MIDIImportOptions(), score);
}

// Likewise a MusicXML score, with the hands its staves give.
void ImportMusicXMLFile(const std::string& fileName, BG_StaffObjectArray& score)
{
    BG_MusicXMLImport::ImportFile(fileName, BG_MusicXMLImportOptions(), score);
}

char Lower(char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; }

// The length of "." + the extension that ends the name, or 0.
std::size_t SuffixLength(const std::string& name, const std::string& extension)
{
    const std::size_t length = extension.size() + 1;
    if (name.size() < length || name[name.size() - length] != '.') {
        return 0;
    }
    const auto end = name.end() - static_cast<std::ptrdiff_t>(extension.size());
    const bool same = std::equal(extension.begin(), extension.end(), end, [](char a, char b) { return a == Lower(b); });
    return same ? length : 0;
}

// A .musicxml or .mxl file is a score by its name; an .xml file only when
// it holds one.
bool IsMusicXMLScore(const std::string& fileName)
{
    return SuffixLength(fileName, "xml") == 0 || BG_MusicXMLDocument::IsScoreFile(fileName);
}

// ".kvs, .msc, .mid or .midi"
std::string ExtensionList()
{
    std::vector<std::string> all;
    for (const BG_SongFormat& format : BG_SongLoader::Formats()) {
        for (const std::string& extension : format.mExtensions) {
            all.push_back("." + extension);
        }
    }
    std::string list;
    for (std::size_t i = 0; i < all.size(); ++i) {
        list += (i == 0 ? "" : i + 1 == all.size() ? " or " : ", ") + all[i];
    }
    return list;
}

}  // namespace

const std::vector<BG_SongFormat>& BG_SongLoader::Formats()
{
    static const std::vector<BG_SongFormat> formats = {
        {"binary song", {"kvs"}, ReadWith<BG_BinStaffObjectFile>, ReadDescriptionWith<BG_BinStaffObjectFile>, "kvs",
         false},
        {"text song", {"msc"}, ReadWith<BG_TextStaffObjectFile>, ReadDescriptionWith<BG_TextStaffObjectFile>, "msc",
         false},
        // Listed with the binary songs and opened like them. A converted
        // text song leaves its MIDI export beside its binary song.
        {"MIDI file", {"mid", "midi"}, ImportMIDIFile, BG_MIDIImport::ReadDescription, "kvs", true, nullptr, true},
        // Listed with the binary songs and opened like them; from anywhere,
        // so one that does not read is listed as unreadable.
        {"MusicXML score", {"musicxml", "mxl", "xml"}, ImportMusicXMLFile, BG_MusicXMLImport::ReadDescription,
         "kvs", false, IsMusicXMLScore, true},
    };
    return formats;
}

const BG_SongFormat* BG_SongLoader::FormatOf(const std::string& fileName)
{
    for (const BG_SongFormat& format : Formats()) {
        for (const std::string& extension : format.mExtensions) {
            if (SuffixLength(fileName, extension) != 0) {
                return &format;
            }
        }
    }
    return nullptr;
}

std::string BG_SongLoader::FileTitleOf(const std::string& fileName)
{
    const BG_SongFormat* format = FormatOf(fileName);
    if (format == nullptr) {
        return fileName;
    }
    std::size_t suffix = 0;
    for (const std::string& extension : format->mExtensions) {
        suffix = std::max(suffix, SuffixLength(fileName, extension));
    }
    return fileName.substr(0, fileName.size() - suffix);
}

void BG_SongLoader::Read(const std::string& fileName, BG_StaffObjectArray& score)
{
    const BG_SongFormat* format = FormatOf(fileName);
    if (format == nullptr) {
        throw BG_Error(BG_Format("Unknown song file type %s: a song file ends in %s", fileName.c_str(),
                                 ExtensionList().c_str()));
    }
    score.Clear();
    format->mRead(fileName, score);
}

void BG_SongLoader::Prepare(BG_StaffObjectArray& score)
{
    score.Rebuild();
    score.ArrangeObjects();
}

void BG_SongLoader::CheckCanBeDrawn(BG_StaffObjectArray& score)
{
    for (BG_StaffObjectList& list : score.mStateLists) {
        for (BG_StaffObject* object : list) {
            if (object->mType == kPauseType && !BG_IsDrawnRestDuration(object->mDuration)) {
                throw BG_Error(BG_Format("%sRest of unknown duration %u", kCheckContext, object->mDuration));
            }
            if (object->mType != kStaffNoteType) {
                continue;
            }
            auto& note = static_cast<BG_MusicNote&>(*object);
            if (note.mDuration <= 12 && !BG_IsStrokeDuration(note.mDuration)) {
                throw BG_Error(BG_Format("%sNote of unknown duration %u", kCheckContext, note.mDuration));
            }
            if (note.mLinkTypesSet != 0 &&
                (!BG_IsStrokeDuration(note.mInitialLinkType) || !BG_IsStrokeDuration(note.mFinalLinkType))) {
                note.mLinkTypesSet = 0;
            }
        }
    }
    score.mKeyAlterations = std::min(score.mKeyAlterations, kMostKeyAlterations);
}

void BG_SongLoader::Load(const std::string& fileName, BG_StaffObjectArray& score)
{
    Read(fileName, score);
    Prepare(score);
    CheckCanBeDrawn(score);
}
