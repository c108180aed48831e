// The song mode of clavorune-snapshot: a staff page with a song from a binary
// song file at a moment of the song, in any of the game's representations.
//
//   clavorune-snapshot [options] SONG.kvs OUT.png
//     --size WIDTHxHEIGHT       window size in pixels (1024x768)
//     --stage FOLDER            where Data/ lies (the program's folder)
//     --level 1..6              a representation of the game: 1 and 2 upright
//                               flowers with and without names, 3 and 4 lying
//                               flowers with and without names, 5 true notes,
//                               6 two still pages of true notes
//     --orientation horizontal|vertical
//     --staffs both|bass|treble
//     --notes true|flower|flower-names
//     --names letters|italian
//     --time MS                 the moment, in milliseconds of the song
#pragma once

// Whether the command line names a song file (an argument ending in ".kvs").
bool BG_IsSongSnapshot(int argc, char** argv);
int BG_SongSnapshotMain(int argc, char** argv);
