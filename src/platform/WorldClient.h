// WorldClient: the world table's client.  While the game-start page shows
// it asks the table for a ticket; a game started once the ticket is in hand
// draws from the ticket's seed, and its replay goes to the table when the
// game's own pages after it (the name entry) are over.  A game whose ticket
// has not arrived by its start is a local game only.  Without a world table
// configured nothing here does anything: no request, no thread, no file and
// no word anywhere.
#pragma once
#include <string>

#include "SDL.h"

// The world file beside the options file: one line, the table's address.
extern const char* const WorldFileName;
// Beside it: the submissions the table has not answered yet, sent again at
// the next run.
extern const char* const WorldWaitingFileName;
// The name a game goes to the table under when no name was typed for it
// (it took no row of the machine's own table).
extern const char* const WorldDefaultName;

// Once the player's folders are known: the table at the command line's
// address (--world), else at the one in the world file; in the browser, the
// one the page was built with.  Submissions left waiting by an earlier run
// are sent now.
void StartWorldClient(const std::string& commandLineAddress);
// After each frame's screen has run: a ticket is asked for when the
// game-start page shows; a ticketed game's replay is sent once its end pages
// are over; answers that arrived are shown.
void KeepWorldClientInStep();
// The game-start page is starting a game: its ticket's seed, when a ticket
// for the game's mode and speed is in hand.
void StartingWorldGame();
// The run ends: what is still unanswered waits in the waiting file.
void StopWorldClient();

// The table's names of a game mode and speed: "standard", "chasing";
// "slow", "normal", "fast".  nullptr for any other.
const char* WorldModeName(Uint8 mode);
const char* WorldSpeedName(Uint8 speed);
// "World table: 12th of 340, Standard" (without " of N" when the table did
// not say how many rows it holds: of == 0).
std::string WorldRankLine(unsigned rank, unsigned of, const std::string& mode);

// What each build does over the network (WorldClient.desktop.cpp through
// libcurl in a thread of its own, WorldClient.browser.cpp through the page).
bool WorldTableConfigured();
void StartWorldTransport(const std::string& commandLineAddress);
void AskForWorldTicket(Uint8 mode, Uint8 speed);
// Takes the ticket that arrived for this mode and speed: its seed.  False
// when none is in hand.  The ticket is then the starting game's.
bool TakeWorldTicket(Uint8 mode, Uint8 speed, unsigned& seed);
// Sends the game of the ticket taken last, under the name.
void SubmitWorldGame(const std::string& name, const std::string& mode,
                     const std::string& replayBytes);
void ShowWorldAnswers();
void StopWorldTransport();
