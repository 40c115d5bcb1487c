// Colour keys: the browser's SDL ignores SDL_SetColorKey, so a picture's key
// colour would show wherever it is drawn.  Here the key is applied once, when
// it is set: every pixel of exactly that colour becomes transparent in the
// picture's canvas, and every later blit, copy or rotation leaves it out as
// the desktop's colour-keyed blit does.
mergeInto(LibraryManager.library, {
  SDL_SetColorKey__deps: ['$SDL'],
  SDL_SetColorKey: function(surf, flag, key) {
    var surfData = SDL.surfaces[surf];
    if (!surfData || !surfData.canvas) return -1;
    // Turning a key off cannot give back the pixels; the game never does.
    if (!(flag & 0x00020000 /* SDL_SRCCOLORKEY of these headers */)) return 0;
    // A keyed picture's see-through blits round otherwise (web/blits.js).
    surfData.munchorKeyed = true;
    var red = key & 0xff, green = (key >> 8) & 0xff, blue = (key >> 16) & 0xff;
    var ctx = surfData.canvas.getContext('2d');
    var image = ctx.getImageData(0, 0, surfData.width, surfData.height);
    var data = image.data;
    for (var at = 0; at < data.length; at += 4) {
      if (data[at] == red && data[at + 1] == green && data[at + 2] == blue) data[at + 3] = 0;
    }
    ctx.putImageData(image, 0, 0);
    return 0;
  },
});
