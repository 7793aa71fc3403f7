// The page's offline copy: the module, its data and the page's own files, kept at install
// under a name that changes with every build (the build writes the version below), so that a
// visit offline plays whole and a new build replaces the copy all at once: a module is never
// served beside another build's data.
"use strict";

const VERSION = "@PURSUIT_VERSION@";
const CACHE = "pursuit-" + VERSION;
const FILES = [
  "./",
  "index.html",
  "page.js",
  "store.js",
  "pursuit.js",
  "pursuit.wasm",
  "pursuit.data",
  "manifest.webmanifest",
  "icon.svg",
  "icon-192.png",
  "icon-512.png",
];
const KEPT = new Set(FILES.map((f) => new URL(f, self.location).pathname));

self.addEventListener("install", (event) => {
  event.waitUntil(
    caches.open(CACHE)
      // Checked with the server, so that the browser's cache may give what the visit that
      // installs this has just downloaded, but never an older build's file.
      .then((cache) => cache.addAll(FILES.map((f) => new Request(f, { cache: "no-cache" }))))
      .then(() => self.skipWaiting())
  );
});

self.addEventListener("activate", (event) => {
  event.waitUntil(
    caches.keys()
      .then((names) => Promise.all(names.filter((n) => n.startsWith("pursuit-") && n !== CACHE).map((n) => caches.delete(n))))
      .then(() => self.clients.claim())
  );
});

// The kept files from the copy (the page's address whatever its query), the rest (the test
// scripts' package) from the network.
self.addEventListener("fetch", (event) => {
  const url = new URL(event.request.url);
  if (event.request.method !== "GET" || url.origin !== self.location.origin || !KEPT.has(url.pathname))
    return;
  event.respondWith(
    caches.open(CACHE)
      .then((cache) => cache.match(event.request, { ignoreSearch: true }))
      .then((kept) => kept || fetch(event.request))
  );
});
