// The folder lock in the browser: the browser's own lock, shared by the
// game's tabs and taken through web/saves.js.  Taking it brings in what
// other tabs saved to IndexedDB, letting it go stores what this tab wrote.
// The game waits for each step without blocking the page.
#include "FolderLock.h"

#include <emscripten.h>

namespace {
EM_ASYNC_JS(int, TakeWebLock, (const char* folder, int exclusive, int wait), {
    if (typeof MunchorSaves === 'undefined') return -1;
    return await MunchorSaves.lock(UTF8ToString(folder), exclusive != 0, wait);
});
EM_JS(void, LetWebLockGo, (int lock), {
    if (typeof MunchorSaves !== 'undefined') MunchorSaves.release(lock);
});
EM_ASYNC_JS(void, BringInWebSaves, (), {
    if (typeof MunchorSaves !== 'undefined') await MunchorSaves.pull();
});
EM_JS(int, WebLockWasLost, (), {
    return typeof MunchorSaves !== 'undefined' && MunchorSaves.takeLeaseLost() ? 1 : 0;
});
EM_ASYNC_JS(void, StoreWebSaves, (), {
    if (typeof MunchorSaves !== 'undefined') await MunchorSaves.push();
});
}  // namespace

FolderLock::FolderLock(const std::string& folder, LockFor use, std::string* failure)
    : Handle(TakeWebLock(folder.c_str(), use == LockFor::Writing, FolderLockWaitMilliseconds)) {
    if (failure) failure->clear();
    if (Handle < 0) {
        if (failure) *failure = folder + ": another tab of the game holds it";
        return;
    }
    BringInWebSaves();
}

bool FolderLock::Held() const { return Handle >= 0; }

FolderLock::~FolderLock() {
    if (Handle < 0) return;
    StoreWebSaves();
    LetWebLockGo(Handle);
}

bool FolderLockWasLost() { return WebLockWasLost() != 0; }
