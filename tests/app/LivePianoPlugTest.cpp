// The real game on the real ALSA sequencer, under the test's X server, with
// the learner's piano switched on only after the game has started, then
// switched off and on again while it runs: a program's own client, and a
// kernel virtual raw MIDI port plugged in and out as a USB piano is. Each
// time the game takes the piano by itself (no restart, no focus change): its
// keys are echoed to the sound, a program's client that the test reads; each
// change is told in a notice (also in the log), never in a box.
#include <gtest/gtest.h>

#include <signal.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>

#include "common/AlsaPianos.h"
#include "common/GameProcess.h"
#include "common/TempFolder.h"
#include "common/XWindows.h"

namespace fs = std::filesystem;
using namespace alsa_pianos;

namespace {

const char* const kCaption = "Clavorune - Velmora";
const char* const kSoundName = "Clavorune Test Sound";
constexpr int kVelocity = 90;
constexpr int kEchoChannel = 1;

// Whether a program writes to the port of the client named `name`: the
// game's output, once the game is active, to the sound.
bool WrittenTo(const std::string& name)
{
    snd_seq_t* seq = nullptr;
    if (snd_seq_open(&seq, "default", SND_SEQ_OPEN_DUPLEX, 0) < 0) {
        return false;
    }
    snd_seq_client_info_t* client;
    snd_seq_query_subscribe_t* query;
    snd_seq_client_info_alloca(&client);
    snd_seq_query_subscribe_alloca(&query);
    snd_seq_client_info_set_client(client, -1);
    bool written = false;
    while (!written && snd_seq_query_next_client(seq, client) >= 0) {
        if (name != snd_seq_client_info_get_name(client)) {
            continue;
        }
        snd_seq_addr_t port{static_cast<unsigned char>(snd_seq_client_info_get_client(client)), 0};
        snd_seq_query_subscribe_set_root(query, &port);
        snd_seq_query_subscribe_set_type(query, SND_SEQ_QUERY_SUBS_WRITE);
        snd_seq_query_subscribe_set_index(query, 0);
        written = snd_seq_query_port_subscribers(seq, query) >= 0;
    }
    snd_seq_close(seq);
    return written;
}

struct Piano {
    std::string mName;
    std::function<void()> mSwitchOn;
    std::function<void()> mSwitchOff;
    std::function<void(int note, int velocity)> mKey;  // velocity 0 lets go
};

class LivePianoPlug : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (const std::string missing = MissingSequencer(); !missing.empty()) {
            GTEST_SKIP() << missing;
        }
        if (const std::string missing = MissingDesktopDriver(); !missing.empty()) {
            GTEST_SKIP() << missing;
        }
        ASSERT_TRUE(Windows(kCaption).empty()) << "another game window is open on this display";
        const char* stage = std::getenv("CLAVORUNE_STAGE_DIR");
        ASSERT_NE(stage, nullptr) << "CTest sets CLAVORUNE_STAGE_DIR";
        mStage = stage;
        mSound = std::make_unique<UserPiano>(kSoundName);
        ASSERT_TRUE(mSound->Ok());
    }
    void TearDown() override
    {
        if (mGame) {
            mGame->Signal(SIGTERM);  // as closing the window does
            EXPECT_EQ(mGame->WaitForExit(60s), 0) << mGame->Log();
        }
    }

    // The game, its installation settings naming the piano ("MIDI In") and
    // the sound ("MIDI Out", "MIDI Out Piano"), started; answers once it is
    // active (its output open) and its window has the focus.
    void StartGame(const std::string& pianoName)
    {
        fs::create_directories(mRoot.Path() / "bin");
        std::ifstream shipped(mStage / "settings.conf");
        std::ostringstream settings;
        for (std::string line; std::getline(shipped, line);) {
            const auto named = [&](const std::string& name) { return line.rfind("\"" + name + "\"=", 0) == 0; };
            if (named("MIDI In")) {
                line = "\"MIDI In\"=\"" + pianoName + "\"";
            } else if (named("MIDI Out") || named("MIDI Out Piano")) {
                line = line.substr(0, line.find('=')) + "=\"" + kSoundName + "\"";
            }
            settings << line << "\n";
        }
        std::ofstream(mRoot.Path() / "bin/settings.conf") << settings.str();
        fs::copy_file(mStage / "clavorune", mRoot.Path() / "bin/clavorune");
        mGame = std::make_unique<GameProcess>(
            mRoot.Path() / "bin/clavorune", mStage,
            GameEnvironment{{"XDG_CONFIG_HOME", mRoot.Path() / "config"}, {"XDG_DATA_HOME", mRoot.Path() / "data"}},
            mRoot.Path() / "game.log");
        // The game starts slowly in an emulated machine.
        ASSERT_TRUE(WaitUntil([&] { return Windows(kCaption).size() == 1 || !mGame->Running(); }, 240s))
            << mGame->Log();
        // The window comes before the long part of the start.
        ASSERT_TRUE(WaitUntil([&] { return WrittenTo(kSoundName) || !mGame->Running(); }, 240s))
            << "the game opens its output\n"
            << mGame->Log();
        const std::string window = Windows(kCaption).front();
        ASSERT_TRUE(WaitUntil([&] { return Shell("xdotool getwindowfocus 2>/dev/null") == window + "\n"; }, 30s))
            << "the game's window has the focus\n"
            << mGame->Log();
    }

    // Strikes the key until the game echoes it to the sound: the game takes
    // the piano on its own, a frame or so after the piano came.
    bool Echoed(const Piano& piano, int note)
    {
        return WaitUntil(
            [&] {
                piano.mKey(note, kVelocity);
                snd_seq_event_t event;
                bool echoed = false;
                while (!echoed && mSound->ReceiveNote(event, 300ms)) {
                    echoed = event.type == SND_SEQ_EVENT_NOTEON && event.data.note.channel == kEchoChannel &&
                             event.data.note.note == note && event.data.note.velocity == kVelocity;
                }
                piano.mKey(note, 0);
                return echoed;
            },
            60s);
    }
    bool Logged(const std::string& text)
    {
        return WaitUntil([&] { return mGame->Log().find(text) != std::string::npos; }, 30s);
    }
    static std::size_t Count(const std::string& log, const std::string& text)
    {
        std::size_t count = 0;
        for (std::size_t at = log.find(text); at != std::string::npos; at = log.find(text, at + 1)) {
            ++count;
        }
        return count;
    }

    void ComesGoesAndComesBack(const Piano& piano)
    {
        ASSERT_NO_FATAL_FAILURE(StartGame(piano.mName));
        piano.mSwitchOn();
        ASSERT_TRUE(Echoed(piano, 60)) << "the piano switched on is taken\n" << mGame->Log();
        EXPECT_TRUE(Logged("Clavorune: Piano connected: " + piano.mName)) << mGame->Log();

        piano.mSwitchOff();
        EXPECT_TRUE(Logged("Clavorune: Piano disconnected")) << mGame->Log();

        piano.mSwitchOn();
        ASSERT_TRUE(Echoed(piano, 62)) << "the piano back is taken again\n" << mGame->Log();
        EXPECT_TRUE(WaitUntil(
            [&] { return Count(mGame->Log(), "Clavorune: Piano connected: " + piano.mName) == 2; }, 30s))
            << mGame->Log();
        const std::string log = mGame->Log();
        EXPECT_EQ(log.find("Failure to"), std::string::npos) << "no box\n" << log;
        EXPECT_EQ(log.find("Error to"), std::string::npos) << "no box\n" << log;
        EXPECT_TRUE(mGame->Running());
    }

    TempFolder mRoot;
    fs::path mStage;
    std::unique_ptr<UserPiano> mSound;
    std::unique_ptr<GameProcess> mGame;
};

TEST_F(LivePianoPlug, AProgramsPianoStartedAfterTheGameIsTakenLetGoAndTakenAgain)
{
    std::unique_ptr<UserPiano> user;
    const std::string name = "Clavorune Test Piano Later";
    ComesGoesAndComesBack({name,
                           [&] {
                               user = std::make_unique<UserPiano>(name);
                               ASSERT_TRUE(user->Ok());
                           },
                           [&] { user.reset(); },
                           [&](int note, int velocity) { user->PlayNote(0, note, velocity); }});
}

TEST_F(LivePianoPlug, AKernelPianoPluggedInAfterTheGameIsTakenUnpluggedAndTakenAgain)
{
    if (const std::string missing = KernelPianos::Unavailable(); !missing.empty()) {
        GTEST_SKIP() << missing;
    }
    const std::vector<KernelPort> ports = KernelPianos::Ports();
    ASSERT_FALSE(ports.empty()) << "the kernel's virtual MIDI ports (snd-virmidi) are plugged in at the start";
    const KernelPort port = ports.front();
    ASSERT_TRUE(KernelPianos::Unplug());
    // The next tests find the ports as this one did.
    struct PlugBack {
        ~PlugBack()
        {
            if (KernelPianos::Ports().empty()) {
                EXPECT_TRUE(KernelPianos::Plug());
            }
        }
    } plugBack;
    std::unique_ptr<RawMIDIDevice> raw;
    ComesGoesAndComesBack({port.mName,
                           [&] {
                               ASSERT_TRUE(KernelPianos::Plug());
                               ASSERT_TRUE(WaitUntil([&] { return !KernelPianos::Ports().empty(); }));
                               raw = std::make_unique<RawMIDIDevice>(port.mRawDevice);
                               ASSERT_TRUE(raw->Ok()) << port.mRawDevice;
                           },
                           [&] {
                               // Its raw device closed first: unplugging waits for that.
                               raw.reset();
                               ASSERT_TRUE(KernelPianos::Unplug());
                           },
                           [&](int note, int velocity) {
                               // The keys are bytes on the port's raw device, as a USB piano's.
                               raw->Write({0x90, static_cast<u8>(note), static_cast<u8>(velocity)});
                           }});
}

}  // namespace
