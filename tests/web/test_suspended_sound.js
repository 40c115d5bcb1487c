// Sound effects while the browser holds the sound (web/suspended-sound.js),
// against a pretend browser's SDL whose channels are freed only when a
// sound says it has ended, as emscripten's are, on a clock the test moves:
// on a suspended audio context a sound is dropped and takes no channel; on
// one that says it runs while no sound ever ends, a channel is freed once
// its sound has had its time, so the channels never fill; on one that says
// it runs while its clock stands still, sounds are dropped; a sound within
// its length, or one that loops, is never cut; the page's first gesture
// resumes a context held until then.  Runs in Node; no browser needed.
// Run: node tests/web/test_suspended_sound.js
'use strict';
const assert = require('assert');
const {loadFillFile, check} = require('./fill_file.js');

const library = loadFillFile('suspended-sound.js');
global.MunchorSoundEnds = library.$MunchorSoundEnds;

const CHANNELS = 32;       // emscripten's SDL default
const SOUND_SECONDS = 0.5;
let now = 0;               // the page's clock, in milliseconds
Object.defineProperty(globalThis, 'performance', {value: {now: () => now}, configurable: true});

// The pretend browser: one loaded sound; a started sound holds its channel
// until halted (its end never comes); `started` counts the sounds played.
// A running context's clock moves with the page's, as a browser's does,
// unless it is stalled.
function PretendBrowser(state, stalled = false) {
  const browser = this;
  this.started = 0;
  const context = {state};
  Object.defineProperty(context, 'currentTime', {
    get: () => (state === 'running' && !stalled ? now / 1000 : 0),
  });
  global.SDL = {
    audioContext: context,
    audios: [null, {webAudio: {decodedBuffer: {duration: SOUND_SECONDS}}}],
    channels: Array.from({length: CHANNELS}, () => ({audio: null})),
  };
  global._Mix_PlayChannel = (channel, id, loops) => {
    if (channel === -1) channel = SDL.channels.findIndex((c) => !c.audio);
    if (channel === -1) return -1;  // "All 32 channels in use!"
    SDL.channels[channel].audio = {resource: SDL.audios[id], loop: loops !== 0};
    browser.started++;
    return channel;
  };
  global._Mix_HaltChannel = (channel) => {
    SDL.channels[channel].audio = null;
    return 0;
  };
  this.taken = () => SDL.channels.filter((c) => c.audio).length;
  // A sound every `gap` ms; the answers of Mix_PlayChannelTimed.
  this.play = (count, gap, loops = 0) => Array.from({length: count}, () => {
    now += gap;
    return library.Mix_PlayChannelTimed(-1, 1, loops, -1);
  });
}

check('on a suspended audio context a sound is dropped: no channel taken, none failed', () => {
  const browser = new PretendBrowser('suspended');
  const answers = browser.play(100, 10);
  assert.strictEqual(browser.taken(), 0, 'sounds that cannot play hold channels');
  assert.strictEqual(browser.started, 0, 'a sound was started on a suspended context');
  assert.ok(answers.every((a) => a >= 0), 'a dropped sound was answered as a failure');
});

check('on a context that says it runs but ends no sound, the channels never fill', () => {
  const browser = new PretendBrowser('running');
  const answers = browser.play(200, 100);
  assert.ok(answers.every((a) => a >= 0), 'a sound found no free channel');
  assert.strictEqual(browser.started, 200);
  const most = Math.ceil((SOUND_SECONDS * 1000 + library.$MunchorSoundEnds.lateEndMs) / 100) + 1;
  assert.ok(browser.taken() <= most, `${browser.taken()} channels taken, more than ${most}`);
});

check('a sound within its length, or one that loops, keeps its channel', () => {
  const browser = new PretendBrowser('running');
  const looped = browser.play(1, 0, -1)[0];
  const first = browser.play(1, 0)[0];
  const firstSound = SDL.channels[first].audio;
  browser.play(1, SOUND_SECONDS * 1000 - 1);
  assert.strictEqual(SDL.channels[first].audio, firstSound, 'a sound was cut within its length');
  const loopedSound = SDL.channels[looped].audio;
  browser.play(1, 60 * 1000);
  assert.strictEqual(SDL.channels[looped].audio, loopedSound, 'a looping sound was cut');
  assert.notStrictEqual(SDL.channels[first].audio, firstSound, 'an overdue sound kept its channel');
});

check('on a context that says it runs while its clock stands still, sounds are dropped', () => {
  const browser = new PretendBrowser('running', true);
  const answers = browser.play(200, 10);
  assert.ok(answers.every((a) => a >= 0), 'a dropped sound was answered as a failure');
  const most = Math.ceil(library.$MunchorSoundEnds.stalledMs / 10) + 1;
  assert.ok(browser.started <= most, `${browser.started} sounds started on a clock that stands still`);
  assert.strictEqual(browser.taken(), 0, 'sounds that cannot play still hold channels');
});

check('the page\'s first gesture lets a held context start, and leaves any other as it is', () => {
  for (const state of ['suspended', 'running', 'closed']) {
    new PretendBrowser(state);
    let resumed = 0;
    SDL.audioContext.resume = () => { resumed++; };
    global.Module = {};
    (0, eval)(library.Mix_PlayChannelTimed__postset);
    Module.resumeSound();
    assert.strictEqual(resumed, state === 'suspended' ? 1 : 0, `a ${state} context resumed ${resumed} times`);
  }
  SDL.audioContext = null;
  Module.resumeSound();   // no sound at all: nothing to start, no error
});
