// Store: what both sides share — choosing one, the tables' JSON, digests.
#include "Store.h"

#include <openssl/sha.h>

#include <ctime>
#include <nlohmann/json.hpp>

#include "Names.h"

std::unique_ptr<Store> OpenSqliteStore(const std::string& path);
std::unique_ptr<Store> OpenPostgresStore(const std::string& address);

bool IsPostgresAddress(const std::string& db) {
    // rfind from position 0 tests only the prefix.
    return db.rfind("postgresql://", 0) == 0 || db.rfind("postgres://", 0) == 0;
}

std::unique_ptr<Store> OpenStore(const std::string& db) {
    return IsPostgresAddress(db) ? OpenPostgresStore(db) : OpenSqliteStore(db);
}

// The 32-byte digest as 64 lowercase hex digits, high nibble first.
std::string Sha256Hex(const std::string& bytes) {
    unsigned char digest[SHA256_DIGEST_LENGTH];
    SHA256(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(), digest);
    static const char digits[] = "0123456789abcdef";
    std::string text;
    for (unsigned char c : digest) {
        text += digits[c >> 4];
        text += digits[c & 15];
    }
    return text;
}

namespace {
std::string UtcDate(int64_t ms) {
    // Milliseconds are dropped; the text is UTC to the second.
    time_t seconds = time_t(ms / 1000);
    struct tm parts;
    gmtime_r(&seconds, &parts);
    char text[32];
    strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &parts);
    return text;
}
}  // namespace

// Ranks count from 1 in the order given, so rows must already be sorted best first.
TableSnapshot MakeTableSnapshot(Uint8 mode, const std::vector<TableRow>& rows) {
    nlohmann::json list = nlohmann::json::array();
    int64_t rank = 0;
    for (const TableRow& row : rows)
        list.push_back({{"rank", ++rank},
                        {"name", row.Name},
                        {"score", row.Score},
                        {"level", row.Level},
                        {"speed", GameSpeedWord(row.GameSpeed)},
                        {"date", UtcDate(row.VerifiedMs)},
                        {"replay", row.ReplayId}});
    TableSnapshot table;
    table.Body = nlohmann::json{{"mode", GameModeWord(mode)}, {"rows", list}}.dump();
    // The first 32 hex digits of the body's SHA-256, quoted as HTTP writes an ETag; any change to
    // the body changes it.
    table.ETag = "\"" + Sha256Hex(table.Body).substr(0, 32) + "\"";
    return table;
}
