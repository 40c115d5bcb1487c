// GameData: when the game's data files are there.
#pragma once

// True where the data comes over a network while the game starts (a
// browser): the fonts and the fade tile come first, for the first page,
// and WaitForGameData returns once the rest of the pictures, the maze maps
// and the sounds the game plays are there too; music may come later still
// (web/late-audio.js).  On the desktop everything is there from the start.
extern const bool DataArrivesLate;
void WaitForGameData();
