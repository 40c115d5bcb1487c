// The screen handlers the main loop dispatches on: each runs one frame of
// its screen, takes no arguments and hands over by writing the next screen
// id into TheGame->ScreenToDisplay.
#pragma once

void ThankYouScreen();
void SDLSplashScreen();
void MakerSplashScreen();
void TitleScreen();
void NewGameScreen();
void PlayingGameScreen();
void OptionsScreen();
void HighScoresScreen();
void NameInputScreen();
void StaffScreen();
void HowToPlayScreen();
void HistoryScreen();
void GameOverScreen();
