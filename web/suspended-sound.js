// Sound while the browser holds it: an audio context stays suspended until
// the page's first gesture, and may stay so for good (a browser that
// refuses sound, a page opened behind another); one may also say it runs
// while its clock stands still (WebKit with no sound device).  The
// emulation frees a sound effect's channel only when the sound says it has
// ended: on such a context the sound never ends, its channel stays taken,
// and once all are taken every sound after fails with a console line.  The
// desktop mixer plays to a device that always runs.  Here a sound effect
// that cannot be heard now is dropped, as if it had played at once and
// ended, and a channel whose sound has had its time is freed before a new
// sound looks for one.  A context whose clock has stood still for a while
// though it says it runs holds its sounds too.  Music still starts: one
// track takes no channel, and it is heard once the context runs.  The
// page's first click or key (web/page.js) calls Module.resumeSound, which
// lets a context held until a gesture start.
mergeInto(LibraryManager.library, {
  $MunchorSoundEnds: {
    // How long after its length a sound that has not ended is taken as over.
    lateEndMs: 250,
    // How long a running context's clock may stand still before its sounds
    // are taken as held (a running one moves every few milliseconds).
    stalledMs: 200,
    audioTime: -1,      // the context's clock when it last moved
    audioTimeSeen: 0,   // performance.now() then

    // True while the context cannot play a sound that starts now.
    held: function(context, now) {
      if (context.state !== 'running') return true;
      if (context.currentTime !== this.audioTime) {
        this.audioTime = context.currentTime;
        this.audioTimeSeen = now;
        return false;
      }
      return now - this.audioTimeSeen > this.stalledMs;
    },

    // Frees every channel whose sound (played once) should have ended.
    freeOverdueChannels: function(now) {
      for (var channel = 0; channel < SDL.channels.length; channel++) {
        var audio = SDL.channels[channel].audio;
        if (audio && !audio.loop && audio.munchorEndsAt !== undefined && now > audio.munchorEndsAt)
          _Mix_HaltChannel(channel);
      }
    },
  },

  Mix_PlayChannelTimed__postset: 'Module["resumeSound"] = function() {' +
    ' if (SDL.audioContext && SDL.audioContext.state === "suspended") SDL.audioContext.resume(); };',
  Mix_PlayChannelTimed__deps: ['$SDL', '$MunchorSoundEnds', 'Mix_PlayChannel', 'Mix_HaltChannel'],
  Mix_PlayChannelTimed: function(channel, chunk, loops, ticks) {
    var context = SDL.audioContext;
    var now = performance.now();
    MunchorSoundEnds.freeOverdueChannels(now);
    if (context && MunchorSoundEnds.held(context, now)) return Math.max(channel, 0);
    var playing = _Mix_PlayChannel(channel, chunk, loops);
    var audio = playing >= 0 ? SDL.channels[playing].audio : null;
    var buffer = audio && audio.resource && audio.resource.webAudio && audio.resource.webAudio.decodedBuffer;
    if (buffer) audio.munchorEndsAt = now + buffer.duration * 1000 + MunchorSoundEnds.lateEndMs;
    return playing;
  },
});
