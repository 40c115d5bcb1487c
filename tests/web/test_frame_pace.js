// The browser's frame pace (web/frames.js) against a pretend browser whose
// timers wake late, as real ones do, and which paints the canvas once every
// 60th of a second while the game is asleep; as with emscripten's Asyncify,
// the game goes on the moment it is woken, inside the callback that woke
// it (woken from an animation-frame callback, it draws its next picture
// before the browser paints).  The game's frames must keep
// their length on average; a page whose timer woke seconds late (a hidden
// tab) must not race afterwards; every step of a fade must be painted;
// pictures drawn over within a frame must cost no wait for a paint; and a
// frame with no time left to sleep must still be painted.  Runs in Node
// with a pretend clock; no browser needed.
// Run: node tests/web/test_frame_pace.js
'use strict';
const assert = require('assert');
const {loadFillFile, check} = require('./fill_file.js');

const library = loadFillFile('frames.js');

const PAINT_EVERY = 1000 / 60;

// A pretend browser: a clock, timers that wake `lateness(asked)` ms after
// they were due (as browsers do, the milliseconds asked are cut to a whole
// number, and a timer set inside five nested timers waits at least 4 ms), messages that arrive at once, and
// paints at every 60th of a second of the clock, of whatever the canvas
// holds then, which happen only while the game sleeps (the page has one
// thread).  A paint first runs the animation-frame callbacks asked for
// before it (one asked for inside them waits for the next paint).  The game
// sleeps in Asyncify.handleSleep and is woken inside whichever callback
// wakes it: the rest of that task (further callbacks, the paint) happens
// only once the game sleeps again.  `canvas` is the picture presented
// last; `paints` lists the pictures painted.
function PretendBrowser(lateness) {
  this.now = 0;
  this.canvas = null;
  this.paints = [];
  let tasks = [];
  let animationFrames = [];
  let painting = null;   // the callbacks of a paint under way, still to run
  let nextPaint = PAINT_EVERY;
  let nesting = 0;   // of the timer task the game runs in; 0 in any other task
  const browser = this;
  global.performance = {now: () => this.now};
  global.setTimeout = (call, asked) => {
    asked = Math.trunc(asked);
    const wait = nesting >= 5 ? Math.max(asked, 4) : asked;
    tasks.push({due: this.now + wait + lateness(wait), call, nesting: nesting + 1});
  };
  global.MessageChannel = function() {
    const port1 = {onmessage: null};
    this.port1 = port1;
    this.port2 = {postMessage: () => tasks.push({due: browser.now, call: () => port1.onmessage({}), nesting: 0})};
  };
  global.requestAnimationFrame = (call) => animationFrames.push(call);
  // Runs the page's work in order until `awake()`, returning the moment a
  // callback wakes the game: the game's code runs before anything else.
  function runUntil(awake) {
    while (!awake()) {
      if (painting) {
        nesting = 0;
        if (painting.length) {
          painting.shift()();
          continue;
        }
        painting = null;
        browser.paints.push(browser.canvas);
        continue;
      }
      const soonest = tasks.reduce((a, b) => (b.due < a.due ? b : a), {due: Infinity});
      if (soonest.due < nextPaint) {
        browser.now = Math.max(browser.now, soonest.due);
        tasks = tasks.filter((t) => t !== soonest);
        nesting = soonest.nesting;
        soonest.call();
        continue;
      }
      browser.now = Math.max(browser.now, nextPaint);
      nextPaint += PAINT_EVERY;
      painting = animationFrames;
      animationFrames = [];
    }
  }
  global.Asyncify = {
    State: {Normal: 0, Unwinding: 1, Rewinding: 2},
    state: 0,
    handleSleep: (sleep) => {
      let awake = false;
      sleep(() => { awake = true; });
      runUntil(() => awake);
    },
  };
  global.window = {};
  global.MunchorFrames = Object.assign({}, library.$MunchorFrames);
  // The canvas is `canvas` already: putting it there (web/surfaces.js) is
  // not this test's.
  global.MunchorSurfaces = {show: () => {}};
}

// The game's loop: a frame is due `frameLength` ms after the last one
// began.  The screen's handler works for `work(frame)` ms and may present
// pictures on the way (`presents(frame)`, each shown at once, as the death
// sequence does; a picture named "fade …" is a step of a fade); the rest of
// the frame is slept off (whole milliseconds, as SDL_GetTicks counts them)
// and an overrun is not made up by the game; then the frame is presented, which takes
// `presenting(frame)` ms, and ends, and the browser may stop the page for
// `pausedAfter(frame)` ms before the next begins.  Returns the start of
// each frame.
function playFrames(browser, frameLength, work, count, presents = () => [], presenting = () => 0,
                    pausedAfter = () => 0) {
  const starts = [];
  for (let frame = 0; frame < count; frame++) {
    const start = Math.floor(browser.now);
    starts.push(browser.now);
    browser.now += work(frame);
    for (const picture of presents(frame)) {
      browser.canvas = picture;
      if (picture.startsWith('fade')) library.WaitForBrowserPaint();
    }
    const due = start + frameLength;
    const ticks = Math.floor(browser.now);
    if (due > ticks) library.SDL_Delay(due - ticks);
    browser.canvas = `frame ${frame}`;
    browser.now += presenting(frame);
    library.EndBrowserFrame(frame + 1, frameLength);
    browser.now += pausedAfter(frame);
  }
  return starts;
}

// The same numbers in every run: a linear congruential generator.
let seed = 1;
function pseudoRandom() {
  seed = (seed * 1103515245 + 12345) % 2147483648;
  return seed / 2147483648;
}

function averageLength(starts, from, to) {
  return (starts[to] - starts[from]) / (to - from);
}

// A browser's present (putting the frame on the canvas, on a slow phone
// several milliseconds) comes after the frame's sleep, as on the desktop,
// where it costs next to nothing: the frames keep their length all the same.
const cases = [
  // name, the frame length, the work of a frame, the timer's lateness, the present's cost
  ['"Normal", 7 ms of work, timers 1.7 ms late', 25, () => 7, () => 1.7, () => 0],
  ['"Fast", 6 ms of work, timers 4 ms late', 15, () => 6, () => 4, () => 0],
  ['"Slow", 12 ms of work, timers 1 to 3 ms late', 53, () => 12, (asked) => 1 + (asked % 3), () => 0],
  ['"Normal", work from 3 to 20 ms, timers 2 ms late', 25, (frame) => 3 + (frame * 7) % 18, () => 2, () => 0],
  ['"Fast", 12 ms of work, timers 1 ms late', 15, () => 12, () => 1, () => 0],
  // Work and presents take fractions of a millisecond, and a timer on time
  // would wake before a sleep that is due at a fraction.
  ['"Normal", 7.4 to 8 ms of work, timers on time', 25, (frame) => 7.37 + (frame % 3) * 0.31, () => 0.05,
   () => 0.43],
  ['"Fast", 5.6 to 6.5 ms of work, timers on time', 15, (frame) => 5.61 + (frame % 5) * 0.23, () => 0.1,
   () => 0.2],
  ['"Normal", 7 ms of work, a 4 ms present', 25, () => 7, () => 1.5, () => 4],
  ['"Normal" on a slow phone, 14 ms of work, a 9.5 ms present', 25, () => 14, () => 1, () => 9.5],
  ['"Fast", 5 ms of work, presents of 2 to 6 ms', 15, () => 5, () => 2, (frame) => 2 + frame % 5],
  // A slow phone's timers wake from 0 to 12 ms late, at random, and its
  // browser stops the page for a few milliseconds now and then.
  ['"Normal" on a slow phone, timers up to 12 ms late', 25, (frame) => 10 + (frame * 5) % 7,
   (asked) => pseudoRandom() * 12, () => 3],
  ['"Normal" on a slow phone that stops the page between frames', 25, () => 12, () => 4, () => 3,
   (frame) => (frame % 5 === 0 ? 1 + (frame % 4) : 0)],
  // Now and then a frame overruns (a blink of the high-score table redraws
  // every outlined line), and the sleeps of the frames after it make it up.
  ['"Normal" on a slow phone, every tenth frame 7 ms too long', 25, (frame) => (frame % 10 === 5 ? 32 : 16),
   (asked) => pseudoRandom() * 3, () => 2],
  ['"Fast" on a slow phone, every sixth frame 3 ms too long', 15, (frame) => (frame % 6 === 1 ? 18 : 9),
   () => 1, () => 1],
  // The first frame of a page draws texts the browser has never drawn: on a
  // slow phone that frame can take three frames more than its own.
  ['"Normal" on a slow phone, a page\'s first frame 70 ms too long', 25, (frame) => (frame === 150 ? 95 : 10),
   (asked) => pseudoRandom() * 3, () => 2],
  ['"Fast" on a slow phone, two first frames 40 ms too long', 15,
   (frame) => (frame === 100 || frame === 300 ? 55 : 8), () => 1, () => 1],
];
for (const [name, frameLength, work, lateness, presenting, pausedAfter] of cases) {
  check(name, () => {
    const browser = new PretendBrowser(lateness);
    const starts = playFrames(browser, frameLength, work, 401, () => [], presenting, pausedAfter);
    const average = averageLength(starts, 1, 400);
    assert.ok(Math.abs(average - frameLength) < 0.1,
              `${name}: frames last ${average.toFixed(2)} ms on average, not ${frameLength}`);
  });
}

// Frames that overrun one after another are not made up and have no time
// to sleep: frames of 30 ms of work at a 25 ms pace last at least 30 ms,
// and each is painted before the next begins, so that the page neither
// races nor freezes.
check('frames that all overrun are not made up, and each is painted', () => {
  const browser = new PretendBrowser(() => 2);
  const starts = playFrames(browser, 25, () => 30, 50);
  const lengths = starts.slice(1).map((start, i) => start - starts[i]);
  assert.ok(Math.min(...lengths) >= 30, 'an overrunning game was sped up');
  assert.ok(averageLength(starts, 0, 49) < 30 + PAINT_EVERY, 'frames waited more than a paint');
  for (let frame = 0; frame < 49; frame++)
    assert.ok(browser.paints.includes(`frame ${frame}`), `frame ${frame} was never painted: the player never sees it`);
});

// A hidden tab's timer wakes two seconds late once: at most one frame's
// sleep is skipped after it, and the frames after that have their length.
check('a late wake is made up by one frame at most', () => {
  let woken = 0;
  const browser = new PretendBrowser((asked) => (asked > 0 && ++woken === 100 ? 2000 : 1.5));
  const starts = playFrames(browser, 25, () => 7, 200);
  const lengths = starts.slice(1).map((start, i) => start - starts[i]);
  const shortest = Math.min(...lengths.slice(100));
  assert.ok(shortest >= 7, `a frame after the late wake lasted ${shortest} ms: the game raced`);
  const tooShort = lengths.slice(100).filter((length) => length < 20).length;
  assert.ok(tooShort <= 1, `${tooShort} frames were cut short after the late wake`);
  const average = averageLength(starts, 110, 199);
  assert.ok(Math.abs(average - 25) < 0.1, `frames after the late wake last ${average} ms`);
});

// A hitch of a tenth of a second to a few seconds (a slow first draw, a
// collection, a briefly throttled tab): the frames after it make up at most
// a tenth of a second of it, or the ghosts would jump ahead as the game ran
// frames back to back.
for (const late of [150, 400, 900, 2000]) {
  check(`a wake ${late} ms late is made up by at most 100 ms`, () => {
    let woken = 0;
    const browser = new PretendBrowser((asked) => (asked > 0 && ++woken === 100 ? late : 1.5));
    const starts = playFrames(browser, 25, () => 7, 300);
    const lengths = starts.slice(1).map((start, i) => start - starts[i]);
    const hitch = lengths.findIndex((length) => length >= late);
    assert.ok(hitch >= 0, `no frame held the ${late} ms wake`);
    const madeUp = lengths.slice(hitch + 1).reduce((sum, length) => sum + Math.max(0, 25 - length), 0);
    assert.ok(madeUp <= 100 + 1, `the frames after a ${late} ms hitch ran ${madeUp.toFixed(1)} ms ahead`);
  });
}

// The death sequence presents the still maze and then "GAME OVER" over it
// in the middle of every frame: the frames keep their length, and the maze
// without the words is never painted (it would flicker).
check('pictures drawn over within a frame cost no wait and are not shown', () => {
  const browser = new PretendBrowser(() => 1.5);
  const starts = playFrames(browser, 25, () => 4, 201,
                            (frame) => [`maze ${frame}`, `game over ${frame}`]);
  const average = averageLength(starts, 1, 200);
  assert.ok(Math.abs(average - 25) < 0.1, `frames last ${average.toFixed(2)} ms, not 25`);
  const bare = browser.paints.filter((picture) => String(picture).startsWith('maze'));
  assert.deepStrictEqual(bare, [], 'the maze without "GAME OVER" was painted');
});

// A fade's six steps are drawn one straight after another in one frame:
// each is painted, in order, before the next is drawn.
check('every step of a fade is painted', () => {
  const steps = [0, 1, 2, 3, 4, 5].map((step) => `fade step ${step}`);
  const browser = new PretendBrowser(() => 1);
  playFrames(browser, 25, () => 3, 4, (frame) => (frame === 2 ? steps : []));
  const painted = browser.paints.filter((picture) => String(picture).startsWith('fade'));
  const unseen = steps.filter((step) => !painted.includes(step));
  assert.deepStrictEqual(unseen, [], `the player never sees ${unseen.join(', ')}: drawn over before the browser painted it`);
  assert.deepStrictEqual(painted, steps, "the fade's steps are not shown once each, in order");
});

// A fade's paints are the browser's own time (a desktop draws its steps in
// no time at all): the frames after it are not cut short to make it up.
check('a fade is not made up by the frames after it', () => {
  const steps = [0, 1, 2, 3, 4, 5].map((step) => `fade step ${step}`);
  const browser = new PretendBrowser(() => 1);
  const starts = playFrames(browser, 25, () => 5, 40, (frame) => (frame === 20 ? steps : []));
  const lengths = starts.slice(1).map((start, i) => start - starts[i]);
  assert.ok(lengths[20] >= 6 * PAINT_EVERY - 1, `the fade's frame lasted ${lengths[20].toFixed(1)} ms`);
  const shortest = Math.min(...lengths.slice(21));
  assert.ok(shortest >= 24, `a frame after the fade lasted ${shortest.toFixed(1)} ms: the game raced`);
});

// A test that holds the game frame by frame (window.munchorFrameGate) reads
// the canvas itself: before the frame the gate names nothing waits, not
// even for a fade or a frame that overran, and at that frame the game
// stops until the test lets it run on.
check('a page held by a test waits for no paint and stops at the gate', () => {
  const browser = new PretendBrowser(() => 1);
  window.munchorFrameGate = {until: 3};
  const sleeps = [];
  global.Asyncify.handleSleep = (sleep) => {
    sleeps.push(browser.canvas);
    sleep(() => {});
  };
  playFrames(browser, 25, () => 30, 3, () => ['fade step 0']);
  assert.deepStrictEqual(sleeps, ['frame 2'], 'the game waited elsewhere than at the gate');
  assert.strictEqual(window.munchorFrameGate.frame, 3, 'the gate names the wrong frame');
  assert.strictEqual(typeof window.munchorFrameGate.resume, 'function');
});
