#include "game/ZuveDiradGame.h"

#include <cstdio>

#include "base/Error.h"
#include "game/GameHost.h"
#include "platform/Registry.h"
#include "midi/MIDI.h"
#include "midi/MIDIDevices.h"
#include "platform/AsyncKeyState.h"
#include "platform/KeyCodes.h"
#include "play/SongLoader.h"
#include "render/SharedBitmaps.h"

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

}  // namespace

BG_ZuveDiradGame::BG_ZuveDiradGame(BG_GameHost& host)
    : BG_StaffObjectGame(host, kLevelCount)
{
    mTitleLabel.SetColor(0.2f, 0.2f, 0.2f);
    mAuthorLabel.SetColor(0.2f, 0.2f, 0.2f);
    mTitleLabel = "French Song Demo";
    mAuthorLabel = "French Folklore";
    mLimitIcon.SetColor(0.8f, 0.0f, 0.0f);
    mRightLabel.SetColor(0.0f, 0.7f, 0.0f);
    mTotalLabel.SetColor(0.7f, 0.0f, 0.0f);
    mOfLabel.SetColor(0.0f, 0.0f, 0.0f);
    mOfLabel = "OF";
    mRightLabel = "0";
    mTotalLabel = "0";
    mWaitWatch.SetColor(1.0f, 1.0f, 0.9f);
    mWaitWatch.mText.SetColor(0.0f, 0.4f, 0.6f);
    mBarLine.SetColor(0.3f, 0.3f, 0.3f);
    mSpeedLabel.SetColor(0.0f, 0.4f, 0.6f);
    ShowSpeed();
    ResetLevelDefinition();
    mResultColumn.Reset();
    mResultColumn.SetMaxShowResult(15);
}

BG_ZuveDiradGame::~BG_ZuveDiradGame() = default;

void BG_ZuveDiradGame::LoadGameResources()
{
    mTrueNotePicture.LoadPictures();
    mFlowerNotePicture.LoadPictures();
    mClefShadows.Attach();
    mPausePicture.LoadPictures();
    mTriolPicture.LoadPictures();
    mLimitIcon.LoadMaskImage("Data/limit_mask.bmp", "Data/limit_image.bmp");

    mUpsFrames.Load("ups", 5);
    mUpsFrames.SetTotalDuration(600);
    mUpsFrames.SetFrameDuration(3, 400);
    mSpiderFrames.Load("spider", 4);
    mSpiderFrames.SetTotalDuration(1000);
    mButterflyFrames.Load("butterfly", 4);
    mButterflyFrames.SetTotalDuration(1000);
    mUps.SetFrames(&mUpsFrames);
    mSpider.SetFrames(&mSpiderFrames);
    mButterfly.SetFrames(&mButterflyFrames);
    mBlust.LoadMaskImage("Data/blust_mask.bmp", "Data/blust_image.bmp");
    mBlustIcon.SetBitmap(&mBlust);
    for (BG_IconTextureCartoon* cartoon : {&mSpider, &mButterfly}) {
        cartoon->mCyclic = 1;
        cartoon->Start();
    }
    mBlustIcon.SetColor(1.0f, 1.0f, 0.0f);
    mExplosionFrames.Load("explosion", 3);
    mExplosionFrames.SetTotalDuration(500);
    mAuraFrames.Load("aura", 2);
    mAuraFrames.SetTotalDuration(200);
    mExplosion.SetFrames(&mExplosionFrames);
    mAura.SetFrames(&mAuraFrames);
    mExplosion.SetColor(0.3f, 1.0f, 0.3f);
    mAura.SetColor(1.0f, 1.0f, 0.0f);
    for (BG_IconTextureCartoon* cartoon : {&mExplosion, &mAura}) {
        cartoon->mCyclic = 1;
        cartoon->Start();
    }
    for (BG_StaffPage* page : {&mStaffPage, &mStaffPage2}) {
        page->LoadPictures();
        page->SetLedgerFactor(0.75f);
    }
    char pianoOutput[kDeviceNameBytes] = {};
    mHost.Settings()->ReadString("MIDI Out Piano", pianoOutput, kDeviceNameBytes);
    gMIDIDevices.SelectOutput(pianoOutput);
    mKeyboard.ResetKeys();
    mResultColumn.Load("result", 2);
    mLibraryImage.LoadPictures();
}

void BG_ZuveDiradGame::StartGame()
{
    SetLevel(0);
    LoadPracticeSettings();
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
    ShowSongLabels();
    ApplySongSpeed();
    mLesson.StartPlay();
    ShowTotal();
}

void BG_ZuveDiradGame::ShowTotal()
{
    char text[16];
    std::snprintf(text, sizeof text, "%u", mLesson.PlayableNotes());
    mTotalLabel = text;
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
    }
    ShowSongLabels();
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
    ShowSongLabels();
}

void BG_ZuveDiradGame::ShowSongLabels()
{
    mTitleLabel = mStaffObjectArray.mTitle;
    mAuthorLabel = mStaffObjectArray.mAuthor;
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
    ApplySongSpeed();
    SetLevel(mLevel);
    mLesson.StartPlay();
    ShowTotal();
}

u32 BG_ZuveDiradGame::OpenSong(const std::string& path)
{
    const u32 loaded = LoadSongGuarded(path);
    if (loaded != 0) {
        mLesson.SetSong("", mStaffObjectArray.mTitle);
    }
    StartLoadedSong();
    mLibraryOpen = 0;
    return loaded;
}

void BG_ZuveDiradGame::OpenLibrary()
{
    mMusicBox.Reset();
    mBinaryLibrary = 1;
    if (mLibraryImage.mExtension != "kvs") {
        mLibraryImage.LoadBooks("kvs", 0);
    }
    mLibraryOpen = 1;
}

void BG_ZuveDiradGame::ProcessLibraryKeys()
{
    BG_SongLibraryImage& library = mLibraryImage;
    const auto pressed = [this](u32 key) { return AsyncKeyPressedOnce(key) != 0; };
    if (pressed(BG_VK::Escape)) {
        mLibraryOpen = 0;
        return;
    }
    const bool bookPage = library.mMode == 0;
    if (pressed(BG_VK::Return)) {
        if (bookPage) {
            if (library.mCurrentBook >= 0) {
                library.SetMode(1);
            }
        } else if (library.mCurrentSong < 0) {
            library.SetMode(0);
        } else {
            const u32 loaded = mBinaryLibrary == 1 ? LoadSongFromLibrary() : ConvertTextSong();
            if (loaded == 1) {
                StartLoadedSong();
            }
            mLibraryOpen = 0;
            return;
        }
    }
    if (pressed(BG_VK::Up)) {
        bookPage ? library.PrevBook() : library.PrevSong();
    }
    if (pressed(BG_VK::Down)) {
        bookPage ? library.NextBook() : library.NextSong();
    }
    if (pressed(BG_VK::Prior) && bookPage) {
        library.PrevBookPage();
    }
    if (pressed(BG_VK::Next) && bookPage) {
        library.NextBookPage();
    }
    if (pressed(BG_VK::Home) && bookPage) {
        library.FirstBook();
    }
    if (pressed(BG_VK::End) && bookPage) {
        library.LastBook();
    }
    if (pressed(BG_VK::Space) && !bookPage) {
        library.SetMode(0);
    }
}

void BG_ZuveDiradGame::Activate()
{
    BG_ScreenGame::Activate();
    // Presses made while the game was away are not commands.
    DiscardCommandKeys();
    OpenMIDIDevices();
    mKeyboard.ResetKeys();
    mMusicBox.Reset();
    // The metronome's instrument goes to the output opened again.
    mLesson.RearmMetronome();
}

void BG_ZuveDiradGame::DiscardCommandKeys()
{
    static constexpr u32 kCommandKeys[] = {'F', 'G', 'R', 'L', 'P', 'S', 'H', 'V', '1', '2', '3', '4', '5', '6',
                                           BG_VK::Return, BG_VK::Tab, BG_VK::Up, BG_VK::Down, BG_VK::Escape,
                                           BG_VK::Space, BG_VK::Home, BG_VK::End, BG_VK::Left, BG_VK::Right,
                                           BG_VK::Back, 'M', 0xBD, 0xBB, 0x6D, 0x6B};
    for (u32 key : kCommandKeys) {
        // A key still held acts only when pressed again.
        if (AsyncKeys().ReadKey(key)) {
            mKeyLatch[key] = 1;
        }
    }
}

void BG_ZuveDiradGame::Deactivate()
{
    mKeyboard.ResetKeys();
    mMusicBox.Reset();
    CloseMIDIDevices();
}

void BG_ZuveDiradGame::SaveSettings()
{
    if (BG_Registry* settings = mHost.Settings()) {
        settings->WriteString("Current Book", mLesson.Book().c_str());
        settings->WriteString("Current Song", mLesson.Title().c_str());
    }
    SavePracticeSettings();
    BG_StaffObjectGame::SaveSettings();
}

void BG_ZuveDiradGame::NoteOn(u32 note, u32 velocity)
{
    mKeyboard.SetKeyDown(note, velocity);
}

void BG_ZuveDiradGame::NoteOff(u32 note)
{
    mKeyboard.SetKeyUp(note);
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
    float y = -16.0f * h;
    for (const auto& key : kKeys) {
        help.AddString(key[0], u, y)->SetColor(0.0f, 0.0f, 1.0f);
        help.AddString(key[1], 16.0f * u, y);
        y -= 2.0f * h;
    }
}

void BG_ZuveDiradGame::ResetLevelDefinition()
{
    mStepMode = 0;
    mSecondPage = 0;
    mCurrentPage = &mStaffPage;
    mStaffPage.SetLineRatio(0.2f);
    mStaffPage.SetVertical(0);
    mStaffPage.SetMode(0);
    mColouredStaff = 0;
}

void BG_ZuveDiradGame::ApplyLevelDefinition(u32 level)
{
    ResetLevelDefinition();
    switch (level) {
    case 0:
    case 1:
    case 2:
    case 3:
        mCurrentNotePicture = &mFlowerNotePicture;
        mFlowerNotePicture.mShowNames = level == 0 || level == 2 ? 1 : 0;
        mStaffPage.SetLineRatio(1.0f);
        mStaffPage.SetVertical(level <= 1 ? 1 : 0);
        mColouredStaff = 1;
        break;
    case 4:
        mCurrentNotePicture = &mTrueNotePicture;
        break;
    case 5:
        mCurrentNotePicture = &mTrueNotePicture;
        mStepMode = 1;
        mSecondPage = 1;
        mStaffPage2.SetLineRatio(0.2f);
        mStaffPage2.SetVertical(0);
        mStaffPage2.SetMode(0);
        break;
    default:
        throw BG_Error("No Level definition");
    }
}
