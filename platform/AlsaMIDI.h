// MIDI devices of the ALSA sequencer. Our client is named "Clavorune".
// Where /dev/snd/seq is missing or cannot be opened there are no devices.
#pragma once

#include <alsa/asoundlib.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "platform/AlsaPortTable.h"
#include "platform/MIDIBackend.h"

// Scans the sequencer for ports that we may write to (outputs) or read from
// (inputs), skipping the system client, our own clients and private ports.
std::vector<BG_AlsaPort> BG_ScanAlsaPorts(snd_seq_t* seq, bool outputs);

// Writable ports: our own port connected to the device, every message sent
// direct. The MIDI port's lock serialises all calls.
class BG_AlsaMIDIOutput : public BG_MIDIOutputBackend {
public:
    BG_AlsaMIDIOutput();
    ~BG_AlsaMIDIOutput() override;

    u32 DeviceCount() override;
    u32 Capabilities(u32 device, BG_MIDIDeviceCaps& caps) override;
    u32 Open(u32 device) override;
    u32 Send(u32 shortMessage) override;
    u32 Close() override;
    u32 ErrorText(u32 code, std::string& text) override;

    int ClientId() const;

private:
    u32 Fail(u32 code, const std::string& detail);

    snd_seq_t* mSeq = nullptr;
    snd_midi_event_t* mEncoder = nullptr;
    int mOwnPort = -1;
    int mDestClient = -1;
    int mDestPort = -1;
    bool mOpen = false;
    BG_AlsaPortTable mTable;
    u32 mLastCode = 0;
    std::string mLastDetail;
};

// Readable ports: a sequencer handle of its own and a thread that polls it,
// woken by an eventfd to stop. A second handle, the frame loop's, lists the
// ports and hears the sequencer's announcements of clients and ports that
// start and end, which DeviceChanges counts.
class BG_AlsaMIDIInput : public BG_MIDIInputBackend {
public:
    BG_AlsaMIDIInput();
    ~BG_AlsaMIDIInput() override;

    u32 DeviceCount() override;
    u32 Capabilities(u32 device, BG_MIDIDeviceCaps& caps) override;
    u32 Open(u32 device, BG_MIDIInputCallback callback, std::uintptr_t instance) override;
    u32 Start() override;
    u32 Stop() override;
    u32 Close() override;
    u32 ErrorText(u32 code, std::string& text) override;
    u32 DeviceChanges() override;

    int ClientId() const;

private:
    u32 Fail(u32 code, const std::string& detail);
    // The ports now, read with the frame loop's handle (the input's own while
    // there is none and its thread does not run).
    void ListPorts();
    void Run();
    void Deliver(const snd_seq_event_t& event);

    snd_seq_t* mSeq = nullptr;
    // Subscribed to the announcements; null where they cannot be heard.
    snd_seq_t* mWatch = nullptr;
    u32 mChanges = 0;
    snd_midi_event_t* mDecoder = nullptr;
    int mOwnPort = -1;
    int mSourceClient = -1;
    int mSourcePort = -1;
    int mWakeFd = -1;
    bool mOpen = false;
    BG_MIDIInputCallback mCallback = nullptr;
    std::uintptr_t mInstance = 0;
    std::thread mThread;
    BG_AlsaPortTable mTable;
    u32 mLastCode = 0;
    std::string mLastDetail;
};
