// The browser's SDL_Delay (web/frames.js) against a browser whose timers
// wake late, as real ones do: the game's frames must keep their length on
// average, and a page whose timer woke seconds late (a hidden tab) must not
// race afterwards.  Runs in Node with a pretend clock; no browser needed.
// Run: node tests/web/test_frame_pace.js
'use strict';
const assert = require('assert');
const fs = require('fs');
const path = require('path');

const library = {};
global.LibraryManager = {library};
global.mergeInto = (into, entries) => Object.assign(into, entries);
eval(fs.readFileSync(path.join(__dirname, '..', '..', 'web', 'frames.js'), 'utf8'));

// A pretend browser: a clock, and timers that wake `lateness(asked)` ms
// after they were due.
function PretendBrowser(lateness) {
  this.now = 0;
  global.performance = {now: () => this.now};
  global.setTimeout = (wake, asked) => {
    this.now += asked + lateness(asked);
    wake();
  };
  global.Asyncify = {handleSleep: (sleep) => sleep(() => {})};
  global.window = {};
  global.MunchorFrames = Object.assign({}, library.$MunchorFrames);
}

// The game's loop: a frame is due `frameLength` ms after the last one
// began; the work done in it is slept off the rest of the frame (whole
// milliseconds, as SDL_GetTicks counts them), and an overrun is not made up.
// Returns the start of each frame.
function playFrames(browser, frameLength, work, count) {
  const starts = [];
  for (let frame = 0; frame < count; frame++) {
    const start = Math.floor(browser.now);
    starts.push(browser.now);
    browser.now += work(frame);
    const due = start + frameLength;
    const ticks = Math.floor(browser.now);
    if (due > ticks) library.SDL_Delay(due - ticks);
  }
  return starts;
}

function averageLength(starts, from, to) {
  return (starts[to] - starts[from]) / (to - from);
}

const cases = [
  // name, the frame length, the work of a frame, the timer's lateness
  ['"Normal", 7 ms of work, timers 1.7 ms late', 25, () => 7, () => 1.7],
  ['"Fast", 6 ms of work, timers 4 ms late', 15, () => 6, () => 4],
  ['"Slow", 12 ms of work, timers 1 to 3 ms late', 53, () => 12, (asked) => 1 + (asked % 3)],
  ['"Normal", work from 3 to 20 ms, timers 2 ms late', 25, (frame) => 3 + (frame * 7) % 18, () => 2],
];
for (const [name, frameLength, work, lateness] of cases) {
  const browser = new PretendBrowser(lateness);
  const starts = playFrames(browser, frameLength, work, 401);
  const average = averageLength(starts, 1, 400);
  assert.ok(Math.abs(average - frameLength) < 0.1,
            `${name}: frames last ${average.toFixed(2)} ms on average, not ${frameLength}`);
  console.log(`ok: ${name}: ${average.toFixed(2)} ms a frame`);
}

// A frame that overran is not made up: frames of 30 ms of work at a 25 ms
// pace last 30 ms (plus nothing: no sleep is asked).
{
  const browser = new PretendBrowser(() => 2);
  const starts = playFrames(browser, 25, () => 30, 50);
  assert.strictEqual(averageLength(starts, 0, 49), 30, 'an overrunning game is not sped up');
  console.log('ok: overrunning frames are not made up');
}

// A hidden tab's timer wakes two seconds late once: at most one frame's
// sleep is skipped after it, and the frames after that have their length.
{
  let woken = 0;
  const browser = new PretendBrowser(() => (++woken === 100 ? 2000 : 1.5));
  const starts = playFrames(browser, 25, () => 7, 200);
  const lengths = starts.slice(1).map((start, i) => start - starts[i]);
  const shortest = Math.min(...lengths.slice(100));
  assert.ok(shortest >= 7, `a frame after the late wake lasted ${shortest} ms: the game raced`);
  const tooShort = lengths.slice(100).filter((length) => length < 20).length;
  assert.ok(tooShort <= 1, `${tooShort} frames were cut short after the late wake`);
  const average = averageLength(starts, 110, 199);
  assert.ok(Math.abs(average - 25) < 0.1, `frames after the late wake last ${average} ms`);
  console.log('ok: a late wake is made up by one frame at most');
}
