// Canvas reads: the emulation makes a canvas for every surface, and the
// game's pictures are read from theirs into memory (surfaces.js), as each
// new text is from the canvas the browser drew it on (fonts.js).  A browser
// keeps a canvas on the graphics card unless told that it is read often,
// and then warns on the console at every such canvas.  Every 2D canvas the
// game makes is made for frequent reads.  Loaded as a --pre-js file, before
// the emulation makes any canvas.
(function () {
  var getContext = HTMLCanvasElement.prototype.getContext;
  HTMLCanvasElement.prototype.getContext = function (kind, attributes) {
    if (kind === '2d' && !attributes) attributes = { willReadFrequently: true };
    return getContext.call(this, kind, attributes);
  };
})();
