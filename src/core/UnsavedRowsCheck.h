// UnsavedRowsCheck: whether a text of rows kept by a page that was left
// (UnsavedRows) is one the game itself could have written.  Such a text comes
// from the browser's localStorage, which any script of the site, an
// extension or the player may change: a row is taken only when each of its
// parts is one a game can make.
#pragma once
#include <string>

// True when the text is rows waiting for a table exactly as the game
// writes them (for each game mode the number of rows, 0 to 5, then each
// row's name, level and score, one a line): a name of the letters the name
// entry types and no longer than it takes, a level a game reaches, a score
// as the table's file holds it.  Otherwise why names the first part that
// is not, in one line.
bool UnsavedRowsTextIsTheGames(const std::string& text, std::string& why);
