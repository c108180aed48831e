#include "midi/MIDIFileReader.h"

#include <algorithm>
#include <array>
#include <vector>
#include <filesystem>

#include "base/Error.h"
#include "platform/FileIO.h"
#include "base/Format.h"

namespace {

// A failure at one byte of the file.
struct ReadFault {
    std::size_t mOffset;
    std::string mReason;
};

[[noreturn]] void Fail(std::size_t offset, std::string reason) { throw ReadFault{offset, std::move(reason)}; }

u32 BigEndian(std::string_view bytes, std::size_t at, int count)
{
    u32 value = 0;
    for (int i = 0; i < count; ++i) value = (value << 8) | static_cast<u8>(bytes[at + i]);
    return value;
}

// The events of one track chunk, from its first data byte to its end.
class TrackReader {
public:
    TrackReader(std::string_view bytes, std::size_t begin, std::size_t end, u32 number, BG_MIDISequence& sequence)
        : mBytes(bytes), mAt(begin), mEnd(end), mNumber(number), mSequence(sequence)
    {
    }

    BG_MIDITrack Read()
    {
        u64 tick = 0;
        u8 runningStatus = 0;
        while (mAt < mEnd) {
            tick += VarLen("delta time");
            const std::size_t eventStart = mAt;
            u8 status = Byte("event");
            if (status < 0x80) {
                if (runningStatus == 0) Fail(eventStart, BG_Format("data byte 0x%02X without a running status", status));
                status = runningStatus;
                --mAt;  // the byte is the first data byte
            }
            if (status < 0xF0) {
                runningStatus = status;
                mChannelPrefix = -1;
                ChannelMessage(status, tick);
            } else if (status == 0xFF) {
                // Meta and system-exclusive events leave the running status
                // as it was: many files go on with data bytes after them.
                if (!MetaEvent(tick)) {
                    EndNotes(tick);
                    return std::move(mTrack);
                }
            } else if (status == 0xF0 || status == 0xF7) {
                Skip(VarLen("system-exclusive length"), "system-exclusive data");
            } else {
                Fail(eventStart, BG_Format("status 0x%02X does not belong in a MIDI file", status));
            }
        }
        // A track without an end-of-track event ends with its chunk.
        EndNotes(tick);
        return std::move(mTrack);
    }

private:
    u8 Byte(const char* what)
    {
        if (mAt >= mEnd) Fail(mAt, BG_Format("%s runs past the end of track %u", what, mNumber));
        return static_cast<u8>(mBytes[mAt++]);
    }

    u8 DataByte()
    {
        const std::size_t at = mAt;
        u8 value = Byte("channel message");
        if (value & 0x80) Fail(at, BG_Format("data byte 0x%02X is out of range (above 127)", value));
        return value;
    }

    u32 VarLen(const char* what)
    {
        const std::size_t start = mAt;
        u32 value = 0;
        for (int i = 0; i < 4; ++i) {
            u8 byte = Byte(what);
            value = (value << 7) | (byte & 0x7F);
            if (!(byte & 0x80)) return value;
        }
        Fail(start, BG_Format("%s is longer than 4 bytes", what));
    }

    void Skip(u32 length, const char* what)
    {
        if (length > mEnd - mAt)
            Fail(mAt, BG_Format("%s of %u bytes runs past the end of track %u", what, length, mNumber));
        mAt += length;
    }

    void ChannelMessage(u8 status, u64 tick)
    {
        const u8 kind = status & 0xF0;
        const u8 channel = status & 0x0F;
        const u8 first = DataByte();
        if (kind == 0xC0) {
            // The program a channel's notes sound with: the last one set
            // before its first note, else the first one set after it.
            if (!mChannelSounded[channel] || mTrack.mPrograms[channel] == BG_MIDITrack::kNoProgram)
                mTrack.mPrograms[channel] = first;
            return;
        }
        if (kind == 0xD0) return;
        const u8 second = DataByte();
        if (kind == 0x90 && second > 0) {
            mChannelSounded[channel] = true;
            Sounding(channel, first).push_back({tick, second});
        } else if (kind == 0x80 || kind == 0x90) {
            std::vector<Onset>& onsets = Sounding(channel, first);
            if (onsets.empty()) {
                ++mTrack.mStrayNoteOffs;
                return;
            }
            AddNote(onsets.front(), tick, channel, first);
            onsets.erase(onsets.begin());  // first in, first out; rarely more than one
        }
    }

    // False at the end of the track.
    bool MetaEvent(u64 tick)
    {
        const std::size_t typeAt = mAt;
        const u8 type = Byte("meta event");
        const u32 length = VarLen("meta event length");
        const std::size_t data = mAt;
        Skip(length, "meta event");
        std::string_view text = mBytes.substr(data, length);
        auto byteAt = [&](u32 i) { return static_cast<u8>(text[i]); };
        switch (type) {
        case 0x02:
            if (mSequence.mCopyright.empty()) mSequence.mCopyright = text;
            break;
        case 0x03:
        case 0x04:
            if (mChannelPrefix >= 0) {
                std::string& name = mTrack.mChannelNames[static_cast<std::size_t>(mChannelPrefix)];
                if (name.empty()) name = text;
            } else if (type == 0x03 && mTrack.mName.empty()) {
                mTrack.mName = text;
            }
            break;
        case 0x20:
            if (length >= 1 && byteAt(0) < 16) mChannelPrefix = byteAt(0);
            break;
        case 0x2F:
            return false;
        case 0x51:
            if (length != 3) Fail(typeAt, BG_Format("tempo event of %u bytes instead of 3", length));
            if (BigEndian(text, 0, 3) == 0) Fail(data, "tempo of 0 microseconds per quarter note");
            mSequence.mTempos.push_back({tick, BigEndian(text, 0, 3)});
            break;
        case 0x58:
            if (length < 4) Fail(typeAt, BG_Format("time signature of %u bytes instead of 4", length));
            if (byteAt(0) == 0 || byteAt(1) > 6)
                Fail(data, BG_Format("time signature %u/2^%u is not a meter", byteAt(0), byteAt(1)));
            mSequence.mTimeSignatures.push_back({tick, byteAt(0), byteAt(1), byteAt(2)});
            break;
        case 0x59: {
            if (length != 2) Fail(typeAt, BG_Format("key signature of %u bytes instead of 2", length));
            const int sharps = static_cast<i8>(byteAt(0));
            if (sharps < -7 || sharps > 7 || byteAt(1) > 1)
                Fail(data, BG_Format("key signature %d %u is out of range", sharps, byteAt(1)));
            mSequence.mKeySignatures.push_back({tick, sharps, byteAt(1) == 1});
            break;
        }
        default:
            break;  // other meta events carry nothing the score keeps
        }
        return true;
    }

    struct Onset {
        u64 mTick;
        u8 mVelocity;
    };

    std::vector<Onset>& Sounding(u8 channel, u8 pitch) { return mSounding[channel * 128u + pitch]; }

    void AddNote(const Onset& onset, u64 end, u8 channel, u8 pitch)
    {
        mTrack.mNotes.push_back({onset.mTick, end, pitch, onset.mVelocity, channel});
    }

    void EndNotes(u64 tick)
    {
        std::vector<BG_MIDINote> ended;
        for (u32 i = 0; i < mSounding.size(); ++i) {
            for (const Onset& onset : mSounding[i]) {
                ended.push_back({onset.mTick, tick, u8(i % 128), onset.mVelocity, u8(i / 128)});
                ++mTrack.mUnendedNotes;
            }
            mSounding[i].clear();
        }
        if (ended.empty()) return;
        mTrack.mNotes.insert(mTrack.mNotes.end(), ended.begin(), ended.end());
        std::stable_sort(mTrack.mNotes.begin(), mTrack.mNotes.end(),
                         [](const BG_MIDINote& a, const BG_MIDINote& b) { return a.mStart < b.mStart; });
    }

    std::string_view mBytes;
    std::size_t mAt;
    std::size_t mEnd;
    u32 mNumber;
    BG_MIDISequence& mSequence;
    BG_MIDITrack mTrack;
    int mChannelPrefix = -1;
    std::array<bool, 16> mChannelSounded{};
    // By channel and pitch; empty vectors cost no allocation.
    std::array<std::vector<Onset>, 16 * 128> mSounding;
};

BG_MIDISequence Parse(std::string_view bytes)
{
    BG_MIDISequence sequence;
    if (bytes.size() < 8 || bytes.substr(0, 4) != "MThd") Fail(0, "not a Standard MIDI File (no MThd header)");
    const u32 headerLength = BigEndian(bytes, 4, 4);
    if (headerLength < 6) Fail(4, BG_Format("header length %u is below 6", headerLength));
    if (headerLength > bytes.size() - 8)
        Fail(4, BG_Format("header length %u runs past the end of the file (%zu bytes)", headerLength, bytes.size()));
    sequence.mFormat = BigEndian(bytes, 8, 2);
    const u32 trackCount = BigEndian(bytes, 10, 2);
    const u32 division = BigEndian(bytes, 12, 2);
    if (sequence.mFormat == 2) Fail(8, "format 2 (independent sequences) is not supported");
    if (sequence.mFormat > 2) Fail(8, BG_Format("unknown format %u", sequence.mFormat));
    if (trackCount == 0) Fail(10, "no tracks");
    if (sequence.mFormat == 0 && trackCount != 1) Fail(10, BG_Format("format 0 with %u tracks instead of 1", trackCount));
    if (trackCount > BG_MIDIFileReader::kMaxTracks)
        Fail(10, BG_Format("%u tracks is more than %u", trackCount, BG_MIDIFileReader::kMaxTracks));
    if (division & 0x8000) Fail(12, "time-code (SMPTE) division is not supported");
    if (division == 0) Fail(12, "division of 0 ticks per quarter note");
    sequence.mDivision = division;

    std::size_t at = 8 + headerLength;
    while (sequence.mTracks.size() < trackCount) {
        const u32 number = static_cast<u32>(sequence.mTracks.size()) + 1;
        if (bytes.size() - at < 8)
            Fail(at, BG_Format("the file ends after %u of %u tracks", number - 1, trackCount));
        const u32 length = BigEndian(bytes, at + 4, 4);
        if (length > bytes.size() - at - 8)
            Fail(at + 4, BG_Format("chunk length %u runs past the end of the file (%zu bytes)", length, bytes.size()));
        const std::size_t begin = at + 8;
        at = begin + length;
        if (bytes.substr(begin - 8, 4) != "MTrk") continue;  // chunks of other kinds are skipped
        sequence.mTracks.push_back(TrackReader(bytes, begin, at, number, sequence).Read());
    }
    auto byTick = [](const auto& a, const auto& b) { return a.mTick < b.mTick; };
    std::stable_sort(sequence.mTempos.begin(), sequence.mTempos.end(), byTick);
    std::stable_sort(sequence.mTimeSignatures.begin(), sequence.mTimeSignatures.end(), byTick);
    std::stable_sort(sequence.mKeySignatures.begin(), sequence.mKeySignatures.end(), byTick);
    return sequence;
}

}  // namespace

BG_MIDISequence BG_MIDIFileReader::ReadBytes(std::string_view bytes)
{
    try {
        return Parse(bytes);
    } catch (const ReadFault& fault) {
        throw BG_Error(BG_Format("at offset %zu: %s", fault.mOffset, fault.mReason.c_str()));
    }
}

BG_MIDISequence BG_MIDIFileReader::ReadFile(const std::string& fileName)
{
    std::error_code error;
    const std::uintmax_t size = std::filesystem::file_size(fileName, error);
    if (!error && size > kMaxFileSize)
        throw BG_Error(BG_Format("Error read MIDI file %s:\n the file has %ju bytes, more than a MIDI song needs (%ju)",
                                 fileName.c_str(), size, std::uintmax_t(kMaxFileSize)));
    std::string bytes;
    std::string why;
    if (!BG_ReadWholeFile(fileName, bytes, &why))
        throw BG_Error(BG_Format("Error to open MIDI file %s: %s", fileName.c_str(), why.c_str()));
    try {
        return ReadBytes(bytes);
    } catch (const BG_Error& inner) {
        throw BG_Error(BG_Format("Error read MIDI file %s:\n %s", fileName.c_str(), inner.c_str()));
    }
}
