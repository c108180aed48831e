#!/usr/bin/python3
"""Prints a Standard MIDI File as an independent reader (mido) sees it:
a header line, then one line per message with its absolute tick."""
import sys

import mido

song = mido.MidiFile(sys.argv[1])
print(f"type {song.type} tracks {len(song.tracks)} division {song.ticks_per_beat}")
for track in song.tracks:
    tick = 0
    for message in track:
        tick += message.time
        if message.type in ("note_on", "note_off"):
            print(f"{tick} {message.type} {message.channel} {message.note} {message.velocity}")
        elif message.type == "program_change":
            print(f"{tick} program_change {message.channel} {message.program}")
        elif message.type in ("track_name", "copyright"):
            print(f"{tick} {message.type} {message.name if message.type == 'track_name' else message.text}")
        else:
            print(f"{tick} {message.type}")
