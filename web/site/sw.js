// The offline copy of the site: precaches every file the build listed in precache.js and answers from it first.
importScripts('precache.js');

const {version, files} = self.precache;
const cachePrefix = 'testetau-';
const cacheName = `${cachePrefix}${version}`;

// Installing fails, loudly, when any listed file cannot be fetched: no half copy is kept.
self.addEventListener('install', (event) => {
    event.waitUntil(
        caches
            .open(cacheName)
            .then((cache) => cache.addAll(files.map((file) => new Request(file, {cache: 'reload'}))))
            .then(() => self.skipWaiting()),
    );
});

self.addEventListener('activate', (event) => {
    event.waitUntil(
        caches
            .keys()
            .then((names) =>
                Promise.all(
                    names
                        .filter((name) => name.startsWith(cachePrefix) && name !== cacheName)
                        .map((name) => caches.delete(name)),
                ),
            )
            .then(() => self.clients.claim()),
    );
});

self.addEventListener('fetch', (event) => {
    const request = event.request;
    if (request.method !== 'GET' || new URL(request.url).origin !== self.location.origin) {
        return;
    }
    event.respondWith(
        caches.open(cacheName).then(async (cache) => (await cache.match(request, {ignoreSearch: true})) ?? fetch(request)),
    );
});
