// RowsLeft: this run's high-score rows not yet in the saved table, kept
// when the game ends without a word.  A browser page may be reloaded or
// closed at any moment (during the name entry, whose row is saved only once
// the name is done, or while the browser's store fails); the page then
// keeps the rows at once, without waiting for the store, and the game's
// next start takes them in.  The desktop saves at every ending and keeps
// none here.
#pragma once
#include <string>
#include <vector>

// The rows to keep should the page be left now (the waiting-rows file's
// text), or "" for none.  Called when they change.
void KeepRowsIfLeft(const std::string& text);

// The rows pages kept when they were left, each page's text once: taking
// them removes them.
std::vector<std::string> TakeRowsLeft();

// True once after another page took in the rows this page kept as it was
// left, when the page comes back after all (a browser freezes a hidden tab
// and wakes it later): those rows are that page's to save now, and this
// one forgets them.  Asked once a frame; false where pages are never left.
bool RowsKeptWereTaken();
