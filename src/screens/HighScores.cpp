// PLACEHOLDER: High scores: ranking, the tables and name entry.
#include "Screens.h"

void InsertHighScore() {}
void HighScoresScreen() {}
void NameInputScreen() {}
