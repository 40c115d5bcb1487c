// UnsavedRowsCheck: the strict reader of rows a page kept as it was left.  The
// files' own reader forgives (a number is read up to its first other
// character, a long line is cut); rows that enter a table from outside the
// game are not forgiven anything.
#include "UnsavedRowsCheck.h"

#include <climits>
#include <limits>
#include <vector>

#include "Control.h"
#include "Game.h"
#include "Tiles.h"

namespace {
// The lines of a text each ended by '\n'; false when the text does not end
// with one.
bool SplitLines(const std::string& text, std::vector<std::string>& lines) {
    size_t at = 0;
    while (at < text.size()) {
        size_t end = text.find('\n', at);
        if (end == std::string::npos) return false;
        lines.push_back(text.substr(at, end - at));
        at = end + 1;
    }
    return true;
}

// A number as the game writes it ("%d" of a value from 0 to most): digits
// only, no sign, no leading zero.
bool WrittenNumber(const std::string& line, long long most, long long& value) {
    if (line.empty() || line.size() > 10 || (line[0] == '0' && line.size() > 1)) return false;
    value = 0;
    for (char c : line) {
        if (c < '0' || c > '9') return false;
        value = value * 10 + (c - '0');
    }
    return value <= most;
}

bool TypedName(const std::string& line) {
    if (line.size() > NameLength) return false;
    for (char c : line)
        if (!NameCharacter(Uint8(c))) return false;
    return true;
}
}  // namespace

bool UnsavedRowsTextIsTheGames(const std::string& text, std::string& why) {
    // A table's file writes a score as an int, a level is the play's counter.
    const long long mostScore = INT_MAX;
    const long long mostLevel = std::numeric_limits<decltype(Tiles::Level)>::max();
    std::vector<std::string> lines;
    if (!SplitLines(text, lines)) {
        why = "its last line is not ended";
        return false;
    }
    size_t at = 0;
    long long value = 0;
    for (int mode = 0; mode < GameModeCount; mode++) {
        if (at >= lines.size() || !WrittenNumber(lines[at++], HighScoreRows, value)) {
            why = "mode " + std::to_string(mode) + " has no count of rows from 0 to " +
                  std::to_string(HighScoreRows);
            return false;
        }
        for (long long row = 0; row < value; row++) {
            std::string place = "mode " + std::to_string(mode) + " row " + std::to_string(row + 1);
            long long number = 0;
            if (at + 3 > lines.size()) {
                why = place + " is missing";
                return false;
            }
            if (!TypedName(lines[at])) {
                why = place + " has a name the game cannot type";
                return false;
            }
            if (!WrittenNumber(lines[at + 1], mostLevel, number)) {
                why = place + " has a level out of 0 to " + std::to_string(mostLevel);
                return false;
            }
            if (!WrittenNumber(lines[at + 2], mostScore, number)) {
                why = place + " has a score out of 0 to " + std::to_string(mostScore);
                return false;
            }
            at += 3;
        }
    }
    if (at != lines.size()) {
        why = "more lines follow its rows";
        return false;
    }
    return true;
}
