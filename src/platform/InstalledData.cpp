// The installed data folder and the one guard on opening its files (the
// same in the browser, whose data folder is packed with the page).
#include "InstalledData.h"

#include <cstdio>
#include <sys/stat.h>
#include <unistd.h>

// The installed data folder as seen from the program's own folder, e.g.
// "../share/games/munchor-vesper" for /usr/games/munchor-vesper.
#ifndef MUNCHOR_DATA_FROM_PROGRAM
#define MUNCHOR_DATA_FROM_PROGRAM "../share/munchor-vesper"
#endif

namespace {
const char* const DataFromProgram = MUNCHOR_DATA_FROM_PROGRAM;
const char* const DataFolderName = "/data";
}  // namespace

bool IsRegularDataFile(const char* path) {
    struct stat info;
    return path && stat(path, &info) == 0 && S_ISREG(info.st_mode);
}

bool ReadDataFile(const char* path, std::string& bytes) {
    // A map is 27 x 27 pixels; a picture of up to 1024 pixels a side at 32
    // bits, with its headers, is the most a map file may hold.
    const size_t MostDataBytes = 4 * 1024 * 1024 + 64 * 1024;
    if (!IsRegularDataFile(path)) return false;
    FILE* file = fopen(path, "rb");
    if (!file) return false;
    bytes.clear();
    char chunk[4096];
    size_t got;
    while (bytes.size() < MostDataBytes && (got = fread(chunk, 1, sizeof chunk, file)) > 0)
        bytes.append(chunk, got);
    bool ok = !ferror(file);
    fclose(file);
    if (bytes.size() > MostDataBytes) bytes.resize(MostDataBytes);
    return ok;
}

bool EnterInstalledDataFolder() {
    char program[4096];
    ssize_t length = readlink("/proc/self/exe", program, sizeof program - 1);
    if (length <= 0) return true;
    program[length] = '\0';
    std::string folder(program);
    size_t slash = folder.rfind('/');
    if (slash == std::string::npos) return true;
    folder = folder.substr(0, slash + 1) + DataFromProgram;
    struct stat info;
    std::string data = folder + DataFolderName;
    if (stat(data.c_str(), &info) != 0 || !S_ISDIR(info.st_mode)) return true;
    return chdir(folder.c_str()) == 0;
}
