// import IN.mid|IN.musicxml|IN.xml|IN.mxl OUT.kvs [options]: a Standard MIDI
// File or a MusicXML score as a binary song.
#include <iostream>

#include "base/Error.h"
#include "base/Format.h"
#include "midi/MIDIImport.h"
#include "midi/musicxml/MusicXMLImport.h"
#include "score/StaffObjectArray.h"
#include "songfile/BinStaffObjectFile.h"
#include "tools/song/SongTool.h"

namespace {

// Reads the options after IN and OUT: --title and --author for every file,
// the others by the file's own reader (takeOption answers false for an
// option it does not know).
template <typename Options, typename TakeOption>
Options ReadOptions(const std::vector<std::string>& arguments, TakeOption takeOption)
{
    Options options;
    for (std::size_t i = 2; i < arguments.size(); ++i) {
        const std::string& option = arguments[i];
        const bool hasValue = i + 1 < arguments.size();
        if (hasValue && option == "--title") options.mTitle = arguments[++i];
        else if (hasValue && option == "--author") options.mAuthor = arguments[++i];
        else if (!hasValue || !takeOption(options, option, arguments[i + 1]))
            throw BG_Error(BG_Format("import: unknown option or option without a value: %s", option.c_str()));
        else ++i;
    }
    return options;
}

// Everything that can be wrong with the file shows before the song is written.
void ImportMIDI(const std::vector<std::string>& arguments, BG_StaffObjectArray& score)
{
    const auto options = ReadOptions<BG_MIDIImportOptions>(
        arguments, [](BG_MIDIImportOptions& options, const std::string& option, const std::string& value) {
            if (option == "--hands") options.SetHands(value);
            else if (option == "--tracks") options.SetTracks(value);
            else return false;
            return true;
        });
    BG_MIDIImport::ImportFile(arguments[0], options, score);
}

void ImportMusicXML(const std::vector<std::string>& arguments, BG_StaffObjectArray& score)
{
    const auto options = ReadOptions<BG_MusicXMLImportOptions>(
        arguments, [](BG_MusicXMLImportOptions& options, const std::string& option, const std::string& value) {
            if (option != "--parts") return false;
            options.SetParts(value);
            return true;
        });
    BG_MusicXMLImport::ImportFile(arguments[0], options, score);
}

int Import(const std::vector<std::string>& arguments)
{
    if (!BG_HasExtension(arguments[1], "kvs"))
        throw BG_Error(BG_Format("import writes a binary song ending in .kvs, not %s", arguments[1].c_str()));
    BG_StaffObjectArray score;
    if (BG_MusicXMLImport::IsMusicXMLFileName(arguments[0])) ImportMusicXML(arguments, score);
    else ImportMIDI(arguments, score);
    BG_BinStaffObjectFile song;
    song.Write(arguments[1], score);
    return 0;
}

BG_SongCommandEntry entry({"import",
                           "IN.mid|IN.musicxml|IN.xml|IN.mxl OUT.kvs [--hands auto|tracks|channels|split=PITCH] "
                           "[--tracks LIST] (MIDI) [--parts LIST] (MusicXML) [--title TEXT] [--author TEXT]",
                           "imports a Standard MIDI File or a MusicXML score as a binary song", Import, 2, 10});

}  // namespace
