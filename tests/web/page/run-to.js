// Run in the page by the browser tests (tests/web/browser.py): lets a held
// game (web/page.js, asked by the test) run up to a frame and resolves true
// once that frame is reported, false when the look ends first.
// arguments: the frame, the look's length in milliseconds.
const [target, look_ms] = arguments;
const gate = window.munchorFrameGate;
if (!gate) return false;
return new Promise((resolve) => {
  const reached = () => {
    const reports = window.munchorReports || [];
    return reports.length > 0 && Number(String(reports[reports.length - 1]).split(' ')[0]) >= target;
  };
  let timer = null;
  const look = () => {
    if (!reached()) return;
    window.removeEventListener('munchor-report', look);
    clearTimeout(timer);
    resolve(true);
  };
  timer = setTimeout(() => { window.removeEventListener('munchor-report', look); resolve(false); }, look_ms);
  window.addEventListener('munchor-report', look);
  gate.runTo(target);
  look();
});
