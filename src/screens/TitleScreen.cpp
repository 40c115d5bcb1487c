// PLACEHOLDER: The title screen and main menu.
#include "Screens.h"

void TitleScreen() {}
