// The service worker: keeps the whole site in a cache named by its build
// (MunchorBuild and web/cache-name.js, written before this by
// web/make_site.py), so that the next
// visit opens at once and the game plays offline.  Everything is served
// from that cache, the network only for what is not in it.  A new build is
// a new worker: it fills a cache of its own, whole, before it takes over,
// then drops the caches of the builds before it (of this folder only:
// another copy of the game elsewhere on the same server keeps its own), so
// that a page never gets one build's files mixed with another's.  The pack
// a page has just downloaded is in the cache already (web/loader.js); a
// pack, kept or fetched, is taken only if its bytes have the build's
// SHA-256: a damaged one is fetched again, and a worker that cannot get a
// whole one is not installed, and drops what it had kept (the page then
// asks the network each visit).
'use strict';

var CachePrefix = MunchorCachePrefix(self.registration.scope);
var CacheName = MunchorCacheName(self.registration.scope, MunchorBuild.name);

function isWholePack(bytes) {
  return crypto.subtle.digest('SHA-256', bytes).then(function (digest) {
    var hex = '';
    new Uint8Array(digest).forEach(function (b) { hex += (b < 16 ? '0' : '') + b.toString(16); });
    return hex === MunchorBuild.pack.sha256;
  });
}

function keepPack(cache, address, kept) {
  var keptBytes = kept ? kept.arrayBuffer() : Promise.resolve(null);
  return keptBytes.then(function (bytes) {
    return bytes && isWholePack(bytes);
  }).then(function (whole) {
    if (whole) return null;
    return fetch(new Request(address, { cache: 'no-cache' })).then(function (response) {
      if (!response.ok) throw new Error(address + ': ' + response.status);
      return response.arrayBuffer().then(function (bytes) {
        return isWholePack(bytes).then(function (fetchedWhole) {
          if (!fetchedWhole) throw new Error(address + ' arrived damaged');
          return cache.put(address, new Response(bytes, { headers: response.headers }));
        });
      });
    });
  });
}

self.addEventListener('install', function (event) {
  event.waitUntil(caches.open(CacheName).then(function (cache) {
    return Promise.all(MunchorBuild.files.map(function (name) {
      var address = new URL(name, self.registration.scope).href;
      return cache.match(address).then(function (kept) {
        if (name === MunchorBuild.pack.name) return keepPack(cache, address, kept);
        return kept || cache.add(new Request(address, { cache: 'no-cache' }));
      });
    }));
  }).then(function () {
    return self.skipWaiting();
  }, function (e) {
    // A worker not installed leaves no half-filled cache behind.
    return caches.delete(CacheName).then(function () { throw e; });
  }));
});

self.addEventListener('activate', function (event) {
  event.waitUntil(caches.keys().then(function (names) {
    return Promise.all(names.filter(function (name) {
      return name.indexOf(CachePrefix) === 0 && name !== CacheName;
    }).map(function (name) { return caches.delete(name); }));
  }).then(function () {
    return self.clients.claim();
  }));
});

self.addEventListener('fetch', function (event) {
  var request = event.request;
  if (request.method !== 'GET') return;
  // The page's own address, with or without index.html and whatever its
  // query says, is the page.
  var address = new URL(request.url);
  var asked = address.origin + address.pathname;
  if (asked === self.registration.scope) asked += 'index.html';
  event.respondWith(caches.open(CacheName).then(function (cache) {
    return cache.match(asked);
  }).then(function (kept) {
    return kept || fetch(request);
  }));
});
