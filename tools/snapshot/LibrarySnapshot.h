// The library mode of clavorune-snapshot: the song browser over a library
// folder, with the cursor placed as given.
//
//   clavorune-snapshot library [options] FOLDER OUT.png
//     --size WIDTHxHEIGHT   window size in pixels (1024x768)
//     --stage FOLDER        where Data/ lies (the program's folder)
//     --page books|songs    the book page (default) or the current book's songs
//     --book N              current book, counted from 0 (0)
//     --song N              current song, counted from 0; -1 is the back entry
//                           (the book's first song)
#pragma once

// Whether the command line asks for the library mode (its first word is "library").
bool BG_IsLibrarySnapshot(int argc, char** argv);
int BG_LibrarySnapshotMain(int argc, char** argv);
