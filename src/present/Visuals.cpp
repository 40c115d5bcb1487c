// PLACEHOLDER: Visuals: the picture catalogue, drawing primitives and fades.
#include "Visuals.h"

Visuals* TheVisuals = nullptr;
const char* const ImageFiles[ImageCount] = {};
const char* const BackgroundFile = "data/visuals/Daridaz_Background.gif";
Visuals::Visuals() : Screen(nullptr), Background(nullptr), Images(), Fonts(), TextBuffer(), DeathCountdown(0) {}
Visuals::~Visuals() {}
SDL_Surface* LoadPictureForDisplay(const char*) { return nullptr; }
int Visuals::LoadImagesIntoMemory() { return 1; }
void Visuals::UnloadImagesFromMemory() {}
void Visuals::ClearScreenBufferWithColor(Uint8, Uint8, Uint8) {}
void Visuals::DrawSpriteOntoScreenBuffer(Sint8, Sint16, Sint16, Uint8) {}
void Visuals::DrawRotatedAndScaledSprite(Sint8, Sint16, Sint16, double, double) {}
void Visuals::FadeScreenIn() {}
void Visuals::FadeScreenOut() {}
void Visuals::CoverScreenWithFadeTiles(Uint8) {}
void Visuals::ComposeBackground() {}
void Visuals::DrawMenuBackground() {}
