// Sound volume (web/sound-volume.js) against a pretend browser's SDL that
// plays sounds as emscripten's does: Mix_Volume keeps a volume per channel,
// Mix_PlayChannel starts the sound at its channel's volume, and the Web
// Audio gain of a sound is the volume it starts at.  The game sets every
// channel and every sound to the player's sound volume before each sound,
// and the desktop's mixer plays it at sound volume × channel volume / 128:
// each sound's gain must be that, out of 128.  Runs in Node; no browser
// needed.
// Run: node tests/web/test_sound_volume.js
'use strict';
const assert = require('assert');
const {loadFillFile, check} = require('./fill_file.js');

const library = loadFillFile('sound-volume.js');

const CHANNELS = 16;      // the game's mixing channels
const FULL_VOLUME = 128;  // SDL_mixer's MIX_MAX_VOLUME

// The pretend browser: loaded sounds, channels, and the gain of each sound
// started (`gains`), as emscripten's SDL makes them.
function PretendBrowser() {
  const browser = this;
  this.gains = [];
  const setGetVolume = (info, volume) => {
    const previous = info.volume * FULL_VOLUME;
    if (volume !== -1) info.volume = Math.min(Math.max(volume, 0), FULL_VOLUME) / FULL_VOLUME;
    return previous;
  };
  global.SDL = {
    audios: [null],
    channels: Array.from({length: CHANNELS}, () => ({audio: null, volume: 1.0})),
    playWebAudio(audio) {
      browser.gains.push(audio.volume);
    },
  };
  this.load = () => SDL.audios.push({webAudio: {decodedBuffer: {}}}) - 1;
  this.Mix_Volume = (channel, volume) => setGetVolume(SDL.channels[channel], volume);
  this.Mix_PlayChannel = (channel, id) => {
    const info = SDL.audios[id];
    if (!info) return -1;
    if (channel === -1) channel = SDL.channels.findIndex((c) => !c.audio);
    const audio = {resource: info, paused: false};
    audio.play = function() { SDL.playWebAudio(this); };
    SDL.channels[channel].audio = audio;
    audio.volume = SDL.channels[channel].volume;
    audio.play();
    return channel;
  };
  // The game's calls: a sound at full volume once it loads, then before
  // each play every channel and sound at the player's sound volume.
  this.playAtSoundVolume = (sound, volume) => {
    for (let channel = 0; channel < CHANNELS; channel++) this.Mix_Volume(channel, volume);
    library.Mix_VolumeChunk(sound, volume);
    const channel = this.Mix_PlayChannel(-1, sound);
    SDL.channels[channel].audio = null;  // the sound ends
    return browser.gains[browser.gains.length - 1];
  };
}

// The options' sound volumes, and the desktop's loudness for each.
const volumes = [['Off', 0], ['Low', 32], ['Medium (the default)', 64], ['High', 96], ['Max', 128]];
for (const [name, volume] of volumes) {
  check(`a sound at "${name}" plays as loud as on the desktop`, () => {
    const browser = new PretendBrowser();
    const sound = browser.load();
    library.Mix_VolumeChunk(sound, FULL_VOLUME);
    const desktop = (volume * volume / FULL_VOLUME) / FULL_VOLUME;
    const gain = browser.playAtSoundVolume(sound, volume);
    assert.ok(Math.abs(gain - desktop) < 1e-9,
              `at "${name}" sound effects play at gain ${gain}, ${(gain / desktop).toFixed(2)} times ` +
              `as loud as the desktop's ${desktop}`);
  });
}

check('a sound whose volume was never set plays at its channel volume', () => {
  const browser = new PretendBrowser();
  const sound = browser.load();
  browser.Mix_Volume(0, 64);
  browser.Mix_PlayChannel(0, sound);
  assert.deepStrictEqual(browser.gains, [0.5], 'a sound without a volume of its own is not at its channel volume');
});

check('a change of sound volume reaches the next sound, and the channel keeps its own', () => {
  const browser = new PretendBrowser();
  const sound = browser.load();
  library.Mix_VolumeChunk(sound, FULL_VOLUME);
  browser.playAtSoundVolume(sound, 128);
  browser.playAtSoundVolume(sound, 32);
  assert.deepStrictEqual(browser.gains, [1, 1 / 16], 'a sound after a change of volume is not at the new volume');
  assert.strictEqual(browser.Mix_Volume(0, -1), 32, "the sound's volume was left on its channel");
});

check("Mix_VolumeChunk answers the sound's volume, keeps it within 0 to 128, and refuses a sound that is not there", () => {
  const browser = new PretendBrowser();
  const sound = browser.load();
  assert.strictEqual(library.Mix_VolumeChunk(sound, -1), FULL_VOLUME, 'a new sound is not at full volume');
  assert.strictEqual(library.Mix_VolumeChunk(sound, 300), FULL_VOLUME);
  assert.strictEqual(library.Mix_VolumeChunk(sound, 40), FULL_VOLUME, 'a volume over 128 was not kept at 128');
  assert.strictEqual(library.Mix_VolumeChunk(sound, -1), 40, 'asking for the volume changed it');
  assert.strictEqual(library.Mix_VolumeChunk(99, 64), -1, 'a sound that is not there was given a volume');
});
