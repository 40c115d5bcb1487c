// Verifier: worker threads that take jobs from the store and re-play each
// replay in a child process of its own.  The game's records are global, so a
// re-play owns its process; the child also bounds the CPU time one replay
// may take and keeps a crash in the re-play from taking the server down.
#pragma once
#include <atomic>
#include <condition_variable>
#include <deque>
#include <functional>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "ReplayCheck.h"
#include "ReplayLauncher.h"
#include "Store.h"

struct VerifierSettings {
    int Workers = 2;
    int64_t LeaseMs = 30000;   // a job whose worker went quiet this long goes to another
    int CpuSeconds = 20;       // one re-play's CPU time at most
    int MostAttempts = 3;      // a job whose re-play stopped this often is refused
};

// One re-play in a child forked from this process (PrepareReplayCheck
// already done here).  Calls stillWanted every tick while the child runs; a false
// answer ends the child and returns ExitStatus -1.
ReplayVerdict CheckReplayInChild(const std::string& bytes, int cpuSeconds, int64_t tickMs,
                                 const std::function<bool()>& stillWanted);

class Verifier {
public:
    // launchers: one per worker, started before any thread (may be empty).
    Verifier(Store& store, const VerifierSettings& settings,
             std::vector<std::unique_ptr<ReplayLauncher>> launchers = {});
    ~Verifier();
    void Start();
    // Stops taking jobs; a job being verified is given back for another.
    void Stop();
    // A job was queued by this process: a sleeping worker looks now.
    void Wake();
    // Waits up to ms for this process's workers to write the job's verdict;
    // true when they did (a verdict written elsewhere is not seen here).
    bool WaitForVerdict(int64_t jobId, int64_t ms);

private:
    void Work(int index);
    void VerifyJob(int index, const std::string& worker, const Job& job);
    void Finished(int64_t jobId);

    Store& Jobs;
    VerifierSettings Settings;
    std::vector<std::unique_ptr<ReplayLauncher>> Launchers;
    std::vector<std::thread> Workers;
    std::atomic<bool> Stopping{false};
    std::mutex Lock;
    std::condition_variable Queued;
    uint64_t WakeCount = 0;
    std::condition_variable Verdicts;
    std::deque<int64_t> RecentVerdicts;   // the newest job ids this process's workers finished
};

int64_t NowMs();
// One line on standard error, whole, whichever thread writes it.
void LogLine(const std::string& line);
