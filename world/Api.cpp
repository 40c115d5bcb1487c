// Api: tickets, submissions, tables, replays and health.  Every answer is
// JSON; every refusal is {"error": "one line"}.
#include "Api.h"

#include <httplib.h>

#include <nlohmann/json.hpp>
#include <thread>

#include "Admission.h"
#include "Base64.h"
#include "Names.h"
#include "Replay.h"
#include "Tickets.h"
#include "Verifier.h"

namespace {
using nlohmann::json;

// Every route's reply goes through here or Refuse, so each body is serialised JSON with its
// content type set.
void Answer(httplib::Response& response, int status, const json& body) {
    response.status = status;
    response.set_content(body.dump(), "application/json");
}

// The logger below parses this {"error": line} shape back out of failed responses.
void Refuse(httplib::Response& response, int status, const std::string& line) {
    Answer(response, status, {{"error", line}});
}

// Lines for statuses the server raises before any route runs; the error handler uses them only
// when the body is still empty.
const char* ReasonFor(int status) {
    switch (status) {
    case 400: return "request is not understood";
    case 404: return "no such resource";
    case 405: return "method not allowed here";
    case 413: return "request body is too large (a replay may have 1 MB at most)";
    case 414: return "request address is too long";
    default: return "request refused";
    }
}

// A verdict written by this process's workers wakes its submission at once;
// one written by another server's is looked for soon, then further apart.
const int64_t FirstVerdictPollMs = 20, LongestVerdictPollMs = 100;
}  // namespace

// Both rate limits take the same burst from the options but their own per-minute rate; local may
// be null, and then submissions poll the store by sleeping.
WorldApi::WorldApi(Store& store, const std::string& key, const WorldOptions& options, Verifier* local)
    : Data(store),
      Key(key),
      Options(options),
      Local(local),
      TicketLimit(options.TicketsPerMinute, options.RateBurst),
      SubmissionLimit(options.SubmissionsPerMinute, options.RateBurst) {}

std::string WorldApi::ClientAddress(const void* request) const {
    const httplib::Request& req = *static_cast<const httplib::Request*>(request);
    // The header is read only when TrustProxy is set; otherwise the socket's address is used
    // whatever the client sends.
    if (Options.TrustProxy && req.has_header("X-Forwarded-For")) {
        // The proxy appends the address it saw: the last one is the proxy's word.
        std::string forwarded = req.get_header_value("X-Forwarded-For");
        size_t comma = forwarded.rfind(',');
        std::string last = comma == std::string::npos ? forwarded : forwarded.substr(comma + 1);
        size_t first = last.find_first_not_of(' ');
        // For "a, b" the result is "b"; a last entry of only spaces falls back to the socket's
        // address.
        return first == std::string::npos ? req.remote_addr : last.substr(first);
    }
    return req.remote_addr;
}

// One cached snapshot per mode behind TableLock, so concurrent requests read the database at most
// once per TableRefreshMs for each mode.
TableSnapshot WorldApi::CurrentTable(Uint8 mode) {
    std::lock_guard<std::mutex> hold(TableLock);
    CachedTable& cached = Tables[mode];
    int64_t now = NowMs();
    // ReadMs is negative before the first read and after a submission of this process is accepted,
    // and either case forces a fresh read.
    if (cached.ReadMs < 0 || now - cached.ReadMs >= Options.TableRefreshMs) {
        cached.Table = Data.ReadTable(mode);
        cached.ReadMs = now;
        TableQueryCount++;
    }
    return cached.Table;
}

void WorldApi::Mount(httplib::Server& server) {
    server.Post("/v1/tickets", [this](const httplib::Request& req, httplib::Response& res) {
        if (!TicketLimit.Allow(ClientAddress(&req), NowMs()))
            return Refuse(res, 429, "too many tickets asked from this address; wait a minute");
        // Parsed without exceptions: malformed JSON yields a discarded value that is not an object
        // and gets the 400 below.
        json body = json::parse(req.body, nullptr, false);
        Uint8 mode, speed;
        if (!body.is_object() || !body["mode"].is_string() || !body["speed"].is_string())
            return Refuse(res, 400, "body must be JSON: {\"mode\": ..., \"speed\": ...}");
        if (!GameModeFromWord(body["mode"].get<std::string>(), mode))
            return Refuse(res, 400, "mode must be \"standard\" or \"chasing\"");
        if (!GameSpeedFromWord(body["speed"].get<std::string>(), speed))
            return Refuse(res, 400, "speed must be \"slow\", \"normal\" or \"fast\"");
        Ticket ticket = IssueTicket(mode, speed, NowMs());
        Answer(res, 200,
               {{"ticket", SignTicket(ticket, Key)},
                {"seed", ticket.Seed},
                {"mode", GameModeWord(mode)},
                {"speed", GameSpeedWord(speed)},
                {"issued_ms", ticket.IssuedMs},
                {"expires_ms", ticket.IssuedMs + TicketLifetimeMs}});
    });

    // Cheap checks come first: rate limit, body shape, ticket signature and age (403), name,
    // encoded size, decoding, decoded size, replay parse, then admission against the ticket.
    server.Post("/v1/scores", [this](const httplib::Request& req, httplib::Response& res) {
        if (!SubmissionLimit.Allow(ClientAddress(&req), NowMs()))
            return Refuse(res, 429, "too many submissions from this address; wait a minute");
        json body = json::parse(req.body, nullptr, false);
        if (!body.is_object() || !body["ticket"].is_string() || !body["name"].is_string() ||
            !body["replay"].is_string())
            return Refuse(res, 400, "body must be JSON: {\"ticket\": ..., \"name\": ..., \"replay\": ...}");
        int64_t now = NowMs();
        Ticket ticket;
        std::string error;
        if (!ReadTicket(body["ticket"].get<std::string>(), Key, now, ticket, error)) return Refuse(res, 403, error);
        std::string name = body["name"].get<std::string>();
        if (!PlayerNameAllowed(name, error)) return Refuse(res, 400, error);
        const std::string& text = body["replay"].get_ref<const std::string&>();
        // A bound on the base64 text before any decoding, four characters per three bytes plus
        // slack; the decoded size check below is the exact limit.
        if (text.size() > (LargestReplayBytes + 2) / 3 * 4 + 4) return Refuse(res, 413, "replay is larger than 1 MB");
        std::string bytes;
        if (!DecodeBase64(text, bytes)) return Refuse(res, 400, "replay is not base64");
        if (bytes.size() > LargestReplayBytes) return Refuse(res, 413, "replay is larger than 1 MB");
        Replay replay;
        if (!ParseReplay(bytes, replay, error)) return Refuse(res, 400, "replay: " + error);
        Refusal refusal = AdmissionRefusal(ticket, replay, now, Options.ToleranceMs);
        if (refusal.Status) return Refuse(res, refusal.Status, refusal.Line);

        Job job;
        job.TicketId = ticket.Id;
        job.Name = name;
        // Mode and speed come from the ticket; admission has already required the replay to agree.
        job.GameMode = ticket.GameMode;
        job.GameSpeed = ticket.GameSpeed;
        job.Replay = bytes;
        job.ReplayDigest = Sha256Hex(bytes);
        job.SubmittedMs = now;
        int64_t jobId = 0;
        // A second job for the same ticket is turned away with 409; any other result goes on to
        // wait for a verdict.
        if (Data.AddJob(job, jobId) == AddResult::TicketUsed)
            return Refuse(res, 409, "ticket has been used already (one game per ticket)");
        if (Local) Local->Wake();

        // The pause doubles up to its ceiling: 20, 40, 80, 100, 100 ms until the deadline.
        int64_t deadline = NowMs() + Options.VerdictWaitMs, pause = FirstVerdictPollMs;
        for (;;) {
            JobVerdict verdict = Data.ReadVerdict(jobId);
            if (verdict.State == JobState::Accepted) {
                std::lock_guard<std::mutex> hold(TableLock);
                // The verdict's mode is masked to 0 or 1 to index the two cached tables.
                Tables[verdict.GameMode & 1].ReadMs = -1;  // this process shows its own new row at once
                return Answer(res, 200,
                              {{"score", verdict.Score},
                               {"level", verdict.Level},
                               {"rank", verdict.Rank},
                               {"of", verdict.Ranked},
                               {"mode", GameModeWord(verdict.GameMode)},
                               {"replay", verdict.ReplayId},
                               {"line", verdict.Line}});
            }
            if (verdict.State == JobState::Refused) return Refuse(res, 422, verdict.Line);
            // Past the deadline the job stays queued; only the waiting ends.
            if (NowMs() > deadline)
                return Refuse(res, 503, "verification is still waiting; send the same submission again for its answer");
            if (Local)
                Local->WaitForVerdict(jobId, pause);
            else
                std::this_thread::sleep_for(std::chrono::milliseconds(pause));
            pause = std::min(pause * 2, LongestVerdictPollMs);
        }
    });

    // The route pattern admits only the two mode words, so the lookup always sets mode.
    server.Get(R"(/v1/tables/(standard|chasing))", [this](const httplib::Request& req, httplib::Response& res) {
        Uint8 mode = 0;
        GameModeFromWord(req.matches[1], mode);
        TableSnapshot table = CurrentTable(mode);
        res.set_header("ETag", table.ETag);
        res.set_header("Cache-Control", "public, max-age=" + std::to_string(Options.MaxAgeSeconds));
        // Headers are set first so a 304 still carries the ETag and caching policy, with no body.
        if (req.get_header_value("If-None-Match") == table.ETag) {
            res.status = 304;
            return;
        }
        res.set_content(table.Body, "application/json");
    });

    // At most 18 digits keeps the number inside int64, so std::stoll never throws out of range
    // here.
    server.Get(R"(/v1/replays/(\d{1,18}))", [this](const httplib::Request& req, httplib::Response& res) {
        std::string bytes;
        if (!Data.ReadReplay(std::stoll(req.matches[1]), bytes)) return Refuse(res, 404, "no such replay");
        // A stored replay never changes, so clients may cache it for a year.
        res.set_header("Cache-Control", "public, max-age=31536000, immutable");
        res.set_content(bytes, "application/octet-stream");
    });

    // A failing Ping turns into a 503 naming the database error.
    server.Get("/v1/health", [this](const httplib::Request&, httplib::Response& res) {
        try {
            Data.Ping();
        } catch (const StoreError& error) {
            return Answer(res, 503, {{"status", "failing"}, {"database", error.what()}});
        }
        Answer(res, 200,
               {{"status", "ok"},
                {"database", "answers"},
                {"role", Options.Role},
                {"version", MUNCHOR_WORLD_VERSION},
                {"table_queries", TableQueries()}});
    });

    // Browsers may call from the configured site alone.
    server.Options(R"(/v1/.*)", [this](const httplib::Request& req, httplib::Response& res) {
        // Preflights always get 204, but CORS headers only for the configured origin; an empty
        // SiteOrigin grants none.
        res.status = 204;
        if (!Options.SiteOrigin.empty() && req.get_header_value("Origin") == Options.SiteOrigin) {
            res.set_header("Access-Control-Allow-Methods", "GET, POST");
            res.set_header("Access-Control-Allow-Headers", "Content-Type, If-None-Match");
            res.set_header("Access-Control-Max-Age", "86400");
        }
    });
    // Runs after every route; Vary: Origin keeps shared caches from serving one origin's headers
    // to another.
    server.set_post_routing_handler([this](const httplib::Request& req, httplib::Response& res) {
        if (!Options.SiteOrigin.empty() && req.get_header_value("Origin") == Options.SiteOrigin) {
            res.set_header("Access-Control-Allow-Origin", Options.SiteOrigin);
            res.set_header("Access-Control-Expose-Headers", "ETag");
            res.set_header("Vary", "Origin");
        }
    });

    // Exceptions escaping a route become a JSON 503, with a database error named as such.
    server.set_exception_handler([](const httplib::Request&, httplib::Response& res, std::exception_ptr thrown) {
        std::string line = "server error";
        try {
            std::rethrow_exception(thrown);
        } catch (const StoreError& error) {
            line = std::string("database: ") + error.what();
        } catch (const std::exception& error) {
            line = std::string("server error: ") + error.what();
        } catch (...) {
        }
        Refuse(res, 503, line);
    });
    server.set_error_handler([](const httplib::Request&, httplib::Response& res) {
        // A body already set by a route is kept, and a 304 must stay empty.
        if (res.body.empty() && res.status != 304) Refuse(res, res.status, ReasonFor(res.status));
    });
    // Failed requests are logged with the error line read back from their JSON body.
    server.set_logger([this](const httplib::Request& req, const httplib::Response& res) {
        std::string line = ClientAddress(&req) + " " + req.method + " " + req.path + " " + std::to_string(res.status);
        if (res.status >= 400) {
            json body = json::parse(res.body, nullptr, false);
            if (body.is_object() && body["error"].is_string()) line += " " + body["error"].get<std::string>();
        }
        LogLine(line);
    });
}
