// Run by the browser tests (tests/web/browser.py) before the page's own
// scripts: keeps every AudioContext the page makes in
// window.munchorAudioContexts, so that a test can ask whether sound is
// running, and the length in seconds of every sound the page starts
// playing in window.munchorSoundsStarted.
(() => {
  window.munchorAudioContexts = [];
  window.munchorSoundsStarted = [];
  const Source = window.AudioBufferSourceNode;
  if (Source && !Source.prototype.munchorWatched) {
    const start = Source.prototype.start;
    Source.prototype.start = function () {
      window.munchorSoundsStarted.push(this.buffer ? this.buffer.duration : 0);
      return start.apply(this, arguments);
    };
    Source.prototype.munchorWatched = true;
  }
  for (const kind of ['AudioContext', 'webkitAudioContext']) {
    const Original = window[kind];
    if (!Original || Original.munchorWatched) continue;
    const Watched = function () {
      const context = new Original(...arguments);
      window.munchorAudioContexts.push(context);
      return context;
    };
    Watched.prototype = Original.prototype;
    Watched.munchorWatched = true;
    window[kind] = Watched;
  }
})();
