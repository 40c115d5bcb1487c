// The rules of one play frame, the start of a game and of a maze, the
// ghost points and the death sequence's pictures: everything the play
// screens decide without touching the display.
#pragma once
#include "SDL.h"

// Points for the n-th ghost eaten since the last power pellet (1..8).
const Uint32 GhostPoints[8] = {200, 400, 800, 1600, 3200, 6400, 10000, 0};
const Uint32 PelletPoints = 10;
const Uint32 ExtraLifeScore = 10000;  // more than this gives the extra life
const Uint16 GameStartScaredDuration = 800;
const Uint8 GameStartLives = 2;
const Uint16 DeathCountdownStart = 400;
const Uint16 DeathResumeCountdown = 319;  // at or below: resume or "GAME OVER"
const Uint8 InGameKeyDelay = 50;

// The player sprite stands at 288..352; a ghost touches it when its drawn
// position lies in this box on both axes.
const Sint16 NormalTouchLow = 272, NormalTouchHigh = 304;
const Sint16 ScaredTouchLow = 252, ScaredTouchHigh = 324;

struct PlayfieldPlan;

bool GhostTouchesPlayer(int g);
// An unpaused play frame, in this order: the player moves, steers and
// turns; ghosts touching the player where they were last drawn are eaten
// or end the frame; the ghosts move; the scared time runs down; the pellet
// under the player is eaten; the extra life; a cleared maze starts the
// next one.  False when a normal ghost caught the player and the frame
// ended there.
bool RunPlayRules();
// One play frame up to its drawing: the rules unless the game is paused,
// then the plan of the playfield with its actors.  False, with nothing
// planned, when the rules ended the frame.
bool RunPlayFrame(PlayfieldPlan& plan);
// A game begins (the start press): it is recorded from here, a fresh score
// and lives, the actors home, the first maze begun and its first frame
// planned; the play screen shows next.
void StartGame(PlayfieldPlan& firstFrame);
// A maze begins: both maps are read afresh from data/boards, each one read
// is printed, and the start sound plays.  With MazesFromStartUpMaps the
// maps read at start-up are taken instead, silently.
void StartMaze();

// The play screen's frame up to its drawing: the play frame, then the
// in-game key's effect on play (pause, next track chosen, debug mode).
// False, with nothing planned, when the rules ended the frame.
bool PlayingGameTick(PlayfieldPlan& plan);
// The game-over screen's frame in two steps, the caught player drawn
// between them: the countdown runs (true with the still maze's plan when
// the player has a direction to be shown caught); then at the countdown's
// end play resumes with a spare life, or "GAME OVER" shows (true with its
// plan) until the countdown hands over to the staff roll.
bool CountDownDeath(PlayfieldPlan& caught);
bool EndDeathSequence(PlayfieldPlan& gameOver);
// Both steps, for a frame that draws nothing.
void GameOverTick();

// The in-game music tracks, 1 to 4, in a ring: the one after and before.
Uint8 NextInGameTrack(Uint8 track);
Uint8 PreviousInGameTrack(Uint8 track);

// The sprite slot that the death sequence shows at DeathCountdown, -1 none.
int DeathSequenceSlot(Uint16 countdown, Uint8 direction);
