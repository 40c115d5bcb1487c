// The scripts the browser tests run in the page (tests/web/page/), each
// against a pretend page: the capture takes the canvas in the very turn a
// frame is reported, a held game runs exactly to the frame or screen asked
// and no further, a look that sees no frame gives up, and the sound watch
// sees every sound context and sound however often it is installed.  Runs
// in Node; no browser needed.
// Run: node tests/web/test_page_scripts.js
'use strict';
const assert = require('assert');
const fs = require('fs');
const path = require('path');

// A page script as WebDriver runs it: a function body given arguments.
function pageScript(name) {
  const body = fs.readFileSync(path.join(__dirname, 'page', name), 'utf8');
  const run = new Function(body);
  return (...args) => run.apply(null, args);
}

// A pretend window with the report array and the 'munchor-report' event.
function PretendPage() {
  const listeners = [];
  const page = {
    munchorReports: [],
    addEventListener: (type, call) => { if (type === 'munchor-report') listeners.push(call); },
    removeEventListener: (type, call) => {
      const at = listeners.indexOf(call);
      if (at >= 0) listeners.splice(at, 1);
    },
    listening: () => listeners.length,
    // The game reports a frame: the line, then the event, as it does.
    report: (line) => {
      page.munchorReports.push(line);
      for (const call of listeners.slice()) call({detail: line});
    },
  };
  return page;
}

// A game held after each frame: runTo lets frames run, one a turn, each
// drawn by the screen the list names (screens[n - 1] draws frame n).
function HeldGame(page, screens) {
  let frame = 0;
  let until = 0;
  const step = () => {
    if (frame >= until || frame >= screens.length) return;
    frame++;
    page.report(frame + ' ' + screens[Math.min(frame, screens.length - 1)]);
    setImmediate(step);
  };
  return {
    runs: () => frame,
    runTo: (target) => {
      until = target;
      setImmediate(step);
    },
  };
}

const tests = [];
const test = (name, body) => tests.push({name, body});

test('capture.js takes the frame in the turn its report is pushed', () => {
  const page = PretendPage();
  global.window = page;
  let canvas = 'nothing';
  global.document = {getElementById: () => ({toDataURL: () => 'data:' + canvas})};
  page.report('1 A');  // before the hook: still counted
  const capture = pageScript('capture.js');
  assert.strictEqual(capture([{key: 'second', screen: 'B', nth: 2}]), 'ok');
  const draw = (frame, next) => {
    canvas = 'frame ' + frame;
    page.report(frame + ' ' + next);
    canvas = 'frame ' + frame + ' drawn over';
  };
  draw(2, 'B');  // the last frame of A
  draw(3, 'B');  // B's first
  draw(4, 'C');  // B's second
  draw(5, 'C');
  assert.deepStrictEqual(page.munchorCapture.shots.second, {frame: 4, png: 'data:frame 4'});
  assert.strictEqual(capture([{key: 'gone', screen: 'C', nth: 1}]), 'frame 1 of C is already past');
});

test('run-to.js lets a held game run to the frame and resolves once it is reported', async () => {
  const page = PretendPage();
  global.window = page;
  const game = page.munchorFrameGate = HeldGame(page, ['A', 'A', 'A', 'A', 'A', 'A']);
  const runTo = pageScript('run-to.js');
  assert.strictEqual(await runTo(3, 1000), true);
  assert.strictEqual(game.runs(), 3);
  assert.strictEqual(page.listening(), 0, 'the look leaves no listener behind');
  // A game that reports no more frames: the look ends false.
  assert.strictEqual(await runTo(99, 30), false);
  assert.strictEqual(page.listening(), 0);
  page.munchorFrameGate = undefined;
  assert.strictEqual(await runTo(1, 30), false, 'a page that holds nothing');
});

test('run-until-screen.js stops at the first frame the screen draws', async () => {
  const screens = ['A', 'A', 'A', 'B', 'B', 'B', 'C', 'C'];
  const runUntil = pageScript('run-until-screen.js');
  const cases = [
    {name: 'B', leaving: false, most: 20, result: true, runs: 3},
    {name: 'A', leaving: true, most: 20, result: true, runs: 3},
    {name: 'C', leaving: false, most: 2, result: false, runs: 2},
  ];
  for (const c of cases) {
    const page = PretendPage();
    global.window = page;
    const game = page.munchorFrameGate = HeldGame(page, screens);
    assert.strictEqual(await runUntil(c.name, c.leaving, c.most, 1000), c.result, JSON.stringify(c));
    assert.strictEqual(game.runs(), c.runs, JSON.stringify(c));
    assert.strictEqual(page.listening(), 0);
  }
});

test('audio-watch.js keeps every sound context and every sound started, installed twice', () => {
  const started = [];
  function Source(duration) { this.buffer = {duration}; }
  Source.prototype.start = function () { started.push(this.buffer.duration); };
  function Context(rate) { this.rate = rate; }
  global.window = {AudioContext: Context, AudioBufferSourceNode: Source};
  const watch = fs.readFileSync(path.join(__dirname, 'page', 'audio-watch.js'), 'utf8');
  eval(watch);
  const first = new window.AudioContext(44100);
  eval(watch);  // a second page load in the same context
  const second = new window.AudioContext(48000);
  new Source(1.5).start();
  assert.deepStrictEqual(window.munchorAudioContexts, [second]);
  assert.ok(first instanceof Context && second.rate === 48000);
  assert.deepStrictEqual(window.munchorSoundsStarted, [1.5]);
  assert.deepStrictEqual(started, [1.5]);
});

(async () => {
  for (const t of tests) {
    await t.body();
    console.log('ok - ' + t.name);
  }
})().catch((error) => {
  console.error(error);
  process.exit(1);
});
