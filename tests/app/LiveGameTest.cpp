// The real game on the real ALSA sequencer, under the test's X server: its
// settings name two of the kernel's virtual raw MIDI ports, the first as the
// piano ("MIDI In"), the second as the sound ("MIDI Out", "MIDI Out Piano").
// The piano's keys are bytes written to the first port's raw device; the
// echo of the keys, the metronome and the failure instrument are read back,
// byte by byte, from the second port's.
#include <gtest/gtest.h>

#include <signal.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <sstream>

#include "common/AlsaPianos.h"
#include "common/GameProcess.h"
#include "common/TempFolder.h"
#include "common/XWindows.h"

namespace fs = std::filesystem;
using namespace alsa_pianos;

namespace {

const char* const kCaption = "Clavorune - Velmora";
constexpr u8 kVelocity = 90;

// A measure of rest, then notes that last one measure of two eighth beats
// each. A measure's first beat has the metronome's accent, and the score
// never passes the start of a note without stopping there, so each accent
// comes just as the measure's note is due. (A started game's metronome
// begins with the beat after the current one, so the first accent is the
// second measure's.) At 60 beats a minute a beat is a second, far longer
// than a frame.
const char* const kSong =
    "TITLE First Notes\n"
    "AUTHOR Clavorune tests\n"
    "BEATS_PER_MEASURE 2\n"
    "BEAT 8\n"
    "TEMPO 60\n"
    "KEY 0\n"
    "REST RIGHT 16 0\n"
    "NOTE 60 0 16 16\n"
    "NOTE 62 0 16 32\n"
    "NOTE 64 0 16 48\n"
    "NOTE 65 0 16 64\n"
    "NOTE 67 0 16 80\n";

// What the game sends: the echo of the keys on the second channel, the
// metronome on the fourth (accent: note 67), the failure instrument
// (celesta) on the sixth.
constexpr u32 kEchoOn = 0x91;
constexpr u32 kEchoOff = 0x81;
constexpr u32 kTickOn = 0x93;
constexpr u32 kFailureOn = 0x95;
constexpr u32 kFailureOff = 0x85;
constexpr u32 kFailureProgram = 0xC5;
constexpr u32 kEchoProgram = 0xC1;

u32 Status(u32 message) { return message & 0xFF; }
u32 Note(u32 message) { return (message >> 8) & 0xFF; }
u32 Velocity(u32 message) { return (message >> 16) & 0xFF; }
bool IsTick(u32 message) { return Status(message) == kTickOn && Velocity(message) > 0; }
bool IsAccent(u32 message) { return IsTick(message) && Note(message) == 67; }

std::string Hex(const std::vector<u32>& messages)
{
    std::ostringstream text;
    text << std::hex;
    for (const u32 message : messages) {
        text << Status(message) << ' ' << Note(message) << ' ' << Velocity(message) << " | ";
    }
    return text.str();
}

class LiveGame : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (const std::string missing = MissingSequencer(); !missing.empty()) {
            GTEST_SKIP() << missing;
        }
        const std::vector<KernelPort> ports = KernelPianos::Ports();
        if (ports.size() < 2) {
            GTEST_SKIP() << "needs two of the kernel's virtual raw MIDI ports (modprobe snd-virmidi; scripts/alsa-vm "
                            "has them)";
        }
        if (const std::string missing = MissingDesktopDriver(); !missing.empty()) {
            GTEST_SKIP() << missing;
        }
        ASSERT_TRUE(Windows(kCaption).empty()) << "another game window is open on this display";
        const char* stage = std::getenv("CLAVORUNE_STAGE_DIR");
        ASSERT_NE(stage, nullptr) << "CTest sets CLAVORUNE_STAGE_DIR";
        mStage = stage;
        mPiano = ports[0];
        mSound = ports[1];
    }

    // A working folder like the stage with the song as the learner's current
    // one, and a copy of the game whose installation settings name the ports.
    fs::path Prepare()
    {
        const fs::path work = mRoot.Path() / "work";
        fs::create_directories(work / "Songs/Tests");
        fs::create_directories(mRoot.Path() / "bin");
        fs::create_symlink(mStage / "Data", work / "Data");
        const fs::path song = work / "Songs/Tests/First Notes.msc";
        std::ofstream(song) << kSong;
        EXPECT_EQ(Shell("'" + (mStage / "clavorune-song").string() + "' convert '" + song.string() +
                        "' >/dev/null 2>&1; echo $?"),
                  "0\n");
        std::ifstream shipped(mStage / "settings.conf");
        std::ostringstream settings;
        for (std::string line; std::getline(shipped, line);) {
            const auto named = [&](const std::string& name) { return line.rfind("\"" + name + "\"=", 0) == 0; };
            if (named("MIDI In")) {
                line = "\"MIDI In\"=\"" + mPiano.mName + "\"";
            } else if (named("MIDI Out") || named("MIDI Out Piano")) {
                line = line.substr(0, line.find('=')) + "=\"" + mSound.mName + "\"";
            } else if (named("Current Book")) {
                line = "\"Current Book\"=\"Tests\"";
            } else if (named("Current Song")) {
                line = "\"Current Song\"=\"First Notes\"";
            }
            settings << line << "\n";
        }
        settings << "\"Metronome\"=dword:00000001\n";
        std::ofstream(mRoot.Path() / "bin/settings.conf") << settings.str();
        fs::copy_file(mStage / "clavorune", mRoot.Path() / "bin/clavorune");
        return work;
    }

    // The next message from the game that `wanted` takes, within `limit`;
    // the messages before it are passed over. Gives up at once when the
    // game has ended.
    template <typename Wanted>
    std::optional<u32> Next(Wanted wanted, std::chrono::milliseconds limit = 30s)
    {
        std::optional<u32> found;
        mSoundDevice->ReadUntil(
            [&](const std::vector<u8>& bytes) {
                const std::vector<u32> messages = ShortMessagesOf(bytes);
                for (; mNext < messages.size() && !found; ++mNext) {
                    if (wanted(messages[mNext])) {
                        found = messages[mNext];
                    }
                }
                return found.has_value() || !mGame->Running();
            },
            limit);
        return found;
    }
    std::vector<u32> Sent() const { return ShortMessagesOf(mSoundDevice->Received()); }
    std::string Report() { return "sent: " + Hex(Sent()) + "\n" + mGame->Log(); }

    void Strike(u8 note)
    {
        ASSERT_TRUE(mPianoDevice->Write({0x90, note, kVelocity}));
        ASSERT_TRUE(Next([&](u32 m) { return m == BG_PackShortMessage(kEchoOn, note, kVelocity); }, 10s))
            << "the key " << int(note) << " is echoed at once\n"
            << Report();
    }
    // The key let go: the note it sounds stops, on the echo's channel or,
    // for a key judged wrong, on the failure channel.
    void Release(u8 note, u32 stopped = kEchoOff)
    {
        ASSERT_TRUE(mPianoDevice->Write({0x80, note, 0}));
        ASSERT_TRUE(Next([&](u32 m) { return Status(m) == stopped && Note(m) == note; }, 10s))
            << "the key " << int(note) << " let go stops its sound\n"
            << Report();
    }
    // Plays the due note: the score runs on while the key is held, and the
    // next note's accent (its first beat) comes before the key is let go.
    void Play(u8 note)
    {
        ASSERT_NO_FATAL_FAILURE(Strike(note));
        ASSERT_TRUE(Next(IsAccent)) << "the score runs while " << int(note) << " is held\n" << Report();
        ASSERT_NO_FATAL_FAILURE(Release(note));
    }

    TempFolder mRoot;
    fs::path mStage;
    KernelPort mPiano, mSound;
    std::unique_ptr<RawMIDIDevice> mPianoDevice, mSoundDevice;
    std::unique_ptr<GameProcess> mGame;
    std::size_t mNext = 0;  // the first message of Sent() that Next has not looked at
};

TEST_F(LiveGame, PlaysTheFirstNotesOfASongFromAPianoOnTheSequencerWithTheEchoAndTheFailureInstrument)
{
    const fs::path work = Prepare();
    mPianoDevice = std::make_unique<RawMIDIDevice>(mPiano.mRawDevice);
    mSoundDevice = std::make_unique<RawMIDIDevice>(mSound.mRawDevice);
    ASSERT_TRUE(mPianoDevice->Ok() && mSoundDevice->Ok()) << mPiano.mRawDevice << ", " << mSound.mRawDevice;
    mGame = std::make_unique<GameProcess>(
        mRoot.Path() / "bin/clavorune", work,
        GameEnvironment{{"XDG_CONFIG_HOME", mRoot.Path() / "config"}, {"XDG_DATA_HOME", mRoot.Path() / "data"}},
        mRoot.Path() / "game.log");

    // The game starts slowly in an emulated machine. The first accent comes
    // where the first note is due; the score waits there for it.
    ASSERT_TRUE(Next(IsAccent, 240s)) << "the metronome ticks in the output port\n" << Report();
    // With the window's focus the game is activated once more, which lets go
    // of every key (the echo's instrument is chosen again): the keys are
    // struck after that.
    ASSERT_TRUE(WaitUntil([&] { return Windows(kCaption).size() == 1; }, 30s)) << Report();
    const std::string window = Windows(kCaption).front();
    ASSERT_TRUE(WaitUntil([&] { return Shell("xdotool getwindowfocus 2>/dev/null") == window + "\n"; }, 30s))
        << "the game's window has the focus\n"
        << Report();
    mSoundDevice->ReadUntil(
        [](const std::vector<u8>& bytes) {
            const std::vector<u32> sent = ShortMessagesOf(bytes);
            return std::count(sent.begin(), sent.end(), BG_PackShortMessage(kEchoProgram, 1, 0)) >= 2;
        },
        20s);

    ASSERT_NO_FATAL_FAILURE(Play(60));
    ASSERT_NO_FATAL_FAILURE(Play(62));
    // A wrong key where E is due: echoed at once; once a frame has judged
    // it, the echo stops and the failure instrument sounds the key instead.
    ASSERT_NO_FATAL_FAILURE(Strike(63));
    ASSERT_TRUE(Next([](u32 m) { return Status(m) == kEchoOff && Note(m) == 63; })) << Report();
    ASSERT_TRUE(Next([](u32 m) { return m == BG_PackShortMessage(kFailureOn, 63, kVelocity); }))
        << "the wrong key sounds on the failure channel\n"
        << Report();
    ASSERT_NO_FATAL_FAILURE(Release(63, kFailureOff));
    ASSERT_NO_FATAL_FAILURE(Play(64));
    ASSERT_NO_FATAL_FAILURE(Play(65));

    const std::vector<u32> sent = Sent();
    const auto failure = std::find(sent.begin(), sent.end(), BG_PackShortMessage(kFailureOn, 63, kVelocity));
    const auto celesta = std::find(sent.begin(), sent.end(), BG_PackShortMessage(kFailureProgram, 8, 0));
    EXPECT_LT(celesta, failure) << "the failure channel plays the celesta\n" << Report();
    for (const u32 message : sent) {
        if (Status(message) == kFailureOn && Velocity(message) > 0) {
            EXPECT_EQ(Note(message), 63u) << "only the wrong key fails\n" << Report();
        }
    }

    mGame->Signal(SIGTERM);  // ends it as closing the window does
    EXPECT_EQ(mGame->WaitForExit(60s), 0) << Report();
}

}  // namespace
