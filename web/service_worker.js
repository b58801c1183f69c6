// Zibbit's service worker: every file of a build in one cache of its own, served from there first, so the game
// starts without a network after its first visit. A new build installs beside the old one and takes over only
// when the page asks (the player tapped the offer between runs); the old cache then goes as a whole.
// tools/web/make_app_files.py writes the lists below (one revision per file) into the served sw.js.
const FILES = __FILES__;          // [url, revision] of every file the first frame needs
const ON_DEMAND = __ON_DEMAND__;  // [url, revision] of files fetched only when needed (the CJK fonts), kept once fetched
const CACHE = 'zibbit-' + __BUILD__;
const CACHE_PREFIX = 'zibbit-';

const onDemandUrls = new Set(ON_DEMAND.map(file => new URL(file[0], self.registration.scope).href));

// The browser's HTTP cache is bypassed, so a file is never taken from an older build.
function fresh(url) {
  return new Request(new URL(url, self.registration.scope).href, {cache: 'reload'});
}

// On-demand files an older build had fetched come along, so a language chosen offline keeps its font.
async function carryOnDemandFiles(cache) {
  for (const name of await caches.keys()) {
    if (name === CACHE || !name.startsWith(CACHE_PREFIX)) continue;
    const old = await caches.open(name);
    for (const url of onDemandUrls) {
      if (!(await old.match(url))) continue;
      await cache.add(fresh(url)).catch(error => console.warn('zibbit: cannot refresh ' + url + ': ' + error));
    }
  }
}

self.addEventListener('install', event => {
  event.waitUntil(caches.open(CACHE).then(async cache => {
    await cache.addAll(FILES.map(file => fresh(file[0])));
    await carryOnDemandFiles(cache);
  }));
});

self.addEventListener('activate', event => {
  event.waitUntil(caches.keys()
    .then(names => Promise.all(names.filter(name => name.startsWith(CACHE_PREFIX) && name !== CACHE)
                                    .map(name => caches.delete(name))))
    .then(() => self.clients.claim()));
});

self.addEventListener('message', event => {
  if (event.data === 'zibbit-update') self.skipWaiting();
});

// The page is one file whatever its address says (?seed=7&script=...); other files are looked up as they are.
async function respond(request) {
  const cache = await caches.open(CACHE);
  const url = new URL(request.url);
  url.search = '';
  const key = request.mode === 'navigate' ? new URL('index.html', self.registration.scope).href : url.href;
  const cached = await cache.match(key);
  if (cached) return cached;
  const response = await fetch(request);
  if (response.ok && onDemandUrls.has(url.href)) await cache.put(url.href, response.clone());
  return response;
}

self.addEventListener('fetch', event => {
  const request = event.request;
  if (request.method !== 'GET' || new URL(request.url).origin !== self.location.origin) return;
  event.respondWith(respond(request));
});
