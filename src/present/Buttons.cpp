// Buttons: the fourteen button pictures, placing a button on the current
// screen, and the press animation: a press shows the highlighted picture
// with a click, goes back to normal, and is reported to the screen in the
// eleventh frame.  Only one button animates at a time.
#include "Buttons.h"

#include "Audio.h"
#include "Control.h"
#include "Game.h"
#include "Visuals.h"

Buttons* TheButtons = nullptr;

const char* const ButtonFiles[ButtonCount][2] = {
    {"data/visuals/Button_Start.gif", "data/visuals/Button_Start_Selected.gif"},
    {"data/visuals/Button_Options.gif", "data/visuals/Button_Options_Selected.gif"},
    {"data/visuals/Button_High_Scores.gif", "data/visuals/Button_High_Scores_Selected.gif"},
    {"data/visuals/Button_How_To_Play.gif", "data/visuals/Button_How_To_Play_Selected.gif"},
    {"data/visuals/Button_History.gif", "data/visuals/Button_History_Selected.gif"},
    {"data/visuals/Button_Exit.gif", "data/visuals/Button_Exit_Selected.gif"},
    {"data/visuals/Button_Back.gif", "data/visuals/Button_Back_Selected.gif"},
};

// The green that is transparent in every button picture.
const Uint8 ButtonKeyRed = 0, ButtonKeyGreen = 255, ButtonKeyBlue = 0;

// The press animation, in frames counted by PressFrame.
const Uint16 PressNotRunning = 0;
const Uint16 PressShowsSelected = 1;  // click and highlight
const Uint16 PressShowsNormal = 5;    // back to the normal picture
const Uint16 PressReported = 11;      // the screen learns of the press

const Sint16 CentreX = ScreenWidth / 2;

Buttons::Buttons() : Slots(), PressedButton(0), PressFrame(PressNotRunning) {
    for (ButtonSlot& slot : Slots) slot.SelectionNumber = NoSelection;
}

Buttons::~Buttons() {}

int Buttons::LoadButtonImages() {
    for (ButtonSlot& slot : Slots) slot.NormalImage = slot.SelectedImage = nullptr;
    for (int button = 0; button < ButtonCount; button++) {
        SDL_Surface** pictures[2] = {&Slots[button].NormalImage, &Slots[button].SelectedImage};
        for (int which = 0; which < 2; which++) {
            *pictures[which] = LoadPictureForDisplay(ButtonFiles[button][which]);
            if (!*pictures[which]) return -1;
            SetKeyColour(*pictures[which], ButtonKeyRed, ButtonKeyGreen, ButtonKeyBlue);
        }
    }
    PressFrame = PressNotRunning;
    return 1;
}

void Buttons::UnloadButtonImages() {
    for (ButtonSlot& slot : Slots) {
        SDL_FreeSurface(slot.NormalImage);
        SDL_FreeSurface(slot.SelectedImage);
        slot.NormalImage = slot.SelectedImage = nullptr;
    }
}

// Takes the size of the normal picture (none: 0 by 0).
static void TakePictureSize(ButtonSlot& slot) {
    slot.Width = slot.NormalImage ? Sint16(slot.NormalImage->w) : 0;
    slot.Height = slot.NormalImage ? Sint16(slot.NormalImage->h) : 0;
}

// A plain blit of a button picture at the button's place, put on the
// window at once: the press shows in the middle of the frame.
static void ShowPictureAtOnce(SDL_Surface* picture, const ButtonSlot& slot) {
    SDL_Surface* screen = TheVisuals->Screen;
    if (!picture || !screen) return;
    SDL_Rect place = {slot.X, slot.Y, 0, 0};
    SDL_BlitSurface(picture, nullptr, screen, &place);
    TheVisuals->PresentFrame();
}

void Buttons::CreateButton(Uint8 button, Uint8 selection, Sint16 x, Sint16 y, Uint8 alpha,
                           Uint8 centre) {
    if (button >= ButtonCount) return;
    ButtonSlot& slot = Slots[button];
    slot.SelectionNumber = selection;
    slot.X = x;
    slot.Y = y;
    TakePictureSize(slot);
    if (centre == 1) slot.X = Sint16(CentreX - slot.Width / 2);

    SDL_Surface* screen = TheVisuals->Screen;
    if (!slot.NormalImage || !screen) return;
    SDL_SetAlpha(slot.NormalImage, SDL_SRCALPHA, alpha);
    SDL_Rect place = {slot.X, slot.Y, 0, 0};
    SDL_BlitSurface(slot.NormalImage, nullptr, screen, &place);
    SDL_SetAlpha(slot.NormalImage, 0, 255);
}

void Buttons::ResetAllButtons() {
    for (ButtonSlot& slot : Slots) {
        slot.SelectionNumber = NoSelection;
        slot.X = slot.Y = 0;
        TakePictureSize(slot);
    }
}

// Whether the button is pressed in this frame by the mouse (a click
// strictly inside it) or by the keyboard or a joystick (its menu line is
// selected and Enter, Z or the first joystick button went down).
static bool PressedThisFrame(const ButtonSlot& slot) {
    const Control& control = *TheControl;
    bool clicked = control.ActionOne[MouseDevice] == 1 && slot.X < control.MouseX &&
                   control.MouseX < slot.X + slot.Width && slot.Y < control.MouseY &&
                   control.MouseY < slot.Y + slot.Height;
    bool chosen = slot.SelectionNumber != NoSelection &&
                  TheGame->MenuSelection == slot.SelectionNumber &&
                  (control.ActionOne[NonMouseDevice] == 1 || control.KeyCharacter == '>');
    return clicked || chosen;
}

Uint8 Buttons::ProcessButtonPress(Uint8 button) {
    if (button >= ButtonCount) return 0;
    ButtonSlot& slot = Slots[button];
    if (PressFrame == PressNotRunning) {
        if (!PressedThisFrame(slot)) return 0;
        PressFrame = PressShowsSelected;
        PressedButton = button;
    }
    // While one button animates every other button is inert.
    if (button != PressedButton) return 0;

    if (PressFrame >= PressReported) {
        PressFrame = PressNotRunning;
        return 1;
    }
    if (PressFrame == PressShowsSelected) {
        if (TheAudio) TheAudio->PlaySound(PieceDrop);
        ShowPictureAtOnce(slot.SelectedImage, slot);
    } else if (PressFrame == PressShowsNormal) {
        ShowPictureAtOnce(slot.NormalImage, slot);
    }
    PressFrame++;
    return 0;
}
