// The rules of one play frame, the ghost points, the death sequence's
// pictures and the texts of the game-start screen: everything the play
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

bool GhostTouchesPlayer(int g);
// Steps 1 to 8 of an unpaused play frame.  False when a normal ghost caught
// the player and the frame ended there.
bool RunPlayRules();

// The sprite slot that the death sequence shows at DeathCountdown, -1 none.
int DeathSequenceSlot(Uint16 countdown, Uint8 direction);

extern const char* const CreditLines[3];
extern const char* const TrackNames[5];
