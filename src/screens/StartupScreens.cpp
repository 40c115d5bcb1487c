// PLACEHOLDER: The thank-you page and the two splashes.
#include "Screens.h"

void ThankYouScreen() {}
void SDLSplashScreen() {}
void MakerSplashScreen() {}
