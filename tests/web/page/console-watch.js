// Run in a WebKit page once it has loaded (its driver runs nothing before
// the page's own scripts and keeps no console log): keeps every console
// line from then on in window.munchorConsole as {level, message}, with
// Chromium's level names (SEVERE, WARNING, INFO, DEBUG), uncaught errors
// and rejected promises as SEVERE.  Given nothing; a second run changes
// nothing.
if (window.munchorConsole) return;
window.munchorConsole = [];
const levels = {error: 'SEVERE', warn: 'WARNING', info: 'INFO', log: 'INFO', debug: 'DEBUG'};
for (const [name, level] of Object.entries(levels)) {
  const write = console[name];
  console[name] = function () {
    window.munchorConsole.push({level: level, message: Array.from(arguments).join(' ')});
    return write.apply(this, arguments);
  };
}
const failed = (message) => window.munchorConsole.push({level: 'SEVERE', message: String(message)});
window.addEventListener('error', (event) => failed(event.message));
window.addEventListener('unhandledrejection', (event) => failed(event.reason));
