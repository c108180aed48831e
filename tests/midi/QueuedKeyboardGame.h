// The piano's road as the game takes it: on the input thread the key is
// echoed at once and queued; the frame loop takes the queued notes into the
// keyboard model at its start.
#pragma once

#include <vector>

#include "game/InputQueue.h"
#include "midi/MIDI.h"
#include "play/Keyboard.h"
#include "time/Clock.h"

struct BG_QueuedKeyboardGame : BG_MIDINoteReceiver {
    explicit BG_QueuedKeyboardGame(BG_Keyboard& keyboard) : mKeyboard(keyboard) {}
    void NoteOn(u32 note, u32 velocity) override
    {
        mKeyboard.EchoKeyDown(note, velocity);
        mInput.Push(BG_InputKind::NoteOn, note, velocity);
    }
    void NoteOff(u32 note) override
    {
        mKeyboard.EchoKeyUp(note);
        mInput.Push(BG_InputKind::NoteOff, note);
    }
    void TakeNotes()
    {
        mInput.TakeAll(mEvents);
        for (const BG_InputEvent& event : mEvents) {
            if (event.mKind == BG_InputKind::NoteOn) {
                mKeyboard.RecordKeyDown(event.mCode, event.mVelocity);
            } else {
                mKeyboard.RecordKeyUp(event.mCode);
            }
        }
    }
    BG_Keyboard& mKeyboard;
    BG_InputQueue mInput{BG_SteadyCounter()};
    std::vector<BG_InputEvent> mEvents;
};
