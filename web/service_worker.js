// Zibbit's service worker: every file of a build in one cache of its own, served from there first, so the game
// starts without a network after its first visit. A new build installs beside the old one and takes over only
// when the page asks (the player tapped the offer between runs); the old cache then goes as a whole.
// tools/web/make_app_files.py writes the lists below (one revision per file) into the served sw.js.
const FILES = __FILES__;          // [url, revision] of every file the first frame needs
const ON_DEMAND = __ON_DEMAND__;  // [url, revision] of files fetched only when needed (the CJK fonts), kept once fetched
const CACHE = 'zibbit-' + __BUILD__;
const CACHE_PREFIX = 'zibbit-';

const onDemandUrls = new Set(ON_DEMAND.map(file => absolute(file[0])));

function absolute(url) {
  return new URL(url, self.registration.scope).href;
}

// The first 8 bytes of the SHA-256 of a response's body, in hex: how make_app_files.py writes a revision.
async function revisionOf(response) {
  const digest = new Uint8Array(await crypto.subtle.digest('SHA-256', await response.arrayBuffer()));
  return Array.from(digest.slice(0, 8), byte => byte.toString(16).padStart(2, '0')).join('');
}

// A file at the revision this build lists: from the HTTP cache when it holds that one (the page has just loaded
// it, so a first visit downloads nothing twice), else from the server. A server still serving another revision
// (a deploy half done) fails the install, which the browser tries again at a later visit: no build is kept mixed.
async function fetchRevision(url, revision) {
  for (const cache of ['default', 'reload']) {
    const response = await fetch(new Request(absolute(url), {cache}));
    if (response.ok && await revisionOf(response.clone()) === revision) return response;
  }
  throw new Error(url + ' is not at revision ' + revision + ' on the server');
}

async function keep(cache, file) {
  await cache.put(absolute(file[0]), await fetchRevision(file[0], file[1]));
}

// On-demand files an older build had fetched come along, so a language chosen offline keeps its font.
async function carryOnDemandFiles(cache) {
  for (const name of await caches.keys()) {
    if (name === CACHE || !name.startsWith(CACHE_PREFIX)) continue;
    const old = await caches.open(name);
    for (const file of ON_DEMAND) {
      if (!(await old.match(absolute(file[0])))) continue;
      await keep(cache, file).catch(error => console.warn('zibbit: cannot keep ' + file[0] + ': ' + error));
    }
  }
}

self.addEventListener('install', event => {
  event.waitUntil(caches.open(CACHE).then(async cache => {
    await Promise.all(FILES.map(file => keep(cache, file)));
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
  const key = request.mode === 'navigate' ? absolute('index.html') : url.href;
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
