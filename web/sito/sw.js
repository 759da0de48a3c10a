// Keeps the page, its manifest and its icons, so the game opens and plays
// when the school's network is down: everything is answered from the copy
// kept at the first visit, the network asked only for what is not kept. A
// new page on the server has a new version here (written by guscio), which
// the browser notices and installs in place of the old.
const versione = 'soldelle-@VERSIONE@';
const pagina = 'index.html';
const file = [pagina, 'manifest.webmanifest', 'icona-192.png', 'icona-512.png'];

self.addEventListener('install', evento => {
    evento.waitUntil(caches.open(versione).then(c => c.addAll(file)).then(() => self.skipWaiting()));
});

self.addEventListener('activate', evento => {
    evento.waitUntil(caches.keys()
        .then(nomi => Promise.all(nomi.filter(n => n.startsWith('soldelle-') && n !== versione).map(n => caches.delete(n))))
        .then(() => self.clients.claim()));
});

self.addEventListener('fetch', evento => {
    const richiesta = evento.request;
    if (richiesta.method !== 'GET')
        return;
    evento.respondWith(caches.open(versione).then(async c =>
        // The folder's own address is the page, whatever the server calls it.
        (await c.match(richiesta, { ignoreSearch: true })) ||
        (richiesta.mode === 'navigate' && (await c.match(pagina))) ||
        fetch(richiesta)));
});
