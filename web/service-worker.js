// The service worker: keeps the whole site in a cache named by its build
// (MunchorBuild, written before this by web/make_site.py), so that the next
// visit opens at once and the game plays offline.  Everything is served
// from that cache, the network only for what is not in it.  A new build is
// a new worker: it fills a cache of its own, whole, before it takes over,
// then drops the caches of the builds before it (of this folder only:
// another copy of the game elsewhere on the same server keeps its own), so
// that a page never gets one build's files mixed with another's.  The pack
// a page has just downloaded is in the cache already (web/loader.js).
'use strict';

var CachePrefix = 'munchor-vesper ' + self.registration.scope + ' ';
var CacheName = CachePrefix + MunchorBuild.name;

self.addEventListener('install', function (event) {
  event.waitUntil(caches.open(CacheName).then(function (cache) {
    return Promise.all(MunchorBuild.files.map(function (name) {
      var address = new URL(name, self.registration.scope).href;
      return cache.match(address).then(function (kept) {
        return kept || cache.add(new Request(address, { cache: 'no-cache' }));
      });
    }));
  }).then(function () {
    return self.skipWaiting();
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
