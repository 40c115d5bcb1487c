// Options: reading the command line into WorldOptions.
#include "Options.h"

#include <cstdlib>
#include <functional>
#include <map>
#include <type_traits>

// The defaults shown here repeat the WorldOptions initializers and main's fallbacks for the key
// file and workers, so they must change together.
const char WorldHelp[] =
    "Usage: munchor-world [OPTION]...\n"
    "The world table's server: tickets, verified scores, tables and replays over HTTP/JSON.\n"
    "\n"
    "  --db DB                  an SQLite file, or postgresql://... (default world.sqlite)\n"
    "  --listen HOST:PORT       address to serve (default 127.0.0.1:8088; port 0: any free one)\n"
    "  --key-file FILE          the tickets' signing key, made with mode 0600 when missing\n"
    "                           (default world.key beside the SQLite file, or in this folder)\n"
    "  --site-origin ORIGIN     the site whose pages may call the API (CORS), e.g. https://example.org\n"
    "  --role api|verifier|both serve the API, verify replays, or both (default both)\n"
    "  --workers N              verifying workers (default one per core)\n"
    "  --lease-ms MS            a job whose worker went quiet this long goes to another (default 30000)\n"
    "  --cpu-seconds N          CPU time one re-play may take (default 20)\n"
    "  --time-tolerance-ms MS   how much faster than its frames a game may come in (default 2000)\n"
    "  --tickets-per-minute N   per client address, 0 for no limit (default 30)\n"
    "  --scores-per-minute N    submissions per client address, 0 for no limit (default 30)\n"
    "  --rate-burst N           requests an address may make at once (default 10)\n"
    "  --trust-proxy            take the client address from X-Forwarded-For (behind a proxy)\n"
    "  --max-age S              Cache-Control max-age of the tables (default 5)\n"
    "  --table-refresh-ms MS    how long a table read is served from memory (default 1000)\n"
    "  --verdict-wait-ms MS     how long a submission waits for its verdict (default 60000)\n"
    "  --http-threads N         requests served at once (default 64)\n"
    "  --help                   show this and exit\n"
    "  --version                show the version and exit\n";

namespace {
// Without the empty check, strtoll would stop at the start and leave *end == 0, so "" would pass
// as 0. strtoll still accepts leading whitespace and a sign, and the range check refuses negative
// values where least is 0.
bool ReadInteger(const std::string& text, int64_t least, int64_t most, int64_t& value) {
    if (text.empty()) return false;
    char* end = nullptr;
    long long v = strtoll(text.c_str(), &end, 10);
    // Trailing text fails: "30s" stops at 's'.
    if (*end != 0 || v < least || v > most) return false;
    value = v;
    return true;
}
}  // namespace

OptionsAction ParseWorldOptions(int argc, char** argv, WorldOptions& options, std::string& error) {
    // Builds a setter for one numeric field that checks the range before narrowing into the
    // field's own type (int or int64_t). Every range given to an int field fits in an int.
    auto integer = [&](int64_t least, int64_t most, auto& field) {
        return [&field, least, most](const std::string& text) {
            int64_t value;
            if (!ReadInteger(text, least, most, value)) return false;
            field = std::remove_reference_t<decltype(field)>(value);
            return true;
        };
    };
    // Each option that takes a value maps to a setter that returns false for a bad value; the text
    // options refuse an empty one.
    std::map<std::string, std::function<bool(const std::string&)>> valued = {
        {"--db", [&](const std::string& text) { options.Db = text; return !text.empty(); }},
        {"--listen",
         [&](const std::string& text) {
             size_t colon = text.rfind(':');
             int64_t port;
             if (colon == std::string::npos || colon == 0 || !ReadInteger(text.substr(colon + 1), 0, 65535, port))
                 return false;
             options.Host = text.substr(0, colon);
             options.Port = int(port);
             return true;
         }},
        {"--key-file", [&](const std::string& text) { options.KeyFile = text; return !text.empty(); }},
        {"--site-origin", [&](const std::string& text) { options.SiteOrigin = text; return !text.empty(); }},
        {"--role",
         [&](const std::string& text) {
             // The word is stored before it is checked, but a wrong word makes the parse fail
             // anyway.
             options.Role = text;
             return text == "api" || text == "verifier" || text == "both";
         }},
        {"--workers", integer(1, 256, options.Workers)},
        {"--lease-ms", integer(100, 3600000, options.LeaseMs)},
        {"--cpu-seconds", integer(1, 3600, options.CpuSeconds)},
        {"--time-tolerance-ms", integer(0, 86400000, options.ToleranceMs)},
        {"--tickets-per-minute", integer(0, 1000000, options.TicketsPerMinute)},
        {"--scores-per-minute", integer(0, 1000000, options.SubmissionsPerMinute)},
        {"--rate-burst", integer(1, 1000000, options.RateBurst)},
        {"--max-age", integer(0, 86400, options.MaxAgeSeconds)},
        {"--table-refresh-ms", integer(0, 3600000, options.TableRefreshMs)},
        {"--verdict-wait-ms", integer(100, 3600000, options.VerdictWaitMs)},
        {"--http-threads", integer(2, 4096, options.HttpThreads)},
    };
    // Options are read left to right, and a later one overrides an earlier one. A bad option met
    // before --help or --version fails first.
    for (int i = 1; i < argc; i++) {
        std::string word = argv[i];
        if (word == "--help") return OptionsAction::Help;
        if (word == "--version") return OptionsAction::Version;
        if (word == "--trust-proxy") {
            options.TrustProxy = true;
            continue;
        }
        std::string value;
        size_t equals = word.find('=');
        // "--workers=4" becomes word "--workers" with value "4". The '=' form is taken only for
        // words starting with "--".
        if (equals != std::string::npos && word.rfind("--", 0) == 0) {
            value = word.substr(equals + 1);
            word.erase(equals);
        } else if (valued.count(word) && i + 1 < argc) {
            value = argv[++i];
        }
        auto option = valued.find(word);
        // Plain arguments that are not options end up here too.
        if (option == valued.end()) {
            error = "unknown option " + word + " (--help lists them)";
            return OptionsAction::Fail;
        }
        if (!option->second(value)) {
            error = "bad value '" + value + "' for " + word;
            return OptionsAction::Fail;
        }
    }
    return OptionsAction::Run;
}
