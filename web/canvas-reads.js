// Canvas reads: the emulation keeps each surface's pixels, the screen's
// too, in a canvas and reads them back whenever the game locks one, and
// the game's own fills read them for every see-through blit and colour key.
// A browser keeps a canvas on the graphics card unless told that it is
// read often, and then warns on the console at every such canvas.  Every
// 2D canvas the game makes is made for frequent reads.  Loaded as a
// --pre-js file, before the emulation makes any canvas.
(function () {
  var getContext = HTMLCanvasElement.prototype.getContext;
  HTMLCanvasElement.prototype.getContext = function (kind, attributes) {
    if (kind === '2d' && !attributes) attributes = { willReadFrequently: true };
    return getContext.call(this, kind, attributes);
  };
})();
