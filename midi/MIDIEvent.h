// Events of a Standard MIDI File: a time in ticks and one message (a status
// byte and its data).
#pragma once

#include <memory>
#include <ostream>
#include <string>

#include "base/Types.h"
#include "time/TimeObject.h"

class BG_MIDIFile;

// Raw data bytes of a message.
class BG_MIDIMessageData {
public:
    BG_MIDIMessageData() = default;
    explicit BG_MIDIMessageData(const std::string& text) { SetData(static_cast<u32>(text.size()), text.data()); }
    explicit BG_MIDIMessageData(u8 value) { SetData(1, &value); }
    virtual ~BG_MIDIMessageData() = default;

    virtual void Read(BG_MIDIFile& file);
    virtual void Write(BG_MIDIFile& file) const;
    virtual void Print(std::ostream& stream) const;

    // A copy of length bytes (zeros without bytes).
    void SetData(u32 length, const void* bytes);

    u32 mLength = 0;
    std::string mBytes;  // mLength bytes; std::string keeps the terminating zero
};

// The two data bytes of a note on or note off.
class BG_MIDIMessageDataNote : public BG_MIDIMessageData {
public:
    BG_MIDIMessageDataNote(u32 on, u32 pitch, u32 velocity) : mOn(on), mPitch(pitch), mVelocity(velocity) {}

    void Read(BG_MIDIFile& file) override;
    void Write(BG_MIDIFile& file) const override;
    void Print(std::ostream& stream) const override;

    u32 mOn;
    u32 mPitch;
    u32 mVelocity;
};

// A meta event: its type, then the length as a variable-length quantity and
// the text.
class BG_MIDIMessageDataMeta : public BG_MIDIMessageData {
public:
    explicit BG_MIDIMessageDataMeta(u8 type) : mMetaType(type) {}
    BG_MIDIMessageDataMeta(u8 type, const std::string& text) : BG_MIDIMessageData(text), mMetaType(type) {}

    void Read(BG_MIDIFile& file) override;
    void Write(BG_MIDIFile& file) const override;
    void Print(std::ostream& stream) const override;

    u8 mMetaType;
};

class BG_MIDIMessage {
public:
    BG_MIDIMessage() = default;
    BG_MIDIMessage(BG_MIDIMessage&&) = default;
    BG_MIDIMessage& operator=(BG_MIDIMessage&&) = default;
    virtual ~BG_MIDIMessage() = default;

    void Set(u8 status, std::unique_ptr<BG_MIDIMessageData> data)
    {
        mStatus = status;
        mData = std::move(data);
    }
    void Write(BG_MIDIFile& file) const;

    u8 mStatus = 0;
    std::unique_ptr<BG_MIDIMessageData> mData;
};

class BG_MIDIEvent final : public BG_TimeObject {
public:
    BG_MIDIEvent(u32 time, u8 status, std::unique_ptr<BG_MIDIMessageData> data)
    {
        SetTime(time);
        mMessage.Set(status, std::move(data));
    }

    BG_MIDIMessage mMessage;
};
