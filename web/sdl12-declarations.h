// Declarations of SDL 1.2 that the browser's SDL emulation implements but
// whose headers (an SDL 1.3 snapshot) leave out.  Included ahead of every
// source file of the browser build only.
#pragma once
#ifdef __cplusplus
extern "C" {
#endif
unsigned char* SDL_GetKeyState(int* numkeys);
#ifdef __cplusplus
}
#endif
