// GameDataArrival: when the game's data files arrive: at once on the
// desktop, late and in two parts in a browser.
#pragma once

// True where the data comes over a network while the game starts (a
// browser): the game starts with its program alone, WaitForFirstPageData
// returns once the fonts, the fade tile and the icon are there, for the
// first page, and WaitForGameData once the rest of the pictures, the maze
// maps and the sounds the game plays are there too; music may come later
// still (web/late-audio.js).  On the desktop everything is there from the
// start.
extern const bool DataArrivesLate;
void WaitForFirstPageData();
void WaitForGameData();
