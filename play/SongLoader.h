// One way from a song file to a score the game can play: the reader chosen
// by the end of the file's name, the preparation (timing, measures and
// notation), and the check that the pictures can draw everything the reader
// took. The game, the library, the song tool, the snapshot tool and the
// scripted driver all open songs through it, so a song one of them refuses
// is refused by all.
//
// Another kind of song file is one more row of Formats().
#pragma once

#include <string>
#include <vector>

class BG_StaffObjectArray;

struct BG_SongFormat {
    // What the files are, for messages: "binary song".
    const char* mName;
    // The ends of the names, without the dot, in lower case; names match
    // them in any case ("Song.KVS").
    std::vector<std::string> mExtensions;
    // Fills a cleared score from the file; raises the reader's BG_Error.
    void (*mRead)(const std::string& fileName, BG_StaffObjectArray& score);
    // The title and author the song would show, without reading it all.
    void (*mReadDescription)(const std::string& fileName, std::string& title, std::string& author);
    // The library that lists these files, named by the extension it is
    // scanned with (BG_SongLibrary::LoadBooks): "kvs" for binary songs and
    // what opens like them, "msc" for text songs.
    const char* mLibrary;
    // What our conversion writes beside a song: such a file with the file
    // title of a song listed with it is that song's copy, not a song.
    bool mWrittenBesideSongs;
    // For extensions other files share (.xml): whether a file is one of
    // these songs, so the library lists only those. Null: every file is.
    bool (*mIsSong)(const std::string& fileName) = nullptr;
    // Files that come from anywhere: one whose description does not read
    // is still listed, marked unreadable, so the learner sees why it does
    // not open.
    bool mListedWhenUnreadable = false;
};

class BG_SongLoader {
public:
    static const std::vector<BG_SongFormat>& Formats();
    // The format whose extension ends the name (a file name or a path), or
    // null when none does.
    static const BG_SongFormat* FormatOf(const std::string& fileName);
    // The name without "." and the extension of its format; the name as it
    // is when it has no format.
    static std::string FileTitleOf(const std::string& fileName);

    // Clears the score and reads the file with its format's reader. A name
    // of no format raises "Unknown song file type NAME: ...".
    static void Read(const std::string& fileName, BG_StaffObjectArray& score);
    // Rebuild and ArrangeObjects: the score timed, measured and laid out.
    static void Prepare(BG_StaffObjectArray& score);
    // Refuses a prepared score with a rest or a flagged note of a length no
    // picture has, and brings what is drawn otherwise into the pictures'
    // range (beams of unknown lengths are dropped, key signatures are
    // shown with at most seven accidentals).
    static void CheckCanBeDrawn(BG_StaffObjectArray& score);
    // Read, Prepare and CheckCanBeDrawn: a song as the game opens it.
    static void Load(const std::string& fileName, BG_StaffObjectArray& score);
};
