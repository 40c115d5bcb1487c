// RowsLeft in the browser: web/saves.js holds the text and writes it to the
// page's localStorage, which takes it at once, as the page is left.  The
// text goes byte for byte (the game's files are Latin-1), one character a
// byte.
#include "RowsLeft.h"

#include <cstdlib>

#include <emscripten.h>

namespace {
EM_JS(void, KeepWebRowsIfLeft, (const char* text, int size), {
    if (typeof MunchorSaves === 'undefined') return;
    var chars = "";
    for (var i = 0; i < size; i++) chars += String.fromCharCode(HEAPU8[text + i]);
    MunchorSaves.keepIfLeft(chars);
});
// The next text kept by a page that was left, or null; malloc'd, ended by 0.
EM_JS(char*, TakeWebRowsLeft, (), {
    var text = typeof MunchorSaves === 'undefined' ? null : MunchorSaves.takeLeft();
    if (text === null) return 0;
    var copy = _malloc(text.length + 1);
    for (var i = 0; i < text.length; i++) HEAPU8[copy + i] = text.charCodeAt(i) & 0xff;
    HEAPU8[copy + text.length] = 0;
    return copy;
});
}  // namespace

void KeepRowsIfLeft(const std::string& text) { KeepWebRowsIfLeft(text.data(), int(text.size())); }

std::vector<std::string> TakeRowsLeft() {
    std::vector<std::string> texts;
    while (char* text = TakeWebRowsLeft()) {
        texts.push_back(text);
        free(text);
    }
    return texts;
}
