// Texts: the words of the front-end and play screens and where the fixed ones stand.
#include "Texts.h"

#include "Colours.h"
#include "Visuals.h"

namespace {
// The pages' lines: white text under yellow headings; the staff roll centres both.
constexpr TextLine BodyLine(const char* text) { return {text, White, JustifyLeft}; }
// Yellow, left-justified headings for the how-to-play page; BodyLine gives the white lines under
// them.
constexpr TextLine HeadLine(const char* text) { return {text, Yellow, JustifyLeft}; }
// A line with no words, used between paragraphs so each paragraph keeps its gap on the page.
constexpr TextLine EmptyLine = {"", White, JustifyLeft};
// The staff roll's entries are centred; RollHead gives the yellow headings and RollLine the white
// lines.
constexpr TextLine RollHead(const char* text) { return {text, Yellow, JustifyCentre}; }
constexpr TextLine RollLine(const char* text) { return {text, White, JustifyCentre}; }
}  // namespace

// Draws entries 0 to count-1 in table order, so a later entry lands over an earlier one; count
// must not exceed the table's length, and a count of 0 draws nothing. The splashes pass a single
// text with a count of 1.
void DrawPlacedTexts(const PlacedText* texts, int count) {
    for (int i = 0; i < count; i++) {
        const PlacedText& t = texts[i];
        // The colour is split into its three channels; font, position and justification go across
        // unchanged from the entry.
        TheVisuals->DrawTextOntoScreenBuffer(t.Font, t.Text, t.Ink.Red, t.Ink.Green,
                                             t.Ink.Blue, t.X, t.Y, t.Justification);
    }
}

const char* const StudioWebAddress = "www.brindlewick.example";
const char* const SdlWebAddress = "www.libsdl.org";
// Used at y 62 and y 550 on the thank-you page, above and below its body text.
const char* const ShortRule = "_______________________________";
// Used under the options heading, under the game-mode and background rows of the options screen,
// and under the name-entry page's title.
const char* const LongRule = "__________________________________";
const char* const LeftMark = "<=";
const char* const RightMark = "=>";
const char* const TrademarkText = "TM";

// The thank-you page, drawn in this order over a (60, 60, 60) ground.
const PlacedText ThankYouTexts[ThankYouTextCount] = {
    {1, "Thank you for playing:", Grey, 0, 5, JustifyCentre},
    {1, "TM", Yellow, 347, 43, JustifyLeft},
    {1, "Munchor Vesper", Yellow, 112, 55, JustifyLeft},
    {1, "Ver. 5.0", Yellow, 400, 55, JustifyLeft},
    {1, ShortRule, White, 0, 62, JustifyCentre},
    {0, "Hello from me at Brindlewick Studio!", White, 0, 100, JustifyCentre},
    {0, "I made this one with a lot of love.", White, 0, 140, JustifyCentre},
    {0, "It is yours free of any charge.", White, 0, 196, JustifyCentre},
    {0, "All i ask for in return...", White, 0, 230, JustifyCentre},
    {0, "(1) Visit:", Green, 0, 295, JustifyCentre},
    {1, StudioWebAddress, Yellow, 0, 330, JustifyCentre},
    {0, "web site for other great FREE games!", Green, 0, 360, JustifyCentre},
    {0, "(2) E-mail:", Green, 0, 425, JustifyCentre},
    {1, StudioWebAddress, Yellow, 0, 460, JustifyCentre},
    {0, "web site address to friends & family.", Green, 0, 490, JustifyCentre},
    {0, "Thanks and enjoy...", White, 0, 538, JustifyCentre},
    {1, ShortRule, White, 0, 550, JustifyCentre},
    {1, "Hit [SPACEBAR] to continue...", Grey, 0, 590, JustifyCentre},
};

// Centred at y 500, below the logo that SDLSplashScreen draws at (150, 200); as in every centred
// entry here, X is 0.
const PlacedText SdlSplashText = {1, SdlWebAddress, White, 0, 500, JustifyCentre};
// Yellow at y 560 at the foot of the studio splash; the pixel test looks for yellow between x 150
// and 490 at this height.
const PlacedText MakerSplashText = {1, StudioWebAddress, Yellow, 0, 560, JustifyCentre};

// The title screen's footer: the studio with the year, its web address, and
// where the idea of the game comes from.
const PlacedText TitleFooter[TitleFooterCount] = {
    {1, "\xA9 2009 Brindlewick Studio", White, 0, 522, JustifyCentre},
    {1, StudioWebAddress, Yellow, 0, 560, JustifyCentre},
    {1, "After the classic arcade maze chases", White, 0, 599, JustifyCentre},
};
// Shown on the title screen with the logo.
const char* const TitleVersionText = "Version 5.0";

// Drawn by DrawPageHeading above the rule at y 10.
const char* const OptionsTitle = "OPTIONS";

// Both tables have two entries, one for each game mode, so GameMode must be 0 or 1 when they are
// indexed; the options screen uses GameModeDescriptions[game.GameMode] for the green line at y 90.
const char* const GameModeTexts[2] = {"Standard", "VozezaVodar A.I. #1"};
const char* const GameModeDescriptions[2] = {"Standard Game Mode",
                                             "Ghosts will follow you if they see you"};
// Ordered from slowest to fastest, so a higher index is a faster speed.
const char* const GameSpeedTexts[3] = {"Slow", "Normal", "Fast"};
// Index 0 is the off state and index 1 the on state.
const char* const OffOnTexts[2] = {"Off", "On"};
// Five steps 32 apart, from 0 to 128; each pairs a volume level with its word. A volume of 64, for
// example, reads as the third entry's word.
const VolumeText VolumeTexts[VolumeStepCount] = {
    {0, "Off"}, {32, "Low"}, {64, "Medium"}, {96, "High"}, {128, "Max"},
};

// Drawn as the heading of the high-score screens and again as the first entry of NameInputTexts.
const char* const HighScoresTitle = "HIGH SCORES";
// The three column heads, left to right.
const char* const HighScoreColumnHeads[3] = {"Name", "Level", "Score"};
// One title per game mode, in the same order as GameModeTexts.
const char* const HighScoreTableTitles[2] = {"Standard Game Mode",
                                             "VozezaVodar A.I. #1 Game Mode"};

// The name-entry page; the name itself goes at y 330 between these lines.
const PlacedText NameInputTexts[NameInputTextCount] = {
    {1, HighScoresTitle, Yellow, 0, 2, JustifyCentre},
    {1, LongRule, Yellow, 0, 10, JustifyCentre},
    {1, "Congratulations...", Yellow, 0, 90, JustifyCentre},
    {1, "You achieved a new high score!", Yellow, 0, 140, JustifyCentre},
    {1, "Enter your name using the keyboard:", Yellow, 0, 230, JustifyCentre},
    {1, "Press [Backspace] key to erase.", Yellow, 0, 440, JustifyCentre},
    {1, "Press [Enter] key when done.", Yellow, 0, 510, JustifyCentre},
};

// Drawn over the playfield while the game is paused.
const char* const GamePausedText = "GAME PAUSED";
const char* const GameOverText = "GAME OVER";
const char* const LivesMark = "x";
// Five entries, the no-direction one first, so the other four follow in the same up, down, left,
// right order as WallTexts.
const char* const NextDirectionTexts[5] = {"Next=ZERO", "Next=UP", "Next=DOWN", "Next=LEFT",
                                           "Next=RIGHT"};
const char* const WallTexts[4] = {"Coll.UP", "Coll.DOWN", "Coll.LEFT", "Coll.RIGHT"};

const TextLine HowToPlayLines[HowToPlayLineCount] = {
    HeadLine("Object of the game:"),
    BodyLine("Obtain the highest possible score"),
    BodyLine("before the game is over."),
    EmptyLine,
    HeadLine("Playing the game:"),
    BodyLine("Player controls the Munchor character"),
    BodyLine("using the [ARROW] keys on keyboard."),
    BodyLine("(a joystick may also be used)"),
    BodyLine("Player moves around a playfield area,"),
    BodyLine("eating pellets and avoiding the enemy"),
    BodyLine("ghosts."),
    EmptyLine,
    BodyLine("There are 4 larger power pellets which"),
    BodyLine("when eaten allow the player to eat"),
    BodyLine("the ghosts. A ghost which can be eaten"),
    BodyLine("will be displayed in a white color."),
    BodyLine("When a ghost is eaten, it will return"),
    BodyLine("back to it's home for a new colored"),
    BodyLine("bedsheat."),
    EmptyLine,
    BodyLine("If an attacking ghost touches Munchor,"),
    BodyLine("the player will lose a life. If the player"),
    BodyLine("has no more lives left, the game is over."),
    EmptyLine,
    BodyLine("When the player clears the entire"),
    BodyLine("playfield of pellets, the game's difficulty"),
    BodyLine("will increase, making the game"),
    BodyLine("progressively more difficult to play."),
    EmptyLine,
    BodyLine("If the player reaches a score of"),
    BodyLine("10,000 points, an extra life will be"),
    BodyLine("awarded..."),
    EmptyLine,
    BodyLine("Press [Esc] key at any time to quit."),
    BodyLine("Press [Space] key to pause game."),
    BodyLine("Press [p] to change music when playing."),
    EmptyLine,
    {"Build 5.0.99 - 01-16-2009", White, JustifyCentre},
};

// Nine paragraphs: lines 0-7, 9-17, 19-24, 26-30, 32-38, 40-46, 48-52,
// 54-62 and 64-70, one empty line between each two.
const TextLine HistoryLines[HistoryLineCount] = {
    BodyLine("Long before most homes had a computer,"),
    BodyLine("people played video games in arcades:"),
    BodyLine("noisy halls full of tall wooden cabinets,"),
    BodyLine("each one holding a single game, a screen"),
    BodyLine("and a slot for coins. Most of the early"),
    BodyLine("games were about shooting: ships, tanks"),
    BodyLine("and planes blasting away at each other"),
    BodyLine("in bright, blinking lines of light."),
    EmptyLine,
    BodyLine("Near the end of the seventies a small"),
    BodyLine("team of designers wanted something else."),
    BodyLine("They hoped to bring new players into the"),
    BodyLine("arcades, people who did not care much"),
    BodyLine("for war or for battles in space. Their"),
    BodyLine("idea was a simple one: a hungry little"),
    BodyLine("hero who lives in a maze and eats all"),
    BodyLine("that lies in its path, while a handful"),
    BodyLine("of colourful monsters try to catch it."),
    EmptyLine,
    BodyLine("The game arrived at the start of the"),
    BodyLine("eighties and surprised everybody. Queues"),
    BodyLine("formed in front of the cabinets, and"),
    BodyLine("players who had never touched a video"),
    BodyLine("game before fed it coin after coin after"),
    BodyLine("coin."),
    EmptyLine,
    BodyLine("The monsters made the game. Each one had"),
    BodyLine("its own way of hunting the hero: one"),
    BodyLine("chased it, one tried to cut it off, one"),
    BodyLine("wandered about, and one seemed to do a"),
    BodyLine("little bit of everything."),
    EmptyLine,
    BodyLine("The large power pellets in the corners"),
    BodyLine("turned the tables. For a few seconds the"),
    BodyLine("hunters became the hunted, fleeing in"),
    BodyLine("fright while the hero gobbled them up"),
    BodyLine("for big points. Then their eyes raced"),
    BodyLine("back home to be made whole again, and"),
    BodyLine("the chase began once more."),
    EmptyLine,
    BodyLine("Success brought imitators. Within a few"),
    BodyLine("years the arcades were full of maze"),
    BodyLine("games: sequels with new mazes and bonus"),
    BodyLine("fruit, chases with cars, with mice and"),
    BodyLine("cats, with ants and beetles, and even"),
    BodyLine("games in which the hero could jump right"),
    BodyLine("over the monsters."),
    EmptyLine,
    BodyLine("The idea soon left the arcades. Game"),
    BodyLine("consoles and home computers got maze"),
    BodyLine("chases of their own, some faithful and"),
    BodyLine("some with strange new twists, and people"),
    BodyLine("could chase pellets from the sofa."),
    EmptyLine,
    BodyLine("The genre never really went away. Each"),
    BodyLine("new generation of machines brought new"),
    BodyLine("maze games: mazes in three dimensions,"),
    BodyLine("mazes for many players at once, races"),
    BodyLine("against the clock and endless levels."),
    BodyLine("Pocket phones carried them everywhere,"),
    BodyLine("and contests crowned the champions who"),
    BodyLine("knew every turn of every maze by heart"),
    BodyLine("and never lost a single life."),
    EmptyLine,
    BodyLine("Munchor Vesper is my love letter to"),
    BodyLine("those noisy halls. It is written with"),
    BodyLine("the free SDL library, which lives at"),
    BodyLine("www.libsdl.org, and it is made for all"),
    BodyLine("who ever held their breath as a pack of"),
    BodyLine("hungry ghosts closed in on them, with a"),
    BodyLine("power pellet just out of reach."),
};

// The credit roll after a game: headings yellow, the lines under them white.
const TextLine StaffRollLines[StaffRollLineCount] = {
    RollHead("Tumult 2.0"),
    RollLine("STAFF:"),
    RollHead("Original Maze Chase Concept:"),
    RollLine("Ilse Vandermoot"),
    RollHead("Development Environment:"),
    RollLine("Brindlewick Workbench 3"),
    RollHead("Video Game Engine:"),
    RollLine("Brindlewick Lantern Engine"),
    RollHead("Tumult 2.0 Gameplay Engine:"),
    RollLine("Clatterbox Core"),
    RollHead("Lead Game Designer:"),
    RollLine("Perrin Ashgrove"),
    RollHead("Lead Game Programmer:"),
    RollLine("Maud Okonkwo-Hale"),
    RollHead("Lead Game Beta Tester:"),
    RollLine("Tobiah Renwick"),
    RollHead("Linux and Mac OS X Porter:"),
    RollLine("Wren Castellane"),
    RollHead("Music Soundtrack Composer:"),
    RollLine("Jory Blackthorne"),
    RollHead("Title Tracker Tune Composer:"),
    RollLine("Sable Marchetti"),
    RollHead("Graphic Artist:"),
    RollLine("Fenna Lindqvist"),
    RollHead("Sound Effects Artist:"),
    RollLine("Ansel Pritchard"),
    RollHead("Support Beta Testers:"),
    RollLine("You!"),
    RollLine("You have won:"),
    RollHead("Tumult 2.0"),
    RollLine("A Brindlewick Studio game"),
    RollLine("Thanks for playing..."),
};

// Three lines drawn at the foot of the game-start page.
const char* const CreditLines[3] = {
    "\xA9 2009 Brindlewick Studio",
    "Made with care in a small back room",
    "Thanks for playing Munchor Vesper!",
};

// Slot 0 has no track name, so track numbers 1 to 4 index this table directly.
const char* const TrackNames[5] = {
    "", "Music Track #1", "Music Track #2", "Music Track #3", "Music Track #4",
};
// The prompt above the track choice on the game-start page, followed by the key hints for changing
// the track and for starting.
const char* const SelectMusicText = "SELECT IN GAME MUSIC:";
const char* const ChangeTrackText = "Press [LEFT] and [RIGHT] to change";
const char* const StartGameText = "Press [Z] or [X] to START!";
