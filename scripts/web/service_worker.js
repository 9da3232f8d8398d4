// Keeps the game for play without a network: the page's files and the menu's pack go into a
// cache named for this build when it installs, each level's pack when the page has fetched
// it (the page puts it there); a new build's worker fills its own cache and drops the old.
'use strict';
const BUILD = '@BUILD@';
const FILES = ['@FILES@'];
const CACHE = 'gloam-' + BUILD;

self.addEventListener('install', (event) => {
  event.waitUntil(caches.open(CACHE).then((c) => c.addAll(FILES)).then(() => self.skipWaiting()));
});

self.addEventListener('activate', (event) => {
  event.waitUntil(caches.keys().then((names) => Promise.all(
      names.filter((n) => n.startsWith('gloam-') && n !== CACHE).map((n) => caches.delete(n))))
      .then(() => self.clients.claim()));
});

self.addEventListener('fetch', (event) => {
  const req = event.request;
  if (req.method !== 'GET' || new URL(req.url).origin !== location.origin) return;
  if (req.mode === 'navigate') {
    // The page from the network when there is one (a new build), else the kept one.
    event.respondWith(fetch(req).catch(() => caches.match(req, { ignoreSearch: true })
        .then((r) => r || caches.match('gloam.html'))));
    return;
  }
  // Content-named files never change: the kept copy is the file.
  event.respondWith(caches.match(req).then((r) => r || fetch(req)));
});
