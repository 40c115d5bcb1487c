// The browser's pixel loops (web/pixel-loops.cpp), run on the desktop: a
// text laid by its runs is the text laid pixel by pixel, wherever the block
// laid starts and ends and however long its runs; and the rows found
// changed against a copy of the canvas are exactly the rows that changed;
// a picture mixed at a surface alpha is what the desktop's SDL blits; and a
// blit or fill lands on the very pixels the desktop's SDL draws.
#include <gtest/gtest.h>

#include <cctype>
#include <cstdint>
#include <cstdlib>
#include <ostream>
#include <random>
#include <string>
#include <vector>

#include "SDL.h"
#include "pixel-loops.h"

namespace {
using Pixels = std::vector<uint32_t>;

// A picture of runs of see-through, opaque, opaque one-coloured and partly
// see-through pixels, each run of 1 to `longestRun` pixels, in colours from
// `draw`.
Pixels RunsPicture(int width, int height, int longestRun, std::mt19937& draw) {
    Pixels picture(size_t(width) * height);
    std::uniform_int_distribution<int> length(1, longestRun), kind(0, 3), colour(0, 0xffffff);
    for (size_t at = 0; at < picture.size();) {
        const int run = length(draw), what = kind(draw);
        const uint32_t runColour = uint32_t(colour(draw));
        for (int i = 0; i < run && at < picture.size(); i++, at++) {
            const uint32_t alpha = what == 0 ? 0 : what == 3 ? uint32_t(1 + draw() % 254) : 255;
            picture[at] = alpha << 24 | (what == 2 ? runColour : uint32_t(colour(draw)));
        }
    }
    return picture;
}

Pixels Target(int width, int height, std::mt19937& draw) {
    Pixels target(size_t(width) * height);
    for (uint32_t& pixel : target) pixel = 0xff000000u | (draw() & 0xffffff);
    return target;
}

struct RunsCase {
    const char* name;
    int width, height, longestRun;
};

void PrintTo(const RunsCase& c, std::ostream* out) { *out << c.name; }

class LaidByRuns : public ::testing::TestWithParam<RunsCase> {};

TEST_P(LaidByRuns, AsPixelByPixelForEveryBlockOfThePicture) {
    const RunsCase& c = GetParam();
    std::mt19937 draw(7);
    for (int trial = 0; trial < 40; trial++) {
        const Pixels picture = RunsPicture(c.width, c.height, c.longestRun, draw);
        int32_t* runs = FindPixelRuns(picture.data(), c.width, c.height);
        ASSERT_NE(nullptr, runs);
        std::uniform_int_distribution<int> leftAt(0, c.width - 1), topAt(0, c.height - 1);
        const int left = trial == 0 ? 0 : leftAt(draw), top = trial == 0 ? 0 : topAt(draw);
        const int width = trial == 0 ? c.width : 1 + int(draw() % unsigned(c.width - left));
        const int height = trial == 0 ? c.height : 1 + int(draw() % unsigned(c.height - top));
        const int stride = c.width + 5;
        const Pixels target = Target(stride, c.height + 3, draw);
        Pixels byRows = target, byRuns = target;
        const size_t at = size_t(stride) + 2;
        LayPixelRows(byRows.data() + at, stride, picture.data() + size_t(top) * c.width + left,
                     c.width, width, height);
        LayPixelRuns(byRuns.data() + at, stride, picture.data(), c.width, runs, left, top, width,
                     height);
        std::free(runs);
        ASSERT_EQ(byRows, byRuns) << c.name << ": the block " << width << " x " << height
                                  << " from (" << left << ", " << top << ")";
    }
}

INSTANTIATE_TEST_SUITE_P(
    Pictures, LaidByRuns,
    ::testing::Values(RunsCase{"one pixel", 1, 1, 1}, RunsCase{"short runs", 31, 9, 4},
                      RunsCase{"runs around the short run's length", 70, 12, 20},
                      RunsCase{"long runs", 200, 6, 90},
                      RunsCase{"a text's size", 140, 40, 12}),
    [](const ::testing::TestParamInfo<RunsCase>& info) {
        std::string name = info.param.name;
        for (char& letter : name)
            if (!isalnum(static_cast<unsigned char>(letter))) letter = '_';
        return name;
    });

TEST(PixelRuns, OfAnOpaqueRowAreOneRunAndOfASeeThroughRowNone) {
    const Pixels picture = {0xff000001u, 0xff000002u, 0x80000003u, 0, 0, 0, 0, 0};
    int32_t* runs = FindPixelRuns(picture.data(), 4, 2);
    ASSERT_NE(nullptr, runs);
    const int32_t* first = runs + runs[0];
    EXPECT_EQ(1, first[0]);                          // one run in the first row
    EXPECT_EQ(0, first[1]);                          // from its first pixel
    EXPECT_EQ(3, first[2]);                          // three pixels long
    EXPECT_EQ(MixedRun, first[3]);                   // not all opaque
    EXPECT_EQ(0, (runs + runs[1])[0]);               // none in the second
    std::free(runs);
}

TEST(PixelRuns, AreOneColouredOnlyWhenEveryPixelIsTheSameOpaqueColour) {
    const Pixels picture = {0xff000000u, 0xff000000u, 0, 0xff000000u, 0xff000001u, 0,
                            0xff0000ffu, 0,           0, 0,           0,           0};
    int32_t* runs = FindPixelRuns(picture.data(), 6, 2);
    ASSERT_NE(nullptr, runs);
    const int32_t* first = runs + runs[0];
    ASSERT_EQ(2, first[0]);
    EXPECT_EQ(OneColourRun, first[3]);               // two black pixels
    EXPECT_EQ(OpaqueRun, first[6]);                  // black, then almost black
    const int32_t* second = runs + runs[1];
    ASSERT_EQ(1, second[0]);
    EXPECT_EQ(OneColourRun, second[3]);              // a single pixel
    std::free(runs);
}

// A text's letters read back in black ink made a colour's: solid ones in at
// half coverage or more and opaque, blended ones the colour at the
// coverage; the ink's own colour never shows.
struct TextCase {
    const char* name;
    int solid;
    Pixels letters, coloured;
};

void PrintTo(const TextCase& c, std::ostream* out) { *out << c.name; }

class TextPixels : public ::testing::TestWithParam<TextCase> {};

TEST_P(TextPixels, AreTheColourAtTheLettersCoverage) {
    const TextCase& c = GetParam();
    Pixels pixels = c.letters;
    ColourTextPixels(pixels.data(), int(pixels.size()), 0x00c08040u, c.solid);
    EXPECT_EQ(c.coloured, pixels) << c.name;
}

INSTANTIATE_TEST_SUITE_P(
    Letters, TextPixels,
    ::testing::Values(
        TextCase{"solid", 1,
                 {0, 0x7f000000u, 0x80000000u, 0xff000000u, 0x80ffffffu},
                 {0x00c08040u, 0x00c08040u, 0xffc08040u, 0xffc08040u, 0xffc08040u}},
        TextCase{"blended", 0,
                 {0, 0x01000000u, 0x7f000000u, 0xff000000u, 0x80ffffffu},
                 {0x00c08040u, 0x01c08040u, 0x7fc08040u, 0xffc08040u, 0x80c08040u}}),
    [](const ::testing::TestParamInfo<TextCase>& info) { return std::string(info.param.name); });

// A letter's ink laid over the letters before it: alpha over alpha as a
// browser draws, black whatever the ink's colour bits, pixels without ink
// left as they are, and nothing outside the block touched.
TEST(LetterInk, IsLaidOverTheInkUnderItAsABrowserDrawsIt) {
    // Two rows of three pixels; the block is the last two of each row.
    Pixels text = {0x11000000u, 0x00000000u, 0x50000000u,
                   0x22000000u, 0xc8000000u, 0x50000000u};
    const Pixels letter = {0x00000000u, 0xc8000000u, 0xc8000000u,   // a sheet row of three too
                           0x00000000u, 0x80ffffffu, 0xff000000u};
    InkPixelRows(text.data() + 1, 3, letter.data() + 1, 3, 2, 2);
    const Pixels expected = {
        0x11000000u, 0xc8000000u /* 200 over nothing */, 0xd9000000u /* 200 over 80: 217 */,
        0x22000000u, 0xe4000000u /* 128 over 200: 228 */, 0xff000000u /* 255 over 80 */};
    EXPECT_EQ(expected, text);
}

// Rows of a 13-pixel-wide picture (52 bytes: a row's first 32 bytes are
// compared as one block of four words, its last 20 apart) and which of them
// change.
struct ChangeCase {
    const char* name;
    std::vector<std::pair<int, int>> changes;   // row, pixel
    int first, rows;
};

void PrintTo(const ChangeCase& c, std::ostream* out) { *out << c.name; }

class ChangedRowsFound : public ::testing::TestWithParam<ChangeCase> {};

TEST_P(ChangedRowsFound, FromTheFirstToTheLastAndCopied) {
    const ChangeCase& c = GetParam();
    const int width = 13, height = 10;
    std::mt19937 draw(3);
    const Pixels shown = Target(width, height, draw);
    Pixels picture = shown, copy = shown;
    for (auto [row, pixel] : c.changes) picture[size_t(row) * width + pixel] ^= 0x00010000u;
    int first = -1;
    EXPECT_EQ(c.rows, ChangedRows(picture.data(), copy.data(), width, height, &first)) << c.name;
    if (c.rows) EXPECT_EQ(c.first, first) << c.name;
    EXPECT_EQ(picture, copy) << c.name << ": the copy does not hold the picture";
}

INSTANTIATE_TEST_SUITE_P(
    Rows, ChangedRowsFound,
    ::testing::Values(ChangeCase{"nothing", {}, 0, 0},
                      ChangeCase{"the first pixel of the first row", {{0, 0}}, 0, 1},
                      ChangeCase{"the last pixel of the last row", {{9, 12}}, 9, 1},
                      ChangeCase{"the last pixel, past the block", {{4, 12}}, 4, 1},
                      ChangeCase{"the first pixel past the block", {{3, 8}}, 3, 1},
                      ChangeCase{"the block's last word", {{7, 7}}, 7, 1},
                      ChangeCase{"two rows apart", {{2, 5}, {6, 11}}, 2, 5}),
    [](const ::testing::TestParamInfo<ChangeCase>& info) { return "case" + std::to_string(info.index); });
// A picture at a surface alpha, with and without a colour key, mixed over
// a target as the desktop's SDL blits it: the browser's mix (see-through
// pixels standing for the keyed ones) must give the very same pixels, or a
// fade or a dimmed page would differ from the desktop's by a shade.
struct MixCase {
    const char* name;
    bool keyed;
    int alpha;
};

void PrintTo(const MixCase& c, std::ostream* out) { *out << c.name; }

class MixedAtSurfaceAlpha : public ::testing::TestWithParam<MixCase> {};

TEST_P(MixedAtSurfaceAlpha, AsTheDesktopsSdlBlitsIt) {
    const MixCase& c = GetParam();
    const int width = 37, height = 5;
    const uint32_t key = 0x00ffffffu;
    std::mt19937 draw(11);
    SDL_Surface* picture = SDL_CreateRGBSurface(SDL_SWSURFACE, width, height, 32, 0x00ff0000u,
                                                0x0000ff00u, 0x000000ffu, 0);
    SDL_Surface* target = SDL_CreateRGBSurface(SDL_SWSURFACE, width, height, 32, 0x00ff0000u,
                                               0x0000ff00u, 0x000000ffu, 0);
    ASSERT_TRUE(picture && target);
    Pixels browserPicture(size_t(width) * height), browserTarget = Target(width, height, draw);
    for (size_t at = 0; at < browserPicture.size(); at++) {
        // Every other pixel of the first row is the key; the rest at random.
        const bool keyedPixel = c.keyed && at < size_t(width) && at % 2 == 0;
        const uint32_t rgb = keyedPixel ? key : (draw() & 0xffffffu);
        static_cast<uint32_t*>(picture->pixels)[at] = rgb;
        browserPicture[at] = keyedPixel ? rgb : 0xff000000u | rgb;
        static_cast<uint32_t*>(target->pixels)[at] = browserTarget[at] & 0xffffffu;
    }
    if (c.keyed) SDL_SetColorKey(picture, SDL_SRCCOLORKEY, key);
    SDL_SetAlpha(picture, SDL_SRCALPHA, Uint8(c.alpha));
    ASSERT_EQ(0, SDL_BlitSurface(picture, nullptr, target, nullptr));
    MixPixelRows(browserTarget.data(), width, browserPicture.data(), width, width, height, c.alpha,
                 c.keyed ? 255 : 0);
    for (size_t at = 0; at < browserTarget.size(); at++)
        // SDL fills the target's unused byte; only the colour counts.
        ASSERT_EQ(static_cast<uint32_t*>(target->pixels)[at] & 0xffffffu,
                  browserTarget[at] & 0xffffffu)
            << c.name << ": pixel " << at;
    SDL_FreeSurface(picture);
    SDL_FreeSurface(target);
}

INSTANTIATE_TEST_SUITE_P(
    Alphas, MixedAtSurfaceAlpha,
    ::testing::Values(MixCase{"plain_1", false, 1}, MixCase{"plain_64", false, 64},
                      MixCase{"plain_128", false, 128}, MixCase{"plain_254", false, 254},
                      MixCase{"keyed_1", true, 1}, MixCase{"keyed_64", true, 64},
                      MixCase{"keyed_128", true, 128}, MixCase{"keyed_254", true, 254}),
    [](const ::testing::TestParamInfo<MixCase>& info) { return std::string(info.param.name); });

// Where a blit lands: a picture of distinct colours blitted onto a target
// by the desktop's SDL and placed by the browser's PlaceBlit and copied
// must change exactly the same pixels to exactly the same colours, whatever
// part of the picture is asked for and wherever it is put.
struct PlaceCase {
    const char* name;
    bool whole;          // no rectangle: the whole picture, or the whole target
    SDL_Rect rect;       // the part of the picture asked for, or the fill's
    int x, y;            // where a blit is put
};

void PrintTo(const PlaceCase& c, std::ostream* out) { *out << c.name; }

const int PictureWidth = 13, PictureHeight = 6, TargetWidth = 11, TargetHeight = 9;
const uint32_t Untouched = 0x00abcdefu;

SDL_Surface* MadeSurface(int width, int height) {
    return SDL_CreateRGBSurface(SDL_SWSURFACE, width, height, 32, 0x00ff0000u, 0x0000ff00u, 0x000000ffu, 0);
}

Pixels SurfacePixels(SDL_Surface* surface) {
    const uint32_t* pixels = static_cast<const uint32_t*>(surface->pixels);
    Pixels copy(pixels, pixels + size_t(surface->w) * surface->h);
    for (uint32_t& pixel : copy) pixel &= 0xffffffu;
    return copy;
}

class BlitPlaced : public ::testing::TestWithParam<PlaceCase> {};

TEST_P(BlitPlaced, AsTheDesktopsSdlPlacesIt) {
    const PlaceCase& c = GetParam();
    SDL_Surface* picture = MadeSurface(PictureWidth, PictureHeight);
    SDL_Surface* target = MadeSurface(TargetWidth, TargetHeight);
    ASSERT_TRUE(picture && target);
    Pixels browserPicture(size_t(PictureWidth) * PictureHeight);
    for (size_t at = 0; at < browserPicture.size(); at++) {
        static_cast<uint32_t*>(picture->pixels)[at] = uint32_t(at + 1);
        browserPicture[at] = 0xff000000u | uint32_t(at + 1);
    }
    SDL_FillRect(target, nullptr, Untouched);
    Pixels browserTarget(size_t(TargetWidth) * TargetHeight, Untouched);

    // The target rectangle's size is the caller's to leave at anything.
    SDL_Rect part = c.rect, place = {Sint16(c.x), Sint16(c.y), 1, 1};
    ASSERT_EQ(0, SDL_BlitSurface(picture, c.whole ? nullptr : &part, target, &place));
    const PixelRect asked = c.whole ? PixelRect{0, 0, PictureWidth, PictureHeight}
                                    : PixelRect{c.rect.x, c.rect.y, c.rect.w, c.rect.h};
    PixelBlock block;
    if (PlaceBlit(asked, PictureWidth, PictureHeight, c.x, c.y, TargetWidth, TargetHeight, block))
        CopyPixelRows(browserTarget.data() + size_t(block.top) * TargetWidth + block.left, TargetWidth,
                      browserPicture.data() + size_t(block.y) * PictureWidth + block.x, PictureWidth,
                      block.width, block.height);
    for (uint32_t& pixel : browserTarget) pixel &= 0xffffffu;
    EXPECT_EQ(SurfacePixels(target), browserTarget) << c.name;
    SDL_FreeSurface(picture);
    SDL_FreeSurface(target);
}

INSTANTIATE_TEST_SUITE_P(
    Places, BlitPlaced,
    ::testing::Values(PlaceCase{"whole_inside", true, {}, 0, 2},
                      PlaceCase{"whole_off_the_left_and_top", true, {}, -3, -2},
                      PlaceCase{"whole_off_the_right_and_bottom", true, {}, 6, 7},
                      PlaceCase{"whole_wider_than_the_target", true, {}, -1, 1},
                      PlaceCase{"part_inside", false, {2, 1, 4, 3}, 1, 1},
                      PlaceCase{"part_before_the_pictures_corner", false, {-2, -1, 5, 4}, 3, 3},
                      PlaceCase{"part_past_the_pictures_corner", false, {10, 4, 6, 5}, 0, 0},
                      PlaceCase{"part_and_place_both_before", false, {-1, -1, 6, 5}, -2, -2},
                      PlaceCase{"part_of_no_width", false, {1, 1, 0, 3}, 0, 0},
                      PlaceCase{"part_outside_the_picture", false, {13, 0, 3, 3}, 0, 0},
                      PlaceCase{"whole_past_the_right", true, {}, 11, 0},
                      PlaceCase{"whole_before_the_left", true, {}, -13, 0}),
    [](const ::testing::TestParamInfo<PlaceCase>& info) { return std::string(info.param.name); });

// A fill, of a rectangle or of the whole target, within the target as the
// desktop's SDL fills it: rows as wide as the target are filled as one run
// of memory, and not a pixel past the rectangle's last.
class FillPlaced : public ::testing::TestWithParam<PlaceCase> {};

TEST_P(FillPlaced, AsTheDesktopsSdlFillsIt) {
    const PlaceCase& c = GetParam();
    const uint32_t colour = 0x00123456u;
    SDL_Surface* target = MadeSurface(TargetWidth, TargetHeight);
    ASSERT_TRUE(target);
    SDL_FillRect(target, nullptr, Untouched);
    SDL_Rect rect = c.rect;
    ASSERT_EQ(0, SDL_FillRect(target, c.whole ? nullptr : &rect, colour));
    // The target, then as much again that no fill may reach.
    const size_t pixels = size_t(TargetWidth) * TargetHeight;
    Pixels browserTarget(2 * pixels, Untouched);
    const PixelRect asked = c.whole ? PixelRect{0, 0, TargetWidth, TargetHeight}
                                    : PixelRect{c.rect.x, c.rect.y, c.rect.w, c.rect.h};
    PixelBlock block;
    if (PlaceFill(asked, TargetWidth, TargetHeight, block))
        FillPixelRows(browserTarget.data() + size_t(block.top) * TargetWidth + block.left, TargetWidth,
                      block.width, block.height, colour);
    EXPECT_EQ(SurfacePixels(target), Pixels(browserTarget.begin(), browserTarget.begin() + pixels)) << c.name;
    EXPECT_EQ(Pixels(pixels, Untouched), Pixels(browserTarget.begin() + pixels, browserTarget.end()))
        << c.name << ": filled past the target";
    SDL_FreeSurface(target);
}

INSTANTIATE_TEST_SUITE_P(
    Fills, FillPlaced,
    ::testing::Values(PlaceCase{"whole_target", true, {}, 0, 0},
                      PlaceCase{"inside", false, {2, 3, 4, 2}, 0, 0},
                      PlaceCase{"off_the_left_and_top", false, {-3, -2, 5, 4}, 0, 0},
                      PlaceCase{"off_the_right_and_bottom", false, {8, 6, 10, 10}, 0, 0},
                      PlaceCase{"whole_rows", false, {0, 2, 11, 3}, 0, 0},
                      PlaceCase{"one_whole_row", false, {0, 8, 11, 1}, 0, 0},
                      PlaceCase{"of_no_width", false, {3, 3, 0, 2}, 0, 0},
                      PlaceCase{"outside", false, {11, 0, 2, 2}, 0, 0}),
    [](const ::testing::TestParamInfo<PlaceCase>& info) { return std::string(info.param.name); });
}  // namespace
