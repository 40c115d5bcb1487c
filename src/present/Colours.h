// Colours: the named colours that texts and grounds of the game are drawn
// in, so that each colour stands once.
#pragma once
#include "SDL.h"

struct Colour {
    Uint8 Red, Green, Blue;
};

constexpr Colour Yellow = {255, 255, 0};        // headings, labels, menu marks, the score
constexpr Colour White = {255, 255, 255};       // body text
constexpr Colour Green = {0, 255, 0};           // the thank-you page's requests, mode descriptions
constexpr Colour Grey = {160, 160, 160};        // the thank-you page's first and last lines
constexpr Colour LightGrey = {230, 230, 230};   // the game-start page's instructions
constexpr Colour Red = {255, 0, 0};             // the last game's high-score row; red ghost
constexpr Colour Orange = {255, 153, 0};        // the orange ghost's figures in the debug overlay
constexpr Colour Aqua = {0, 255, 255};          // the aqua ghost's figures
constexpr Colour Blue = {0, 0, 255};            // the blue ghost's figures
constexpr Colour Purple = {255, 0, 204};        // the purple ghost's figures
constexpr Colour DarkGrey = {100, 100, 100};    // the black ghost's figures, readable on black
constexpr Colour Black = {0, 0, 0};
constexpr Colour ThankYouGround = {60, 60, 60};
constexpr Colour SdlSplashGround = {173, 214, 255};
