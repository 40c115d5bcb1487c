// cache-name.js: the name of the cache that keeps one build of the site,
// for the page (web/loader.js keeps the pack it has just read there) and
// for the service worker (web/make_site.py writes this file before
// web/service-worker.js, which fills that cache and drops the others of
// its folder).  A cache is named by the folder the site is served from
// (its address) and by the build.
function MunchorCachePrefix(scope) {
  return 'munchor-vesper ' + scope + ' ';
}

function MunchorCacheName(scope, build) {
  return MunchorCachePrefix(scope) + build;
}
