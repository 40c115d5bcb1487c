// Buttons: the seven picture buttons of the menus, where the current screen
// placed them, and the press animation at whose end a screen learns that a
// button was pressed.  One instance, reached through TheButtons.
#pragma once
#include "SDL.h"

enum ButtonId {
    StartButton = 0,
    OptionsButton,
    HighScoresButton,
    HowToPlayButton,
    HistoryButton,
    ExitButton,
    BackButton,
    ButtonCount,
};

const Uint8 NoSelection = 255;  // a selection number that no MenuSelection matches

struct ButtonSlot {
    SDL_Surface* NormalImage;
    SDL_Surface* SelectedImage;
    Uint8 SelectionNumber;
    Sint16 X, Y;
    Sint16 Width, Height;
};

class Buttons {
public:
    Buttons();
    virtual ~Buttons();

    ButtonSlot Slots[ButtonCount];
    Uint8 PressedButton;
    Uint16 PressFrame;  // 0 idle, 1..11 the press animation

    int LoadButtonImages();
    void UnloadButtonImages();
    void CreateButton(Uint8 button, Uint8 selection, Sint16 x, Sint16 y, Uint8 alpha, Uint8 centre);
    void ResetAllButtons();
    // One frame of a button's press: starts it when the button is pressed in
    // this frame, and returns 1 in the frame in which the press completes.
    // On its way it clicks and puts the highlighted, then the normal picture
    // on the window at once, flipping the screen in those two frames.
    Uint8 ProcessButtonPress(Uint8 button);
};

extern Buttons* TheButtons;

extern const char* const ButtonFiles[ButtonCount][2];  // normal, selected
