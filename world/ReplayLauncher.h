// ReplayLauncher: a small process forked at start-up, before the server has
// threads, connections or a heap of any size, that forks one child per
// re-play.  Forking the server itself for every game costs far more than the
// re-play (its pages are copied on write in both processes, across all its
// threads); forking the launcher costs little, and every re-play still starts
// from the same clean records in a process of its own, under the CPU limit,
// with a wall-clock limit the launcher keeps, and a crash ends the child alone.
#pragma once
#include <sys/types.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ReplayCheck.h"

class ReplayLauncher {
public:
    ~ReplayLauncher();
    // Forks the launcher now; call it before any thread starts and after
    // PrepareReplayCheck.  False with a line when it cannot.
    bool Start(std::string& error);
    // One re-play in a child of the launcher.  Calls stillWanted every tickMs
    // while the child runs; a false answer ends the child and returns
    // ExitStatus -1.  A launcher that is gone answers ExitStatus 2 and
    // Running() turns false.
    ReplayVerdict Check(const std::string& bytes, int cpuSeconds, int64_t tickMs,
                        const std::function<bool()>& stillWanted);
    bool Running() const { return Launcher > 0; }

private:
    void Forget();
    pid_t Launcher = -1;
    int Requests = -1;  // jobs in, and the word that ends the running one
    int Answers = -1;   // one framed answer per job out
};

// One launcher for each verifying worker.
std::vector<std::unique_ptr<ReplayLauncher>> StartReplayLaunchers(int count, std::string& error);

// How the re-play's child ended (a wait status), or that it was ended for
// its wall-clock time or because it was no longer wanted, into the verdict.
ReplayVerdict VerdictFromChild(int waitStatus, bool late, bool unwanted, const std::string& answer);
// The child's side: re-plays under the CPU limit, writes its verdict, exits.
[[noreturn]] void RunReplayChild(int out, const std::string& bytes, int cpuSeconds);
// The wall-clock time a re-play with this CPU limit may take.
int64_t ReplayWallClockMs(int cpuSeconds);
