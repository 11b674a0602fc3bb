// Keeps one build of the game for offline play. The build's files live under b-BUILD/, named by
// their content hash, so a cache holds exactly one build: a new page brings a new worker, whose
// cache replaces the old one once it holds every file of the new build.
"use strict";
const BUILD = "__WR_BUILD__";
const CACHE = "whisker-rain-" + BUILD;
const FILES = ["./", "manifest.webmanifest", "icon-32.png", "icon-192.png", "icon-512.png",
  `b-${BUILD}/whisker-rain.js`, `b-${BUILD}/whisker-rain.wasm`, `b-${BUILD}/whisker-rain.data`];

self.addEventListener("install", event => {
  event.waitUntil((async () => {
    const cache = await caches.open(CACHE);
    // The page comes fresh (it names the build); the hashed files may come from the HTTP cache
    // the page just filled, so installing costs no second download.
    try {
      await Promise.all(FILES.map(async file => {
        const response = await fetch(file, { cache: file === "./" ? "no-cache" : "default" });
        if (!response.ok) throw new Error(`${file}: ${response.status}`);
        await cache.put(file, response);
      }));
    } catch (err) {
      // Half a build is no build: the old copy stays, the next visit tries again.
      await caches.delete(CACHE);
      console.warn(`build ${BUILD} not kept: ${err}`);
      throw err;
    }
  })());
  // The new build takes over as soon as it is kept whole; the page it serves is its own.
  self.skipWaiting();
});

self.addEventListener("activate", event => {
  event.waitUntil((async () => {
    for (const key of await caches.keys()) {
      if (key.startsWith("whisker-rain-") && key !== CACHE) await caches.delete(key);
    }
    await self.clients.claim();
  })());
});

self.addEventListener("fetch", event => {
  const request = event.request;
  if (request.method !== "GET" || new URL(request.url).origin !== self.location.origin) return;
  if (request.mode === "navigate") {
    // The page first from the network, so a new build is seen on the next visit; offline, the
    // page of the build this worker keeps.
    event.respondWith(fetch(request).catch(async () =>
      (await caches.open(CACHE)).match("./")));
    return;
  }
  // A file of a build is the same for ever: from the cache when it is there.
  event.respondWith((async () => {
    const cached = await caches.match(request, { ignoreSearch: true });
    return cached || fetch(request);
  })());
});
