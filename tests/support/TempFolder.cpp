// Temporary folders for tests (see TempFolder.h).
#include "TempFolder.h"

#include <fstream>
#include <sstream>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <vector>

TempFolder::TempFolder(const char* prefix) {
    std::string pattern = std::string("/tmp/") + prefix + "-XXXXXX";
    // mkdtemp rewrites the X's in place, so it needs a writable, NUL-terminated copy of the
    // pattern.
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    // On failure Path stays empty, which Ok() reports and Enter and Remove treat as nothing to do.
    if (mkdtemp(name.data())) Path = name.data();
}

TempFolder::~TempFolder() {
    if (!Remove()) perror(Path.c_str());
}

bool TempFolder::Remove() {
    bool ok = true;
    if (!OldFolder.empty()) {
        ok = chdir(OldFolder.c_str()) == 0;
        OldFolder.clear();
    }
    if (Path.empty()) return ok;
    // Giving the owner back all rights first lets rm remove folders a test made unreadable or
    // unwritable.
    std::string remove = "chmod -R u+rwx '" + Path + "' && rm -rf '" + Path + "'";
    ok = system(remove.c_str()) == 0 && ok;
    Path.clear();
    return ok;
}

bool TempFolder::Enter() {
    if (Path.empty()) return false;
    char here[4096];
    if (!getcwd(here, sizeof here)) return false;
    if (chdir(Path.c_str()) != 0) return false;
    // Only the first Enter remembers where to return, so entering twice still leads back to the
    // folder before the first.
    if (OldFolder.empty()) OldFolder = here;
    return true;
}

std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream all;
    all << in.rdbuf();
    return all.str();
}

void WriteFile(const std::string& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary);
    out << text;
}
