// RowsLeft in the browser: web/saves.js holds the text and writes it to the
// page's localStorage, which takes it at once, as the page is left.  The
// text goes byte for byte (the game's files are Latin-1), one character a
// byte.  Pages' records are taken under the lock the pages share, and only
// those the game could have written; the others are set aside.
#include "RowsLeft.h"

#include <cstdlib>

#include <emscripten.h>

#include "FolderLock.h"
#include "RowsLeftCheck.h"

namespace {
EM_JS(void, KeepWebRowsIfLeft, (const char* text, int size), {
    if (typeof MunchorSaves === 'undefined') return;
    var chars = "";
    for (var i = 0; i < size; i++) chars += String.fromCharCode(HEAPU8[text + i]);
    MunchorSaves.keepIfLeft(chars);
});
EM_ASYNC_JS(void, TakeWebRowsLeft, (int wait), {
    if (typeof MunchorSaves !== 'undefined') await MunchorSaves.takeLeft(wait);
});
// The next record taken, or null; malloc'd, ended by 0.
EM_JS(char*, NextWebRowsLeft, (), {
    var text = typeof MunchorSaves === 'undefined' ? null : MunchorSaves.nextTakenIn();
    if (text === null) return 0;
    var copy = _malloc(text.length + 1);
    for (var i = 0; i < text.length; i++) HEAPU8[copy + i] = text.charCodeAt(i);
    HEAPU8[copy + text.length] = 0;
    return copy;
});
// The record given last is taken (why null), or set aside for why.
EM_JS(void, DoneWebRowsLeft, (const char* why), {
    MunchorSaves.doneTakenIn(why ? UTF8ToString(why) : null);
});
EM_JS(int, WebRowsMayBeTaken, (), {
    return typeof MunchorSaves !== 'undefined' && MunchorSaves.comingBack ? 1 : 0;
});
EM_ASYNC_JS(int, TakeWebRowsTaken, (), {
    return await MunchorSaves.takeLeftTaken() ? 1 : 0;
});
EM_JS(int, WebRowsTaken, (), {
    return typeof MunchorSaves !== 'undefined' && MunchorSaves.leftTaken ? 1 : 0;
});
}  // namespace

void KeepRowsIfLeft(const std::string& text) { KeepWebRowsIfLeft(text.data(), int(text.size())); }

std::vector<std::string> TakeRowsLeft() {
    std::vector<std::string> texts;
    TakeWebRowsLeft(FolderLockWaitMilliseconds);
    while (char* text = NextWebRowsLeft()) {
        std::string rows = text, why;
        free(text);
        if (RowsLeftTextIsTheGames(rows, why)) {
            texts.push_back(rows);
            DoneWebRowsLeft(nullptr);
        } else {
            DoneWebRowsLeft(why.c_str());
        }
    }
    return texts;
}

bool RowsKeptWereTaken() {
    // Asked once a frame: the page waits only while it is coming back.
    if (!WebRowsMayBeTaken() && !WebRowsTaken()) return false;
    return TakeWebRowsTaken() != 0;
}
