#include "game/ZuveDiradGame.h"

#include <algorithm>
#include <cstdio>
#include <new>

#include "base/Error.h"
#include "base/Format.h"
#include "game/GameHost.h"
#include "platform/Registry.h"
#include "midi/MIDI.h"
#include "midi/MIDIDevices.h"
#include "platform/FreeMemory.h"
#include "platform/KeyCodes.h"
#include "play/SongLoader.h"
#include "render/SharedBitmaps.h"
#include "score/OctaveObject.h"

namespace {

constexpr u32 kDeviceNameBytes = 32;
// Titles may be 255 bytes long, so the buffers hold 256 with the terminator.
constexpr u32 kStoredNameBytes = 256;
constexpr const char* kReadErrorCaption = "ERROR READ MUSIC FILE";

// A stored name, or the empty string when it cannot be read: a broken value
// must not stop every later start.
std::string ReadStoredName(BG_Registry& settings, const char* name)
{
    char buffer[kStoredNameBytes] = {};
    try {
        settings.ReadString(name, buffer, kStoredNameBytes);
    } catch (const BG_Error&) {
        return {};
    }
    return buffer;
}

// One row a key from y downwards, the key's name in blue, what it does at
// x; answers the last row's y.
template <std::size_t N>
float AddKeyRows(BG_StringHelp& help, const char* const (&keys)[N][2], float y, float x)
{
    for (std::size_t i = 0; i < N; ++i) {
        if (i != 0) {
            y -= 2.0f * help.mStringHeight;
        }
        help.AddString(keys[i][0], help.mStringWidth, y)->SetColor(0.0f, 0.0f, 1.0f);
        help.AddString(keys[i][1], x, y);
    }
    return y;
}

}  // namespace

BG_ZuveDiradGame::BG_ZuveDiradGame(BG_GameHost& host)
    : BG_StaffObjectGame(host, kLevelCount), mPianoWatch(gMIDIDevices, BG_MIDI::Input())
{
    mView.ShowSpeed();
    ResetLevelDefinition();
}

BG_ZuveDiradGame::~BG_ZuveDiradGame() = default;

void BG_ZuveDiradGame::LoadGameResources()
{
    mView.LoadPictures();
    char pianoOutput[kDeviceNameBytes] = {};
    mHost.Settings()->ReadString("MIDI Out Piano", pianoOutput, kDeviceNameBytes);
    gMIDIDevices.SelectOutput(pianoOutput);
    mKeyboard.ResetKeys();
    mLibraryImage.LoadPictures();
}

void BG_ZuveDiradGame::StartGame()
{
    SetLevel(0);
    LoadPracticeSettings();
    LoadKeyboardSettings();
    mStaffObjectArray.Clear();
    mLibraryImage.LoadBooks("kvs", 0);
    // LoadResources has made sure there is a store.
    BG_Registry& settings = *mHost.Settings();
    const std::string book = ReadStoredName(settings, "Current Book");
    const std::string song = ReadStoredName(settings, "Current Song");
    if (mLibraryImage.SelectSong(book, song) == 1) {
        LoadSongFromLibrary();
        mLibraryImage.SetMode(1);
    } else {
        // The built-in song must be there: its failure stops the start.
        ReadBinarySong(mDefaultSongPath);
        BG_SongLoader::Prepare(mStaffObjectArray);
        BG_SongLoader::CheckCanBeDrawn(mStaffObjectArray);
        mLesson.SetSong("", mStaffObjectArray.mTitle);
    }
    mView.ShowSongLabels();
    ApplySongSpeed();
    ApplyPianoKeys();
    mLesson.StartPlay();
    mView.ShowTotal();
    UpdateKeyboardPanel();
}

void BG_ZuveDiradGame::ReadBinarySong(const std::string& path)
{
    // By the file's extension: a binary song, or what opens like one (a MIDI
    // file imported in memory, a text song opened without converting it).
    BG_SongLoader::Read(path, mStaffObjectArray);
}

void BG_ZuveDiradGame::WriteBinarySong(const std::string& path)
{
    mBinFile.Write(path, mStaffObjectArray);
}

u32 BG_ZuveDiradGame::LoadSongGuarded(const std::string& path)
{
    mStaffObjectArray.Clear();
    try {
        ReadBinarySong(path);
        DeploySong();
    } catch (const BG_Error& error) {
        RefuseSong(kReadErrorCaption, error);
        return 0;
    } catch (const std::bad_alloc& error) {
        // What the song took goes before the box that says so needs any.
        mStaffObjectArray.Clear();
        RefuseSong(kReadErrorCaption, BG_Error(BG_Format("Error read file %s:\n %s", path.c_str(), ExceptionText(error))));
        return 0;
    }
    mView.ShowSongLabels();
    return 1;
}

void BG_ZuveDiradGame::DeploySong()
{
    BG_SongLoader::Prepare(mStaffObjectArray);
    BG_SongLoader::CheckCanBeDrawn(mStaffObjectArray);
    // A song that cannot be laid out is refused here, like an unreadable
    // file, and not later in a frame.
    InitObjects();
    ResizeObjects(mHost.DrawableWidth(), mHost.DrawableHeight());
}

void BG_ZuveDiradGame::RefuseSong(const char* caption, const BG_Error& error)
{
    mHost.ShowMessage(caption, error, BG_BoxIcon::Information);
    mStaffObjectArray.Clear();
    mView.ShowSongLabels();
}

u32 BG_ZuveDiradGame::LoadSongFromLibrary()
{
    if (mLibraryImage.mCurrentBook < 0 || mLibraryImage.mCurrentSong < 0) {
        return 0;
    }
    const BG_SongBook* book = mLibraryImage.CurrentBook();
    if (LoadSongGuarded(mLibraryImage.CurrentSongPath()) == 1) {
        mLesson.SetSong(book->mName, mStaffObjectArray.mTitle);
    }
    return 1;
}

void BG_ZuveDiradGame::StartLoadedSong()
{
    // The last song's busiest frames are over: their memory goes back.
    BG_ReturnFreeMemory();
    ApplySongSpeed();
    SetLevel(mLevel);
    ApplyPianoKeys();
    mLesson.StartPlay();
    mView.ShowTotal();
}

u32 BG_ZuveDiradGame::OpenSong(const std::string& path)
{
    const u32 loaded = LoadSongGuarded(path);
    if (loaded != 0) {
        mLesson.SetSong("", mStaffObjectArray.mTitle);
    }
    StartLoadedSong();
    mBrowser.Close();
    return loaded;
}

void BG_ZuveDiradGame::OpenLibrary()
{
    mMusicBox.Reset();
    mBrowser.OpenLibrary();
}

void BG_ZuveDiradGame::Activate()
{
    // Presses made while the game was away are not commands.
    BG_ScreenGame::Activate();
    OpenDevicesOnActivation();
    mKeyboard.ResetKeys();
    mMusicBox.Reset();
    // The metronome's instrument goes to the output opened again.
    mLesson.RearmMetronome();
    UpdateKeyboardPanel();
}

void BG_ZuveDiradGame::Deactivate()
{
    // The keys held now are let go: their key messages go to another window.
    mComputerPiano.ReleaseAll();
    mKeyboard.ResetKeys();
    mMusicBox.Reset();
    CloseMIDIDevices();
}

void BG_ZuveDiradGame::CollectSettings(std::vector<BG_SettingsChange>& values)
{
    values.push_back({"Current Book", BG_SettingsValue::String(mLesson.Book())});
    values.push_back({"Current Song", BG_SettingsValue::String(mLesson.Title())});
    CollectPracticeSettings(values);
    CollectKeyboardSettings(values);
    BG_StaffObjectGame::CollectSettings(values);
}

void BG_ZuveDiradGame::NoteOn(u32 note, u32 velocity)
{
    QueuePianoKeyDown(note, velocity);
}

void BG_ZuveDiradGame::NoteOff(u32 note)
{
    QueuePianoKeyUp(note);
}

void BG_ZuveDiradGame::InitHelp()
{
    BG_StringHelp& help = mHelp;
    help.SetSize(1.0f, 0.75f);
    help.SetPosition(-0.5f, 0.375f);
    const float u = help.mStringWidth;
    const float h = help.mStringHeight;
    struct Line {
        const char* text;
        float x, y;
        float r, g, b;
    };
    static constexpr Line kLines[] = {
        {"This game needs MIDI connection to an electronic piano keyboard.", 1, -2, 0.5f, 0.0f, 0.0f},
        {"Play a song on piano keyboard.", 1, -4, 0.0f, 0.0f, 0.0f},
        {"Play all notes on yellow line-pointer.", 1, -6, 0.0f, 0.0f, 0.0f},
        {"Play with left, right and both hands.", 1, -8, 0.0f, 0.0f, 0.0f},
        {"Enhance note representation by pressing 2,3,4,5 or(advanced)6.", 1, -10, 0.0f, 0.0f, 0.0f},
        {"Memorize a song using key H to hide the play notes.", 1, -12, 0.0f, 0.0f, 0.0f},
        {"Computer control keys:", 5, -14, 0.0f, 0.5f, 0.0f},
    };
    for (const Line& line : kLines) {
        help.AddString(line.text, line.x * u, line.y * h)->SetColor(line.r, line.g, line.b);
    }
    static constexpr const char* kKeys[][2] = {
        {"F", "To choose a song"},
        {"S", "To listen the chosen song"},
        {"R", "To play with right hand"},
        {"L", "To play with left hand"},
        {"P", "To play with both hands"},
        {"H", "To hide the play notes"},
        {"1,2,3,4,5,6", "Different music staff and note representation"},
        {"Down/Up", "Move one measure forward/backward"},
        {"Right/Left", "Move to next/previous note"},
        {"Ctr-Enter", "Set beginning of a selection"},
        {"Ctr-Backspace", "Set end-point of a selection"},
        {"Ctr-Space", "Remove selection"},
        {"Ctr-End", "Move to end-point of a selection"},
        {"A", "Alphabetical(A,B,C...) note names"},
        {"I", "Italian (Do,Re,Mi...) note names"},
        {"Ctr-X", "Exit the program"},
        {"Esc", "Close this Help window"},
    };
    const float y = AddKeyRows(help, kKeys, -16.0f * h, 16.0f * u);
    // The page is full: the way to the second one sits at the end of its last row.
    BG_StringImage* more = help.AddString(kHelpMoreText, help.mWidth - u, y);
    more->SetColor(0.0f, 0.5f, 0.0f);
    more->mAlign = 2;
    InitHelpPage2();
}

void BG_ZuveDiradGame::InitHelpPage2()
{
    BG_StringHelp& help = mHelpPage2;
    help.SetSize(mHelp.mWidth, mHelp.mHeight);
    help.SetPosition(mHelp.mX, mHelp.mY);
    help.mStringWidth = mHelp.mStringWidth;
    help.mStringHeight = mHelp.mStringHeight;
    const float u = help.mStringWidth;
    const float h = help.mStringHeight;
    help.AddString("More computer control keys:", 5.0f * u, -2.0f * h)->SetColor(0.0f, 0.5f, 0.0f);
    static constexpr const char* kKeys[][2] = {
        {"Home", "Move to the beginning and play again"},
        {"Ctr-Home", "Move to beginning of a selection"},
        {"End", "Move to the last measure"},
        {"V", "To show the hidden notes again"},
        {"-/=", "Play slower/faster (40% to 150%)"},
        {"M", "Metronome on/off"},
        {"Ctr-L", "Play the selection again and again"},
        {"T", "Practise the measures that cost most"},
        {"G", "To choose a text song"},
        {"Tab", "Computer keyboard plays notes on/off"},
        {"PageDown/PageUp", "Its notes an octave down/up (while on)"},
        {"K", "Piano keyboard on the screen on/off"},
        {"Enter", "Next song of the book (at the end)"},
        {"PageUp, F1", "Back to the first page of help"},
        {"Esc", "Close this Help window"},
    };
    float y = AddKeyRows(help, kKeys, -4.0f * h, 18.0f * u) - 2.0f * h;
    // The loop's tempo ladder and the chart have no key of their own.
    static constexpr const char* kPractice[] = {
        "A loop pass without a wrong key plays 10% faster (up to 100%),",
        "one with three wrong keys or more 10% slower (down to 40%).",
        "Your progress as a picture, in a terminal:",
        "clavorune-song results --chart OUT.png [TITLE]",
    };
    y -= h;
    for (const char* line : kPractice) {
        help.AddString(line, u, y)->SetColor(0.0f, 0.3f, 0.5f);
        y -= 2.0f * h;
    }
}

void BG_ZuveDiradGame::ShowHelp()
{
    // F1 while the help is shown turns its page.
    if (HelpShown() != 0) {
        mHelpPage = mHelpPage == 0 ? 1 : 0;
        return;
    }
    mHelpPage = 0;
    BG_StaffObjectGame::ShowHelp();
}

u32 BG_ZuveDiradGame::HelpStageContinue(u32 elapsedMs)
{
    if (KeyPressedOnce(BG_VK::Next) != 0) {
        mHelpPage = 1;
    }
    if (KeyPressedOnce(BG_VK::Prior) != 0) {
        mHelpPage = 0;
    }
    return BG_StaffObjectGame::HelpStageContinue(elapsedMs);
}

void BG_ZuveDiradGame::DrawHelp()
{
    if (HelpShown() != 0) {
        (mHelpPage == 0 ? mHelp : mHelpPage2).Draw();
    }
}

void BG_ZuveDiradGame::ResetLevelDefinition()
{
    mStepMode = 0;
    mView.mSecondPage = 0;
    mCurrentPage = &mStaffPage;
    mStaffPage.SetLineRatio(0.2f);
    mStaffPage.SetVertical(0);
    mStaffPage.SetMode(0);
    mView.mColouredStaff = 0;
}

void BG_ZuveDiradGame::ApplyLevelDefinition(u32 level)
{
    ResetLevelDefinition();
    switch (level) {
    case 0:
    case 1:
    case 2:
    case 3:
        mCurrentNotePicture = &mView.mFlowerNotePicture;
        mView.mFlowerNotePicture.mShowNames = level == 0 || level == 2 ? 1 : 0;
        mStaffPage.SetLineRatio(1.0f);
        mStaffPage.SetVertical(level <= 1 ? 1 : 0);
        mView.mColouredStaff = 1;
        break;
    case 4:
        mCurrentNotePicture = &mView.mTrueNotePicture;
        break;
    case 5:
        mCurrentNotePicture = &mView.mTrueNotePicture;
        mStepMode = 1;
        mView.mSecondPage = 1;
        mView.mStaffPage2.SetLineRatio(0.2f);
        mView.mStaffPage2.SetVertical(0);
        mView.mStaffPage2.SetMode(0);
        break;
    default:
        throw BG_Error("No Level definition");
    }
}

void BG_ZuveDiradGame::InitObjects()
{
    mKeyboard.ResetKeys();
    mMusicBox.Reset();
    gIgnoreOctaveMarks = mStaffPage.IsVertical() != 0 ? 1 : 0;
    mView.SetUpPages();
    BG_OctaveObject::SetOctaveLines(mStaffPage.mBassStaff.mFirstLine, mStaffPage.mBassStaff.LastLine(),
                                    mStaffPage.mTrebleStaff.mFirstLine, mStaffPage.mTrebleStaff.LastLine());
}

void BG_ZuveDiradGame::ResizeObjects(u32 width, u32 height)
{
    mHelpPage2.Resize(static_cast<int>(width), static_cast<int>(height));
    width = std::max<u32>(width, 1);
    height = std::max<u32>(height, 1);
    const float r = static_cast<float>(height) / static_cast<float>(width);
    mBrowser.Fit(r);
    // The keyboard panel's room comes from the staffs.
    mKeyboardPanel.SetSpan(BG_KeyboardSpan(mStaffObjectArray));
    mView.mBottomRoom = mKeyboardPanel.Height(BG_LessonView::kPageWidth, r);
    mView.Layout(width, height);
    // The keyboard model covers the lines of the page, within the piano's.
    const BG_StaffPage& page = mStaffPage;
    const float pageHeight = mView.mSecondPage != 0 ? 2.0f * mPageHeight : mPageHeight;
    mKeyboard.SetSize(mPageWidth, 0.5f * r - 0.5f * pageHeight);
    mKeyboard.SetPosition(page.mX, page.mY);
    const u32 firstLine = std::min<u32>(page.FirstLine(), 74);
    const u32 lineCount = std::clamp<u32>(page.TotalLineCount(), 1, 75 - firstLine);
    mKeyboard.SetLines(lineCount, firstLine);
    const float pagesBottom = mView.mSecondPage != 0 ? mView.mStaffPage2.mY : page.mY;
    mKeyboardPanel.Place(page.mX, pagesBottom - mView.mBottomRoom, mPageWidth, r, page.mY + page.mHeight, width);
    SetScoreStateIntervals();
}

void BG_ZuveDiradGame::SetScoreStateIntervals()
{
    mLesson.SetStateLengths(mView.StateLengths());
}

float BG_ZuveDiradGame::ApproachPosition(const BG_StaffObject& object) { return mView.ApproachPosition(object); }

float BG_ZuveDiradGame::PagePosition(const BG_StaffObject& object) { return mView.PagePosition(object); }

void BG_ZuveDiradGame::SetCurrentStaff() { mView.SetCurrentStaff(); }

u32 BG_ZuveDiradGame::CurrentMainStaff() { return mView.CurrentMainStaff(); }

void BG_ZuveDiradGame::Draw()
{
    if (mBrowser.mLibraryOpen == 1) {
        mView.DrawBrowser(mLibraryImage);
    } else {
        mView.Draw();
        mKeyboardPanel.Draw(BG_LightKeys(mStaffObjectArray, mKeyboard),
                            mComputerPiano.On() ? &mComputerPiano : nullptr);
    }
}

void BG_ZuveDiradGame::DrawFrame() { mView.DrawFrame(); }
