// The world table's network on the desktop: libcurl in one thread of its
// own, so that no frame ever waits on the table.  The frame loop hands jobs
// over (a ticket to ask for, a game to send) and takes back the table's
// answers, which go to standard output and the window's title.  A game is
// written to the waiting file before it is sent and leaves the file only
// once the table has answered it (taken or refused), so a game sent while
// the table is down, or when the run ends first, goes again at the next run.
#include "WorldClient.h"

#include <condition_variable>
#include <cstdio>
#include <deque>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include <curl/curl.h>
#include <nlohmann/json.hpp>

#include "Files.h"
#include "UserFolders.h"

namespace {
using Json = nlohmann::json;

// A ticket or a game's answer should come within these; a game's answer
// waits for the table to re-play it.
const long ConnectSeconds = 10;
const long TicketSeconds = 30;
const long SubmitSeconds = 300;
// TakeBody refuses any answer larger than this (1 << 20 = 1048576 bytes), and curl then stops the
// transfer, so such an answer ends as status 0 with a Failure line.
const size_t LargestAnswerBytes = 1 << 20;

// One entry of the worker's queue. A ticket job fills Mode, Speed and Generation and leaves Line
// empty; a game job fills only Line, as in Queue({false, 0, 0, 0, line}).
struct WorldJob {
    bool IsTicket;
    Uint8 Mode, Speed;     // a ticket's
    unsigned Generation;   // a ticket's: only the latest one asked for counts
    std::string Line;      // a game's line in the waiting file
};

// The one ticket fetched and not yet taken. AskForWorldTicket and TakeWorldTicket both reset it,
// and the worker fills it only for the current generation.
struct HeldTicket {
    bool Arrived = false;
    Uint8 Mode = 0, Speed = 0;
    std::string Ticket;
    unsigned Seed = 0;
};

std::string Address;       // without a trailing '/'; empty: no table
std::string WaitingPath;   // empty when the player has no folder
std::thread Worker;
std::mutex Lock;           // guards everything below and the waiting file
std::condition_variable JobsChanged;
std::deque<WorldJob> Jobs;
bool Stopping = false;
// Bumped by each ask and each take. FetchTicket drops an answer whose job carries another number:
// ask gives 1, the game starts and the take makes it 2, and the late answer for 1 is thrown away.
unsigned TicketGeneration = 0;
HeldTicket Ticket;
// Set by TakeWorldTicket and cleared once SubmitWorldGame has written its line; while it is empty
// no game is sent.
std::string TicketInPlay;  // the ticket of the game running or last finished
// Lines for standard output; the ones marked also go to the window's title.
std::vector<std::pair<std::string, bool>> Answers;
// The window's own title, read the first time an answer goes to the title, so each later answer
// replaces the last one instead of piling up behind it.
std::string CaptionBase;

// --- the waiting file: one game a line,
// "<ticket>\t<name>\t<mode>\t<replay in base64>"

std::string Base64(const std::string& bytes) {
    static const char Letters[] =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string text;
    // Four letters for each three bytes, rounded up: 5 bytes reserve (5 + 2) / 3 * 4 = 8.
    text.reserve((bytes.size() + 2) / 3 * 4);
    size_t at = 0;
    // Whole groups of three bytes, six bits to a letter.
    for (; at + 2 < bytes.size(); at += 3) {
        Uint32 n = Uint32(Uint8(bytes[at])) << 16 | Uint32(Uint8(bytes[at + 1])) << 8 |
                   Uint8(bytes[at + 2]);
        for (int shift = 18; shift >= 0; shift -= 6) text += Letters[(n >> shift) & 63];
    }
    // One byte left gives two letters and "==", two bytes give three letters and "="; empty input
    // gives an empty string.
    if (at < bytes.size()) {
        Uint32 n = Uint32(Uint8(bytes[at])) << 16;
        if (at + 1 < bytes.size()) n |= Uint32(Uint8(bytes[at + 1])) << 8;
        text += Letters[(n >> 18) & 63];
        text += Letters[(n >> 12) & 63];
        text += at + 1 < bytes.size() ? Letters[(n >> 6) & 63] : '=';
        text += '=';
    }
    return text;
}

// Empty lines are skipped, so a trailing newline or a blank line yields nothing; a '\r' stays in
// its line.
std::vector<std::string> SplitLines(const std::string& text) {
    std::vector<std::string> lines;
    size_t at = 0;
    while (at < text.size()) {
        size_t end = text.find('\n', at);
        if (end == std::string::npos) end = text.size();
        if (end > at) lines.push_back(text.substr(at, end - at));
        at = end + 1;
    }
    return lines;
}

struct WaitingGame {
    std::string Ticket, Name, Mode, Replay;
};

// The four fields of a waiting line; false for a line that is not one.
bool SplitWaitingLine(const std::string& line, WaitingGame& game) {
    std::vector<std::string> fields;
    size_t at = 0;
    for (;;) {
        size_t end = line.find('\t', at);
        // With npos the field runs to the line's end.
        fields.push_back(line.substr(at, end == std::string::npos ? end : end - at));
        if (end == std::string::npos) break;
        at = end + 1;
    }
    // More tabs make more fields and the line is refused; the name and the mode may be empty, the
    // ticket and the replay may not.
    if (fields.size() != 4 || fields[0].empty() || fields[3].empty()) return false;
    game = {fields[0], fields[1], fields[2], fields[3]};
    return true;
}

// No path, no file or an unreadable file all give no lines.
std::vector<std::string> ReadWaitingLines() {
    std::string text;
    if (WaitingPath.empty() || !ReadWholeFile(WaitingPath, false, text)) return {};
    return SplitLines(text);
}

// An empty list removes the file, so the file exists only while some game waits. Once the worker
// runs, callers hold Lock around it.
void WriteWaitingLines(const std::vector<std::string>& lines) {
    if (WaitingPath.empty()) return;
    if (lines.empty()) {
        std::remove(WaitingPath.c_str());
        return;
    }
    std::string text, failure;
    for (const std::string& line : lines) text += line + "\n";
    if (!WriteWholeFile(WaitingPath, text, false, &failure))
        printf("World table: could not keep the unsent games in %s: %s\n", WaitingPath.c_str(),
               failure.c_str());
}

// Only the first line equal to the sent one goes; when none matches the file is left as it is.
void DropWaitingLine(const std::string& sent) {
    std::vector<std::string> lines = ReadWaitingLines();
    for (size_t at = 0; at < lines.size(); at++)
        if (lines[at] == sent) {
            lines.erase(lines.begin() + long(at));
            WriteWaitingLines(lines);
            return;
        }
}

// --- one request ------------------------------------------------------------

struct Reply {
    long Status = 0;       // 0: no answer at all
    std::string Body;
    std::string Failure;   // curl's line when there was no answer
};

// curl's write callback: returning less than size * count makes curl fail the transfer with a
// write error.
size_t TakeBody(char* data, size_t size, size_t count, void* into) {
    std::string& body = *static_cast<std::string*>(into);
    if (body.size() + size * count > LargestAnswerBytes) return 0;
    body.append(data, size * count);
    return size * count;
}

// A run that ends cuts a request short.
int CutShortWhenStopping(void*, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    std::lock_guard<std::mutex> hold(Lock);
    // A nonzero return from the progress callback makes curl abort the transfer, so
    // StopWorldTransport need not wait out a whole SubmitSeconds.
    return Stopping ? 1 : 0;
}

// One blocking JSON POST to Address + path. Status stays 0 and Failure is set when curl got no
// answer; otherwise Status is whatever code came back, with the body.
Reply Post(const std::string& path, const std::string& body, long seconds) {
    Reply reply;
    CURL* curl = curl_easy_init();
    if (!curl) {
        reply.Failure = "libcurl could not start";
        return reply;
    }
    char error[CURL_ERROR_SIZE] = "";
    struct curl_slist* headers = curl_slist_append(nullptr, "Content-Type: application/json");
    std::string url = Address + path;
    curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
    curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers);
    curl_easy_setopt(curl, CURLOPT_POSTFIELDS, body.c_str());
    curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE, long(body.size()));
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT, ConnectSeconds);
    curl_easy_setopt(curl, CURLOPT_TIMEOUT, seconds);
    // Without this, curl's timeouts could use signals, which a thread of its own must not receive.
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, error);
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, TakeBody);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &reply.Body);
    // Turns the progress callback on; without it CutShortWhenStopping is never called.
    curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, CutShortWhenStopping);
    CURLcode result = curl_easy_perform(curl);
    if (result == CURLE_OK) {
        curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &reply.Status);
    } else {
        // The error buffer's fuller line when curl wrote one, else curl's name for the code.
        reply.Failure = *error ? error : curl_easy_strerror(result);
    }
    curl_slist_free_all(headers);
    curl_easy_cleanup(curl);
    return reply;
}

// The answer's JSON object, or an empty one when it is none.
Json AnswerOf(const Reply& reply) {
    // Parsing without exceptions gives a discarded value for text that is no JSON; anything but an
    // object becomes an empty one, so later contains() checks simply find nothing.
    Json answer = Json::parse(reply.Body, nullptr, false);
    return answer.is_object() ? answer : Json::object();
}

// The first line of the answer's "error" string, else "status 503" and the like.
std::string ErrorOf(const Reply& reply) {
    Json answer = AnswerOf(reply);
    if (answer.contains("error") && answer["error"].is_string()) {
        std::string line = answer["error"].get<std::string>();
        return line.substr(0, line.find('\n'));
    }
    return "status " + std::to_string(reply.Status);
}

// The first of the names holding an unsigned number, tried in order; negative or fractional values
// count as absent, and 0 means none was found.
unsigned NumberIn(const Json& answer, std::initializer_list<const char*> names) {
    for (const char* name : names)
        if (answer.contains(name) && answer[name].is_number_unsigned())
            return answer[name].get<unsigned>();
    return 0;
}

// Called from the worker; the line waits in Answers until the frame loop's next ShowWorldAnswers.
void Tell(const std::string& line, bool inTitle = true) {
    std::lock_guard<std::mutex> hold(Lock);
    Answers.push_back({line, inTitle});
}

void FetchTicket(const WorldJob& job) {
    Json request = {{"mode", WorldModeName(job.Mode)}, {"speed", WorldSpeedName(job.Speed)}};
    Reply reply = Post("/v1/tickets", request.dump(), TicketSeconds);
    Json answer = AnswerOf(reply);
    // Only 200 and 201 can carry a ticket.
    if (reply.Status == 200 || reply.Status == 201) {
        if (answer.contains("ticket") && answer["ticket"].is_string() && answer.contains("seed") &&
            answer["seed"].is_number_unsigned()) {
            std::lock_guard<std::mutex> hold(Lock);
            // A newer ask or a take came first: this ticket is no one's.
            if (job.Generation != TicketGeneration) return;
            Ticket.Arrived = true;
            Ticket.Mode = job.Mode;
            Ticket.Speed = job.Speed;
            Ticket.Ticket = answer["ticket"].get<std::string>();
            // Read as 64 bits and cut to unsigned.
            Ticket.Seed = unsigned(answer["seed"].get<Uint64>());
            Answers.push_back({"World table: the ticket is in hand, the next game counts", false});
            return;
        }
        Tell("World table: no ticket (the answer was no ticket): the next game is local only");
        return;
    }
    if (reply.Status == 0)
        Tell("World table: no ticket (" + reply.Failure + "): the next game is local only");
    else
        Tell("World table: no ticket (" + ErrorOf(reply) + "): the next game is local only");
}

void SendGame(const WorldJob& job) {
    WaitingGame game;
    if (!SplitWaitingLine(job.Line, game)) return;
    Json request = {{"ticket", game.Ticket}, {"name", game.Name}, {"replay", game.Replay}};
    Reply reply = Post("/v1/scores", request.dump(), SubmitSeconds);
    Json answer = AnswerOf(reply);
    // The table gave a lasting answer: 2xx, 3xx and every 4xx except 408 and 429. Those drop the
    // line from the waiting file; no answer, 408, 429 and 5xx (say 503) leave it for the next run.
    bool answered = reply.Status >= 200 && reply.Status < 500 && reply.Status != 429 &&
                    reply.Status != 408;
    if (answered) {
        std::lock_guard<std::mutex> hold(Lock);
        DropWaitingLine(job.Line);
    }
    if (reply.Status >= 200 && reply.Status < 300) {
        std::string mode = answer.contains("mode") && answer["mode"].is_string()
                               ? answer["mode"].get<std::string>()
                               : game.Mode;
        unsigned rank = NumberIn(answer, {"rank"});
        // The row count under whichever of these names the answer uses; 0 drops " of N" from the
        // line.
        unsigned of = NumberIn(answer, {"of", "total", "rows", "count"});
        unsigned score = NumberIn(answer, {"score"});
        if (rank)
            Tell(WorldRankLine(rank, of, mode));
        else
            Tell("World table: score " + std::to_string(score) + " taken, below the table's rows");
    } else if (answered) {
        Tell("World table: refused: " + ErrorOf(reply));
    } else {
        std::string why = reply.Status == 0 ? reply.Failure : ErrorOf(reply);
        Tell("World table: not sent (" + why + "); the game waits in " + WaitingPath +
             " for the next run");
    }
}

void WorkerLoop() {
    for (;;) {
        WorldJob job;
        {
            std::unique_lock<std::mutex> hold(Lock);
            JobsChanged.wait(hold, [] { return Stopping || !Jobs.empty(); });
            // Stopping wins over queued jobs; games still queued stay in the waiting file.
            if (Stopping) return;
            job = Jobs.front();
            Jobs.pop_front();
        }
        if (job.IsTicket)
            FetchTicket(job);
        else
            SendGame(job);
    }
}

// The worker is woken after the lock is released, so it does not wake only to block on it.
void Queue(const WorldJob& job) {
    {
        std::lock_guard<std::mutex> hold(Lock);
        Jobs.push_back(job);
    }
    JobsChanged.notify_one();
}

std::string TrimmedFirstLine(const std::string& text) {
    std::string line = text.substr(0, text.find('\n'));
    size_t first = line.find_first_not_of(" \t\r");
    size_t last = line.find_last_not_of(" \t\r");
    return first == std::string::npos ? std::string() : line.substr(first, last - first + 1);
}
}  // namespace

bool WorldTableConfigured() { return !Address.empty(); }

void StartWorldTransport(const std::string& commandLineAddress) {
    std::string folder = TheUserFolders ? TheUserFolders->ApplicationDataFolder : "";
    std::string address = commandLineAddress, text;
    // The command line's address beats the file's.
    if (address.empty() && !folder.empty() && ReadWholeFile(folder + WorldFileName, false, text))
        address = TrimmedFirstLine(text);
    if (address.empty()) return;
    if (address.compare(0, 7, "http://") != 0 && address.compare(0, 8, "https://") != 0) {
        printf("World table: '%s' is no http:// or https:// address; games stay local\n",
               address.c_str());
        return;
    }
    while (!address.empty() && address.back() == '/') address.pop_back();
    // Started before the worker thread and before any request.
    if (curl_global_init(CURL_GLOBAL_DEFAULT) != CURLE_OK) {
        printf("World table: libcurl could not start; games stay local\n");
        return;
    }
    // Set only after every check has passed, so any failure above leaves WorldTableConfigured
    // false and nothing else started.
    Address = address;
    if (!folder.empty()) WaitingPath = folder + WorldWaitingFileName;
    printf("World table: %s\n", Address.c_str());
    // The games an earlier run could not send go first.
    for (const std::string& line : ReadWaitingLines()) {
        WaitingGame game;
        if (SplitWaitingLine(line, game))
            Queue({false, 0, 0, 0, line});
        else
            printf("World table: a line of %s is no game; it is left there\n", WaitingPath.c_str());
    }
    Worker = std::thread(WorkerLoop);
}

void AskForWorldTicket(Uint8 mode, Uint8 speed) {
    unsigned generation;
    {
        std::lock_guard<std::mutex> hold(Lock);
        // The job carries this number; an answer for any earlier ask is dropped.
        generation = ++TicketGeneration;
        Ticket = HeldTicket();
    }
    Queue({true, mode, speed, generation, ""});
}

bool TakeWorldTicket(Uint8 mode, Uint8 speed, unsigned& seed) {
    std::lock_guard<std::mutex> hold(Lock);
    bool fits = Ticket.Arrived && Ticket.Mode == mode && Ticket.Speed == speed;
    if (fits) {
        seed = Ticket.Seed;
        TicketInPlay = Ticket.Ticket;
    }
    Ticket = HeldTicket();
    // A ticket asked for and not yet here is the next game's no more.
    TicketGeneration++;
    return fits;
}

void SubmitWorldGame(const std::string& name, const std::string& mode,
                     const std::string& replayBytes) {
    // Nothing is sent without a taken ticket; a name with a tab or a newline would break the
    // waiting line's four fields and the game is dropped.
    if (TicketInPlay.empty() || name.find_first_of("\t\n") != std::string::npos) return;
    std::string line = TicketInPlay + "\t" + name + "\t" + mode + "\t" + Base64(replayBytes);
    {
        std::lock_guard<std::mutex> hold(Lock);
        // Written to the file before it is queued, so a run that ends before the answer still
        // leaves it there.
        std::vector<std::string> lines = ReadWaitingLines();
        lines.push_back(line);
        WriteWaitingLines(lines);
    }
    TicketInPlay.clear();
    Queue({false, 0, 0, 0, line});
}

void ShowWorldAnswers() {
    std::vector<std::pair<std::string, bool>> lines;
    {
        std::lock_guard<std::mutex> hold(Lock);
        // Swapped out under the lock and printed outside it, so the worker is not held up by
        // printing or by the title.
        lines.swap(Answers);
    }
    for (const auto& [line, inTitle] : lines) {
        printf("%s\n", line.c_str());
        fflush(stdout);
        if (!inTitle) continue;
        if (CaptionBase.empty()) {
            char* caption = nullptr;
            SDL_WM_GetCaption(&caption, nullptr);
            CaptionBase = caption ? caption : "";
        }
        std::string title = CaptionBase + " - " + line;
        SDL_WM_SetCaption(title.c_str(), nullptr);
    }
}

void StopWorldTransport() {
    if (Address.empty()) return;
    {
        std::lock_guard<std::mutex> hold(Lock);
        Stopping = true;
    }
    JobsChanged.notify_all();
    // Waits for the request in hand, which the progress callback cuts short now that Stopping is
    // set.
    if (Worker.joinable()) Worker.join();
    ShowWorldAnswers();
    // Only after the worker has stopped using curl.
    curl_global_cleanup();
    // Afterwards WorldTableConfigured is false and a second call returns at once.
    Address.clear();
}
