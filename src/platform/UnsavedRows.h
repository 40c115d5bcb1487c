// UnsavedRows: this run's high-score rows not yet in the saved table, kept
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
// text), or "" for none, and the replays of those rows that have one.
// Called when they change.  A replay the page cannot keep costs its row
// nothing: the rows are kept without it, and one line says so.
void KeepUnsavedRows(const std::string& text, const std::vector<std::string>& replays);

// The rows one page kept, with their replays.
struct UnsavedRowsOfAPage {
    std::string Rows;
    std::vector<std::string> Replays;
};

// The rows pages kept when they were left, each page's once, for the
// table saved at tablePath.  A page's rows stay kept until a save stores
// them in that table: whichever page's save comes first stores them, and
// the others' saves are refused (UnsavedRowsStoredElsewhere).
std::vector<UnsavedRowsOfAPage> TakeUnsavedRows(const std::string& tablePath);

// True once after a save of this page's rows was refused because another
// page had stored them already (rows this page took in, or its own, kept
// as it was frozen and taken in elsewhere): the table holds them, and this
// page forgets its unsaved rows.  Asked before each save; false where pages
// are never left.
bool UnsavedRowsStoredElsewhere();
