// Music decoded when first played (web/music.js), against a pretend
// browser's SDL whose Mix_LoadWAV_RW decodes a file as the real one does:
// a track loaded with Mix_LoadMUS is not decoded until it plays, is decoded
// once however often it is played, and a sound effect is decoded as it
// loads.  Runs in Node; no browser needed.
// Run: node tests/web/test_music.js
'use strict';
const assert = require('assert');
const fs = require('fs');
const path = require('path');

const library = {};
global.LibraryManager = {library};
global.mergeInto = (into, entries) => Object.assign(into, entries);
eval(fs.readFileSync(path.join(__dirname, '..', '..', 'web', 'music.js'), 'utf8'));

// The pretend browser: an audio context that counts its decodes (each one
// finishing at once), and the emulation's loading and playing as far as
// music.js reaches them.
function PretendBrowser() {
  const browser = this;
  this.decoded = [];
  this.played = [];
  global.SDL = {
    audios: [null],
    rwops: [null],
    audioContext: {
      decodeAudioData(bytes, done) {
        browser.decoded.push(bytes.name);
        done({name: bytes.name});
      },
    },
    // As the emulation: a resource not yet decoded plays once it is.
    playWebAudio(audio) {
      const webAudio = audio.resource.webAudio;
      if (!webAudio.decodedBuffer) {
        webAudio.onDecodeComplete.push(() => SDL.playWebAudio(audio));
        return;
      }
      browser.played.push(webAudio.decodedBuffer.name);
    },
  };
  global._SDL_RWFromFile = (name) => SDL.rwops.push({filename: name}) - 1;
  global._SDL_FreeRW = (id) => { SDL.rwops[id] = null; };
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
}

function check(name, test) {
  test();
  console.log(`ok: ${name}`);
}

check('a track is decoded when it first plays, and only once', () => {
  const browser = new PretendBrowser();
  const title = library.Mix_LoadMUS('title.ogg');
  const game = library.Mix_LoadMUS('game.ogg');
  assert.ok(title > 0 && game > 0 && title !== game);
  assert.deepStrictEqual(browser.decoded, [], 'a track was decoded as it loaded');
  browser.play(title);
  browser.play(title);
  assert.deepStrictEqual(browser.decoded, ['title.ogg']);
  assert.deepStrictEqual(browser.played, ['title.ogg', 'title.ogg']);
});

check('a sound effect is decoded as it loads, also after a track', () => {
  const browser = new PretendBrowser();
  library.Mix_LoadMUS('title.ogg');
  const sound = _Mix_LoadWAV_RW(_SDL_RWFromFile('pellet.wav'));
  assert.deepStrictEqual(browser.decoded, ['pellet.wav']);
  browser.play(sound);
  assert.deepStrictEqual(browser.played, ['pellet.wav']);
});

check('a track that cannot load gives the null handle and leaves the file', () => {
  const browser = new PretendBrowser();
  assert.strictEqual(library.Mix_LoadMUS('missing.ogg'), 0);
  assert.ok(SDL.rwops.slice(1).every((rwops) => rwops === null), 'the file was left open');
  assert.deepStrictEqual(browser.decoded, []);
});
