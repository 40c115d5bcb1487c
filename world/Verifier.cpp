// Verifier: the workers and the child process each re-play runs in.
#include "Verifier.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <sstream>

// Wall-clock milliseconds since 1970; the lease times this file passes to the store are computed
// from it.
int64_t NowMs() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

// Joins line and newline into one buffer so each line goes out in a single write call.
void LogLine(const std::string& line) {
    std::string whole = line + "\n";
    ssize_t written = write(STDERR_FILENO, whole.data(), whole.size());
    (void)written;
}

namespace {
const int64_t IdlePollMs = 50;    // how often an idle worker looks for jobs queued by another server
const size_t RecentVerdictsKept = 1024;  // far more than the submissions that wait at once

// ExitStatus 2 rather than -1, so VerifyJob records a failed pipe or fork as a refusal with this
// line instead of giving the job back.
ReplayVerdict Stopped(const std::string& line) {
    ReplayVerdict verdict{};
    verdict.ExitStatus = 2;
    verdict.Line = line;
    return verdict;
}
}  // namespace

ReplayVerdict CheckReplayInChild(const std::string& bytes, int cpuSeconds, int64_t tickMs,
                                 const std::function<bool()>& stillWanted) {
    int pipeEnds[2];
    if (pipe2(pipeEnds, O_CLOEXEC) != 0) return Stopped("server error: no pipe for the re-play");
    pid_t child = fork();
    if (child < 0) {
        close(pipeEnds[0]);
        close(pipeEnds[1]);
        return Stopped("server error: no process for the re-play");
    }
    if (child == 0) RunReplayChild(pipeEnds[1], bytes, cpuSeconds);
    // The parent drops its write end so read returns 0 once the child's copy closes; without this
    // the loop would never see end of file.
    close(pipeEnds[1]);

    // The CPU limit ends a busy child; the wall-clock one a child that waits.
    int64_t deadline = NowMs() + ReplayWallClockMs(cpuSeconds);
    std::string answer;
    bool wanted = true, late = false;
    for (;;) {
        struct pollfd ready = {pipeEnds[0], POLLIN, 0};
        // Waits at most one tick, so stillWanted is asked at least that often while the child is
        // quiet; arriving data loops straight back to read.
        int n = poll(&ready, 1, int(tickMs));
        if (n > 0) {
            char buffer[4096];
            ssize_t got = read(pipeEnds[0], buffer, sizeof buffer);
            if (got > 0) {
                answer.append(buffer, size_t(got));
                continue;
            }
            // End of file means the child has finished writing; a read error falls through to the
            // checks below.
            if (got == 0) break;
        }
        if (!(wanted = stillWanted())) break;
        if (NowMs() > deadline) {
            late = true;
            break;
        }
    }
    close(pipeEnds[0]);
    // Only an abandoned or late child is killed; after end of file it is simply reaped.
    if (!wanted || late) kill(child, SIGKILL);
    int status = 0;
    // Retries when a signal interrupts waitpid, so a signal does not leave the child unreaped.
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    return VerdictFromChild(status, late, !wanted, answer);
}

Verifier::Verifier(Store& store, const VerifierSettings& settings,
                   std::vector<std::unique_ptr<ReplayLauncher>> launchers)
    : Jobs(store), Settings(settings), Launchers(std::move(launchers)) {}

Verifier::~Verifier() { Stop(); }

void Verifier::Start() {
    for (int i = 0; i < Settings.Workers; i++) Workers.emplace_back([this, i] { Work(i); });
}

void Verifier::Stop() {
    // Set before Wake so sleeping workers see it in their wait predicate; a second Stop from the
    // destructor joins nothing, since Workers is cleared.
    Stopping = true;
    Wake();
    for (std::thread& worker : Workers) worker.join();
    Workers.clear();
}

void Verifier::Wake() {
    std::lock_guard<std::mutex> hold(Lock);
    // Bumped under the lock, the counter lets a worker that read it before TakeJob notice a wake
    // that came meanwhile and skip its sleep.
    WakeCount++;
    Queued.notify_all();
}

bool Verifier::WaitForVerdict(int64_t jobId, int64_t ms) {
    std::unique_lock<std::mutex> hold(Lock);
    // Finds the job only while it is among the newest RecentVerdictsKept finished ids; one
    // finished longer ago reads as not finished.
    return Verdicts.wait_for(hold, std::chrono::milliseconds(ms), [&] {
        return std::find(RecentVerdicts.begin(), RecentVerdicts.end(), jobId) != RecentVerdicts.end();
    });
}

void Verifier::Finished(int64_t jobId) {
    std::lock_guard<std::mutex> hold(Lock);
    RecentVerdicts.push_back(jobId);
    if (RecentVerdicts.size() > RecentVerdictsKept) RecentVerdicts.pop_front();
    Verdicts.notify_all();
}

void Verifier::Work(int index) {
    char host[256] = "";
    // The buffer starts zeroed and one byte is held back, so the name stays terminated even when
    // gethostname truncates.
    gethostname(host, sizeof host - 1);
    // Unique among every worker of every server on one database.
    std::string name = std::string(host) + ":" + std::to_string(getpid()) + ":" + std::to_string(NowMs()) + "/" +
                       std::to_string(index);
    // Logs only the first failure of a run and slows polling to once a second until TakeJob
    // succeeds again.
    bool storeFailing = false;
    while (!Stopping) {
        uint64_t seen;
        {
            std::lock_guard<std::mutex> hold(Lock);
            // Read before TakeJob: a Wake after this point changes WakeCount and ends the wait
            // below at once.
            seen = WakeCount;
        }
        Job job;
        bool taken = false;
        try {
            taken = Jobs.TakeJob(name, NowMs(), Settings.LeaseMs, job);
            storeFailing = false;
        } catch (const StoreError& error) {
            if (!storeFailing) LogLine(std::string("munchor-world: worker cannot take jobs: ") + error.what());
            storeFailing = true;
        }
        if (taken) {
            try {
                VerifyJob(index, name, job);
            } catch (const StoreError& error) {
                // Its lease runs out and another worker takes it.
                LogLine("munchor-world: job " + std::to_string(job.Id) + " left unfinished: " + error.what());
            }
            continue;
        }
        std::unique_lock<std::mutex> hold(Lock);
        Queued.wait_for(hold, std::chrono::milliseconds(storeFailing ? 1000 : IdlePollMs),
                        [&] { return WakeCount != seen || Stopping; });
    }
}

void Verifier::VerifyJob(int index, const std::string& worker, const Job& job) {
    // Attempts counts takes: with MostAttempts 3 the fourth take refuses without re-playing,
    // saying the re-play stopped 3 times.
    if (job.Attempts > Settings.MostAttempts) {
        std::string line = "replay could not be verified: its re-play stopped " +
                           std::to_string(job.Attempts - 1) + " times";
        Jobs.RefuseJob(job.Id, worker, line);
        Finished(job.Id);
        LogLine("munchor-world: job " + std::to_string(job.Id) + " refused: " + line);
        return;
    }
    LogLine("munchor-world: verifying job " + std::to_string(job.Id));
    // About four renewals per lease, never under 50 ms apart: a 30000 ms lease gives 7500 ms
    // ticks.
    int64_t tickMs = std::max<int64_t>(50, Settings.LeaseMs / 4);
    // False once the server stops or the store no longer lets this worker renew, which ends the
    // re-play.
    auto stillWanted = [&] { return !Stopping && Jobs.RenewLease(job.Id, worker, NowMs() + Settings.LeaseMs); };
    // The worker's launcher when it has one that runs; else the server forks
    // the re-play itself (slower, as sound).
    ReplayLauncher* launcher = size_t(index) < Launchers.size() ? Launchers[size_t(index)].get() : nullptr;
    ReplayVerdict verdict = launcher && launcher->Running()
                                ? launcher->Check(job.Replay, Settings.CpuSeconds, tickMs, stillWanted)
                                : CheckReplayInChild(job.Replay, Settings.CpuSeconds, tickMs, stillWanted);
    // -1 is an abandoned re-play: when stopping, the job is released, which costs no attempt;
    // otherwise the lease was lost and its new holder owns the job.
    if (verdict.ExitStatus == -1) {
        if (Stopping) Jobs.ReleaseJob(job.Id, worker);
        LogLine("munchor-world: job " + std::to_string(job.Id) + " given back unverified");
        return;
    }
    bool done;
    if (verdict.ExitStatus == 0) {
        VerifiedGame game{verdict.Played.Score, verdict.Played.Level, verdict.FramesPlayed, verdict.Line};
        done = Jobs.AcceptJob(job.Id, worker, game, NowMs());
    } else {
        done = Jobs.RefuseJob(job.Id, worker, verdict.Line);
    }
    // Signalled even when done is false, so WaitForVerdict returns instead of waiting out its
    // time.
    Finished(job.Id);
    LogLine("munchor-world: job " + std::to_string(job.Id) + (done ? " " : " (taken by another meanwhile) ") +
            (verdict.ExitStatus == 0 ? "accepted: " : "refused: ") + verdict.Line);
}
