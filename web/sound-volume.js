// Sound volume: the browser's SDL has no Mix_VolumeChunk (it throws).  The
// desktop mixer plays a sound at its channel's volume times its chunk's
// volume; here each chunk keeps its volume, and the Web Audio gain of every
// sound started on a channel is multiplied by it, in a wrapper of the
// emulation's SDL.playWebAudio made at the first Mix_VolumeChunk (web/music.js
// wraps it too, inside this one: see there).  Mix_QuerySpec (it throws too)
// tells whether the mixer is open and in which format.
mergeInto(LibraryManager.library, {
  Mix_VolumeChunk__deps: ['$SDL'],
  Mix_VolumeChunk: function(chunk, volume) {
    var info = SDL.audios[chunk];
    if (!info) return -1;
    var previous = info.chunkVolume === undefined ? 128 : Math.round(info.chunkVolume * 128);
    if (volume >= 0) info.chunkVolume = Math.min(volume, 128) / 128;
    if (!SDL.playWebAudioAtChannelVolume) {
      SDL.playWebAudioAtChannelVolume = SDL.playWebAudio;
      SDL.playWebAudio = function(audio) {
        var resource = audio && audio.resource;
        if (!resource || resource.chunkVolume === undefined) {
          SDL.playWebAudioAtChannelVolume(audio);
          return;
        }
        var channelVolume = audio.volume;
        audio.volume = channelVolume * resource.chunkVolume;
        SDL.playWebAudioAtChannelVolume(audio);
        audio.volume = channelVolume;
      };
    }
    return previous;
  },

  Mix_QuerySpec__deps: ['$SDL'],
  Mix_QuerySpec: function(frequency, format, channels) {
    if (!SDL.audioContext) return 0;
    if (frequency) HEAP32[frequency >> 2] = SDL.mixerFrequency;
    if (format) HEAPU16[format >> 1] = SDL.mixerFormat;
    if (channels) HEAP32[channels >> 2] = SDL.mixerNumChannels;
    return 1;
  },
});
