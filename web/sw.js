'use strict';
// Keeps the game on the phone: every file of one build in a cache named by that build's version,
// served from there, so the game starts and plays with no network after the first visit.
//
// The next line is written again by tools/stamp-web.py when the web build is made: the version
// is a hash of the build's files, so any change to one of them is a new worker. A new build is
// fetched in the background while the old one plays and takes over at the next start of the
// game, never in the middle of a load: a page of one build with the code of another would not run.
const BUILD = {"version": "unstamped", "files": ["index.html", "page.js", "escort.js", "escort.wasm", "escort.data", "manifest.webmanifest", "icons/icon-192.png", "icons/icon-512.png", "icons/icon-maskable-512.png", "icons/apple-touch-icon.png"]};

const CACHE = `escort-${BUILD.version}`;
const PAGE = new URL('index.html', self.registration.scope).href;

self.addEventListener('install', (event) => {
  // no-cache: each file is checked against the server, so the cache holds this build and no
  // older copy the browser kept; an unchanged file costs a 304, not a second download.
  const requests = BUILD.files.map((file) => new Request(file, { cache: 'no-cache' }));
  event.waitUntil(caches.open(CACHE).then((cache) => cache.addAll(requests)));
});

self.addEventListener('activate', (event) => {
  const old = (name) => name.startsWith('escort-') && name !== CACHE;
  event.waitUntil(caches.keys().then((names) => Promise.all(names.filter(old).map((name) => caches.delete(name)))));
});

// The game's page at the top of the scope, whatever its options (?scene=dome&seed=4).
function isThePage(request) {
  if (request.mode !== 'navigate') return false;
  const url = new URL(request.url);
  return url.origin + url.pathname === self.registration.scope || url.origin + url.pathname === PAGE;
}

self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET' || new URL(request.url).origin !== self.location.origin) return;
  event.respondWith(
    (async () => {
      const cache = await caches.open(CACHE);
      const kept = await cache.match(isThePage(request) ? PAGE : request, { ignoreSearch: isThePage(request) });
      return kept || fetch(request);
    })()
  );
});
