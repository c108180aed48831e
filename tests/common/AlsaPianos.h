// Pianos on the real ALSA sequencer, for the tests labelled `alsa`: a
// program's own client (UserPiano), the kernel's virtual raw MIDI ports
// plugged in and out as a USB piano is (KernelPianos), their raw devices
// (RawMIDIDevice), and waiting for a device to come or go in a backend's list.
// The test machine (scripts/alsa-vm) has all of these; elsewhere the tests
// skip with the reason these helpers give.
#pragma once

#include <alsa/asoundlib.h>
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "base/Types.h"
#include "platform/MIDIBackend.h"

namespace alsa_pianos {

using namespace std::chrono_literals;

constexpr u32 kNoDevice = 0xFFFFFFFF;

// Why the sequencer cannot be used here, or "" when it can.
inline std::string MissingSequencer()
{
    if (access("/dev/snd/seq", R_OK | W_OK) != 0) {
        return "no ALSA sequencer: /dev/snd/seq is missing or not accessible (scripts/alsa-vm runs these tests "
               "in a machine that has one)";
    }
    return "";
}

// Polls `done` until it holds or `limit` has passed.
template <typename Condition>
bool WaitUntil(Condition done, std::chrono::milliseconds limit = 10s)
{
    const auto end = std::chrono::steady_clock::now() + limit;
    while (!done()) {
        if (std::chrono::steady_clock::now() >= end) {
            return false;
        }
        std::this_thread::sleep_for(5ms);
    }
    return true;
}

// The number of the present device named `name` in a backend's list (the
// list is read anew), or kNoDevice.
template <typename Backend>
u32 FindDevice(Backend& backend, const std::string& name)
{
    const u32 count = backend.DeviceCount();
    for (u32 k = 0; k < count; ++k) {
        BG_MIDIDeviceCaps caps;
        if (backend.Capabilities(k, caps) == BG_MIDIResult::NoError && caps.mName == name) {
            return k;
        }
    }
    return kNoDevice;
}

// Waits until the device has come (its number) or gone (kNoDevice); answers
// what the list says at the end, so a test compares it with what it waited for.
template <typename Backend>
u32 WaitForDevice(Backend& backend, const std::string& name, bool present, std::chrono::milliseconds limit = 10s)
{
    u32 device = kNoDevice;
    WaitUntil(
        [&] {
            device = FindDevice(backend, name);
            return (device != kNoDevice) == present;
        },
        limit);
    return device;
}

// A program's own piano: a user client with one port that others may read
// from and write to. It is on the sequencer from construction to destruction.
class UserPiano {
public:
    explicit UserPiano(const std::string& clientName = "Clavorune Test Piano")
    {
        if (snd_seq_open(&mSeq, "default", SND_SEQ_OPEN_DUPLEX, SND_SEQ_NONBLOCK) < 0) {
            mSeq = nullptr;
            return;
        }
        snd_seq_set_client_name(mSeq, clientName.c_str());
        mPort = snd_seq_create_simple_port(
            mSeq, "keys",
            SND_SEQ_PORT_CAP_READ | SND_SEQ_PORT_CAP_SUBS_READ | SND_SEQ_PORT_CAP_WRITE | SND_SEQ_PORT_CAP_SUBS_WRITE,
            SND_SEQ_PORT_TYPE_MIDI_GENERIC | SND_SEQ_PORT_TYPE_APPLICATION);
    }
    ~UserPiano()
    {
        if (mSeq) {
            snd_seq_close(mSeq);
        }
    }
    UserPiano(const UserPiano&) = delete;
    UserPiano& operator=(const UserPiano&) = delete;

    bool Ok() const { return mSeq && mPort >= 0; }

    // A key struck, sent at once to every program connected to the piano.
    void PlayNote(int channel, int note, int velocity)
    {
        snd_seq_event_t event;
        snd_seq_ev_clear(&event);
        snd_seq_ev_set_noteon(&event, channel, note, velocity);
        snd_seq_ev_set_source(&event, mPort);
        snd_seq_ev_set_subs(&event);
        snd_seq_ev_set_direct(&event);
        snd_seq_event_output_direct(mSeq, &event);
    }

    // The next note event sent to the piano, within `limit`.
    bool ReceiveNote(snd_seq_event_t& received, std::chrono::milliseconds limit = 5s)
    {
        return WaitUntil(
            [&] {
                snd_seq_event_t* event = nullptr;
                while (snd_seq_event_input(mSeq, &event) >= 0 && event) {
                    if (event->type == SND_SEQ_EVENT_NOTEON || event->type == SND_SEQ_EVENT_NOTEOFF) {
                        received = *event;
                        return true;
                    }
                }
                return false;
            },
            limit);
    }

private:
    snd_seq_t* mSeq = nullptr;
    int mPort = -1;
};

// One of the kernel's virtual raw MIDI ports: its sequencer port's name and
// the raw device that plays into it and hears what is sent to it.
struct KernelPort {
    std::string mName;       // as the sequencer names the port, e.g. "VirMIDI 0-0"
    std::string mRawDevice;  // e.g. /dev/snd/midiC0D0
};

// The kernel's virtual raw MIDI ports (snd-virmidi), unplugged and plugged
// in by the command in CLAVORUNE_VIRMIDI_SWITCH (scripts/alsa-vm.d/virmidi):
// only a machine that lets the tests do so names one.
class KernelPianos {
public:
    // Why the ports cannot be plugged here, or "" when they can.
    static std::string Unavailable()
    {
        if (std::string missing = MissingSequencer(); !missing.empty()) {
            return missing;
        }
        if (Switch().empty()) {
            return "CLAVORUNE_VIRMIDI_SWITCH names no command that plugs the kernel's virtual MIDI ports in and out "
                   "(scripts/alsa-vm sets it)";
        }
        return "";
    }
    // Unplugging returns once every raw device of the ports is closed; a
    // test opens none across it.
    static bool Plug() { return Run("plug"); }
    static bool Unplug() { return Run("unplug"); }

    // The ports there now, in the order of their raw devices.
    static std::vector<KernelPort> Ports()
    {
        std::vector<KernelPort> ports;
        snd_seq_t* seq = nullptr;
        if (snd_seq_open(&seq, "default", SND_SEQ_OPEN_DUPLEX, 0) < 0) {
            return ports;
        }
        snd_seq_client_info_t* client;
        snd_seq_port_info_t* port;
        snd_seq_client_info_alloca(&client);
        snd_seq_port_info_alloca(&port);
        snd_seq_client_info_set_client(client, -1);
        const std::string prefix = "Virtual Raw MIDI ";
        while (snd_seq_query_next_client(seq, client) >= 0) {
            // The driver names each port's client "Virtual Raw MIDI CARD-DEVICE".
            const std::string name = snd_seq_client_info_get_name(client);
            int card = -1;
            int device = -1;
            if (name.rfind(prefix, 0) != 0 ||
                std::sscanf(name.c_str() + prefix.size(), "%d-%d", &card, &device) != 2) {
                continue;
            }
            snd_seq_port_info_set_client(port, snd_seq_client_info_get_client(client));
            snd_seq_port_info_set_port(port, -1);
            if (snd_seq_query_next_port(seq, port) >= 0) {
                ports.push_back({snd_seq_port_info_get_name(port),
                                 "/dev/snd/midiC" + std::to_string(card) + "D" + std::to_string(device)});
            }
        }
        snd_seq_close(seq);
        return ports;
    }

private:
    static std::string Switch()
    {
        const char* command = std::getenv("CLAVORUNE_VIRMIDI_SWITCH");
        return command ? command : "";
    }
    static bool Run(const std::string& what) { return std::system(("'" + Switch() + "' " + what).c_str()) == 0; }
};

// A raw MIDI device opened for reading and writing: the bytes written are a
// piano's keys; what the sequencer sends to the port is read back.
class RawMIDIDevice {
public:
    explicit RawMIDIDevice(const std::string& path) : mFd(open(path.c_str(), O_RDWR | O_NONBLOCK | O_CLOEXEC))
    {
        // A virtual port hands on only what arrives after the first read.
        ReadAvailable();
    }
    ~RawMIDIDevice()
    {
        if (mFd >= 0) {
            close(mFd);
        }
    }
    RawMIDIDevice(const RawMIDIDevice&) = delete;
    RawMIDIDevice& operator=(const RawMIDIDevice&) = delete;

    bool Ok() const { return mFd >= 0; }

    bool Write(const std::vector<u8>& bytes)
    {
        std::size_t done = 0;
        const auto end = std::chrono::steady_clock::now() + 5s;
        while (done < bytes.size() && std::chrono::steady_clock::now() < end) {
            const ssize_t wrote = write(mFd, bytes.data() + done, bytes.size() - done);
            if (wrote > 0) {
                done += static_cast<std::size_t>(wrote);
            } else if (wrote < 0 && errno != EAGAIN && errno != EINTR) {
                return false;
            } else {
                std::this_thread::sleep_for(1ms);  // the device's buffer is full
            }
        }
        return done == bytes.size();
    }

    // Every byte read so far.
    const std::vector<u8>& Received() const { return mReceived; }

    // Reads until `enough(Received())` holds or `limit` has passed.
    template <typename Condition>
    bool ReadUntil(Condition enough, std::chrono::milliseconds limit)
    {
        return WaitUntil(
            [&] {
                ReadAvailable();
                return enough(mReceived);
            },
            limit);
    }

private:
    void ReadAvailable()
    {
        u8 buffer[256];
        ssize_t got = 0;
        while (mFd >= 0 && (got = read(mFd, buffer, sizeof buffer)) > 0) {
            mReceived.insert(mReceived.end(), buffer, buffer + got);
        }
    }

    int mFd = -1;
    std::vector<u8> mReceived;
};

// The short messages in bytes read from a raw device, packed as the input
// backends deliver them (BG_PackShortMessage). Running status is followed;
// real-time bytes, system exclusive messages and a message cut short at the
// end are passed over.
inline std::vector<u32> ShortMessagesOf(const std::vector<u8>& bytes)
{
    std::vector<u32> messages;
    u8 status = 0;
    std::vector<u8> data;
    const auto length = [](u8 s) -> std::size_t {
        const u8 kind = s & 0xF0;
        if (kind == 0xC0 || kind == 0xD0 || s == 0xF1 || s == 0xF3) {
            return 1;
        }
        return s == 0xF6 ? 0 : 2;
    };
    for (const u8 byte : bytes) {
        if (byte >= 0xF8) {
            continue;
        }
        if (byte >= 0x80) {
            status = byte == 0xF0 || byte == 0xF7 ? 0 : byte;
            data.clear();
        } else if (status != 0) {
            data.push_back(byte);
        }
        if (status != 0 && data.size() == length(status)) {
            messages.push_back(BG_PackShortMessage(status, data.size() > 0 ? data[0] : 0, data.size() > 1 ? data[1] : 0));
            data.clear();
            if (status >= 0xF0) {
                status = 0;  // no running status for system messages
            }
        }
    }
    return messages;
}

// The short messages that an input backend delivers, collected from its
// thread: pass Callback and the collector's address to Open.
class ReceivedMessages {
public:
    static void Callback(u32 notice, std::uintptr_t instance, u32 param1, u32)
    {
        if (notice == BG_MIDIInputNotice::Data) {
            auto* self = reinterpret_cast<ReceivedMessages*>(instance);
            std::lock_guard<std::mutex> guard(self->mLock);
            self->mMessages.push_back(param1);
        }
    }
    std::uintptr_t Instance() { return reinterpret_cast<std::uintptr_t>(this); }

    std::vector<u32> Messages()
    {
        std::lock_guard<std::mutex> guard(mLock);
        return mMessages;
    }
    // Waits until `count` messages have come.
    bool WaitForCount(std::size_t count, std::chrono::milliseconds limit = 5s)
    {
        return WaitUntil([&] { return Messages().size() >= count; }, limit);
    }

private:
    std::mutex mLock;
    std::vector<u32> mMessages;
};

}  // namespace alsa_pianos
