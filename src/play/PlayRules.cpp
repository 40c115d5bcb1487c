// The rules of one unpaused play frame: the player's move, ghosts touching
// the player, the ghosts' move, the scared time, eating, the extra life
// and the cleared maze; the start of a game and of a maze; a life lost.
// No display here, so the rules run in tests alone.
#include "PlayRules.h"

#include "Audio.h"
#include "Game.h"
#include "Tiles.h"
#include "Control.h"
#include "Recording.h"
#include "Visuals.h"

namespace {
// While scared time runs, the scared sound plays on each frame where the timer is a multiple of
// this.
const Uint8 ScaredPulseEvery = 15;
// Level stops rising here.
const Uint8 LevelLast = 255;

bool InBox(Sint16 value, Sint16 low, Sint16 high) { return value >= low && value <= high; }
}  // namespace

// Reads the drawn positions PlanGhostLayer recorded in the last planned frame. Scared ghosts get
// the wider box: a ghost drawn at 260 on both axes touches the player only while scared.
bool GhostTouchesPlayer(int g) {
    const Tiles& t = *TheTiles;
    Sint16 low = t.GhostStatus[g] == GhostNormal ? NormalTouchLow : ScaredTouchLow;
    Sint16 high = t.GhostStatus[g] == GhostNormal ? NormalTouchHigh : ScaredTouchHigh;
    return InBox(t.GhostScreenX[g], low, high) && InBox(t.GhostScreenY[g], low, high);
}

bool RunPlayRules() {
    Tiles& t = *TheTiles;

    t.MovePlayer();
    t.SteerPlayer(TheControl->Direction[AnyDevice]);
    t.TurnPlayer();

    // Ghosts as the player last saw them; a normal one ends the frame.
    for (int g = 0; g < GhostCount; g++) {
        if (!GhostTouchesPlayer(g)) continue;
        if (t.GhostStatus[g] == GhostNormal) {
            TheAudio->PlaySound(Death);
            TheGame->ScreenToDisplay = ScreenId::GameOverScreen;
            TheVisuals->DeathCountdown = DeathCountdownStart;
            return false;
        }
        if (t.GhostStatus[g] == GhostScared) {
            t.GhostStatus[g] = GhostEyes;
            TheAudio->PlaySound(EatGhost);
            t.GhostsEaten++;
            // The count only rises. The first eaten ghost scores 200 and the third 800. The eighth
            // scores nothing, and any ghost after that adds no points.
            if (t.GhostsEaten >= 1 && t.GhostsEaten <= 8) t.Score += GhostPoints[t.GhostsEaten - 1];
        }
    }

    t.MoveGhosts();

    // The scared period ends when the timer reaches 1, not 0. The next frame takes it to 0.
    if (t.ScaredTimer != 0) {
        t.ScaredTimer--;
        if (t.ScaredTimer == 1) t.EndScaredPeriod();
    }
    // Starting from 800, the sound plays at 795, 780 and so on down to 15.
    if (t.ScaredTimer != 0 && t.ScaredTimer % ScaredPulseEvery == 0)
        TheAudio->PlaySound(GhostsScared);

    // The pellet is taken once the player is aligned on either axis.
    if (t.PlayerOffsetX == 0 || t.PlayerOffsetY == 0) {
        Uint8& cell = t.PelletMap[MazeIndex(t.PlayerMapX, t.PlayerMapY)];
        if (cell != 0) {
            // A power pellet scares the ghosts and scores the same as a small one.
            if (cell == 2) t.ScareGhosts();
            t.Score += PelletPoints;
            t.PelletsEaten++;
            // This keeps the count from wrapping below zero.
            if (t.PelletsLeft > 0) t.PelletsLeft--;
            cell = 0;
            TheAudio->PlaySound(EatSmallPellet);
        }
    }

    // The score must pass ExtraLifeScore, not just reach it. Only ResetPlaySession clears the
    // flag, so this happens once per game.
    if (t.Score > ExtraLifeScore && t.ExtraLifeAwarded == 0) {
        t.Lives++;
        t.ExtraLifeAwarded = 1;
        TheAudio->PlaySound(OneUp);
    }

    if (t.PelletsLeft == 0) {
        if (t.Level != LevelLast) t.Level++;
        t.ResetActors(1);
        StartMaze();
    }
    return true;
}

Uint8 NextInGameTrack(Uint8 track) {
    // The tracks form a ring: 4 goes to 1, and 1 goes back to 4.
    return track >= InGameMusic4 ? Uint8(InGameMusic1) : Uint8(track + 1);
}

Uint8 PreviousInGameTrack(Uint8 track) {
    return track == InGameMusic1 ? Uint8(InGameMusic4) : Uint8(track - 1);
}

bool RunPlayFrame(PlayfieldPlan& plan) {
    // A paused frame skips the rules but is still planned, so the pellet blink and ghost animation
    // keep running.
    if (TheGame->GamePaused == 0 && !RunPlayRules()) return false;
    TheTiles->PlanPlayfieldFrame(1, plan);
    return true;
}

void StartGame(PlayfieldPlan& firstFrame) {
    TheGame->ScreenToDisplay = ScreenId::PlayingGameScreen;
    BeginRecordedGame();
    TheTiles->ResetPlaySession();
    TheTiles->ResetActors(0);
    StartMaze();
    TheTiles->PlanPlayfieldFrame(1, firstFrame);
}

void StartMaze() {
    Tiles& t = *TheTiles;
    if (t.MazesFromStartUpMaps) {
        t.SetTileMapFromValues(t.StartUpTileValues);
        t.SetReturnMapFromValues(t.StartUpReturnValues);
    } else {
        // Only a map read from its file is printed.
        if (t.LoadMazeMap(TileMapKind)) t.PrintMazeMap(TileMapKind);
        if (t.LoadMazeMap(ReturnMapKind)) t.PrintMazeMap(ReturnMapKind);
    }
    TheAudio->PlaySound(Start);
}

void Tiles::ResetPlaySession() {
    Score = 0;
    Lives = GameStartLives;
    Level = 0;
    DebugMode = 0;
    GhostsEaten = 0;
    PelletsEaten = 0;
    ExtraLifeAwarded = 0;
    ScaredDuration = GameStartScaredDuration;
    TheGame->GamePaused = 0;
}

bool Tiles::ResumeAfterDeath() {
    // With no lives left nothing is reset. In debug mode the life is not taken.
    if (Lives == 0) return false;
    if (DebugMode != 1) Lives--;
    ResetActors(0);
    TheGame->ScreenToDisplay = ScreenId::PlayingGameScreen;
    TheVisuals->DeathCountdown = 0;
    return true;
}
