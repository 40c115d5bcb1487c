// PLACEHOLDER: Buttons: menu buttons and their press animation.
#include "Buttons.h"

Buttons* TheButtons = nullptr;
const char* const ButtonFiles[ButtonCount][2] = {};
Buttons::Buttons() : Slots(), PressedButton(0), PressFrame(0) {}
Buttons::~Buttons() {}
int Buttons::LoadButtonImages() { return 1; }
void Buttons::UnloadButtonImages() {}
void Buttons::CreateButton(Uint8, Uint8, Sint16, Sint16, Uint8, Uint8) {}
void Buttons::ResetAllButtons() {}
Uint8 Buttons::ProcessButtonPress(Uint8) { return 0; }
