// ReplayLauncher: the launcher process, its children and the worker's side
// of the two pipes between them.
#include "ReplayLauncher.h"

#include <dirent.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <chrono>
#include <cstring>
#include <sstream>

namespace {
// Steady clock, so a deadline is not moved when the wall clock is set; only differences between
// two calls are used.
int64_t MonotonicMs() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

// The child's answer on its pipe: "status score level frames\nline".
std::string FormatVerdict(const ReplayVerdict& verdict) {
    // Four numbers and a newline, then the line. Level goes through int so a Uint8 is written as
    // digits, not as a character: status 0, score 1200, level 7, frames 5400, line "ok" gives "0
    // 1200 7 5400\nok".
    std::ostringstream out;
    out << verdict.ExitStatus << ' ' << verdict.Played.Score << ' ' << int(verdict.Played.Level) << ' '
        << verdict.FramesPlayed << '\n'
        << verdict.Line;
    return out.str();
}

// Reverses FormatVerdict: false when any of the four numbers is missing; get() skips the newline
// and getline keeps the rest only up to any further newline.
bool ParseVerdict(const std::string& text, ReplayVerdict& verdict) {
    std::istringstream in(text);
    int level = 0;
    if (!(in >> verdict.ExitStatus >> verdict.Played.Score >> level >> verdict.FramesPlayed)) return false;
    verdict.Played.Level = Uint8(level);
    in.get();
    std::getline(in, verdict.Line);
    return true;
}

// ExitStatus 2 with score, level and frames left at zero.
ReplayVerdict Stopped(const std::string& line) {
    ReplayVerdict verdict{};
    verdict.ExitStatus = 2;
    verdict.Line = line;
    return verdict;
}

// Loops over partial writes and retries EINTR; a write of zero or an error stops it with false and
// the rest unsent.
bool WriteAll(int fd, const void* data, size_t size) {
    const char* bytes = static_cast<const char*>(data);
    while (size > 0) {
        ssize_t n = write(fd, bytes, size);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        bytes += n;
        size -= size_t(n);
    }
    return true;
}

// Like WriteAll; a read of 0 means the other end closed, so false here is how each side learns its
// peer is gone.
bool ReadAll(int fd, void* data, size_t size) {
    char* bytes = static_cast<char*>(data);
    while (size > 0) {
        ssize_t n = read(fd, bytes, size);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        bytes += n;
        size -= size_t(n);
    }
    return true;
}

// The worker's words to its launcher: a job (its size, CPU seconds and
// bytes follow), or the end of the running one.
const char NewJob = 'J', EndJob = 'K';

// What the launcher sends back for each job, before the child's answer.
struct AnswerHead {
    // Sent as raw struct bytes, padding included; both ends run the same program, so the layout
    // agrees.
    int32_t WaitStatus;
    uint8_t Late, Unwanted;
    uint32_t Size;
};

// One job in the launcher: fork, watch, reap, answer.  False when the
// server is gone (its request pipe closed).
bool LaunchOne(int requests, int answers, const std::string& bytes, int cpuSeconds) {
    int childOut[2];
    AnswerHead head{0, 0, 0, 0};
    std::string answer;
    bool serverGone = false;
    // If the pipe fails no fork is tried and child is -1.
    pid_t child = pipe2(childOut, O_CLOEXEC) == 0 ? fork() : -1;
    // The child drops the launcher's pipes, so only the launcher holds them; the server's end of
    // the answer pipe can still report the launcher gone while a child lives. RunReplayChild never
    // returns.
    if (child == 0) {
        close(requests);
        close(answers);
        close(childOut[0]);
        RunReplayChild(childOut[1], bytes, cpuSeconds);
    }
    if (child < 0) {
        // Check reads WaitStatus -1 with Late and Unwanted both zero as no process.
        head.WaitStatus = -1;  // no child: told apart below
    } else {
        close(childOut[1]);
        // For example 10 CPU seconds give a deadline 35000 ms away.
        int64_t deadline = MonotonicMs() + ReplayWallClockMs(cpuSeconds);
        bool open = true;
        while (open) {
            // Waits on the child's output and on the request pipe together, so an EndJob or the
            // server closing stops the wait at once.
            struct pollfd ready[2] = {{childOut[0], POLLIN, 0}, {requests, POLLIN, 0}};
            int64_t left = deadline - MonotonicMs();
            if (left <= 0) {
                head.Late = 1;
                break;
            }
            // A poll error other than EINTR leaves open true, so the child is killed below.
            if (poll(ready, 2, int(left)) < 0 && errno != EINTR) break;
            if (ready[0].revents) {
                char buffer[4096];
                ssize_t got = read(childOut[0], buffer, sizeof buffer);
                if (got > 0) answer.append(buffer, size_t(got));
                // End of file or a real error ends the reading; EINTR just loops.
                if (got == 0 || (got < 0 && errno != EINTR)) open = false;
            }
            if (ready[1].revents) {
                char word = 0;
                // One byte read means an EndJob; a failed read (0 at end of file) means the server
                // closed its request pipe, and then no answer is written at all. Either way the
                // child is killed below.
                if (read(requests, &word, 1) != 1) serverGone = true;
                head.Unwanted = 1;  // the only word that comes during a job is EndJob
                break;
            }
        }
        close(childOut[0]);
        // Only a child that closed its own pipe, neither late nor unwanted, is left to exit; every
        // other case is killed, then reaped either way.
        if (!open && !head.Late && !head.Unwanted) {
            // Its pipe closed: the child is ending by itself.
        } else {
            kill(child, SIGKILL);
        }
        int status = 0;
        // waitpid is retried across EINTR; the status is what VerdictFromChild decodes.
        while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
        }
        head.WaitStatus = status;
    }
    // No answer is written when no one is left to read it.
    if (serverGone) return false;
    // Size tells Check how many answer bytes follow the head.
    head.Size = uint32_t(answer.size());
    return WriteAll(answers, &head, sizeof head) && WriteAll(answers, answer.data(), answer.size());
}

// Closes every descriptor but standard input, output, error and these two:
// another launcher's pipe held open here would never tell it the server
// is gone.
void KeepOnly(int first, int second) {
    // Descriptors are listed first and closed only after closedir, so closing does not disturb the
    // directory walk; the walk's own descriptor and "." entries are skipped. Without /proc nothing
    // is closed.
    DIR* folder = opendir("/proc/self/fd");
    if (!folder) return;
    std::vector<int> open;
    while (dirent* entry = readdir(folder)) {
        int fd = atoi(entry->d_name);
        if (entry->d_name[0] != '.' && fd > 2 && fd != first && fd != second && fd != dirfd(folder))
            open.push_back(fd);
    }
    closedir(folder);
    for (int fd : open) close(fd);
}

[[noreturn]] void RunLauncher(int requests, int answers) {
    KeepOnly(requests, answers);
    // Gone with the server, even when it is killed outright.
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    for (;;) {
        char word = 0;
        uint32_t size = 0, cpuSeconds = 0;
        if (!ReadAll(requests, &word, 1)) _exit(0);
        if (word != NewJob) continue;  // an EndJob that came after its job's answer
        // The job's layout: 'J', a uint32 size, uint32 CPU seconds, then size bytes, in the order
        // Check writes them.
        if (!ReadAll(requests, &size, sizeof size) || !ReadAll(requests, &cpuSeconds, sizeof cpuSeconds)) _exit(0);
        std::string bytes(size, '\0');
        if (!ReadAll(requests, bytes.data(), size)) _exit(0);
        // False from LaunchOne means the request pipe closed.
        if (!LaunchOne(requests, answers, bytes, int(cpuSeconds))) _exit(0);
    }
}
}  // namespace

// Three wall seconds per CPU second plus five: 2 CPU seconds give 11000 ms.
int64_t ReplayWallClockMs(int cpuSeconds) { return int64_t(cpuSeconds) * 3000 + 5000; }

[[noreturn]] void RunReplayChild(int out, const std::string& bytes, int cpuSeconds) {
    sigset_t none;
    sigemptyset(&none);
    // The mask inherited through the fork is cleared and SIGXCPU set back to its default, so the
    // soft CPU limit ends the child; the hard limit one second later sends SIGKILL. With 10:
    // SIGXCPU at 10 s of CPU, SIGKILL at 11.
    pthread_sigmask(SIG_SETMASK, &none, nullptr);
    signal(SIGXCPU, SIG_DFL);
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    struct rlimit cpu = {rlim_t(cpuSeconds), rlim_t(cpuSeconds + 1)};
    setrlimit(RLIMIT_CPU, &cpu);
    std::string answer = FormatVerdict(CheckReplay(bytes));
    // Exit 0 only when the whole verdict is written; 3 makes VerdictFromChild report no answer.
    _exit(WriteAll(out, answer.data(), answer.size()) ? 0 : 3);
}

ReplayVerdict VerdictFromChild(int waitStatus, bool late, bool unwanted, const std::string& answer) {
    // Checks run in this order: unwanted, late, a signal, then the exit code and the parse.
    if (unwanted) {
        ReplayVerdict verdict = Stopped("");
        verdict.ExitStatus = -1;
        return verdict;
    }
    if (late) return Stopped("replay could not be verified: its re-play took too long");
    if (WIFSIGNALED(waitStatus)) {
        int signal = WTERMSIG(waitStatus);
        // Both CPU-limit signals read as too much time; a late child was already answered above.
        if (signal == SIGXCPU || signal == SIGKILL)
            return Stopped("replay could not be verified: its re-play took too much time");
        return Stopped("replay could not be verified: its re-play stopped (signal " + std::to_string(signal) + ")");
    }
    ReplayVerdict verdict{};
    if (!WIFEXITED(waitStatus) || WEXITSTATUS(waitStatus) != 0 || !ParseVerdict(answer, verdict))
        return Stopped("replay could not be verified: its re-play gave no answer");
    return verdict;
}

ReplayLauncher::~ReplayLauncher() { Forget(); }

void ReplayLauncher::Forget() {
    // Closing Requests first makes the launcher's read see end of file and _exit; waiting before
    // that would block for good. Calling it twice does nothing more, as both fields end at -1.
    if (Requests >= 0) close(Requests);
    if (Answers >= 0) close(Answers);
    Requests = Answers = -1;
    if (Launcher > 0) {
        // Its request pipe closed: it ends by itself.
        while (waitpid(Launcher, nullptr, 0) < 0 && errno == EINTR) {
        }
    }
    Launcher = -1;
}

bool ReplayLauncher::Start(std::string& error) {
    int in[2], out[2];
    // O_CLOEXEC keeps these ends out of any program the process later execs.
    if (pipe2(in, O_CLOEXEC) != 0) {
        error = std::string("no pipe for the re-play launcher: ") + strerror(errno);
        return false;
    }
    if (pipe2(out, O_CLOEXEC) != 0) {
        error = std::string("no pipe for the re-play launcher: ") + strerror(errno);
        close(in[0]);
        close(in[1]);
        return false;
    }
    pid_t launcher = fork();
    if (launcher < 0) {
        error = std::string("no process for the re-play launcher: ") + strerror(errno);
        for (int end : {in[0], in[1], out[0], out[1]}) close(end);
        return false;
    }
    if (launcher == 0) {
        close(in[1]);
        close(out[0]);
        RunLauncher(in[0], out[1]);
    }
    // The server keeps only its write end of one pipe and the read end of the other; holding
    // out[1] as well would keep Answers from ever reporting the launcher gone.
    close(in[0]);
    close(out[1]);
    Launcher = launcher;
    Requests = in[1];
    Answers = out[0];
    return true;
}

ReplayVerdict ReplayLauncher::Check(const std::string& bytes, int cpuSeconds, int64_t tickMs,
                                    const std::function<bool()>& stillWanted) {
    // Size and CPU seconds are sent as uint32, as RunLauncher reads them.
    uint32_t size = uint32_t(bytes.size()), cpu = uint32_t(cpuSeconds);
    if (!Running() || !WriteAll(Requests, &NewJob, 1) || !WriteAll(Requests, &size, sizeof size) || !WriteAll(Requests, &cpu, sizeof cpu) ||
        !WriteAll(Requests, bytes.data(), bytes.size())) {
        Forget();
        return Stopped("server error: the re-play launcher stopped");
    }
    bool askedToEnd = false;
    // Waits in tickMs slices; after each quiet slice stillWanted is asked, and once it says no,
    // EndJob is sent; the loop still waits for the launcher's answer, which then carries Unwanted.
    // A failed EndJob write is tried again next slice.
    for (;;) {
        struct pollfd ready = {Answers, POLLIN, 0};
        int n = poll(&ready, 1, int(tickMs));
        if (n > 0) break;
        if (n < 0 && errno != EINTR) break;
        if (n == 0 && !askedToEnd && !stillWanted()) {
            askedToEnd = WriteAll(Requests, &EndJob, 1);
        }
    }
    AnswerHead head;
    std::string answer;
    // A head over 1 MiB (1u << 20 bytes) is taken as a broken launcher.
    if (!ReadAll(Answers, &head, sizeof head) || head.Size > (1u << 20)) {
        Forget();
        return Stopped("server error: the re-play launcher stopped");
    }
    // The answer's bytes follow the head; a short read means the launcher ended.
    answer.resize(head.Size);
    if (!ReadAll(Answers, answer.data(), head.Size)) {
        Forget();
        return Stopped("server error: the re-play launcher stopped");
    }
    if (head.WaitStatus == -1 && !head.Late && !head.Unwanted)
        return Stopped("server error: no process for the re-play");
    return VerdictFromChild(head.WaitStatus, head.Late, head.Unwanted, answer);
}

std::vector<std::unique_ptr<ReplayLauncher>> StartReplayLaunchers(int count, std::string& error) {
    std::vector<std::unique_ptr<ReplayLauncher>> launchers;
    for (int i = 0; i < count; i++) {
        launchers.push_back(std::make_unique<ReplayLauncher>());
        // One failure returns no launchers; those already started are destroyed, which closes
        // their pipes and reaps them.
        if (!launchers.back()->Start(error)) return {};
    }
    return launchers;
}
