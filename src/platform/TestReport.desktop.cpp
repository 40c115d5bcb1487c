// The test report on the desktop: a file named in MUNCHOR_REPORT.
#include "TestReport.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace {
int TestReportDescriptor = -1;
}

void OpenTestReport() {
    const char* path = getenv("MUNCHOR_REPORT");
    if (!path || !*path || TestReportDescriptor >= 0) return;
    TestReportDescriptor = open(path, O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0600);
    if (TestReportDescriptor < 0)
        fprintf(stderr, "Could not open the test report %s: %s\n", path, strerror(errno));
}

void WriteTestReport(const char* line) {
    if (TestReportDescriptor < 0) return;
    // One write a line, so that a reader never sees half of one.  A lost
    // line only makes the waiting test fail, so its failure is not handled.
    std::string text = std::string(line) + "\n";
    ssize_t written = write(TestReportDescriptor, text.data(), text.size());
    (void)written;
}
