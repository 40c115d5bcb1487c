// Touches and the keys the page presses (web/touch.js, web/key-queue.js)
// on a pretend page whose game takes SDL's waiting events at each frame's
// start and reports after it: a swipe presses one arrow key in its main
// direction, also a flick lifted before any move reached the swipe's
// distance; a tap clicks; a press and its release reach the game in
// frames of their own, and whoever pressed hears once the game has taken
// both.  Runs in Node; no browser needed.
// Run: node tests/web/test_touch_keys.js
'use strict';
const assert = require('assert');
const fs = require('fs');
const path = require('path');
const {check} = require('./fill_file.js');

const SWIPE_DISTANCE = 24;  // CSS pixels, touch.js's swipeDistance
const ARROWS = {37: 'left', 38: 'up', 39: 'right', 40: 'down'};

// The pretend page and game: the window's listeners, SDL's event queue,
// and the events the game has taken, frame by frame.
function PretendPage() {
  const listeners = {};
  global.window = {
    scrollX: 0, scrollY: 0,
    addEventListener: (type, call) => (listeners[type] = listeners[type] || []).push(call),
  };
  global.document = {activeElement: null};
  global.SDL = {events: []};
  global.Module = {munchorScreen: 'PlayingGameScreen'};
  for (const file of ['key-queue.js', 'touch.js'])
    (0, eval)(fs.readFileSync(path.join(__dirname, '..', '..', 'web', file), 'utf8'));
  const page = {frames: []};
  page.dispatch = (type, event) => (listeners[type] || []).forEach((call) => call(event));
  // One finger: ['start', x, y], ['move', x, y], ['end', x, y], ['cancel', x, y].
  page.touch = (steps) => {
    for (const [kind, x, y] of steps) {
      page.dispatch('touch' + kind, {
        type: 'touch' + kind,
        target: {closest: () => null},
        changedTouches: [{clientX: x, clientY: y, identifier: 7}],
        preventDefault() {},
        stopPropagation() {},
      });
    }
  };
  // The game runs frames: each takes what waits in SDL's queue.
  page.run = (frames) => {
    for (let i = 0; i < frames; i++) {
      page.frames.push(SDL.events.splice(0));
      page.dispatch('munchor-report', {detail: page.frames.length + ' PlayingGameScreen'});
    }
  };
  // A real key: SDL takes it from the page at once, unless the page's
  // listeners stop it.
  page.realKey = (type, keyCode) => {
    let stopped = false;
    page.dispatch(type, {type, keyCode, location: 0, preventDefault() {},
                         stopImmediatePropagation() { stopped = true; }});
    if (!stopped) SDL.events.push({type, keyCode});
  };
  page.taken = () => [].concat(...page.frames);
  page.arrowsPressed = () => page.taken().filter((e) => e.type === 'keydown').map((e) => ARROWS[e.keyCode]);
  page.clicks = () => page.taken().filter((e) => e.type === 'mousedown').length;
  return page;
}

// Touches from (100, 100), with what the game must get.
const TOUCHES = [
  {name: 'a flick lifted 40 px to the right, no move before', steps: [['start', 100, 100], ['end', 140, 100]],
   arrows: ['right'], clicks: 0},
  {name: 'a flick lifted 40 px up after a move short of a swipe',
   steps: [['start', 100, 100], ['move', 100, 100 - (SWIPE_DISTANCE - 4)], ['end', 100, 60]],
   arrows: ['up'], clicks: 0},
  {name: 'a flick lifted 40 px to the left', steps: [['start', 100, 100], ['end', 60, 104]],
   arrows: ['left'], clicks: 0},
  {name: 'a flick lifted 40 px down, mostly', steps: [['start', 100, 100], ['end', 90, 140]],
   arrows: ['down'], clicks: 0},
  {name: 'a swipe that moved past the distance presses at the move only',
   steps: [['start', 100, 100], ['move', 130, 100], ['move', 160, 100], ['end', 160, 100]],
   arrows: ['right'], clicks: 0},
  {name: 'a finger that turns presses each way once',
   steps: [['start', 100, 100], ['move', 130, 100], ['move', 130, 130], ['end', 131, 140]],
   arrows: ['right', 'down'], clicks: 0},
  {name: 'a tap that slid less than the distance clicks',
   steps: [['start', 100, 100], ['end', 100 + SWIPE_DISTANCE - 1, 100]], arrows: [], clicks: 1},
  {name: 'a touch the browser cancelled does nothing', steps: [['start', 100, 100], ['cancel', 140, 100]],
   arrows: [], clicks: 0},
];

for (const c of TOUCHES) {
  check(c.name, () => {
    const page = PretendPage();
    page.touch(c.steps);
    page.run(30);
    assert.deepStrictEqual(page.arrowsPressed(), c.arrows, 'the arrow keys the game got');
    assert.strictEqual(page.clicks(), c.clicks, 'the clicks the game got');
    const keyUps = page.taken().filter((e) => e.type === 'keyup').length;
    assert.strictEqual(keyUps, c.arrows.length, 'each arrow pressed is released');
  });
}

check('a press and its release reach the game in frames of their own, and the presser hears once both are taken', () => {
  const page = PretendPage();
  let heardAt = null;
  MunchorKeys.pressKey(MunchorKeys.codes.p, false, () => { heardAt = page.frames.length; });
  MunchorKeys.pressKey(MunchorKeys.codes.space, false);
  page.run(20);
  const frameOf = (type, code) => page.frames.findIndex((f) => f.some((e) => e.type === type && e.keyCode === code)) + 1;
  const pDown = frameOf('keydown', MunchorKeys.codes.p);
  const pUp = frameOf('keyup', MunchorKeys.codes.p);
  const spaceDown = frameOf('keydown', MunchorKeys.codes.space);
  assert.ok(pDown > 0 && pUp > pDown, `P pressed in frame ${pDown}, released in frame ${pUp}`);
  assert.ok(pUp - pDown >= MunchorKeys.holdFrames, 'P was not held for the frames the game needs');
  assert.ok(spaceDown > pUp, 'Space was pressed before P was released');
  assert.strictEqual(heardAt, pUp, 'the presser heard of the press before or long after the game took it');
});

check('a real key pressed while presses wait reaches the game behind them', () => {
  const page = PretendPage();
  MunchorKeys.pressKey(65, false);   // "a", typed on the phone's keyboard
  page.realKey('keydown', MunchorKeys.codes.enter);
  page.realKey('keyup', MunchorKeys.codes.enter);
  page.run(20);
  const keys = page.taken().filter((e) => e.type !== 'keypress').map((e) => e.type + ' ' + e.keyCode);
  assert.deepStrictEqual(keys, ['keydown 65', 'keyup 65', 'keydown 13', 'keyup 13'],
                         'the keys in the order the game took them');
});
