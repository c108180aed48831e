// The song mode of clavorune-snapshot: the piano game itself, without a
// window, with a song from a song file (binary, text or MIDI, opened as the
// game opens it), drawn by the game's own Draw as a learner would see it at
// a moment of the song.
//
//   clavorune-snapshot [options] SONG.kvs|SONG.msc|SONG.mid|SONG.musicxml|SONG.mxl OUT.png
//     --size WIDTHxHEIGHT       window size in pixels (1024x768)
//     --stage FOLDER            where Data/ lies (the program's folder)
//     --level 1..6              the game's note representation (keys 1 to 6):
//                               1 and 2 upright flowers with and without
//                               names, 3 and 4 lying flowers with and without
//                               names, 5 true notes, 6 two pages of true notes
//     --names letters|italian   note names (keys A and I)
//     --hand listen|left|right|both   who plays (keys S, L, R, P)
//     --time MS                 the moment: the score stands there as after a
//                               move by the game's keys
// The game runs with a settings folder of its own and without the learner's
// own books, so a snapshot neither reads nor changes the learner's files.
#pragma once

// Whether the command line names a song file (an argument ending in the
// extension of a song format, ".kvs", ".msc", ".mid" or ".midi").
bool BG_IsSongSnapshot(int argc, char** argv);
int BG_SongSnapshotMain(int argc, char** argv);
