// Colour keys: the browser's SDL ignores SDL_SetColorKey, so a picture's key
// colour would show wherever it is drawn.  Here the key is applied once, when
// it is set: every pixel of exactly that colour becomes see-through in the
// picture's memory (web/surfaces.js), and every later blit or copy leaves it
// out as the desktop's colour-keyed blit does.
mergeInto(LibraryManager.library, {
  $SDL_SRCCOLORKEY: 0x00020000,   // as emscripten's SDL_compat.h has it

  SDL_SetColorKey__deps: ['$SDL', '$MunchorSurfaces', '$SDL_SRCCOLORKEY'],
  SDL_SetColorKey: function(surf, flag, key) {
    var surfData = SDL.surfaces[surf];
    if (!surfData || !surfData.buffer || MunchorSurfaces.bytesPerPixel(surfData) !== 4) return -1;
    // Turning a key off cannot give back the pixels; the game never does.
    if (!(flag & SDL_SRCCOLORKEY)) return 0;
    MunchorSurfaces.willChange(surfData);
    // A keyed picture's see-through blits round otherwise (web/blits.cpp).
    surfData.munchorKeyed = true;
    var colour = key & 0xffffff;
    var at = surfData.buffer >> 2, end = at + surfData.width * surfData.height;
    for (var word = at; word < end; word++) {
      if ((HEAPU32[word] & 0xffffff) === colour) HEAPU32[word] &= 0xffffff;
    }
    MunchorSurfaces.changed(surfData);
    return 0;
  },
});
