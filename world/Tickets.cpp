// Tickets: signing, reading and the key file.
#include "Tickets.h"

#include <fcntl.h>
#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/hmac.h>
#include <openssl/rand.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <sstream>

#include "Base64.h"

namespace {
// Leads every signed payload; ReadTicket refuses a payload whose first field differs, so a changed
// layout can take a new mark.
const char TicketFormat[] = "t1";

// Fills count bytes from OpenSSL's generator; a failure aborts the process rather than hand out
// ids, seeds or keys made from unfilled bytes.
std::string RandomBytes(size_t count) {
    std::string bytes(count, '\0');
    if (RAND_bytes(reinterpret_cast<unsigned char*>(&bytes[0]), int(count)) != 1) abort();
    return bytes;
}

// Two lowercase digits per byte, high nibble first: byte 0xA7 gives "a7", so 16 random bytes make
// a 32-digit id.
std::string Hex(const std::string& bytes) {
    static const char digits[] = "0123456789abcdef";
    std::string text;
    for (char c : bytes) {
        text += digits[Uint8(c) >> 4];
        text += digits[Uint8(c) & 15];
    }
    return text;
}

// HMAC-SHA256 of the payload under key, returned as raw bytes rather than text.
std::string Signature(const std::string& payload, const std::string& key) {
    unsigned char mac[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    HMAC(EVP_sha256(), key.data(), int(key.size()), reinterpret_cast<const unsigned char*>(payload.data()),
         payload.size(), mac, &length);
    return std::string(reinterpret_cast<char*>(mac), length);
}

// Whole unsigned decimal numbers only, no sign, no spaces.
template <typename T>
bool ReadNumber(const std::string& text, T& value) {
    // Nineteen digits always fit the 64-bit accumulator, twenty may not; the round trip through T
    // below refuses values too big for a narrower type, such as 4294967296 for a Uint32.
    if (text.empty() || text.size() > 19) return false;
    uint64_t v = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return false;
        v = v * 10 + uint64_t(c - '0');
    }
    value = T(v);
    return uint64_t(value) == v;
}
}  // namespace

Ticket IssueTicket(Uint8 mode, Uint8 speed, int64_t nowMs) {
    Ticket ticket;
    ticket.Id = Hex(RandomBytes(16));
    std::string seed = RandomBytes(4);
    memcpy(&ticket.Seed, seed.data(), 4);
    ticket.GameMode = mode;
    ticket.GameSpeed = speed;
    ticket.IssuedMs = nowMs;
    return ticket;
}

std::string SignTicket(const Ticket& ticket, const std::string& key) {
    std::ostringstream payload;
    // Mode and speed go through int so they stream as numbers; a Uint8 alone would be written as a
    // character.
    payload << TicketFormat << ' ' << ticket.Id << ' ' << ticket.Seed << ' ' << int(ticket.GameMode) << ' '
            << int(ticket.GameSpeed) << ' ' << ticket.IssuedMs;
    std::string text = payload.str();
    // The signature covers the plain payload text, and neither URL-safe base64 part holds a '.',
    // so ReadTicket can split at the first one.
    return EncodeBase64(text, true) + "." + EncodeBase64(Signature(text, key), true);
}

bool ReadTicket(const std::string& text, const std::string& key, int64_t nowMs, Ticket& ticket,
                std::string& error) {
    // Set first so every early false below reports this generic line; only expiry replaces it, and
    // success clears it.
    error = "ticket is not genuine";
    size_t dot = text.find('.');
    std::string payload, mac;
    if (dot == std::string::npos || !DecodeBase64(text.substr(0, dot), payload, true) ||
        !DecodeBase64(text.substr(dot + 1), mac, true))
        return false;
    std::string expected = Signature(payload, key);
    // The length test comes first because CRYPTO_memcmp compares a fixed count of bytes; it takes
    // the same time wherever they differ.
    if (mac.size() != expected.size() || CRYPTO_memcmp(mac.data(), expected.data(), mac.size()) != 0)
        return false;
    // Signed by us, so well formed; read it strictly all the same.
    std::istringstream fields(payload);
    std::string format, seed, mode, speed, issued, extra;
    fields >> format >> ticket.Id >> seed >> mode >> speed >> issued;
    unsigned modeNumber = 0, speedNumber = 0;
    // A seventh field, another format, a non-number, a mode above 1 or a speed above 2 each fail
    // as not genuine.
    if (format != TicketFormat || (fields >> extra) || !ReadNumber(seed, ticket.Seed) ||
        !ReadNumber(mode, modeNumber) || !ReadNumber(speed, speedNumber) || !ReadNumber(issued, ticket.IssuedMs) ||
        modeNumber > 1 || speedNumber > 2)
        return false;
    ticket.GameMode = Uint8(modeNumber);
    ticket.GameSpeed = Uint8(speedNumber);
    // Allows a minute of skew: at nowMs 1,000,000 a ticket issued at 1,050,000 passes, one issued
    // at 1,070,000 fails.
    if (ticket.IssuedMs > nowMs + 60 * 1000) return false;  // from the future: another clock far off
    // Strictly past the lifetime: issued at 0 and read at 3,600,000 still passes; at 3,600,001 it
    // has expired.
    if (nowMs - ticket.IssuedMs > TicketLifetimeMs) {
        error = "ticket has expired (tickets last an hour)";
        return false;
    }
    error.clear();
    return true;
}

bool LoadTicketKey(const std::string& path, std::string& key, std::string& error) {
    int fd = open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    // Only a missing file leads to making one; any other open failure falls through to the read
    // error below.
    if (fd < 0 && errno == ENOENT) {
        // O_EXCL: of two servers starting at once, one makes the key and the
        // other reads it.
        int made = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (made >= 0) {
            // The file holds 64 hex digits and a newline; that text itself, not the decoded bytes,
            // becomes the key Signature uses.
            std::string text = Hex(RandomBytes(TicketKeyBytes)) + "\n";
            bool written = write(made, text.data(), text.size()) == ssize_t(text.size());
            // A failed write or close removes the file so no later start reads a short key.
            if (close(made) != 0 || !written) {
                error = "cannot write key file " + path + ": " + strerror(errno);
                unlink(path.c_str());
                return false;
            }
        } else if (errno != EEXIST) {
            error = "cannot make key file " + path + ": " + strerror(errno);
            return false;
        }
        fd = open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    }
    if (fd < 0) {
        error = "cannot read key file " + path + ": " + strerror(errno);
        return false;
    }
    struct stat about;
    // Checked on the opened descriptor, so the file tested is the file read; O_NOFOLLOW has
    // already refused a symbolic link.
    if (fstat(fd, &about) != 0 || !S_ISREG(about.st_mode)) {
        close(fd);
        error = "key file " + path + " is not a plain file";
        return false;
    }
    // Any group or other permission bit, even read-only, is refused.
    if ((about.st_mode & 077) != 0) {
        close(fd);
        error = "key file " + path + " is open to group or others (chmod 600 it)";
        return false;
    }
    char buffer[4096];
    ssize_t length = read(fd, buffer, sizeof buffer);
    close(fd);
    // A read error gives length -1 and so an empty key, which the size test then refuses.
    key.assign(buffer, length > 0 ? size_t(length) : 0);
    while (!key.empty() && (key.back() == '\n' || key.back() == '\r')) key.pop_back();
    if (key.size() < TicketKeyBytes) {
        error = "key file " + path + " holds fewer than " + std::to_string(TicketKeyBytes) + " bytes";
        return false;
    }
    return true;
}
