// SDL 1.2 calls that the browser's SDL leaves out, given their desktop
// meaning as far as the browser has one.
mergeInto(LibraryManager.library, {
  // Every surface of the browser's SDL is already in the display's format.
  // The copy keeps the colour key, as the desktop's does.
  SDL_DisplayFormat__deps: ['$SDL', '$MunchorSurfaces', 'SDL_ConvertSurface'],
  SDL_DisplayFormat: function(surf) {
    var copy = _SDL_ConvertSurface(surf);
    if (copy && SDL.surfaces[surf].munchorKeyed) {
      SDL.surfaces[copy].munchorKeyed = true;
      MunchorSurfaces.card(SDL.surfaces[copy]);
    }
    return copy;
  },
  // A file handle is a number here, and 0 is the null handle: freeing the
  // last handle must not give that number out again (the browser's SDL
  // drops every free slot at the end, the reserved first one included).
  SDL_FreeRW__deps: ['$SDL'],
  SDL_FreeRW: function(rwopsID) {
    SDL.rwops[rwopsID] = null;
    while (SDL.rwops.length > 1 && SDL.rwops[SDL.rwops.length - 1] === null) SDL.rwops.pop();
  },
  SDL_GetKeyState__deps: ['SDL_GetKeyboardState'],
  SDL_GetKeyState: function(numkeys) {
    return _SDL_GetKeyboardState(numkeys);
  },
});
