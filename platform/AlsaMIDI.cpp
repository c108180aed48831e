#include "platform/AlsaMIDI.h"

#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <mutex>
#include <system_error>

namespace {

const char* const kClientName = "Clavorune";
const char* const kSequencerDevice = "/dev/snd/seq";

// Our own clients (output and input), never listed as devices.
std::mutex gOwnClientsLock;
std::vector<int> gOwnClients;

bool IsOwnClient(int client)
{
    std::lock_guard<std::mutex> guard(gOwnClientsLock);
    return std::find(gOwnClients.begin(), gOwnClients.end(), client) != gOwnClients.end();
}

void SetOwnClient(int client, bool own)
{
    std::lock_guard<std::mutex> guard(gOwnClientsLock);
    if (own) {
        gOwnClients.push_back(client);
    } else {
        gOwnClients.erase(std::remove(gOwnClients.begin(), gOwnClients.end(), client), gOwnClients.end());
    }
}

// Checks for the device first: without it alsa-lib would print its own
// complaint on every start of a machine without sound hardware.
snd_seq_t* OpenSequencer(int streams, int mode)
{
    if (access(kSequencerDevice, R_OK | W_OK) != 0) {
        return nullptr;
    }
    snd_seq_t* seq = nullptr;
    if (snd_seq_open(&seq, "default", streams, mode) < 0) {
        return nullptr;
    }
    snd_seq_set_client_name(seq, kClientName);
    SetOwnClient(snd_seq_client_id(seq), true);
    return seq;
}

void CloseSequencer(snd_seq_t* seq)
{
    if (seq) {
        SetOwnClient(snd_seq_client_id(seq), false);
        snd_seq_close(seq);
    }
}

// A handle that hears the system's announcements: a private port of ours
// subscribed to the announce port; null when that cannot be had.
snd_seq_t* OpenAnnouncements()
{
    snd_seq_t* seq = OpenSequencer(SND_SEQ_OPEN_INPUT, SND_SEQ_NONBLOCK);
    if (!seq) {
        return nullptr;
    }
    const int port = snd_seq_create_simple_port(seq, kClientName,
                                                SND_SEQ_PORT_CAP_WRITE | SND_SEQ_PORT_CAP_NO_EXPORT,
                                                SND_SEQ_PORT_TYPE_APPLICATION);
    if (port < 0 || snd_seq_connect_from(seq, port, SND_SEQ_CLIENT_SYSTEM, SND_SEQ_PORT_SYSTEM_ANNOUNCE) < 0) {
        CloseSequencer(seq);
        return nullptr;
    }
    return seq;
}

// A client or port of another program started, ended or changed.
bool IsDeviceAnnouncement(const snd_seq_event_t& event)
{
    switch (event.type) {
    case SND_SEQ_EVENT_CLIENT_START:
    case SND_SEQ_EVENT_CLIENT_EXIT:
    case SND_SEQ_EVENT_CLIENT_CHANGE:
    case SND_SEQ_EVENT_PORT_START:
    case SND_SEQ_EVENT_PORT_EXIT:
    case SND_SEQ_EVENT_PORT_CHANGE: return !IsOwnClient(event.data.addr.client);
    default: return false;
    }
}

u32 CodeOf(int error)
{
    switch (-error) {
    case EBUSY: return BG_MIDIResult::Allocated;
    case ENOENT:
    case ENXIO:
    case ENODEV:
    case EINVAL: return BG_MIDIResult::BadDeviceId;
    case ENOMEM: return BG_MIDIResult::NoMemory;
    default: return BG_MIDIResult::Error;
    }
}

// Bytes of a short message with this status byte.
long MessageLength(unsigned status)
{
    switch (status & 0xF0) {
    case 0xC0:
    case 0xD0: return 2;
    case 0xF0:
        if (status == 0xF1 || status == 0xF3) return 2;
        if (status == 0xF2) return 3;
        return 1;
    default: return 3;
    }
}

u32 DetailedText(u32 code, u32 lastCode, const std::string& detail, std::string& text)
{
    const u32 answer = BG_MIDIResultText(code, text);
    if (answer == BG_MIDIResult::NoError && code == lastCode && !detail.empty()) {
        text += " " + detail;
    }
    return answer;
}

u32 CapabilitiesOf(const BG_AlsaPortTable& table, u32 device, BG_MIDIDeviceCaps& caps)
{
    if (device >= table.Ports().size()) {
        return BG_MIDIResult::BadDeviceId;
    }
    const BG_AlsaPort& port = table.Ports()[device];
    if (!port.mPresent) {
        return BG_MIDIResult::BadDeviceId;
    }
    caps.mName = port.mName;
    caps.mTechnology = port.mTechnology;
    return BG_MIDIResult::NoError;
}

}  // namespace

std::vector<BG_AlsaPort> BG_ScanAlsaPorts(snd_seq_t* seq, bool outputs)
{
    std::vector<BG_AlsaPort> ports;
    if (!seq) {
        return ports;
    }
    const unsigned wanted = outputs ? (SND_SEQ_PORT_CAP_WRITE | SND_SEQ_PORT_CAP_SUBS_WRITE)
                                    : (SND_SEQ_PORT_CAP_READ | SND_SEQ_PORT_CAP_SUBS_READ);
    snd_seq_client_info_t* client;
    snd_seq_port_info_t* port;
    snd_seq_client_info_alloca(&client);
    snd_seq_port_info_alloca(&port);
    snd_seq_client_info_set_client(client, -1);
    while (snd_seq_query_next_client(seq, client) >= 0) {
        const int id = snd_seq_client_info_get_client(client);
        if (id == SND_SEQ_CLIENT_SYSTEM || IsOwnClient(id)) {
            continue;
        }
        const bool kernel = snd_seq_client_info_get_type(client) == SND_SEQ_KERNEL_CLIENT;
        const char* clientName = snd_seq_client_info_get_name(client);
        snd_seq_port_info_set_client(port, id);
        snd_seq_port_info_set_port(port, -1);
        while (snd_seq_query_next_port(seq, port) >= 0) {
            const unsigned caps = snd_seq_port_info_get_capability(port);
            if ((caps & SND_SEQ_PORT_CAP_NO_EXPORT) || (caps & wanted) != wanted) {
                continue;
            }
            const char* portName = snd_seq_port_info_get_name(port);
            BG_AlsaPort entry;
            entry.mName = BG_AlsaBaseName(kernel, clientName ? clientName : "", portName ? portName : "");
            entry.mClient = id;
            entry.mPort = snd_seq_port_info_get_port(port);
            entry.mTechnology = BG_AlsaPortTechnology(snd_seq_port_info_get_type(port));
            ports.push_back(entry);
        }
    }
    std::vector<std::string> names;
    for (const BG_AlsaPort& entry : ports) {
        names.push_back(entry.mName);
    }
    BG_NumberDuplicateNames(names);
    for (std::size_t k = 0; k < ports.size(); ++k) {
        ports[k].mName = names[k];
    }
    return ports;
}

// ---------------------------------------------------------------- output

BG_AlsaMIDIOutput::BG_AlsaMIDIOutput() : mSeq(OpenSequencer(SND_SEQ_OPEN_OUTPUT, 0)) {}

BG_AlsaMIDIOutput::~BG_AlsaMIDIOutput()
{
    if (mOpen) {
        Close();
    }
    if (mEncoder) {
        snd_midi_event_free(mEncoder);
    }
    CloseSequencer(mSeq);
}

int BG_AlsaMIDIOutput::ClientId() const
{
    return mSeq ? snd_seq_client_id(mSeq) : -1;
}

u32 BG_AlsaMIDIOutput::Fail(u32 code, const std::string& detail)
{
    mLastCode = code;
    mLastDetail = detail;
    return code;
}

u32 BG_AlsaMIDIOutput::DeviceCount()
{
    mTable.Update(BG_ScanAlsaPorts(mSeq, true));
    return static_cast<u32>(mTable.Ports().size());
}

u32 BG_AlsaMIDIOutput::Capabilities(u32 device, BG_MIDIDeviceCaps& caps)
{
    return CapabilitiesOf(mTable, device, caps);
}

u32 BG_AlsaMIDIOutput::Open(u32 device)
{
    if (mOpen) {
        return Fail(BG_MIDIResult::Allocated, "");
    }
    if (!mSeq) {
        return Fail(BG_MIDIResult::NoDriver, "(no ALSA sequencer)");
    }
    // The port may have moved to another address since it was listed.
    mTable.Update(BG_ScanAlsaPorts(mSeq, true));
    if (device >= mTable.Ports().size() || !mTable.Ports()[device].mPresent) {
        return Fail(BG_MIDIResult::BadDeviceId, "");
    }
    const BG_AlsaPort& port = mTable.Ports()[device];
    if (!mEncoder && snd_midi_event_new(16, &mEncoder) < 0) {
        return Fail(BG_MIDIResult::NoMemory, "");
    }
    if (mOwnPort < 0) {
        mOwnPort = snd_seq_create_simple_port(mSeq, kClientName, SND_SEQ_PORT_CAP_READ | SND_SEQ_PORT_CAP_SUBS_READ,
                                              SND_SEQ_PORT_TYPE_MIDI_GENERIC | SND_SEQ_PORT_TYPE_APPLICATION);
        if (mOwnPort < 0) {
            const int error = mOwnPort;
            mOwnPort = -1;
            return Fail(CodeOf(error), std::string("(") + snd_strerror(error) + ")");
        }
    }
    const int error = snd_seq_connect_to(mSeq, mOwnPort, port.mClient, port.mPort);
    if (error < 0) {
        return Fail(CodeOf(error), std::string("(") + snd_strerror(error) + ")");
    }
    mDestClient = port.mClient;
    mDestPort = port.mPort;
    mOpen = true;
    return BG_MIDIResult::NoError;
}

u32 BG_AlsaMIDIOutput::Send(u32 shortMessage)
{
    if (!mOpen) {
        return BG_MIDIResult::InvalidHandle;
    }
    const unsigned char bytes[3] = {static_cast<unsigned char>(shortMessage & 0xFF),
                                    static_cast<unsigned char>((shortMessage >> 8) & 0x7F),
                                    static_cast<unsigned char>((shortMessage >> 16) & 0x7F)};
    if (bytes[0] < 0x80) {
        return BG_MIDIResult::NoError;  // no status byte: nothing to send
    }
    snd_seq_event_t event;
    snd_seq_ev_clear(&event);
    snd_midi_event_reset_encode(mEncoder);
    if (snd_midi_event_encode(mEncoder, bytes, MessageLength(bytes[0]), &event) < 0 ||
        event.type == SND_SEQ_EVENT_NONE) {
        return BG_MIDIResult::NoError;
    }
    snd_seq_ev_set_source(&event, mOwnPort);
    snd_seq_ev_set_subs(&event);
    snd_seq_ev_set_direct(&event);
    const int error = snd_seq_event_output_direct(mSeq, &event);
    return error < 0 ? Fail(CodeOf(error), std::string("(") + snd_strerror(error) + ")") : BG_MIDIResult::NoError;
}

u32 BG_AlsaMIDIOutput::Close()
{
    if (!mOpen) {
        return BG_MIDIResult::InvalidHandle;
    }
    // The device may have been unplugged; its subscription is gone then.
    snd_seq_disconnect_to(mSeq, mOwnPort, mDestClient, mDestPort);
    mOpen = false;
    return BG_MIDIResult::NoError;
}

u32 BG_AlsaMIDIOutput::ErrorText(u32 code, std::string& text)
{
    return DetailedText(code, mLastCode, mLastDetail, text);
}

// ----------------------------------------------------------------- input

BG_AlsaMIDIInput::BG_AlsaMIDIInput()
    : mSeq(OpenSequencer(SND_SEQ_OPEN_INPUT, SND_SEQ_NONBLOCK)), mWatch(mSeq ? OpenAnnouncements() : nullptr)
{
}

BG_AlsaMIDIInput::~BG_AlsaMIDIInput()
{
    if (mOpen) {
        Close();
    }
    CloseSequencer(mWatch);
    CloseSequencer(mSeq);
}

void BG_AlsaMIDIInput::ListPorts()
{
    if (mWatch) {
        mTable.Update(BG_ScanAlsaPorts(mWatch, false));
    } else if (!mThread.joinable()) {
        // The handle belongs to the input thread while it runs.
        mTable.Update(BG_ScanAlsaPorts(mSeq, false));
    }
}

u32 BG_AlsaMIDIInput::DeviceChanges()
{
    if (!mWatch) {
        return mChanges;
    }
    for (;;) {
        snd_seq_event_t* event = nullptr;
        const int got = snd_seq_event_input(mWatch, &event);
        if (got == -ENOSPC) {
            ++mChanges;  // announcements were lost: anything may have changed
            continue;
        }
        if (got < 0) {
            return mChanges;  // -EAGAIN: all read
        }
        if (event && IsDeviceAnnouncement(*event)) {
            ++mChanges;
        }
    }
}

int BG_AlsaMIDIInput::ClientId() const
{
    return mSeq ? snd_seq_client_id(mSeq) : -1;
}

u32 BG_AlsaMIDIInput::Fail(u32 code, const std::string& detail)
{
    mLastCode = code;
    mLastDetail = detail;
    return code;
}

u32 BG_AlsaMIDIInput::DeviceCount()
{
    ListPorts();
    return static_cast<u32>(mTable.Ports().size());
}

u32 BG_AlsaMIDIInput::Capabilities(u32 device, BG_MIDIDeviceCaps& caps)
{
    return CapabilitiesOf(mTable, device, caps);
}

u32 BG_AlsaMIDIInput::Open(u32 device, BG_MIDIInputCallback callback, std::uintptr_t instance)
{
    if (mOpen) {
        return Fail(BG_MIDIResult::Allocated, "");
    }
    if (!mSeq) {
        return Fail(BG_MIDIResult::NoDriver, "(no ALSA sequencer)");
    }
    ListPorts();
    if (device >= mTable.Ports().size() || !mTable.Ports()[device].mPresent) {
        return Fail(BG_MIDIResult::BadDeviceId, "");
    }
    const BG_AlsaPort& port = mTable.Ports()[device];
    if (!mDecoder) {
        if (snd_midi_event_new(16, &mDecoder) < 0) {
            return Fail(BG_MIDIResult::NoMemory, "");
        }
        snd_midi_event_no_status(mDecoder, 1);  // every message with its status byte
    }
    mOwnPort = snd_seq_create_simple_port(mSeq, kClientName, SND_SEQ_PORT_CAP_WRITE | SND_SEQ_PORT_CAP_SUBS_WRITE,
                                          SND_SEQ_PORT_TYPE_MIDI_GENERIC | SND_SEQ_PORT_TYPE_APPLICATION);
    if (mOwnPort < 0) {
        const int error = mOwnPort;
        mOwnPort = -1;
        return Fail(CodeOf(error), std::string("(") + snd_strerror(error) + ")");
    }
    const int error = snd_seq_connect_from(mSeq, mOwnPort, port.mClient, port.mPort);
    if (error < 0) {
        snd_seq_delete_simple_port(mSeq, mOwnPort);
        mOwnPort = -1;
        return Fail(CodeOf(error), std::string("(") + snd_strerror(error) + ")");
    }
    mWakeFd = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    if (mWakeFd < 0) {
        snd_seq_disconnect_from(mSeq, mOwnPort, port.mClient, port.mPort);
        snd_seq_delete_simple_port(mSeq, mOwnPort);
        mOwnPort = -1;
        return Fail(BG_MIDIResult::NoMemory, "(no eventfd)");
    }
    mSourceClient = port.mClient;
    mSourcePort = port.mPort;
    mCallback = callback;
    mInstance = instance;
    mOpen = true;
    return BG_MIDIResult::NoError;
}

u32 BG_AlsaMIDIInput::Start()
{
    if (!mOpen) {
        return BG_MIDIResult::InvalidHandle;
    }
    if (mThread.joinable()) {
        return BG_MIDIResult::NoError;
    }
    // Keys pressed while the input was stopped are not delivered late.
    snd_seq_drop_input(mSeq);
    try {
        mThread = std::thread(&BG_AlsaMIDIInput::Run, this);
    } catch (const std::system_error&) {
        return Fail(BG_MIDIResult::NoMemory, "(no input thread)");
    }
    return BG_MIDIResult::NoError;
}

u32 BG_AlsaMIDIInput::Stop()
{
    if (!mOpen) {
        return BG_MIDIResult::InvalidHandle;
    }
    if (mThread.joinable()) {
        const u64 one = 1;
        if (write(mWakeFd, &one, sizeof one) != sizeof one) {
            return Fail(BG_MIDIResult::Error, "(cannot wake the input thread)");
        }
        mThread.join();
        u64 count = 0;
        [[maybe_unused]] const ssize_t ignored = read(mWakeFd, &count, sizeof count);
    }
    return BG_MIDIResult::NoError;
}

u32 BG_AlsaMIDIInput::Close()
{
    if (!mOpen) {
        return BG_MIDIResult::InvalidHandle;
    }
    const u32 stopped = Stop();
    if (stopped != BG_MIDIResult::NoError) {
        return stopped;
    }
    snd_seq_disconnect_from(mSeq, mOwnPort, mSourceClient, mSourcePort);
    snd_seq_delete_simple_port(mSeq, mOwnPort);
    mOwnPort = -1;
    close(mWakeFd);
    mWakeFd = -1;
    mOpen = false;
    return BG_MIDIResult::NoError;
}

u32 BG_AlsaMIDIInput::ErrorText(u32 code, std::string& text)
{
    return DetailedText(code, mLastCode, mLastDetail, text);
}

void BG_AlsaMIDIInput::Run()
{
    const int count = snd_seq_poll_descriptors_count(mSeq, POLLIN);
    std::vector<pollfd> fds(static_cast<std::size_t>(std::max(count, 0)) + 1);
    fds[0] = pollfd{mWakeFd, POLLIN, 0};
    snd_seq_poll_descriptors(mSeq, fds.data() + 1, static_cast<unsigned>(count), POLLIN);
    for (;;) {
        if (poll(fds.data(), fds.size(), -1) < 0) {
            if (errno == EINTR) {
                continue;
            }
            return;
        }
        if (fds[0].revents & POLLIN) {
            return;
        }
        for (;;) {
            snd_seq_event_t* event = nullptr;
            const int got = snd_seq_event_input(mSeq, &event);
            if (got == -ENOSPC) {
                continue;  // the kernel dropped events on overrun; read on
            }
            if (got < 0) {
                break;  // -EAGAIN: all read
            }
            if (event) {
                Deliver(*event);
            }
        }
    }
}

void BG_AlsaMIDIInput::Deliver(const snd_seq_event_t& event)
{
    u32 message = 0;
    switch (event.type) {
    case SND_SEQ_EVENT_NOTEON:
        message = BG_PackShortMessage(0x90 | (event.data.note.channel & 0x0F), event.data.note.note,
                                      event.data.note.velocity);
        break;
    case SND_SEQ_EVENT_NOTEOFF:
        message = BG_PackShortMessage(0x80 | (event.data.note.channel & 0x0F), event.data.note.note,
                                      event.data.note.velocity);
        break;
    case SND_SEQ_EVENT_SYSEX:
        return;  // long messages are never delivered
    default: {
        unsigned char bytes[12];
        snd_midi_event_reset_decode(mDecoder);
        const long length = snd_midi_event_decode(mDecoder, bytes, sizeof bytes, &event);
        if (length < 1 || length > 3 || bytes[0] < 0x80) {
            return;  // sequencer bookkeeping (port and client notices)
        }
        message = BG_PackShortMessage(bytes[0], length > 1 ? bytes[1] : 0, length > 2 ? bytes[2] : 0);
        break;
    }
    }
    mCallback(BG_MIDIInputNotice::Data, mInstance, message, 0);
}
