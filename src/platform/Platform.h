// Platform: the thin layer between the game and the operating system or
// the browser, one header per concern.  Each concern that differs between
// the two has a .desktop.cpp and a .browser.cpp file side by side; the
// build compiles the one that fits.
#pragma once
#include "FolderLock.h"
#include "Folders.h"
#include "Files.h"
#include "FrameReport.h"
#include "GameData.h"
#include "InstalledData.h"
#include "ProgramEnd.h"
#include "RandomDraws.h"
#include "UnsavedRows.h"
#include "WindowCentring.h"
