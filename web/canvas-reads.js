// Canvas reads: the emulation gives every surface it makes a 2D canvas of
// its own, and the picture it decodes into one is read back into memory
// (web/surfaces.js).  A browser keeps a canvas on the graphics card unless
// told that it is read often, and then warns on the console when it is
// read back again and again.  So a 2D canvas asked for without settings
// (the emulation asks so) is asked for as one read often; web/surfaces.js
// and web/fonts.js ask for theirs with their own.  Loaded as a --pre-js
// file, before the emulation makes any canvas.
(function () {
  var getContext = HTMLCanvasElement.prototype.getContext;
  HTMLCanvasElement.prototype.getContext = function (kind, attributes) {
    if (kind === '2d' && !attributes) attributes = { willReadFrequently: true };
    return getContext.call(this, kind, attributes);
  };
})();
