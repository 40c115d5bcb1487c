// PLACEHOLDER: Text drawing: outlined and plain lines in the two fonts.
#include "Visuals.h"

void Visuals::DrawTextOntoScreenBuffer(Uint8, const char*, Uint8, Uint8, Uint8, int, int, Uint8) {}
void Visuals::DrawPlainTextOntoScreenBuffer(Uint8, const char*, Uint8, Uint8, Uint8, int, int, Uint8) {}
