// Text drawing: a line of Latin-1 text in one of the two fonts, placed by
// justification on the 640-pixel screen, either with a thick black outline
// (almost every text of the game) or plain (the staff roll).  Every call
// renders anew and frees what it rendered; a line wholly above or below the
// screen is not rendered at all.
#include "Visuals.h"

#include "Colours.h"

// The outline is the black shape blitted at every offset of this square.
const int OutlineWidth = 3;

int TextWidth(TTF_Font* font, const char* text) {
    if (!font || !text || text[0] == '\0') return 0;
    int width = 0, height = 0;
    if (TTF_SizeText(font, text, &width, &height) != 0) return 0;
    return width;
}

int TextLeftEdge(TTF_Font* font, const char* text, int x, Uint8 justification) {
    if (justification == JustifyCentre) return (ScreenWidth - TextWidth(font, text)) / 2;
    if (justification == JustifyRight) return ScreenWidth - TextWidth(font, text) - x;
    return x;
}

// The font for a font number, or null when there is none; null also for an
// empty text, which SDL_ttf cannot render.
static TTF_Font* FontForText(TTF_Font* const fonts[], Uint8 font, const char* text) {
    if (font > 1 || !text || text[0] == '\0') return nullptr;
    return fonts[font];
}

// True when a line drawn at `y`, reaching `reach` pixels beyond the font's
// box (its outline), cannot touch the screen, whatever its width: the staff
// roll's lines start below it, and rendering them would cost a slow browser
// a frame.
static bool TextMissesScreen(TTF_Font* face, const SDL_Surface* screen, int y, int reach) {
    return y - reach >= screen->h || y + TTF_FontHeight(face) + reach <= 0;
}

static void BlitAndFree(SDL_Surface* rendered, SDL_Surface* screen, int x, int y) {
    SDL_Rect place = {Sint16(x), Sint16(y), 0, 0};
    SDL_BlitSurface(rendered, nullptr, screen, &place);
    SDL_FreeSurface(rendered);
}

void Visuals::DrawTextOntoScreenBuffer(Uint8 font, const char* text, Uint8 red, Uint8 green,
                                       Uint8 blue, int x, int y, Uint8 justification) {
    TTF_Font* face = FontForText(Fonts, font, text);
    if (!face || !Screen || TextMissesScreen(face, Screen, y, OutlineWidth)) return;
    int left = TextLeftEdge(face, text, x, justification);

    SDL_Color black = {0, 0, 0, 0};
    SDL_Surface* outline = TTF_RenderText_Solid(face, text, black);
    if (outline) {
        for (int dy = -OutlineWidth; dy <= OutlineWidth; dy++)
            for (int dx = -OutlineWidth; dx <= OutlineWidth; dx++) {
                SDL_Rect place = {Sint16(left + dx), Sint16(y + dy), 0, 0};
                SDL_BlitSurface(outline, nullptr, Screen, &place);
            }
        SDL_FreeSurface(outline);
    }

    SDL_Color colour = {red, green, blue, 0};
    SDL_Surface* letters = TTF_RenderText_Blended(face, text, colour);
    if (letters) BlitAndFree(letters, Screen, left, y);
}

void Visuals::DrawPlainTextOntoScreenBuffer(Uint8 font, const char* text, Uint8 red,
                                            Uint8 green, Uint8 blue, int x, int y,
                                            Uint8 justification) {
    TTF_Font* face = FontForText(Fonts, font, text);
    if (!face || !Screen || TextMissesScreen(face, Screen, y, 0)) return;
    int left = TextLeftEdge(face, text, x, justification);
    SDL_Color colour = {red, green, blue, 0};
    SDL_Surface* letters = TTF_RenderText_Solid(face, text, colour);
    if (letters) BlitAndFree(letters, Screen, left, y);
}

void DrawGameText(const char* text, const Colour& colour, int x, int y, Uint8 justification) {
    TheVisuals->DrawTextOntoScreenBuffer(GameFont, text, colour.Red, colour.Green, colour.Blue,
                                         x, y, justification);
}
