// Sound while the browser holds it: an audio context stays suspended until
// the page's first gesture, and may stay so for good (a browser that
// refuses sound, a page opened behind another).  The emulation starts a
// sound effect on such a context anyway, where it never plays and never
// ends: its channel stays taken, and once all are taken every sound after
// fails with a console line.  The desktop mixer plays to a device that
// always runs; here a sound effect that cannot be heard now is dropped, as
// if it had played at once and ended.  Music still starts: one track takes
// no channel, and it is heard once the context runs.
mergeInto(LibraryManager.library, {
  Mix_PlayChannelTimed__deps: ['$SDL', 'Mix_PlayChannel'],
  Mix_PlayChannelTimed: function(channel, chunk, loops, ticks) {
    var context = SDL.audioContext;
    if (context && context.state !== 'running') return Math.max(channel, 0);
    return _Mix_PlayChannel(channel, chunk, loops);
  },
});
