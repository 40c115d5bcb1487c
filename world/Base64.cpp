// Base64: a strict reader, so that a garbled body is refused, never guessed at.
#include "Base64.h"

#include <cstdint>

namespace {
const char StandardLetters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
const char UrlLetters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";

// Maps a letter to its 6-bit value in the chosen alphabet, or -1 for anything else. That includes
// '=', whitespace and the other alphabet's two letters (for example '+' when urlSafe), so the
// decoder refuses all of them.
int LetterValue(char c, bool urlSafe) {
    if (c >= 'A' && c <= 'Z') return c - 'A';
    if (c >= 'a' && c <= 'z') return c - 'a' + 26;
    if (c >= '0' && c <= '9') return c - '0' + 52;
    if (c == (urlSafe ? '-' : '+')) return 62;
    if (c == (urlSafe ? '_' : '/')) return 63;
    return -1;
}
}  // namespace

std::string EncodeBase64(const std::string& bytes, bool urlSafe) {
    const char* letters = urlSafe ? UrlLetters : StandardLetters;
    std::string text;
    // Four letters for each group of three bytes, counting a partial group as whole: 5 bytes
    // reserve (7 / 3) * 4 = 8.
    text.reserve((bytes.size() + 2) / 3 * 4);
    size_t i = 0;
    // Runs only while three whole bytes remain. For 5 bytes it encodes one group and stops at i =
    // 3, which leaves 2 bytes.
    for (; i + 2 < bytes.size(); i += 3) {
        unsigned v = (uint8_t(bytes[i]) << 16) | (uint8_t(bytes[i + 1]) << 8) | uint8_t(bytes[i + 2]);
        text += letters[v >> 18];
        text += letters[(v >> 12) & 63];
        text += letters[(v >> 6) & 63];
        text += letters[v & 63];
    }
    // Between 0 and 2 bytes are left over. One byte needs two letters and two bytes need three;
    // only the standard alphabet adds '=' to fill the group to four.
    size_t left = bytes.size() - i;
    if (left > 0) {
        unsigned v = uint8_t(bytes[i]) << 16;
        if (left == 2) v |= uint8_t(bytes[i + 1]) << 8;
        text += letters[v >> 18];
        text += letters[(v >> 12) & 63];
        if (left == 2) text += letters[(v >> 6) & 63];
        // Example: the single byte 'M' (0x4D) gives v = 0x4D0000, which yields the letters 19 and
        // 16, so the output is "TQ==".
        if (!urlSafe) text += left == 2 ? "=" : "==";
    }
    return text;
}

bool DecodeBase64(const std::string& text, std::string& bytes, bool urlSafe) {
    size_t length = text.size();
    // Strips at most two '=', and only from text whose length is a multiple of four. A short or
    // misplaced '=' is left for LetterValue to refuse, so "TQ=" fails while "TQ==" and "TQ" both
    // decode.
    if (length % 4 == 0 && length > 0 && text[length - 1] == '=') {
        length--;
        if (text[length - 1] == '=') length--;
    }
    // One letter past a whole group carries only 6 bits, less than a byte. Remainders of 2 and 3
    // letters give one and two bytes.
    if (length % 4 == 1) return false;
    bytes.clear();
    bytes.reserve(length * 3 / 4);
    unsigned v = 0;
    int bits = 0;
    for (size_t i = 0; i < length; i++) {
        int value = LetterValue(text[i], urlSafe);
        if (value < 0) return false;
        // Only the low 14 bits of v are ever read, so the older bits shifted out of range do no
        // harm.
        v = (v << 6) | unsigned(value);
        bits += 6;
        if (bits >= 8) {
            bits -= 8;
            // After a byte is emitted, bits is 0, 2 or 4. It is never 6 at the end because
            // remainders of one letter were refused.
            bytes += char((v >> bits) & 0xFF);
        }
    }
    // The bits past the last whole byte must be zero: one text, one meaning.
    return (v & ((1u << bits) - 1)) == 0;
}
