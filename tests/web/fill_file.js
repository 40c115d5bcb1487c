// What the Node tests of the browser's fill files (web/) share: a stand-in
// of emscripten's LibraryManager that a fill file is loaded into, and
// checks that each report their failure and fail the run at its end.
'use strict';
const fs = require('fs');
const path = require('path');

// The entries that web/<name> gives emscripten's library, by name.
function loadFillFile(name) {
  const library = {};
  global.LibraryManager = {library};
  global.mergeInto = (into, entries) => Object.assign(into, entries);
  (0, eval)(fs.readFileSync(path.join(__dirname, '..', '..', 'web', name), 'utf8'));
  return library;
}

// Runs one check, reporting it; a failure makes the run fail at its end.
function check(name, test) {
  try {
    test();
    console.log(`ok: ${name}`);
  } catch (error) {
    console.log(`FAILED: ${name}: ${error.message}`);
    process.exitCode = 1;
  }
}

module.exports = {loadFillFile, check};
