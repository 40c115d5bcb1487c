// SavedFiles: the settings file and the high-score file, read once at
// start-up and written once at a normal exit.  Each file is one value a
// line; a line of more than 19 characters gives its first 19 and spoils the
// rest of the file, which then reads as empty lines, like a missing end.
#include "SavedFiles.h"

#include <climits>
#include <cstdio>
#include <cstring>

#include "Audio.h"
#include "Game.h"
#include "Platform.h"
#include "UserFolders.h"

namespace {
const size_t LineBufferSize = 20;  // a line holds at most 19 characters

// Takes the lines of a file one by one, the way the game has always read
// them: at most 19 characters; a longer line fails the reader, and from
// then on, as past the end of the file, every line is empty.
class LineReader {
public:
    explicit LineReader(const std::string& text) : Failed(false), At(0) {
        // A file written on Windows ends its lines with "\r\n"; read it as
        // a text stream there would.
        Text.reserve(text.size());
        for (size_t i = 0; i < text.size(); i++)
            if (!(text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n'))
                Text += text[i];
    }

    std::string NextLine() {
        std::string line;
        if (Failed || At >= Text.size()) {
            Failed = true;
            return line;
        }
        while (At < Text.size() && Text[At] != '\n' && line.size() < LineBufferSize - 1)
            line += Text[At++];
        if (At < Text.size() && Text[At] == '\n')
            At++;
        else if (At < Text.size())
            Failed = true;  // the line did not fit
        return line;
    }

private:
    std::string Text;
    bool Failed;
    size_t At;
};

// A name keeps at most 11 characters and its terminating zero; it ends at a
// zero byte, and carriage returns at its end (from a file edited on
// Windows) are no part of it.
std::string NameFrom(const std::string& line) {
    std::string name = line.substr(0, HighScoreNameSize - 1);
    name = name.substr(0, name.find('\0'));
    while (!name.empty() && name.back() == '\r') name.pop_back();
    return name;
}

int NextNumber(LineReader& reader) { return ReadSavedNumber(reader.NextLine().c_str()); }

bool IsSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

std::string Number(long value) {
    char buffer[24];
    snprintf(buffer, sizeof buffer, "%ld\n", value);
    return buffer;
}
}  // namespace

int ReadSavedNumber(const char* text) {
    while (IsSpace(*text)) text++;
    bool negative = false;
    if (*text == '+' || *text == '-') negative = *text++ == '-';
    long long value = 0;
    const long long limit = (long long)INT_MAX + 1;  // enough to saturate either way
    for (; *text >= '0' && *text <= '9'; text++) {
        value = value * 10 + (*text - '0');
        if (value > limit) value = limit;
    }
    if (negative) value = -value;
    if (value > INT_MAX) return INT_MAX;
    if (value < INT_MIN) return INT_MIN;
    return int(value);
}

void ParseSettingsText(const std::string& text) {
    LineReader reader(text);
    Game& game = *TheGame;
    // Each number keeps as much as its field holds.
    game.GameMode = Uint8(NextNumber(reader));
    game.GameSpeed = Uint8(NextNumber(reader));
    game.DisplayPlayfieldMap = Uint8(NextNumber(reader));
    game.DisplayBackground = Uint8(NextNumber(reader));
    TheAudio->MusicVolume = NextNumber(reader);
    TheAudio->SoundVolume = NextNumber(reader);
    // The saved speed sets the pace from the first frame, not only after a
    // visit to the options screen.
    if (game.GameSpeed < 3) game.FrameDelay = FrameDelayForSpeed[game.GameSpeed];
}

std::string FormatSettingsText() {
    const Game& game = *TheGame;
    return Number(game.GameMode) + Number(game.GameSpeed) + Number(game.DisplayPlayfieldMap) +
           Number(game.DisplayBackground) + Number(TheAudio->MusicVolume) +
           Number(TheAudio->SoundVolume);
}

void ParseHighScoresText(const std::string& text) {
    LineReader reader(text);
    Game& game = *TheGame;
    for (int mode = 0; mode < GameModeCount; mode++) {
        for (int row = 0; row < HighScoreRows; row++) {
            std::string name = NameFrom(reader.NextLine());
            std::memset(game.HighScoreNames[mode][row], 0, HighScoreNameSize);
            std::memcpy(game.HighScoreNames[mode][row], name.data(), name.size());
            game.HighScoreLevels[mode][row] = Uint16(NextNumber(reader));
            game.HighScoreScores[mode][row] = Uint32(NextNumber(reader));
        }
    }
}

std::string FormatHighScoresText() {
    const Game& game = *TheGame;
    std::string text;
    for (int mode = 0; mode < GameModeCount; mode++) {
        for (int row = 0; row < HighScoreRows; row++) {
            text += game.HighScoreNames[mode][row];
            text += '\n';
            text += Number(game.HighScoreLevels[mode][row]);
            // Written as "%d" of an int, so that every score reads back the same.
            text += Number(int(game.HighScoreScores[mode][row]));
        }
    }
    return text;
}

void LoadSettingsAndHighScores() {
    if (!TheUserFolders) return;
    std::string text;
    std::string folder = TheUserFolders->ApplicationDataFolder;
    if (!folder.empty() && ReadWholeFile(folder + SettingsFileName, false, text))
        ParseSettingsText(text);

    folder = TheUserFolders->SharedDocumentsFolder;
    if (!folder.empty() &&
        ReadWholeFile(folder + HighScoreFileName, FolderIsShared(folder), text))
        ParseHighScoresText(text);
}

void SaveSettingsAndHighScores() {
    if (!TheUserFolders) return;
    // A failure is not reported, and one file's failure does not stop the other.
    std::string folder = TheUserFolders->ApplicationDataFolder;
    if (!folder.empty()) WriteWholeFile(folder + SettingsFileName, FormatSettingsText(), false);

    folder = TheUserFolders->SharedDocumentsFolder;
    if (!folder.empty())
        WriteWholeFile(folder + HighScoreFileName, FormatHighScoresText(), FolderIsShared(folder));
}
