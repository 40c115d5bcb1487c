// PLACEHOLDER: The options screen.
#include "Screens.h"

void OptionsScreen() {}
