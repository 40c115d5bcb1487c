// UnsavedRows in the browser: web/unsaved-rows.js holds the text and writes it
// to the page's localStorage, which takes it at once, as the page is left.
// The text goes byte for byte (the game's files are Latin-1), one
// character a byte; the rows' replays go in base64.  Only records the game
// could have written are taken; the others are set aside.  The write that
// stores the table records which records' rows it holds, so that each
// enters the table once (web/saves.js).
#include "UnsavedRows.h"

#include <cstdlib>

#include <emscripten.h>

#include "UnsavedRowsCheck.h"

namespace {
EM_JS(void, KeepWebUnsavedRows, (const char* text, int size), {
    if (typeof MunchorSaves === 'undefined') return;
    var chars = "";
    for (var i = 0; i < size; i++) chars += String.fromCharCode(HEAPU8[text + i]);
    MunchorSaves.keepIfLeft(chars);
});
EM_JS(void, KeepWebUnsavedReplay, (const char* bytes, int size), {
    if (typeof MunchorSaves === 'undefined') return;
    MunchorSaves.keepReplayIfLeft(HEAPU8.subarray(bytes, bytes + size));
});
EM_ASYNC_JS(void, TakeWebUnsavedRows, (const char* tablePath), {
    if (typeof MunchorSaves !== 'undefined') await MunchorSaves.takeLeft(UTF8ToString(tablePath));
});
// The next record taken, or null; malloc'd, ended by 0.
EM_JS(char*, NextWebUnsavedRows, (), {
    var text = typeof MunchorSaves === 'undefined' ? null : MunchorSaves.nextTakenIn();
    if (text === null) return 0;
    var copy = _malloc(text.length + 1);
    for (var i = 0; i < text.length; i++) HEAPU8[copy + i] = text.charCodeAt(i);
    HEAPU8[copy + text.length] = 0;
    return copy;
});
// The size of the given record's replay at index, or -1 past its last.
EM_JS(int, WebUnsavedReplaySize, (int index), {
    var replay = MunchorSaves.takenInReplay(index);
    return replay ? replay.length : -1;
});
EM_JS(void, CopyWebUnsavedReplay, (int index, char* into), {
    HEAPU8.set(MunchorSaves.takenInReplay(index), into);
});
// The record given last is taken (why null), or set aside for why.
EM_JS(void, DoneWebUnsavedRows, (const char* why), {
    MunchorSaves.doneTakenIn(why ? UTF8ToString(why) : null);
});
EM_JS(int, WebRowsStoredElsewhere, (), {
    return typeof MunchorSaves !== 'undefined' && MunchorSaves.takeStoredElsewhere() ? 1 : 0;
});
}  // namespace

void KeepUnsavedRows(const std::string& text, const std::vector<std::string>& replays) {
    KeepWebUnsavedRows(text.data(), int(text.size()));
    for (const std::string& replay : replays) KeepWebUnsavedReplay(replay.data(), int(replay.size()));
}

std::vector<UnsavedRowsOfAPage> TakeUnsavedRows(const std::string& tablePath) {
    std::vector<UnsavedRowsOfAPage> taken;
    TakeWebUnsavedRows(tablePath.c_str());
    while (char* text = NextWebUnsavedRows()) {
        std::string rows = text, why;
        free(text);
        if (UnsavedRowsTextIsTheGames(rows, why)) {
            UnsavedRowsOfAPage kept{rows, {}};
            for (int i = 0, size; (size = WebUnsavedReplaySize(i)) >= 0; i++) {
                kept.Replays.emplace_back(size_t(size), '\0');
                if (size) CopyWebUnsavedReplay(i, &kept.Replays.back()[0]);
            }
            taken.push_back(kept);
            DoneWebUnsavedRows(nullptr);
        } else {
            DoneWebUnsavedRows(why.c_str());
        }
    }
    return taken;
}

bool UnsavedRowsStoredElsewhere() { return WebRowsStoredElsewhere() != 0; }
