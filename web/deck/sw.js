// Keeps the page's own files so the deck opens while the desktop is away (it then
// says "Desktop unreachable" and keeps trying). The network comes first, so a newer
// program's page is used as soon as the desktop answers.
const CACHE = "orvane-deck-v3";
const SHELL = [
  "/deck", "/deck/style.css", "/deck/themes.css", "/deck/app.js", "/deck/link.js", "/deck/constants.js", "/deck/pairing-store.js",
  "/deck/device.js", "/deck/pairing-view.js", "/deck/deck-view.js", "/deck/tile-view.js", "/deck/looks.js",
  "/deck/screen-view.js", "/deck/mjpeg-reader.js", "/deck/toast.js", "/deck/haptics.js", "/deck/wake-lock.js", "/deck/words.js",
  "/deck/icons.json", "/deck/constants.json", "/deck/looks.json", "/deck/material-icons.ttf", "/deck/manifest.webmanifest",
  "/deck/icon.png",
];

self.addEventListener("install", (event) => {
  event.waitUntil(caches.open(CACHE).then((cache) => cache.addAll(SHELL)).then(() => self.skipWaiting()));
});

self.addEventListener("activate", (event) => {
  event.waitUntil(
    caches.keys()
      .then((keys) => Promise.all(keys.filter((key) => key !== CACHE).map((key) => caches.delete(key))))
      .then(() => self.clients.claim()),
  );
});

self.addEventListener("fetch", (event) => {
  const url = new URL(event.request.url);
  // The screen stream and anything else off this origin or outside /deck pass through.
  if (event.request.method !== "GET" || url.origin !== self.location.origin || !url.pathname.startsWith("/deck")) return;
  const key = url.pathname === "/deck/" || url.pathname === "/deck/index.html" ? "/deck" : url.pathname;
  event.respondWith(
    fetch(event.request)
      .then((answer) => {
        if (answer.ok) {
          const copy = answer.clone();
          caches.open(CACHE).then((cache) => cache.put(key, copy));
        }
        return answer;
      })
      .catch(() => caches.match(key).then((kept) => kept || Response.error())),
  );
});
