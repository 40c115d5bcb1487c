// Run in the page by the browser tests (tests/web/browser.py): lets a held
// game run one frame at a time until a report names the screen, and
// resolves true when one does, false when the frames are used up or the
// look ends with no frame.  arguments: the screen, true to wait for any
// other screen instead, the most frames to let run, the look's length in
// milliseconds.
const [name, leaving, most, look_ms] = arguments;
const gate = window.munchorFrameGate;
if (!gate) return false;
const last = () => {
  const reports = window.munchorReports || [];
  return reports.length ? String(reports[reports.length - 1]).split(' ') : null;
};
const there = (line) => line && (leaving ? line[1] !== name : line[1] === name);
return new Promise((resolve) => {
  const first = last();
  if (there(first)) return resolve(true);
  const limit = (first ? Number(first[0]) : 0) + most;
  let timer = null;
  const finish = (result) => {
    window.removeEventListener('munchor-report', look);
    clearTimeout(timer);
    resolve(result);
  };
  const next = (line) => {
    clearTimeout(timer);
    timer = setTimeout(() => finish(false), look_ms);
    gate.runTo((line ? Number(line[0]) : 0) + 1);
  };
  const look = () => {
    const line = last();
    if (there(line)) return finish(true);
    if (line && Number(line[0]) >= limit) return finish(false);
    next(line);
  };
  window.addEventListener('munchor-report', look);
  next(first);
});
