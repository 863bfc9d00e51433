// Keeps one build of the game for playing without the network. The build's files sit in a
// folder named by their content, so the cache of one build never serves another's; the page
// itself comes from the network while it answers (a new build is seen at once) and from the
// cache when it does not. Requests other than the site's own reads (the verification post,
// other hosts) are never touched: they need the network and say so when it is missing.
var BUILD = '{{BUILD}}';
var FILES = {{FILES}};
var CACHE = 'fennicrest-' + BUILD;

self.addEventListener('install', function (event) {
  event.waitUntil(caches.open(CACHE)
                      .then(function (cache) {
                        // The page registers this worker once the game runs: its files are
                        // in the browser's cache by then and need not come over the wire again.
                        return cache.addAll(FILES.map(function (file) {
                          return new Request(file, {cache: 'force-cache'});
                        }));
                      })
                      .then(function () { return self.skipWaiting(); }));
});

self.addEventListener('activate', function (event) {
  event.waitUntil(caches.keys()
                      .then(function (keys) {
                        return Promise.all(keys.filter(function (key) {
                          return key.indexOf('fennicrest-') === 0 && key !== CACHE;
                        }).map(function (key) { return caches.delete(key); }));
                      })
                      .then(function () { return self.clients.claim(); }));
});

self.addEventListener('fetch', function (event) {
  var request = event.request;
  if (request.method !== 'GET') return;
  var url = new URL(request.url);
  if (url.origin !== self.location.origin) return;
  if (request.mode === 'navigate') {
    event.respondWith(fetch(request).catch(function () {
      return caches.open(CACHE).then(function (cache) {
        return cache.match(new URL('./', self.registration.scope).href);
      }).then(function (page) { return page || Response.error(); });
    }));
    return;
  }
  event.respondWith(caches.open(CACHE).then(function (cache) {
    return cache.match(request, {ignoreSearch: true}).then(function (hit) {
      return hit || fetch(request);
    });
  }));
});
