// Music: the desktop's mixer reads a track from its file as it plays, so
// loading one costs nothing, and the game loads every track at start-up and
// again before each play.  The browser's SDL decodes the whole file into
// memory on loading instead: the five tracks are seconds of work, done on
// the same cores as the game's start-up.  Here a track loaded with
// Mix_LoadMUS is decoded when it is first played; until then it keeps only
// its compressed bytes.  Sound effects, which are short, are decoded as
// they load.
//
// The emulation's Mix_PlayingMusic counts a paused track as stopped; the
// desktop mixer counts it as playing, and the game, which starts the track
// again whenever none plays, would restart it from its beginning during a
// pause.  Here a track is playing from its start until it ends or is
// halted, paused or not.
//
// The page asks which track plays (Module.munchorTrackPlaying, the file's
// path, or null): the thumb buttons name it (web/thumbs.js).
//
// Two of the emulation's functions are wrapped here and elsewhere, each
// wrapper calling the one it found, so that their order changes nothing:
// - the audio context's decodeAudioData, here at the first Mix_LoadMUS,
//   around late-audio.js's, made when the context opens: a track's
//   decode is first put off to its first play, then waits for its file;
// - SDL.playWebAudio, here at the first Mix_LoadMUS, inside
//   sound-volume.js's, made at the first Mix_VolumeChunk (the game loads
//   its music before its sounds): a sound's volume is set, then a track
//   not yet decoded starts its decode, then the emulation plays it.
mergeInto(LibraryManager.library, {
  $MunchorMusic__deps: ['$SDL'],
  $MunchorMusic: {
    // While a track loads, decodeAudioData keeps the work for later.
    deferring: false,
    deferred: null,

    // The context's decodeAudioData, made to keep a deferred decode aside.
    decodeLater: function() {
      var context = SDL.audioContext;
      if (!context || context.munchorDecodesLater) return;
      var decode = context.decodeAudioData.bind(context);
      context.decodeAudioData = function(bytes, done, failed) {
        if (!MunchorMusic.deferring) return decode(bytes, done, failed);
        MunchorMusic.deferred = function() { decode(bytes, done, failed); };
        return undefined;
      };
      context.munchorDecodesLater = true;
      // A track is decoded as it starts to play (the emulation waits for
      // the decode before it plays).
      var play = SDL.playWebAudio;
      SDL.playWebAudio = function(audio) {
        var webAudio = audio && audio.resource && audio.resource.webAudio;
        if (webAudio && webAudio.munchorDecode) {
          var start = webAudio.munchorDecode;
          webAudio.munchorDecode = null;
          start();
        }
        play(audio);
      };
    },
  },

  Mix_LoadMUS__postset: 'Module["munchorTrackPlaying"] = function() {' +
    ' var audio = SDL.music.audio; return audio && audio.resource && audio.resource.munchorFile || null; };',
  Mix_LoadMUS__deps: ['$SDL', '$MunchorMusic', 'Mix_LoadWAV_RW', 'SDL_RWFromFile', 'SDL_FreeRW'],
  Mix_LoadMUS: function(filename) {
    MunchorMusic.decodeLater();
    var rwops = _SDL_RWFromFile(filename);
    var file = SDL.rwops[rwops] ? SDL.rwops[rwops].filename : null;
    MunchorMusic.deferring = true;
    MunchorMusic.deferred = null;
    var id;
    try {
      id = _Mix_LoadWAV_RW(rwops);
    } finally {
      MunchorMusic.deferring = false;
    }
    _SDL_FreeRW(rwops);
    var info = id ? SDL.audios[id] : null;
    if (info) info.munchorFile = file;
    if (info && info.webAudio) info.webAudio.munchorDecode = MunchorMusic.deferred;
    else if (MunchorMusic.deferred) MunchorMusic.deferred();
    MunchorMusic.deferred = null;
    return id;
  },

  Mix_PlayingMusic__deps: ['$SDL'],
  Mix_PlayingMusic: function() {
    return SDL.music.audio ? 1 : 0;
  },
});
