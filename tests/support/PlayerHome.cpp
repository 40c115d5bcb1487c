// A player's folders moved into a test's temporary folder (see PlayerHome.h).
#include "PlayerHome.h"

#include <cstdlib>
#include <sys/stat.h>

#include "Folders.h"

PlayerHome::PlayerHome(const std::string& home, const std::string& root)
    : SharedPath(root + "/games/munchor-vesper/"), Root(root), SavedShared(SharedGamesFolder) {
    // Keeps whether each variable was set apart from its text, so the destructor can tell an unset
    // variable from one set to an empty string and unset it again.
    for (const char* name : {"HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME"}) {
        const char* value = getenv(name);
        Saved.push_back({name, value != nullptr, value ? value : ""});
    }
    setenv("HOME", home.c_str(), 1);
    unsetenv("XDG_CONFIG_HOME");
    unsetenv("XDG_DATA_HOME");
    // SharedGamesFolder now points into this object's own SharedPath string, so it is only good
    // while the object lives; the destructor puts the earlier pointer back.
    SharedGamesFolder = SharedPath.c_str();
}

PlayerHome::~PlayerHome() {
    for (const SavedVariable& v : Saved) {
        if (v.WasSet)
            setenv(v.Name, v.Value.c_str(), 1);
        else
            unsetenv(v.Name);
    }
    SharedGamesFolder = SavedShared;
}

bool PlayerHome::MakeSharedFolder() const {
    return mkdir((Root + "/games").c_str(), 0755) == 0 && mkdir(SharedPath.c_str(), 0775) == 0;
}
