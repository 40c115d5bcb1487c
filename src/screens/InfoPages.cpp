// PLACEHOLDER: How to play, history and the staff roll.
#include "Screens.h"

void HowToPlayScreen() {}
void HistoryScreen() {}
void StaffScreen() {}
