// Feeds arbitrary bytes to the window file's reader.  What it takes must be
// a scale and a view the window can open, and must read back unchanged.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "CommandLine.h"
#include "WindowFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    double scale = 1;
    int fullScreen = 0;
    if (!ParseWindowText(std::string(reinterpret_cast<const char*>(data), size), scale, fullScreen))
        return 0;
    if (scale < SmallestWindowScale || scale > LargestWindowScale) abort();
    if (fullScreen != 0 && fullScreen != 1) abort();
    double again = 0;
    int againFull = 0;
    if (!ParseWindowText(FormatWindowText(scale, fullScreen), again, againFull)) abort();
    if (again != scale || againFull != fullScreen) abort();
    return 0;
}
