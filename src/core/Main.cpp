// Start-up, the frame loop and shutdown.  Start-up brings SDL and its
// companions up in a fixed order, makes the seven long-lived objects, loads
// every picture, sound and saved file; the loop runs one frame after another
// until QuitGame is raised; shutdown saves and takes everything down again.
#include "Main.h"

#include <cstdio>
#include <cstdlib>
#include <string>

#include "Audio.h"
#include "Buttons.h"
#include "Colours.h"
#include "Control.h"
#include "DataFile.h"
#include "Files.h"
#include "Folders.h"
#include "FrameEnd.h"
#include "Game.h"
#include "GameDataArrival.h"
#include "ProgramEnd.h"
#include "RandomDraws.h"
#include "Recording.h"
#include "ReplayOptions.h"
#include "SavedFiles.h"
#include "SavedReplays.h"
#include "Screens.h"
#include "TestReport.h"
#include "Tiles.h"
#include "UserFolders.h"
#include "Visuals.h"
#include "WindowFile.h"
#include "WorldClient.h"

namespace {
const FrameClock SdlClock = {SDL_GetTicks, SDL_Delay};

const char* const WindowCaption = "Munchor Vesper Version 5.0";
const char* const IconFile = "data/visuals/icon.bmp";
const char* const MessageFontFile = "data/fonts/Autism_Screen_Font.font";
const char* const GameFontFile = "data/fonts/Game_Font.font";
const int MessageFontSize = 38;
const int GameFontSize = 33;
// The debug mode's frame-rate figure, at the bottom right.
const int FrameRateMargin = 5;
const int FrameRateY = 605;

struct DispatchRow {
    Uint8 Screen;
    ScreenHandler Handler;
    const char* Name;  // as the test report names it
};
const DispatchRow DispatchTable[] = {
    {ScreenId::ThankYouScreen, ThankYouScreen, "ThankYouScreen"},
    {ScreenId::SDLSplashScreen, SDLSplashScreen, "SDLSplashScreen"},
    {ScreenId::MakerSplashScreen, MakerSplashScreen, "MakerSplashScreen"},
    {ScreenId::TitleScreen, TitleScreen, "TitleScreen"},
    {ScreenId::NewGameScreen, NewGameScreen, "NewGameScreen"},
    {ScreenId::PlayingGameScreen, PlayingGameScreen, "PlayingGameScreen"},
    {ScreenId::OptionsScreen, OptionsScreen, "OptionsScreen"},
    {ScreenId::HighScoresScreen, HighScoresScreen, "HighScoresScreen"},
    {ScreenId::NameInputScreen, NameInputScreen, "NameInputScreen"},
    {ScreenId::StaffScreen, StaffScreen, "StaffScreen"},
    {ScreenId::HowToPlayScreen, HowToPlayScreen, "HowToPlayScreen"},
    {ScreenId::HistoryScreen, HistoryScreen, "HistoryScreen"},
    {ScreenId::GameOverScreen, GameOverScreen, "GameOverScreen"},
};

TTF_Font* OpenFont(const char* file, int size) {
    SDL_RWops* data = OpenDataFile(file);
    TTF_Font* font = data ? TTF_OpenFontRW(data, 1, size) : nullptr;
    if (!font) fprintf(stderr, "TTF_OpenFont: %s\n", SDL_GetError());
    return font;
}

// Frames the loop has run, for the test report.
Uint32 FramesRun = 0;

// True from the end of start-up until shutdown begins: an end of the
// program meanwhile has files to save.
bool GameRunning = false;

// An end that skipped shutdown (the X server gone): the files are saved
// and the display is left alone.
void SaveWhenCutShort() {
    if (!GameRunning) return;
    GameRunning = false;
    if (!WatchingReplay()) SaveSettingsAndHighScores();
    StopWorldClient();
    GameExited(FramesRun);
}

// Progress lines reach the terminal at once, one per start-up stage.
void Progress(const char* line) { printf("%s\n", line); }
}  // namespace

const FrameClock* ClockFrom = &SdlClock;

ScreenHandler HandlerForScreen(Uint8 screen) {
    for (const DispatchRow& row : DispatchTable)
        if (row.Screen == screen) return row.Handler;
    return nullptr;
}

const char* NameForScreen(Uint8 screen) {
    for (const DispatchRow& row : DispatchTable)
        if (row.Screen == screen) return row.Name;
    return "NoScreen";
}

bool StartSdl() {
    OpenTestReport();
    // Some SDL builds (the SDL2-based compatibility layer among them) refuse
    // to start at all when the sound driver cannot start; the game then
    // starts without sound and the mixer reports it, as on a machine
    // without a sound card.
    // Without SDL's parachute a fatal signal simply ends the process; the
    // parachute takes SDL down inside the signal handler and can hang there.
    // SDL still turns SIGTERM and SIGINT into a quit event that saves.
    const Uint32 systems = SDL_INIT_EVERYTHING | SDL_INIT_NOPARACHUTE;
    IgnoreFileSizeSignal();
    if (SDL_Init(systems) == -1 && SDL_Init(systems & ~SDL_INIT_AUDIO) == -1) {
        fprintf(stderr, "Could not initialize SDL: %s.\n", SDL_GetError());
        return false;
    }
    Progress("SDL (everything) initialized...");
    return true;
}

void CreateRecords() {
    TheVisuals = new Visuals();
    TheGame = new Game();
    TheControl = new Control();
    TheAudio = new Audio();
    TheButtons = new Buttons();
    TheUserFolders = new UserFolders();
    TheTiles = new Tiles();
}

bool SetUpWindow(const CommandLineOptions& options) {
    SDL_WM_SetCaption(WindowCaption, nullptr);
    SDL_WM_SetIcon(SDL_LoadBMP_RW(OpenDataFile(IconFile), 1), nullptr);

    // The remembered window, unless the command line says otherwise; a
    // full-screen view that cannot be had leaves a window.
    LoadWindowChoice();
    if (options.WindowScale != 0) TheVisuals->WindowScale = options.WindowScale;
    if (options.FullScreen != -1) TheVisuals->FullScreen = options.FullScreen;
    if (TheVisuals->OpenWindow() == -1) {
        if (!TheVisuals->FullScreen) return false;
        TheVisuals->FullScreen = 0;
        if (TheVisuals->OpenWindow() == -1) return false;
    }
    Progress("SDL SetVideoMode initialized...");
    return true;
}

bool OpenFonts() {
    if (TTF_Init() == -1) {
        fprintf(stderr, "TTF_Init: %s\n", SDL_GetError());
        return false;
    }
    Progress("SDL TTF initialized...");
    if (!(TheVisuals->Fonts[MessageFont] = OpenFont(MessageFontFile, MessageFontSize)))
        return false;
    Progress("SDL TTF (font1) initialized...");
    if (!(TheVisuals->Fonts[GameFont] = OpenFont(GameFontFile, GameFontSize))) return false;
    Progress("SDL TTF (font2) initialized...");
    return true;
}

bool LoadPicturesAndButtons() {
    if (TheVisuals->LoadImagesIntoMemory() == -1) {
        fprintf(stderr, "Could not load visuals");
        return false;
    }
    Progress("Sprites initialized...");
    if (TheButtons->LoadButtonImages() == -1) {
        fprintf(stderr, "Could not load buttons");
        return false;
    }
    Progress("Buttons initialized...");
    return true;
}

void StartSound() {
    TheAudio->OpenMixer();
    TheAudio->LoadMusic();
    TheAudio->LoadSounds();
}

void OpenJoysticks() {
    if (SDL_NumJoysticks() > 0) {
        TheControl->JoystickOne = SDL_JoystickOpen(0);
        Progress("Joystick 1 initialized...");
    }
    if (SDL_NumJoysticks() > 1) TheControl->JoystickTwo = SDL_JoystickOpen(1);
}

bool PreparePlayfield() {
    TheVisuals->ComposeBackground();
    if (TheTiles->LoadTileImages() == -1) {
        fprintf(stderr, "Could not load tiles...");
        return false;
    }
    // Both maze maps must be whole bitmaps before a game can start.
    return TheTiles->CheckMazeMaps() != -1;
}

void StartFrameCounter() {
    for (Uint16& sample : TheGame->FramesPerSecondSamples) sample = 0;
    TheGame->FramesPerSecondIndex = 0;
    TheGame->FramesThisSecond = 0;
    TheGame->NextSecondTicks = ClockFrom->GetTicks() + 1000;
}

namespace {
// What the first page needs: SDL, the records, the window, the fonts.
bool StartFirstPage(const CommandLineOptions& options) {
    if (!StartSdl()) return false;
    CreateRecords();
    return SetUpWindow(options) && OpenFonts();
}

// Everything else the game's files give: pictures and buttons, the sound,
// the joysticks, the seed, the playfield.
bool LoadGameData() {
    if (!LoadPicturesAndButtons()) return false;
    StartSound();
    OpenJoysticks();

    SeedRandomDraws(RandomSeed());
    Progress("EVERYTHING working...");

    return PreparePlayfield();
}

void StartCounting() {
    StartFrameCounter();
    fflush(stdout);
}

// Where the data arrives late (a browser on the network), the saved files'
// store opens while the first page's files come, the first page shows as
// soon as the fonts and its fade are there, and the rest loads behind it;
// the saved files are read before that page, as its frame may already save.
// Loading draws the playfield's background on the screen: the first page is
// put back over it.
int StartUpWhileDataArrives(const CommandLineOptions& options) {
    OpenSavedFilesStore();
    WaitForFirstPageData();
    if (!StartFirstPage(options) || TheVisuals->LoadFadeTile() == -1) return -1;
    LoadSettingsAndHighScores();
    StartWorldClient(options.WorldAddress);
    StartCounting();
    RunFrame();
    WaitForGameData();
    SDL_Surface* firstPage = SDL_ConvertSurface(TheVisuals->Screen, TheVisuals->Screen->format,
                                                SDL_SWSURFACE);
    bool loaded = LoadGameData();
    if (firstPage) {
        SDL_BlitSurface(firstPage, nullptr, TheVisuals->Screen, nullptr);
        SDL_FreeSurface(firstPage);
    }
    return loaded ? 0 : -1;
}
}  // namespace

int StartUp(const CommandLineOptions& options) {
    if (!StartFirstPage(options) || !LoadGameData()) return -1;
    LoadSettingsAndHighScores();
    StartWorldClient(options.WorldAddress);
    StartCounting();
    return 0;
}

Uint16 AverageFramesPerSecond() {
    Uint16 sum = 0;
    for (Uint16 sample : TheGame->FramesPerSecondSamples) sum = Uint16(sum + sample);
    return Uint16(sum / 10);
}

void RunFrame() {
    Game& game = *TheGame;
    game.CurrentTicks = ClockFrom->GetTicks();
    game.NextFrameTicks = game.CurrentTicks + game.FrameDelay;

    GetAllUserInput();
    if (WatchingReplay()) {
        RunWatchedFrame();
    } else {
        const Uint8 screenBefore = game.ScreenToDisplay;
        if (ScreenHandler handler = HandlerForScreen(game.ScreenToDisplay)) handler();
        RecordGameFrame(screenBefore);
    }
    TheAudio->KeepMusicPlaying(game.ScreenToDisplay);
    KeepWorldClientInStep();

    // Sleep out the rest of the frame.  On the desktop a frame that overran
    // is not made up; in the browser the frames after it sleep less to make
    // it up, unless they fall further behind than a bound (MostBehind in
    // web/frames.js).
    game.CurrentTicks = ClockFrom->GetTicks();
    if (game.NextFrameTicks > game.CurrentTicks)
        ClockFrom->Delay(game.NextFrameTicks - game.CurrentTicks);

    game.FramesThisSecond++;
    if (game.CurrentTicks > game.NextSecondTicks) {
        game.FramesPerSecondSamples[game.FramesPerSecondIndex] = game.FramesThisSecond;
        game.FramesPerSecondIndex = game.FramesPerSecondIndex > 8 ? 0 : game.FramesPerSecondIndex + 1;
        game.FramesThisSecond = 0;
        game.NextSecondTicks = ClockFrom->GetTicks() + 1000;
    }

    if (TheTiles->DebugMode == 1) {
        snprintf(TheVisuals->TextBuffer, sizeof TheVisuals->TextBuffer, "%d",
                 AverageFramesPerSecond());
        DrawGameText(TheVisuals->TextBuffer, White, FrameRateMargin, FrameRateY, JustifyRight);
    }
    TheVisuals->PresentFrame();
    FramesRun++;
    FrameEnded({FramesRun, NameForScreen(game.ScreenToDisplay), game.GamePaused == 1,
                game.FrameDelay, WatchingReplay()});
}

int ShutDown() {
    GameRunning = false;
    // A watched replay leaves every saved file as it found it.
    if (!WatchingReplay()) {
        SaveSettingsAndHighScores();
        SaveWindowChoice();
    }
    StopWorldClient();
    GameExited(FramesRun);
    TheTiles->UnloadTileImages();
    if (SDL_JoystickOpened(0)) SDL_JoystickClose(TheControl->JoystickOne);
    if (SDL_JoystickOpened(1)) SDL_JoystickClose(TheControl->JoystickTwo);
    TheButtons->UnloadButtonImages();
    TheVisuals->UnloadImagesFromMemory();
    TheAudio->CloseMixer();
    TTF_CloseFont(TheVisuals->Fonts[MessageFont]);
    TTF_CloseFont(TheVisuals->Fonts[GameFont]);
    TTF_Quit();
    TheVisuals->CloseWindow();
    SDL_Quit();

    delete TheVisuals;
    TheVisuals = nullptr;
    delete TheGame;
    TheGame = nullptr;
    delete TheControl;
    TheControl = nullptr;
    delete TheAudio;
    TheAudio = nullptr;
    delete TheButtons;
    TheButtons = nullptr;
    delete TheUserFolders;
    TheUserFolders = nullptr;
    delete TheTiles;
    TheTiles = nullptr;
    return 0;
}

// A failed start-up takes SDL down again before the program ends: left
// running, the sound thread of some SDL builds outlives the exit and
// crashes or hangs it.  Nothing is saved.
void AbandonStartUp() {
    fflush(stdout);
    CloseMixerDevice();
    if (TTF_WasInit()) TTF_Quit();
    SDL_Quit();
}

int RunGame(const CommandLineOptions& options) {
    if ((DataArrivesLate ? StartUpWhileDataArrives(options) : StartUp(options)) == -1) {
        AbandonStartUp();
        return -1;
    }
    GameRunning = true;
    SaveAtAnyEnd(SaveWhenCutShort);
    // Each finished game is kept: with the row it wins, and as the last one.
    ReplayFinishedHook = KeepReplayOfFinishedGame;
    if (WatchingReplay() && !PrepareWatchedGame()) {
        ShutDown();
        return 2;
    }
    while (TheGame->QuitGame == 0) {
        RunFrame();
        fflush(stdout);
    }
    return ShutDown();
}
