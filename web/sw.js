// Keeps the page's files for offline use: each is fetched from the server when it can be (so an
// updated site is taken at once) and kept; without a connection the kept copy serves.
'use strict';
const cacheName = 'kwendrix-page';
const siteFiles = ['./', 'index.html', 'store.js', 'page.js', 'page.css', 'cp437-8x16.bin', 'kwendrix.js',
  'kwendrix.wasm', 'kwendrix.data', 'kxlist.js', 'kxlist.wasm', 'manifest.webmanifest', 'icon.svg',
  'icon-192.png', 'icon-512.png'];

self.addEventListener('install', (event) => {
  event.waitUntil(caches.open(cacheName).then((cache) => cache.addAll(siteFiles)).then(() => self.skipWaiting()));
});

self.addEventListener('activate', (event) => event.waitUntil(self.clients.claim()));

self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET' || new URL(request.url).origin !== self.location.origin) return;
  event.respondWith(fetch(request).then((response) => {
    if (response.ok) {
      const copy = response.clone();
      caches.open(cacheName).then((cache) => cache.put(request, copy));
    }
    return response;
  }).catch(() => caches.match(request, { ignoreSearch: true }).then((kept) => kept || Response.error())));
});
