// Tickets, their key file, the strict base64 reader, players' names and the
// checks a submission passes before it is queued.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>

#include "Admission.h"
#include "Base64.h"
#include "Game.h"
#include "Names.h"
#include "RandomDraws.h"
#include "RateLimit.h"
#include "Tickets.h"

namespace {
const std::string Key(32, 'k');
const int64_t Now = 1800000000000;

// A ticket signed and read back with the same key, 1000 ms after issue, must keep every field, and
// each issue must draw a fresh seed.
TEST(Tickets, SignedTicketReadsBackWithItsFields) {
    Ticket issued = IssueTicket(1, 2, Now);
    Ticket read;
    std::string error;
    ASSERT_TRUE(ReadTicket(SignTicket(issued, Key), Key, Now + 1000, read, error)) << error;
    EXPECT_EQ(read.Id, issued.Id);
    EXPECT_EQ(read.Seed, issued.Seed);
    EXPECT_EQ(read.GameMode, 1);
    EXPECT_EQ(read.GameSpeed, 2);
    EXPECT_EQ(read.IssuedMs, Now);
    EXPECT_NE(IssueTicket(1, 2, Now).Seed, issued.Seed) << "two tickets, one seed";
}

TEST(Tickets, ForgedTamperedOrExpiredTicketsAreRefused) {
    std::string signedText = SignTicket(IssueTicket(0, 1, Now), Key);
    // The dot splits the signed text into payload and signature; the cases below cut and splice
    // around it.
    size_t dot = signedText.find('.');
    // The payload with another seed, signed by nobody.
    Ticket other = IssueTicket(0, 1, Now);
    // A second ticket differs from the first only in its seed, so pairing its payload with the
    // first ticket's signature (swapped) tests that the signature covers the payload.
    std::string otherText = SignTicket(other, Key);
    std::string swapped = otherText.substr(0, otherText.find('.')) + signedText.substr(dot);
    std::string flipped = signedText;
    // Changing one character in the middle of the payload, between 'A' and 'B', must break the
    // signature too.
    flipped[dot / 2] = flipped[dot / 2] == 'A' ? 'B' : 'A';
    struct Case {
        std::string Text, Key;
        int64_t At;
        const char* Says;
    } cases[] = {
        {SignTicket(IssueTicket(0, 1, Now), std::string(32, 'x')), Key, Now, "ticket is not genuine"},
        {swapped, Key, Now, "ticket is not genuine"},
        {flipped, Key, Now, "ticket is not genuine"},
        {signedText + "A", Key, Now, "ticket is not genuine"},
        {"", Key, Now, "ticket is not genuine"},
        {".", Key, Now, "ticket is not genuine"},
        {"not a ticket at all", Key, Now, "ticket is not genuine"},
        {signedText, Key, Now + TicketLifetimeMs + 1, "ticket has expired (tickets last an hour)"},
        {signedText, Key, Now - 10 * 60 * 1000, "ticket is not genuine"},  // issued in the future
    };
    // Every malformed, forged, spliced or premature text gets the same "not genuine" line; only a
    // genuine but old ticket is told it has expired.
    for (const Case& c : cases) {
        Ticket read;
        std::string error;
        EXPECT_FALSE(ReadTicket(c.Text, c.Key, c.At, read, error)) << c.Text;
        EXPECT_EQ(error, c.Says) << c.Text;
    }
    Ticket read;
    std::string error;
    // Reading at exactly TicketLifetimeMs after issue still passes, while one millisecond later is
    // refused above, so the lifetime bound is inclusive.
    EXPECT_TRUE(ReadTicket(signedText, Key, Now + TicketLifetimeMs, read, error)) << "the hour's last moment";
}

class KeyFile : public testing::Test {
protected:
    // mkdtemp fills in the XXXXXX, giving each test its own empty folder; the key file does not
    // exist until a test makes it.
    void SetUp() override {
        char folder[] = "/tmp/world-key-XXXXXX";
        ASSERT_NE(mkdtemp(folder), nullptr);
        Folder = folder;
        Path = Folder + "/world.key";
    }
    // Removes the whole temporary folder, key file included, after each test.
    void TearDown() override { system(("rm -rf " + Folder).c_str()); }
    std::string Folder, Path;
};

// Loading from a missing path must create the key file, and a second load must return the same key
// rather than a new one.
TEST_F(KeyFile, MissingKeyIsMadeForTheOwnerAloneAndKept) {
    std::string key, again, error;
    ASSERT_TRUE(LoadTicketKey(Path, key, error)) << error;
    struct stat about;
    ASSERT_EQ(stat(Path.c_str(), &about), 0);
    // Only the owner's permission bits are checked, masked to 0777; the file must be exactly 0600.
    EXPECT_EQ(about.st_mode & 0777, 0600u);
    EXPECT_GE(key.size(), TicketKeyBytes);
    ASSERT_TRUE(LoadTicketKey(Path, again, error)) << error;
    EXPECT_EQ(again, key);
}

TEST_F(KeyFile, KeyOpenToOthersOrTooShortIsRefused) {
    struct Case {
        mode_t Mode;
        std::string Text;
        std::string Says;
    } cases[] = {
        {0644, std::string(64, 'a'), "key file " + Path + " is open to group or others (chmod 600 it)"},
        {0640, std::string(64, 'a'), "key file " + Path + " is open to group or others (chmod 600 it)"},
        {0600, "short\n", "key file " + Path + " holds fewer than 32 bytes"},
    };
    for (const Case& c : cases) {
        // Deleting first makes ofstream create a new file, and chmod then sets the mode under
        // test, whatever mode the file was created with.
        unlink(Path.c_str());
        std::ofstream(Path) << c.Text;
        chmod(Path.c_str(), c.Mode);
        std::string key, error;
        EXPECT_FALSE(LoadTicketKey(Path, key, error));
        EXPECT_EQ(error, c.Says);
    }
}

TEST(Base64, RoundTripsAndRefusesWhatIsNotStrictlyBase64) {
    // Lengths 0 to 3 cover every remainder modulo three, so every padding form, and the last
    // string holds a NUL and high-bit bytes.
    for (std::string bytes : {std::string(), std::string("a"), std::string("ab"), std::string("abc"),
                              std::string("\0\xff\x10\x80", 4)}) {
        for (bool urlSafe : {false, true}) {
            std::string back;
            ASSERT_TRUE(DecodeBase64(EncodeBase64(bytes, urlSafe), back, urlSafe)) << bytes;
            EXPECT_EQ(back, bytes);
        }
    }
    std::string out;
    EXPECT_TRUE(DecodeBase64("YWI=", out));
    EXPECT_EQ(out, "ab");
    EXPECT_TRUE(DecodeBase64("YWI", out));  // padding may be left out
    // These bad inputs cover a lone character, padding in the middle, too much padding,
    // whitespace, foreign symbols, nonzero leftover bits in the last character ("YWJ=" against
    // "YWI=") and the URL-safe alphabet in standard mode.
    for (const char* bad : {"Y", "YW=I", "YWI==", "YW I", "YWI\n", "@@@@", "YWJ=", "-_-_"}) {
        EXPECT_FALSE(DecodeBase64(bad, out)) << bad;
    }
    // In URL-safe mode the standard alphabet's + and / are refused in turn.
    EXPECT_FALSE(DecodeBase64("+/+/", out, true));
}

TEST(PlayerNames, OnlyWhatTheNameEntryCouldType) {
    std::string error;
    // Names of 1 to 10 characters drawn from ASCII letters, digits, space and + pass; the cases
    // below test each of those limits.
    for (const char* good : {"A", "vesper 2", "ABCDEFGHIJ", "x+y"}) {
        EXPECT_TRUE(PlayerNameAllowed(good, error)) << good << ": " << error;
    }
    struct Case {
        const char* Name;
        const char* Says;
    } cases[] = {
        {"", "name must have 1 to 10 characters"},
        {"ABCDEFGHIJK", "name must have 1 to 10 characters"},
        {"a-b", "name may hold only letters, digits, spaces and +"},
        {"<b>", "name may hold only letters, digits, spaces and +"},
        {"caf\xc3\xa9", "name may hold only letters, digits, spaces and +"},
        {"a\nb", "name may hold only letters, digits, spaces and +"},
        {"'; DROP", "name may hold only letters, digits, spaces and +"},
    };
    for (const Case& c : cases) {
        EXPECT_FALSE(PlayerNameAllowed(c.Name, error)) << c.Name;
        EXPECT_EQ(error, c.Says) << c.Name;
    }
}

TEST(Admission, ReplayMustKeepItsTicketsPromises) {
    Ticket ticket = IssueTicket(0, 2, Now);
    Replay genuine{};
    genuine.Generator = RandomStateForSeed(ticket.Seed);
    genuine.GameMode = 0;
    genuine.GameSpeed = 2;
    genuine.Frames.resize(4000);  // 60 s at fast speed
    // The replay's play length is frames times the per-frame delay; the too-fast message below
    // puts this at 60 s, so length is 60000 ms.
    int64_t length = 4000 * int64_t(FrameDelayForSpeed[2]), tolerance = 2000;
    EXPECT_EQ(AdmissionRefusal(ticket, genuine, Now + length, tolerance).Status, 0);
    // Arriving up to tolerance (2000 ms) sooner than the play length is still admitted.
    EXPECT_EQ(AdmissionRefusal(ticket, genuine, Now + length - tolerance, tolerance).Status, 0);

    struct Case {
        const char* What;
        void (*Change)(Replay&);
        int64_t After;
        const char* Says;
    } cases[] = {
        {"mode", [](Replay& r) { r.GameMode = 1; }, length, "replay is a chasing game, the ticket is for standard"},
        {"speed", [](Replay& r) { r.GameSpeed = 1; }, length * 2,
         "replay was played at normal speed, the ticket is for fast"},
        {"seed", [](Replay& r) { r.Generator = RandomStateForSeed(12345); }, length,
         "replay was not played from the ticket's seed"},
        {"debug", [](Replay& r) { r.DebugUsed = 1; }, length, "replay used debug mode"},
        {"empty", [](Replay& r) { r.Frames.clear(); }, length, "replay holds no frames"},
        {"too fast", [](Replay&) {}, length - tolerance - 1,
         "game came in too fast: 4000 frames take 60 s to play, the ticket is 57 s old"},
    };
    // Each case copies the genuine replay and changes one thing, so the refusal line names exactly
    // that change; every refusal carries status 422, against 0 for admission.
    for (const Case& c : cases) {
        Replay replay = genuine;
        c.Change(replay);
        Refusal refusal = AdmissionRefusal(ticket, replay, Now + c.After, tolerance);
        EXPECT_EQ(refusal.Status, 422) << c.What;
        EXPECT_EQ(refusal.Line, c.Says) << c.What;
    }
}

// The "too fast" case above arrives at 60000 − 2000 − 1 = 57999 ms, reported as 57 s.
TEST(RateLimits, BurstThenRefillPerAddress) {
    RateLimit limit(60, 3);  // one a second, three at once
    // Each address starts with the full burst of 3.
    for (int i = 0; i < 3; i++) EXPECT_TRUE(limit.Allow("10.0.0.1", Now));
    EXPECT_FALSE(limit.Allow("10.0.0.1", Now));
    EXPECT_TRUE(limit.Allow("10.0.0.2", Now)) << "another address has its own";
    // At 60 a minute, 500 ms refills only half a permit, so the request is still refused; 1500 ms
    // refills one.
    EXPECT_FALSE(limit.Allow("10.0.0.1", Now + 500));
    EXPECT_TRUE(limit.Allow("10.0.0.1", Now + 1500));
    RateLimit none(0, 1);
    // A rate of 0 lets every request through, even past the burst of 1.
    for (int i = 0; i < 100; i++) EXPECT_TRUE(none.Allow("10.0.0.1", Now));
}
}  // namespace
