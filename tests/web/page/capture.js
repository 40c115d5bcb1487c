// Run in the page by the browser tests (tests/web/browser.py): wraps the
// report array's push so that the frame of a report line is captured from
// the canvas in the same turn that pushed it, before the next frame can be
// drawn.  arguments[0] lists wishes {key, screen, nth}: the nth frame that
// screen draws, counted from 1 since the screen was entered (a screen's
// count starts again when another screen comes).  The shots land in
// window.munchorCapture.shots[key] as {frame, png}, or {frame, late} for a
// frame drawn before the hook came.  Returns 'ok', or why not.
const wishes = arguments[0];
const reports = window.munchorReports;
if (!reports) return 'no report array';
const canvas = document.getElementById('canvas');
let state = window.munchorCapture;
const take = function (line, capturing) {
  const parts = String(line).split(' ');
  const drawnBy = state.previous;
  if (drawnBy !== null) {
    state.counts[drawnBy] = (state.counts[drawnBy] || 0) + 1;
    for (const wish of state.wishes) {
      if (wish.screen === drawnBy && wish.nth === state.counts[drawnBy] && !(wish.key in state.shots))
        state.shots[wish.key] = capturing ? {frame: Number(parts[0]), png: canvas.toDataURL('image/png')}
                                          : {frame: Number(parts[0]), late: true};
    }
  }
  if (parts[1] !== drawnBy) state.counts[parts[1]] = 0;
  state.previous = parts[1];
};
if (!state) {
  state = window.munchorCapture = {shots: {}, counts: {}, previous: null, wishes: []};
  // The frames drawn before the hook came still count.
  for (const line of reports) take(line, false);
  const push = reports.push;
  reports.push = function () {
    const result = push.apply(this, arguments);
    for (let i = 0; i < arguments.length; i++) take(arguments[i], true);
    return result;
  };
}
for (const wish of wishes) {
  if (wish.screen === state.previous && state.counts[wish.screen] >= wish.nth)
    return 'frame ' + wish.nth + ' of ' + wish.screen + ' is already past';
  state.wishes.push(wish);
}
return 'ok';
