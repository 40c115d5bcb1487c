// A player's folders moved into a test's own temporary folder: HOME points
// there, the XDG variables are unset, and the machine's shared games folder
// becomes <root>/games/munchor-vesper/ (absent until a test makes it), so a
// test never touches a real player's files or the real shared folder.
// Everything is put back when the object goes.
#pragma once
#include <string>
#include <vector>

class PlayerHome {
public:
    PlayerHome(const std::string& home, const std::string& root);
    ~PlayerHome();
    PlayerHome(const PlayerHome&) = delete;
    PlayerHome& operator=(const PlayerHome&) = delete;

    // Makes the shared folder as an installation does: <root>/games at
    // 0755, the shared folder in it at 0775.  False when either fails.
    bool MakeSharedFolder() const;

    std::string SharedPath;

private:
    struct SavedVariable {
        const char* Name;
        bool WasSet;
        std::string Value;
    };
    std::string Root;
    std::vector<SavedVariable> Saved;
    const char* SavedShared;
};
