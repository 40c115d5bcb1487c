// The game's download: one file, munchor-vesper.pack (web/make_site.py),
// read as it streams in.  Its first part, the program and what the first
// page needs, starts the game (which opens its saved files while the rest
// of that part comes); the game shows its first page and waits
// there for the second part (Module.munchorGameData, which the platform
// layer awaits); the last part, the music and the sounds the game never
// plays, arrives while the game runs, each file handed over as soon as it
// is in (web/late-audio.js).  The
// cover shows the bytes in so far and invites the click or key only once
// the game can start: its first page shown and its second part in.  Once
// the whole pack is in, a service worker keeps the site for the next visit
// and for playing offline (web/service-worker.js).  Each file carries the
// CRC-32 of its bytes: one that arrives damaged is never handed to the
// game, nor is the pack kept.  A load that fails, at any moment, says so in
// a line over everything on the page, with a button that loads anew.  The
// page loads web/stream-reader.js, which reads the download in chunks, and
// web/cache-name.js before this.
(function () {
  'use strict';
  var Pack = 'munchor-vesper.pack';
  var FirstLine = 'munchor-vesper pack 1';
  var MegaByte = 1e6;
  var cover = document.getElementById('cover');
  var progress = document.getElementById('progress');
  var bar = progress.querySelector('.fill');
  var count = progress.querySelector('.bytes');
  var files = {};          // a data file's path -> its bytes, until the file system takes it
  var fileSystem = null;   // the game's, once it runs
  var laterFiles = [];     // paths of the last part, handed over as they arrive
  var firstPageShown = false;
  var gameDataIn = false;
  var arrivedFirstPage, arrivedGameData;
  var bytesIn = 0;
  var bytesToStart = 0;
  var loadLine = document.getElementById('load-line');
  // Set by the line's button: the next load asks the network, not the
  // browser's cache, for the pack.
  var FetchAnew = 'munchor-fetch-anew';

  window.munchorLoad = { bytes: 0, total: 0, toStart: 0, whole: false, build: null };
  cover.classList.add('loading');

  // The bar and the count change at most once a paint: a pack served from
  // the browser's cache arrives in many chunks at once.
  var progressDue = false;
  function showProgress() {
    window.munchorLoad.bytes = bytesIn;
    if (progressDue) return;
    progressDue = true;
    requestAnimationFrame(drawProgress);
  }
  function drawProgress() {
    progressDue = false;
    var shown = Math.min(bytesIn, bytesToStart);
    bar.style.width = bytesToStart ? (100 * shown / bytesToStart).toFixed(1) + '%' : '0';
    count.textContent = (shown / MegaByte).toFixed(1) + ' of ' + (bytesToStart / MegaByte).toFixed(1) + ' MB';
  }

  function inviteWhenReady() {
    if (!firstPageShown || !gameDataIn) return;
    cover.classList.remove('loading');
  }
  var showedFirstPage;
  var firstPageWait = new Promise(function (resolve) { showedFirstPage = resolve; });
  window.addEventListener('munchor-report', function () {
    if (!firstPageShown) offerInstall();
    firstPageShown = true;
    showedFirstPage();
    inviteWhenReady();
  });

  // The app manifest is named once the first page is on screen: a browser
  // that reads it fetches an icon to offer the install, which would share
  // a slow network with the first page's download.
  function offerInstall() {
    var link = document.createElement('link');
    link.rel = 'manifest';
    link.href = 'manifest.webmanifest';
    document.head.appendChild(link);
  }

  var failedOnce = false;
  // `why` is the player's; `detail`, the browser's own words, the console's.
  function failed(why, detail) {
    if (failedOnce) return;
    failedOnce = true;
    window.munchorPage.showLoadLine('The game could not be loaded: ' + why + '.');
    console.error('Loading the game failed: ' + why + (detail ? ' (' + detail + ')' : ''));
  }
  loadLine.querySelector('button').addEventListener('click', function () {
    try {
      sessionStorage.setItem(FetchAnew, '1');
    } catch (e) {}   // no session storage: a plain reload
    window.location.reload();
  });

  // -- checking each file --
  var crcTable = null;
  function crc32(bytes) {
    if (!crcTable) {
      crcTable = new Int32Array(256);
      for (var n = 0; n < 256; n++) {
        var c = n;
        for (var k = 0; k < 8; k++) c = c & 1 ? 0xedb88320 ^ (c >>> 1) : c >>> 1;
        crcTable[n] = c;
      }
    }
    var crc = -1;
    for (var i = 0; i < bytes.length; i++) crc = crcTable[(crc ^ bytes[i]) & 0xff] ^ (crc >>> 8);
    return (crc ^ -1) >>> 0;
  }

  // -- the program --
  var compiledProgram;
  var wasm = new Promise(function (resolve) { compiledProgram = resolve; });
  // The game's platform layer awaits these (src/platform/GameDataArrival.browser.cpp):
  // it opens its saved files while the first page's files still come.
  Module.munchorFirstPage = new Promise(function (resolve) { arrivedFirstPage = resolve; });
  Module.munchorGameData = new Promise(function (resolve) { arrivedGameData = resolve; });
  Module.instantiateWasm = function (imports, receive) {
    wasm.then(function (module) {
      return WebAssembly.instantiate(module, imports).then(function (instance) {
        receive(instance, module);
      });
    }).catch(function (e) { failed('the program does not start', String(e)); });
    return {};
  };
  Module.preRun = Module.preRun || [];
  Module.preRun.push(function () {
    performance.mark('munchor program started');
    fileSystem = Module.FS;
    Object.keys(files).forEach(writeFile);
    laterFiles.forEach(function (path) {
      if (files[path] === undefined && !fileSystem.analyzePath(path).exists)
        Module.munchorFileComing(path);
    });
  });

  function writeFile(path) {
    var bytes = files[path];
    delete files[path];
    if (laterFiles.indexOf(path) >= 0) {
      Module.munchorFileArrived(path, bytes);
      return;
    }
    fileSystem.mkdirTree(path.slice(0, path.lastIndexOf('/')));
    fileSystem.writeFile(path, bytes);
  }

  function startProgram(bytes) {
    var script = document.createElement('script');
    script.src = URL.createObjectURL(new Blob([bytes], { type: 'text/javascript' }));
    document.body.appendChild(script);
  }

  // The load's steps are marked on the page's timeline (the parts, the
  // program), not each of the game's hundred files.
  function fileIn(entry, bytes) {
    if (entry.name === 'munchor-vesper.wasm') {
      compiledProgram(WebAssembly.compile(bytes).then(function (module) {
        performance.mark('munchor program compiled');
        return module;
      }));
    } else if (entry.name === 'munchor-vesper.js') {
      startProgram(bytes);
    } else {
      files[entry.name] = bytes;
      if (fileSystem) writeFile(entry.name);
    }
  }

  function partIn(part) {
    performance.mark('munchor ' + part + ' in');
    if (part === 'first page') arrivedFirstPage();
    if (part === 'game') {
      gameDataIn = true;
      arrivedGameData();
      inviteWhenReady();
    }
  }

  // -- reading the pack --
  // What the loader finds wrong, in the player's words (web/stream-reader.js).
  var LoadError = MunchorLoadError;
  var Reader = MunchorStreamReader;

  // The download's bytes, counted as they arrive, however long the
  // unpacking waits (the whole pack may wait here).  While the first page
  // is drawn they wait in the browser instead (`firstPageDrawn`): a pack
  // the service worker serves comes all at once, and taking it in would
  // share the page with the game's start.  The network meanwhile goes on
  // filling the browser's own buffer.  The bytes are also kept in `copy`
  // (when given), for the pack kept once it is checked.
  var firstPageDrawn = null;
  function counted(body, copy) {
    var everything = { highWaterMark: Infinity };
    return body.pipeThrough(new TransformStream({
      transform: function (chunk, controller) {
        function count() {
          bytesIn += chunk.length;
          if (copy) copy.push(chunk);
          showProgress();
          controller.enqueue(chunk);
        }
        if (firstPageDrawn) return firstPageDrawn.then(count);
        count();
      },
    }, everything, everything));
  }

  function readFiles(reader, entries, index) {
    if (index === entries.length) return Promise.resolve();
    var entry = entries[index];
    return reader.take(entry.size).then(function (bytes) {
      if (crc32(bytes) !== entry.crc)
        throw new LoadError(entry.name.replace(/^\/data\//, '') + ' arrived damaged');
      fileIn(entry, bytes);
      if (index + 1 < entries.length && entries[index + 1].part === entry.part)
        return readFiles(reader, entries, index + 1);
      partIn(entry.part);
      // The first page is drawn on a page with nothing else to do: the
      // network keeps bringing the rest meanwhile, taken in afterwards.
      var next = Promise.resolve();
      if (entry.part === 'first page' && !firstPageShown) {
        next = firstPageDrawn = firstPageWait.then(function () { firstPageDrawn = null; });
      }
      return next.then(function () { return readFiles(reader, entries, index + 1); });
    });
  }

  function load(response) {
    if (!response.ok) throw new LoadError(Pack + ': ' + response.status + ' ' + response.statusText);
    // A page the service worker serves has its pack from the build's cache.
    var served = 'serviceWorker' in navigator && navigator.serviceWorker.controller;
    var copy = window.caches && !served ? [] : null;
    var raw = new Reader(counted(response.body, copy));
    var header, unpacked;
    return raw.line().then(function (first) {
      if (first !== FirstLine) throw new LoadError(Pack + ' is not a pack of this game');
      return raw.line();
    }).then(function (line) {
      try {
        header = JSON.parse(line);
      } catch (e) {
        throw new LoadError(Pack + ' arrived damaged (its header)');
      }
      var headerBytes = FirstLine.length + line.length + 2;
      bytesToStart = headerBytes;
      header.parts.forEach(function (part) {
        if (part.name !== 'late') bytesToStart += part.bytes;
      });
      window.munchorLoad.build = header.build;
      window.munchorLoad.toStart = bytesToStart;
      window.munchorLoad.total = header.parts.reduce(function (sum, part) { return sum + part.bytes; },
                                                     headerBytes);
      laterFiles = header.files.filter(function (f) { return f.part === 'late'; })
                               .map(function (f) { return f.name; });
      showProgress();
      unpacked = new Reader(raw.rest().pipeThrough(new DecompressionStream('gzip')));
      return readFiles(unpacked, header.files, 0).then(function () {
        // Every file is in and checked; the gzip stream's own check is at its end.
        return unpacked.fill(unpacked.buffered + 1);
      }).then(function (more) {
        if (more) throw new LoadError(Pack + ' holds more than its files');
      }, function (e) {
        // A stream that broke off or does not unpack has the browser's own
        // words, for the console.
        if (e instanceof LoadError) throw e;
        throw new LoadError('the download broke off or arrived damaged', String(e && e.message || e));
      });
    }).then(function () {
      window.munchorLoad.whole = true;
      return copy ? keepForNextVisit(new Response(new Blob(copy), { headers: response.headers }),
                                     header.build) : null;
    }).then(startServiceWorker);
  }

  // -- the next visit --
  // The service worker takes the pack from here instead of a second
  // download: the bytes just read, once every file has checked out.
  function keepForNextVisit(response, build) {
    // The cache of this build, named as the service worker names it (the
    // worker's scope is the page's folder).
    var scope = new URL('./', window.location.href).href;
    return caches.open(MunchorCacheName(scope, build)).then(function (cache) {
      return cache.put(new URL(Pack, window.location.href).href, response);
    }).catch(function () {});
  }

  function startServiceWorker() {
    if (!('serviceWorker' in navigator)) return;
    navigator.serviceWorker.register('service-worker.js').catch(function (e) {
      console.warn('No service worker: the game needs the network at every visit (' + e + ')');
    });
  }

  var anew = false;
  try {
    anew = sessionStorage.getItem(FetchAnew) === '1';
    sessionStorage.removeItem(FetchAnew);
  } catch (e) {}
  fetch(Pack, anew ? { cache: 'reload' } : {}).then(load).catch(function (e) {
    if (e instanceof LoadError) failed(e.message, e.detail);
    else failed('the download failed', String(e && e.message || e));
  });
})();
