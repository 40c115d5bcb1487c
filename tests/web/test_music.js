// Music decoded when first played (web/music.js), against a pretend
// browser's SDL whose Mix_LoadWAV_RW decodes a file as the real one does,
// the decode ending later: a track loaded with Mix_LoadMUS is not decoded
// until it plays, is decoded once however often it is played, and a sound
// effect is decoded as it loads; a paused track counts as playing; the
// page is told which track plays.  Runs in Node; no browser needed.
// Run: node tests/web/test_music.js
'use strict';
const assert = require('assert');
const {loadFillFile, check} = require('./fill_file.js');

const library = loadFillFile('music.js');

// The pretend browser: an audio context that decodes as a real one does,
// later, in a task of its own (the test finishes the decodes waiting with
// `finishDecodes()`; an error thrown in a callback goes to `errors`, as a
// browser's console shows it, not to whoever started the decode); and the
// emulation's loading and playing as far as music.js reaches them.
function PretendBrowser() {
  const browser = this;
  this.decoded = [];
  this.played = [];
  this.errors = [];
  let decoding = [];
  global.SDL = {
    audios: [null],
    rwops: [null],
    audioContext: {
      decodeAudioData(bytes, done) {
        browser.decoded.push(bytes.name);
        decoding.push(() => done({name: bytes.name}));
        return Promise.resolve();
      },
    },
    // As the emulation: a resource not yet decoded plays once it is.
    playWebAudio(audio) {
      const webAudio = audio.resource.webAudio;
      if (!webAudio.decodedBuffer) {
        if (webAudio.onDecodeComplete === undefined) throw new Error('Cannot play back audio object that was not loaded');
        webAudio.onDecodeComplete.push(() => SDL.playWebAudio(audio));
        return;
      }
      browser.played.push(webAudio.decodedBuffer.name);
    },
  };
  global._SDL_RWFromFile = (name) => SDL.rwops.push({filename: name}) - 1;
  global._SDL_FreeRW = (id) => { SDL.rwops[id] = null; };
  // As the emulation: the decode's end plays what waited for it and then
  // takes no more waiting plays.
  global._Mix_LoadWAV_RW = (id) => {
    const name = SDL.rwops[id].filename;
    if (name.includes('missing')) return 0;
    const webAudio = {onDecodeComplete: []};
    SDL.audioContext.decodeAudioData({name}, (buffer) => {
      webAudio.decodedBuffer = buffer;
      webAudio.onDecodeComplete.forEach((call) => call());
      webAudio.onDecodeComplete = undefined;
    });
    return SDL.audios.push({webAudio}) - 1;
  };
  global.MunchorMusic = Object.assign({}, library.$MunchorMusic);
  this.play = (id) => SDL.playWebAudio({resource: SDL.audios[id]});
  this.finishDecodes = () => {
    const finishing = decoding;
    decoding = [];
    for (const finish of finishing) {
      try {
        finish();
      } catch (error) {
        browser.errors.push(error.message);
      }
    }
  };
}

check('a track is decoded when it first plays, and only once', () => {
  const browser = new PretendBrowser();
  const title = library.Mix_LoadMUS('title.ogg');
  const game = library.Mix_LoadMUS('game.ogg');
  assert.ok(title > 0 && game > 0 && title !== game, 'two tracks did not load as two handles');
  browser.finishDecodes();
  assert.deepStrictEqual(browser.decoded, [], 'a track was decoded as it loaded, slowing the start-up');
  browser.play(title);
  assert.deepStrictEqual(browser.played, [], 'the title track played before it was decoded');
  browser.finishDecodes();
  assert.deepStrictEqual(browser.played, ['title.ogg'], 'the title track did not play once decoded');
  browser.play(title);
  browser.finishDecodes();
  assert.deepStrictEqual(browser.decoded, ['title.ogg'], 'the title track was decoded again as it played again');
  assert.deepStrictEqual(browser.played, ['title.ogg', 'title.ogg'], 'the title track did not play twice');
  assert.deepStrictEqual(browser.errors, [], 'the page reported errors');
});

check('a track played twice before its decode ends is decoded once and plays', () => {
  const browser = new PretendBrowser();
  const title = library.Mix_LoadMUS('title.ogg');
  browser.play(title);
  browser.play(title);
  browser.finishDecodes();
  assert.deepStrictEqual(browser.decoded, ['title.ogg'], 'the title track was decoded twice');
  assert.deepStrictEqual(browser.played, ['title.ogg', 'title.ogg'], 'the title track did not play');
  assert.deepStrictEqual(browser.errors, [], 'the page reported errors');
});

check('a sound effect is decoded as it loads, also after a track', () => {
  const browser = new PretendBrowser();
  library.Mix_LoadMUS('title.ogg');
  const sound = _Mix_LoadWAV_RW(_SDL_RWFromFile('pellet.wav'));
  assert.deepStrictEqual(browser.decoded, ['pellet.wav'], 'the sound effect was not decoded as it loaded');
  browser.finishDecodes();
  browser.play(sound);
  assert.deepStrictEqual(browser.played, ['pellet.wav'], 'the loaded sound effect did not play at once');
  assert.deepStrictEqual(browser.errors, [], 'the page reported errors');
});

check('a track that cannot load gives the null handle and leaves the file', () => {
  const browser = new PretendBrowser();
  assert.strictEqual(library.Mix_LoadMUS('missing.ogg'), 0, 'a missing track gave a handle');
  assert.ok(SDL.rwops.slice(1).every((rwops) => rwops === null), 'the file was left open');
  assert.deepStrictEqual(browser.decoded, [], 'a missing track was decoded');
});

check('a paused track still counts as playing, as the desktop mixer counts it', () => {
  new PretendBrowser();
  SDL.music = {audio: null};
  assert.strictEqual(library.Mix_PlayingMusic(), 0, 'no track counts as playing');
  SDL.music.audio = {paused: false};
  assert.strictEqual(library.Mix_PlayingMusic(), 1, 'a track playing does not count');
  SDL.music.audio.paused = true;
  assert.strictEqual(library.Mix_PlayingMusic(), 1,
                     'a paused track counts as stopped: the game would start it again from its beginning');
});

check('the page is told which track plays, by its file, and that none does', () => {
  new PretendBrowser();
  global.Module = {};
  (0, eval)(library.Mix_LoadMUS__postset);
  const first = library.Mix_LoadMUS('data/music/InGame_Music01.ogg');
  const second = library.Mix_LoadMUS('data/music/InGame_Music02.ogg');
  SDL.music = {audio: null};
  assert.strictEqual(Module.munchorTrackPlaying(), null, 'a track named while none plays');
  for (const [id, file] of [[second, 'data/music/InGame_Music02.ogg'], [first, 'data/music/InGame_Music01.ogg']]) {
    SDL.music.audio = {resource: SDL.audios[id], paused: false};   // as Mix_PlayMusic sets it
    assert.strictEqual(Module.munchorTrackPlaying(), file);
  }
});
