// A fresh folder under /tmp for one test, removed with everything in it
// when the object goes; on request the test runs inside it and comes back
// to the old working folder afterwards.
#pragma once
#include <string>

class TempFolder {
public:
    // /tmp/<prefix>-XXXXXX; Ok() is false when it could not be made.
    explicit TempFolder(const char* prefix = "munchor");
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    bool Ok() const { return !Path.empty(); }
    // Makes the folder the working folder until the object goes; false when
    // that failed.
    bool Enter();
    // Leaves the folder if entered and removes it, also where a test took
    // away its own rights; true when it is gone.  The destructor does it
    // when the test did not.
    bool Remove();

    std::string Path;

private:
    std::string OldFolder;
};

// A test's own files: the whole contents of a file ("" when it cannot be
// read), and a file written with exactly this text.
std::string ReadFile(const std::string& path);
void WriteFile(const std::string& path, const std::string& text);
