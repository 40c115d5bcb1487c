// Texts: the words of the front-end screens and where the fixed ones stand.
#include "Texts.h"

#include "Visuals.h"

namespace {
// Colours of the pages.
#define YELLOW 255, 255, 0
#define WHITE 255, 255, 255
#define GREEN 0, 255, 0
#define GREY 160, 160, 160
#define LINE(text) {text, WHITE, JustifyLeft}
#define HEAD(text) {text, YELLOW, JustifyLeft}
#define EMPTY {"", WHITE, JustifyLeft}
#define ROLL_HEAD(text) {text, YELLOW, JustifyCentre}
#define ROLL_LINE(text) {text, WHITE, JustifyCentre}
}  // namespace

void DrawPlacedTexts(const PlacedText* texts, int count) {
    for (int i = 0; i < count; i++) {
        const PlacedText& t = texts[i];
        TheVisuals->DrawTextOntoScreenBuffer(t.Font, t.Text, t.Red, t.Green, t.Blue, t.X, t.Y,
                                             t.Justification);
    }
}

const char* const StudioWebAddress = "www.brindlewick.example";
const char* const SdlWebAddress = "www.libsdl.org";
const char* const ShortRule = "_______________________________";
const char* const LongRule = "__________________________________";

// The thank-you page, drawn in this order over a (60, 60, 60) ground.
const PlacedText ThankYouTexts[ThankYouTextCount] = {
    {1, "Thank you for playing:", GREY, 0, 5, JustifyCentre},
    {1, "TM", YELLOW, 347, 43, JustifyLeft},
    {1, "Munchor Vesper", YELLOW, 112, 55, JustifyLeft},
    {1, "Ver. 5.0", YELLOW, 400, 55, JustifyLeft},
    {1, ShortRule, WHITE, 0, 62, JustifyCentre},
    {0, "Hello from all of us at Brindlewick!", WHITE, 0, 100, JustifyCentre},
    {0, "We made this one with a lot of love.", WHITE, 0, 140, JustifyCentre},
    {0, "It is yours free of any charge.", WHITE, 0, 196, JustifyCentre},
    {0, "All i ask for in return...", WHITE, 0, 230, JustifyCentre},
    {0, "(1) Visit:", GREEN, 0, 295, JustifyCentre},
    {1, StudioWebAddress, YELLOW, 0, 330, JustifyCentre},
    {0, "web site for other great FREE games!", GREEN, 0, 360, JustifyCentre},
    {0, "(2) E-mail:", GREEN, 0, 425, JustifyCentre},
    {1, StudioWebAddress, YELLOW, 0, 460, JustifyCentre},
    {0, "web site address to friends & family.", GREEN, 0, 490, JustifyCentre},
    {0, "Thanks and enjoy...", WHITE, 0, 538, JustifyCentre},
    {1, ShortRule, WHITE, 0, 550, JustifyCentre},
    {1, "Hit [SPACEBAR] to continue...", GREY, 0, 590, JustifyCentre},
};

const PlacedText SdlSplashText = {1, SdlWebAddress, WHITE, 0, 500, JustifyCentre};
const PlacedText MakerSplashText = {1, StudioWebAddress, YELLOW, 0, 560, JustifyCentre};

// The title screen's footer: the studio with the year, its web address, and
// where the idea of the game comes from.
const PlacedText TitleFooter[TitleFooterCount] = {
    {1, "\xA9 2009 Brindlewick Studio", WHITE, 0, 522, JustifyCentre},
    {1, StudioWebAddress, YELLOW, 0, 560, JustifyCentre},
    {1, "After the classic arcade maze chases", WHITE, 0, 599, JustifyCentre},
};
const char* const TitleVersionText = "Version 5.0";

const char* const GameModeTexts[2] = {"Standard", "VozezaVodar A.I. #1"};
const char* const GameModeDescriptions[2] = {"Standard Game Mode",
                                             "Ghosts will follow you if they see you"};
const char* const GameSpeedTexts[3] = {"Slow", "Normal", "Fast"};
const char* const OffOnTexts[2] = {"Off", "On"};
const VolumeText VolumeTexts[VolumeStepCount] = {
    {0, "Off"}, {32, "Low"}, {64, "Medium"}, {96, "High"}, {128, "Max"},
};

const char* const HighScoreTableTitles[2] = {"Standard Game Mode",
                                             "VozezaVodar A.I. #1 Game Mode"};

// The name-entry page; the name itself goes at y 330 between these lines.
const PlacedText NameInputTexts[NameInputTextCount] = {
    {1, "HIGH SCORES", YELLOW, 0, 2, JustifyCentre},
    {1, LongRule, YELLOW, 0, 10, JustifyCentre},
    {1, "Congratulations...", YELLOW, 0, 90, JustifyCentre},
    {1, "You achieved a new high score!", YELLOW, 0, 140, JustifyCentre},
    {1, "Enter your name using the keyboard:", YELLOW, 0, 230, JustifyCentre},
    {1, "Press [Backspace] key to erase.", YELLOW, 0, 440, JustifyCentre},
    {1, "Press [Enter] key when done.", YELLOW, 0, 510, JustifyCentre},
};

const TextLine HowToPlayLines[HowToPlayLineCount] = {
    HEAD("Object of the game:"),
    LINE("Obtain the highest possible score"),
    LINE("before the game is over."),
    EMPTY,
    HEAD("Playing the game:"),
    LINE("Player controls the Munchor character"),
    LINE("using the [ARROW] keys on keyboard."),
    LINE("(a joystick may also be used)"),
    LINE("Player moves around a playfield area,"),
    LINE("eating pellets and avoiding the enemy"),
    LINE("ghosts."),
    EMPTY,
    LINE("There are 4 larger power pellets which"),
    LINE("when eaten allow the player to eat"),
    LINE("the ghosts. A ghost which can be eaten"),
    LINE("will be displayed in a white color."),
    LINE("When a ghost is eaten, it will return"),
    LINE("back to it's home for a new colored"),
    LINE("bedsheat."),
    EMPTY,
    LINE("If an attacking ghost touches Munchor,"),
    LINE("the player will lose a life. If the player"),
    LINE("has no more lives left, the game is over."),
    EMPTY,
    LINE("When the player clears the entire"),
    LINE("playfield of pellets, the game's difficulty"),
    LINE("will increase, making the game"),
    LINE("progressively more difficult to play."),
    EMPTY,
    LINE("If the player reaches a score of"),
    LINE("10,000 points, an extra life will be"),
    LINE("awarded..."),
    EMPTY,
    LINE("Press [Esc] key at any time to quit."),
    LINE("Press [Space] key to pause game."),
    LINE("Press [p] to change music when playing."),
    EMPTY,
    {"Build 5.0.99 - 01-16-2009", WHITE, JustifyCentre},
};

// Nine paragraphs: lines 0-7, 9-17, 19-24, 26-30, 32-38, 40-46, 48-52,
// 54-62 and 64-70, one empty line between each two.
const TextLine HistoryLines[HistoryLineCount] = {
    LINE("Long before most homes had a computer,"),
    LINE("people played video games in arcades:"),
    LINE("noisy halls full of tall wooden cabinets,"),
    LINE("each one holding a single game, a screen"),
    LINE("and a slot for coins. Most of the early"),
    LINE("games were about shooting: ships, tanks"),
    LINE("and planes blasting away at each other"),
    LINE("in bright, blinking lines of light."),
    EMPTY,
    LINE("Near the end of the seventies a small"),
    LINE("team of designers wanted something else."),
    LINE("They hoped to bring new players into the"),
    LINE("arcades, people who did not care much"),
    LINE("for war or for battles in space. Their"),
    LINE("idea was a simple one: a hungry little"),
    LINE("hero who lives in a maze and eats all"),
    LINE("that lies in its path, while a handful"),
    LINE("of colourful monsters try to catch it."),
    EMPTY,
    LINE("The game arrived at the start of the"),
    LINE("eighties and surprised everybody. Queues"),
    LINE("formed in front of the cabinets, and"),
    LINE("players who had never touched a video"),
    LINE("game before fed it coin after coin after"),
    LINE("coin."),
    EMPTY,
    LINE("The monsters made the game. Each one had"),
    LINE("its own way of hunting the hero: one"),
    LINE("chased it, one tried to cut it off, one"),
    LINE("wandered about, and one seemed to do a"),
    LINE("little bit of everything."),
    EMPTY,
    LINE("The large power pellets in the corners"),
    LINE("turned the tables. For a few seconds the"),
    LINE("hunters became the hunted, fleeing in"),
    LINE("fright while the hero gobbled them up"),
    LINE("for big points. Then their eyes raced"),
    LINE("back home to be made whole again, and"),
    LINE("the chase began once more."),
    EMPTY,
    LINE("Success brought imitators. Within a few"),
    LINE("years the arcades were full of maze"),
    LINE("games: sequels with new mazes and bonus"),
    LINE("fruit, chases with cars, with mice and"),
    LINE("cats, with ants and beetles, and even"),
    LINE("games in which the hero could jump right"),
    LINE("over the monsters."),
    EMPTY,
    LINE("The idea soon left the arcades. Game"),
    LINE("consoles and home computers got maze"),
    LINE("chases of their own, some faithful and"),
    LINE("some with strange new twists, and people"),
    LINE("could chase pellets from the sofa."),
    EMPTY,
    LINE("The genre never really went away. Each"),
    LINE("new generation of machines brought new"),
    LINE("maze games: mazes in three dimensions,"),
    LINE("mazes for many players at once, races"),
    LINE("against the clock and endless levels."),
    LINE("Pocket phones carried them everywhere,"),
    LINE("and contests crowned the champions who"),
    LINE("knew every turn of every maze by heart"),
    LINE("and never lost a single life."),
    EMPTY,
    LINE("Munchor Vesper is our love letter to"),
    LINE("those noisy halls. It is written with"),
    LINE("the free SDL library, which lives at"),
    LINE("www.libsdl.org, and it is made for all"),
    LINE("who ever held their breath as a pack of"),
    LINE("hungry ghosts closed in on them, with a"),
    LINE("power pellet just out of reach."),
};

// The credit roll after a game: headings yellow, the lines under them white.
const TextLine StaffRollLines[StaffRollLineCount] = {
    ROLL_HEAD("Tumult 2.0"),
    ROLL_LINE("STAFF:"),
    ROLL_HEAD("Original Maze Chase Concept:"),
    ROLL_LINE("Ilse Vandermoot"),
    ROLL_HEAD("Development Environment:"),
    ROLL_LINE("Brindlewick Workbench 3"),
    ROLL_HEAD("Video Game Engine:"),
    ROLL_LINE("Brindlewick Lantern Engine"),
    ROLL_HEAD("Tumult 2.0 Gameplay Engine:"),
    ROLL_LINE("Clatterbox Core"),
    ROLL_HEAD("Lead Game Designer:"),
    ROLL_LINE("Perrin Ashgrove"),
    ROLL_HEAD("Lead Game Programmer:"),
    ROLL_LINE("Maud Okonkwo-Hale"),
    ROLL_HEAD("Lead Game Beta Tester:"),
    ROLL_LINE("Tobiah Renwick"),
    ROLL_HEAD("Linux and Mac OS X Porter:"),
    ROLL_LINE("Wren Castellane"),
    ROLL_HEAD("Music Soundtrack Composer:"),
    ROLL_LINE("Jory Blackthorne"),
    ROLL_HEAD("Title Tracker Tune Composer:"),
    ROLL_LINE("Sable Marchetti"),
    ROLL_HEAD("Graphic Artist:"),
    ROLL_LINE("Fenna Lindqvist"),
    ROLL_HEAD("Sound Effects Artist:"),
    ROLL_LINE("Ansel Pritchard"),
    ROLL_HEAD("Support Beta Testers:"),
    ROLL_LINE("You!"),
    ROLL_LINE("You have won:"),
    ROLL_HEAD("Tumult 2.0"),
    ROLL_LINE("A Brindlewick Studio game"),
    ROLL_LINE("Thanks for playing..."),
};

const char* const CreditLines[3] = {
    "Brindlewick Games (c) 2009",
    "Made with care in a small back room",
    "Thanks for playing Munchor Vesper!",
};

const char* const TrackNames[5] = {
    "", "Music Track #1", "Music Track #2", "Music Track #3", "Music Track #4",
};
