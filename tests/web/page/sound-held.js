// Run before the page's own scripts: every audio context the page makes is
// suspended and never resumes, as a browser that refuses sound holds it.
// STALLED, replaced by true or false before the script is given, makes the
// context say that it runs all the same (as WebKit's with no sound device,
// whose clock stands still).
(() => {
  const stalled = STALLED;
  for (const kind of ['AudioContext', 'webkitAudioContext']) {
    const Made = window[kind];
    if (!Made) continue;
    Made.prototype.resume = function () { return Promise.resolve(); };
    const Held = function () {
      const context = new Made(...arguments);
      context.suspend();
      if (stalled) Object.defineProperty(context, 'state', {get: () => 'running'});
      return context;
    };
    Held.prototype = Made.prototype;
    window[kind] = Held;
  }
})();
