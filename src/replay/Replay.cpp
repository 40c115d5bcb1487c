// Replay: the file's bytes, written and read.  Every number is little-
// endian; the input is kept as runs of frames alike, the run's length in
// its code byte when short.  The reader trusts nothing: each field is
// checked against the caps before anything is sized from it.
#include "Replay.h"

#include <cstdio>

namespace {
// Every file starts with these four bytes, and ParseReplay refuses any file that does not.
const char Magic[4] = {'M', 'V', 'R', 'P'};
// The writer cuts the game version to this many characters and stores its length in one byte. The
// reader refuses a length of 0 or above this.
const size_t LargestGameVersion = 15;
const int GeneratorWords = 31;
// The code byte has room for directions 0..7, but ReadRuns refuses anything above this.
const Uint8 DirectionLast = 4;   // InputRight
const Uint8 GameModeLast = 1;    // the two modes with a table
const Uint8 GameSpeedLast = 2;   // Slow, Normal, Fast
// A run's code byte: the direction in bits 0-2, bit 3 when a key character
// byte follows, the run's length 1..15 in bits 4-7 (0: a length follows).
const Uint8 DirectionBits = 0x07;
const Uint8 KeyFollows = 0x08;
const int LengthShift = 4;
// The most a run's four length bits can hold. Longer runs write 0 there and follow with a PutCount
// length.
const Uint32 LongestInlineRun = 15;
const Uint64 HashStart = 14695981039346656037ull;  // FNV-1a, 64 bits
const Uint64 HashPrime = 1099511628211ull;

// Writes the low `bytes` bytes of value, least significant first. For example, 0x0102 with 2 bytes
// gives 0x02 then 0x01. Higher bits are dropped, and Reader::Take reads it back the same way.
void PutNumber(std::string& out, Uint64 value, int bytes) {
    for (int i = 0; i < bytes; i++) out += char((value >> (8 * i)) & 0xFF);
}

// Writes seven bits per byte, lowest group first, with the top bit set while more bytes follow.
// For example, 300 becomes 0xAC 0x02. A Uint32 takes at most five bytes, which is what
// Reader::TakeCount accepts.
void PutCount(std::string& out, Uint32 value) {
    while (value >= 0x80) {
        out += char(0x80 | (value & 0x7F));
        value >>= 7;
    }
    out += char(value);
}

// Hashes only the first `length` bytes, so ParseReplay can hash a file without its trailing
// eight-byte checksum.
Uint64 Fnv(const std::string& bytes, size_t length) {
    Uint64 hash = HashStart;
    for (size_t i = 0; i < length; i++) {
        hash ^= Uint8(bytes[i]);
        hash *= HashPrime;
    }
    return hash;
}

bool SameInput(const ReplayInput& a, const ReplayInput& b) {
    return a.Direction == b.Direction && a.KeyCharacter == b.KeyCharacter;
}

// Groups consecutive equal frames into runs. Each run is written as its code byte, then the key
// byte if there is one, then the long length if there is one, and ReadRuns reads them in that
// order. For example, 20 frames of direction 2 with no key give 0x02 0x14. Three frames of
// direction 1 with a key give 0x39 and then the key byte.
std::string FormatRuns(const std::vector<ReplayInput>& frames) {
    std::string out;
    for (size_t i = 0; i < frames.size();) {
        size_t run = 1;
        while (i + run < frames.size() && SameInput(frames[i + run], frames[i])) run++;
        const ReplayInput& input = frames[i];
        Uint8 code = Uint8(input.Direction & DirectionBits);
        if (input.KeyCharacter != 0) code |= KeyFollows;
        // Only runs of 1..15 go inline. The length bits stay 0 for longer runs, which tells the
        // reader that a length follows.
        if (run <= LongestInlineRun) code |= Uint8(run << LengthShift);
        out += char(code);
        if (input.KeyCharacter != 0) out += char(input.KeyCharacter);
        if (run > LongestInlineRun) PutCount(out, Uint32(run));
        i += run;
    }
    return out;
}

// Reads forward through the bytes; the first shortfall or bad value stops
// it with its line.
struct Reader {
    // Refers to the caller's bytes without owning them. End starts at the file's end and is later
    // pulled in to exclude the checksum, so no read can consume it.
    const std::string& Bytes;
    size_t At;
    size_t End;
    std::string Error;

    // Keeps only the first error, so the line reported names where the reading first went wrong.
    bool Fail(const std::string& line) {
        if (Error.empty()) Error = line;
        return false;
    }
    bool Take(Uint64& value, int bytes, const char* what) {
        // At never passes End, so End - At cannot wrap. The check comes before any byte is
        // touched.
        if (End - At < size_t(bytes)) return Fail(std::string("the file ends inside its ") + what);
        value = 0;
        for (int i = 0; i < bytes; i++) value |= Uint64(Uint8(Bytes[At + i])) << (8 * i);
        At += bytes;
        return true;
    }
    template <typename Number>
    bool TakeAs(Number& out, const char* what) {
        Uint64 value;
        if (!Take(value, int(sizeof(Number)), what)) return false;
        out = Number(value);
        return true;
    }
    bool TakeCount(Uint32& value, const char* what) {
        value = 0;
        for (int shift = 0; shift < 35; shift += 7) {
            if (At == End) return Fail(std::string("the file ends inside its ") + what);
            Uint8 byte = Uint8(Bytes[At++]);
            // The fifth byte carries bits 28 and up, and only four bits fit there in a Uint32.
            // Anything larger, including a byte that still asks for more, is refused.
            if (shift == 28 && byte > 0x0F) return Fail(std::string("its ") + what + " is out of range");
            value |= Uint32(byte & 0x7F) << shift;
            if (!(byte & 0x80)) return true;
        }
        return Fail(std::string("its ") + what + " is out of range");
    }
};

bool ReadRuns(Reader& in, Uint32 frameCount, std::vector<ReplayInput>& frames) {
    frames.clear();
    // Safe because the caller has already capped frameCount at LargestReplayFrames.
    frames.reserve(frameCount);
    while (frames.size() < frameCount) {
        if (in.At == in.End) return in.Fail("the file ends inside its input");
        Uint8 code = Uint8(in.Bytes[in.At++]);
        ReplayInput input = {Uint8(code & DirectionBits), 0};
        if (input.Direction > DirectionLast) return in.Fail("its input holds an unknown direction");
        if (code & KeyFollows) {
            if (!in.TakeAs(input.KeyCharacter, "input")) return false;
            // The writer sets KeyFollows only for a nonzero key. Refusing a zero key keeps one
            // byte form per input.
            if (input.KeyCharacter == 0) return in.Fail("its input holds an empty key");
        }
        Uint32 run = code >> LengthShift;
        if (run == 0) {
            if (!in.TakeCount(run, "input")) return false;
            // A long length is written only for runs above 15, so a short run written long is
            // refused. This, together with the key rule, gives each replay exactly one encoding.
            if (run <= LongestInlineRun) return in.Fail("its input holds a run written long");
        }
        // frames.size() never exceeds frameCount here, so the subtraction cannot wrap. A run
        // reaching past the count is refused before anything is inserted.
        if (run > frameCount - frames.size()) return in.Fail("its input runs past its frame count");
        frames.insert(frames.end(), run, input);
    }
    return true;
}
}  // namespace

// Fields go out in exactly the order ParseReplay takes them. The checksum comes last and covers
// every byte before it.
std::string FormatReplay(const Replay& replay) {
    std::string out(Magic, sizeof Magic);
    PutNumber(out, replay.Version, 2);
    std::string version = replay.GameVersion.substr(0, LargestGameVersion);
    out += char(version.size());
    out += version;
    for (Uint32 word : replay.Generator.Table) PutNumber(out, word, 4);
    out += char(replay.Generator.Front);
    out += char(replay.Generator.Rear);
    out += char(replay.GameMode);
    out += char(replay.GameSpeed);
    out += char(replay.DebugUsed);
    PutNumber(out, replay.MazeHash, 8);
    PutNumber(out, replay.Frames.size(), 4);
    const ReplayOutcome& outcome = replay.Outcome;
    PutNumber(out, outcome.Score, 4);
    out += char(outcome.Level);
    out += char(outcome.Lives);
    PutNumber(out, outcome.PelletsEaten, 4);
    PutNumber(out, outcome.DeathFrames.size(), 4);
    for (Uint32 frame : outcome.DeathFrames) PutNumber(out, frame, 4);
    PutNumber(out, outcome.ScoreChanges.size(), 4);
    // Score changes are written as steps from the previous change, with the first step taken from
    // frame 0 and score 0. For example, (10,100) then (25,150) write 10, 100, 15, 50.
    Uint32 frame = 0, score = 0;
    for (const ReplayScoreChange& change : outcome.ScoreChanges) {
        PutCount(out, change.Frame - frame);
        PutCount(out, change.Score - score);
        frame = change.Frame;
        score = change.Score;
    }
    std::string runs = FormatRuns(replay.Frames);
    // The byte length of the runs goes first, so the reader can check that it matches what remains
    // of the file.
    PutNumber(out, runs.size(), 4);
    out += runs;
    PutNumber(out, Fnv(out, out.size()), 8);
    return out;
}

bool ParseReplay(const std::string& bytes, Replay& replay, std::string& error) {
    replay = Replay();
    error.clear();
    const size_t checksumBytes = 8;
    // The size cap is checked first, so nothing below ever works on more than LargestReplayBytes.
    if (bytes.size() > LargestReplayBytes) {
        error = "the file is larger than a replay can be (" + std::to_string(LargestReplayBytes) +
                " bytes)";
        return false;
    }
    if (bytes.size() < sizeof Magic || bytes.compare(0, sizeof Magic, Magic, sizeof Magic) != 0) {
        error = "not a replay (no MVRP mark at its start)";
        return false;
    }
    Reader in = {bytes, sizeof Magic, bytes.size(), ""};
    Uint8 versionSize = 0;
    if (!in.TakeAs(replay.Version, "header") || !in.TakeAs(versionSize, "header")) {
        error = in.Error;
        return false;
    }
    if (versionSize == 0 || versionSize > LargestGameVersion || in.End - in.At < versionSize) {
        error = "its game version is unreadable";
        return false;
    }
    replay.GameVersion = bytes.substr(in.At, versionSize);
    in.At += versionSize;
    for (char c : replay.GameVersion) {
        if (c < ' ' || c > '~') {
            error = "its game version is unreadable";
            return false;
        }
    }
    // The fields before here stay as they are in every format: a newer
    // replay is refused naming the game it needs.
    if (replay.Version != ReplayFormatVersion) {
        // The version fields are read before the checksum. A file from a newer format is therefore
        // named as such rather than reported as damaged.
        error = replay.Version > ReplayFormatVersion
                    ? "needs game version " + replay.GameVersion + " or later (replay format " +
                          std::to_string(replay.Version) + ", this game reads format " +
                          std::to_string(ReplayFormatVersion) + ")"
                    : "replay format " + std::to_string(replay.Version) + " was never written";
        return false;
    }
    // The file must hold at least the fields read so far plus the eight checksum bytes. The lambda
    // reads the stored checksum little-endian.
    if (bytes.size() < in.At + checksumBytes ||
        Fnv(bytes, bytes.size() - checksumBytes) !=
            [&] {
                Uint64 sum = 0;
                for (size_t i = 0; i < checksumBytes; i++)
                    sum |= Uint64(Uint8(bytes[bytes.size() - checksumBytes + i])) << (8 * i);
                return sum;
            }()) {
        error = "the file is damaged (its checksum does not match)";
        return false;
    }
    in.End = bytes.size() - checksumBytes;

    // A short read breaks out of the loop and leaves its line in in.Error, which the chain below
    // tests first.
    for (Uint32& word : replay.Generator.Table)
        if (!in.TakeAs(word, "header")) break;
    Uint32 frameCount = 0, deathCount = 0, runBytes = 0;
    ReplayOutcome& outcome = replay.Outcome;
    bool read = in.Error.empty() && in.TakeAs(replay.Generator.Front, "header") &&
                in.TakeAs(replay.Generator.Rear, "header") && in.TakeAs(replay.GameMode, "header") &&
                in.TakeAs(replay.GameSpeed, "header") && in.TakeAs(replay.DebugUsed, "header") &&
                in.TakeAs(replay.MazeHash, "header") && in.TakeAs(frameCount, "header") &&
                in.TakeAs(outcome.Score, "outcome") && in.TakeAs(outcome.Level, "outcome") &&
                in.TakeAs(outcome.Lives, "outcome") && in.TakeAs(outcome.PelletsEaten, "outcome") &&
                in.TakeAs(deathCount, "outcome");
    if (!read) {
        error = in.Error;
        return false;
    }
    // The first failing check sets the error, and the later checks are skipped.
    if (!RandomStateIsWhole(replay.Generator)) error = "its generator state is not one the game makes";
    else if (replay.GameMode > GameModeLast) error = "its game mode " + std::to_string(replay.GameMode) + " is unknown";
    else if (replay.GameSpeed > GameSpeedLast) error = "its game speed " + std::to_string(replay.GameSpeed) + " is unknown";
    else if (replay.DebugUsed > 1) error = "its debug mark is neither 0 nor 1";
    else if (frameCount == 0) error = "it holds no frames";
    else if (frameCount > LargestReplayFrames)
        error = "it claims " + std::to_string(frameCount) + " frames, more than a replay can hold (" +
                std::to_string(LargestReplayFrames) + ")";
    else if (deathCount > frameCount || deathCount > (in.End - in.At) / 4)
        error = "it claims more deaths than it can hold";
    if (!error.empty()) return false;
    outcome.DeathFrames.resize(deathCount);
    for (Uint32 d = 0; d < deathCount; d++) {
        // The bound checked above guarantees these reads succeed. Death frames must rise strictly
        // and stay below frameCount.
        in.TakeAs(outcome.DeathFrames[d], "outcome");
        if (outcome.DeathFrames[d] >= frameCount || (d > 0 && outcome.DeathFrames[d] <= outcome.DeathFrames[d - 1])) {
            error = "its death frames are out of order or past its end";
            return false;
        }
    }
    Uint32 changeCount = 0;
    if (!in.TakeAs(changeCount, "score changes")) {
        error = in.Error;
        return false;
    }
    // Each change takes two bytes at least.
    if (changeCount > frameCount || changeCount > (in.End - in.At) / 2) {
        error = "it claims more score changes than it can hold";
        return false;
    }
    outcome.ScoreChanges.resize(changeCount);
    Uint32 frame = 0, score = 0;
    for (Uint32 c = 0; c < changeCount; c++) {
        Uint32 frameStep = 0, scoreStep = 0;
        if (!in.TakeCount(frameStep, "score changes") || !in.TakeCount(scoreStep, "score changes")) {
            error = in.Error;
            return false;
        }
        // Only the first change may fall on frame 0. Every step must raise the score, the frame
        // must stay below frameCount, and the score must not overflow Uint32.
        if ((c > 0 && frameStep == 0) || scoreStep == 0 || frameStep >= frameCount - frame ||
            scoreStep > 0xFFFFFFFFu - score) {
            error = "its score changes are out of order or past its end";
            return false;
        }
        frame += frameStep;
        score += scoreStep;
        outcome.ScoreChanges[c] = {frame, score};
    }
    // With no changes the running score stays 0, so the claimed score must then be 0.
    if (score != outcome.Score) {
        error = "its score changes do not come to its score";
        return false;
    }
    if (!in.TakeAs(runBytes, "input")) {
        error = in.Error;
        return false;
    }
    // The runs must fill exactly the bytes left before the checksum.
    if (runBytes != in.End - in.At) {
        error = "its input's length does not match the file";
        return false;
    }
    if (!ReadRuns(in, frameCount, replay.Frames)) {
        error = in.Error;
        return false;
    }
    // Input bytes left over after frameCount frames are refused.
    if (in.At != in.End) {
        error = "its input goes on past its frame count";
        return false;
    }
    return true;
}
