// Keeps the page, its manifest and its icons, so the game opens and plays
// when the school's network is down, and answers for those files alone:
// every other address in its folder (a teacher's page beside the game, a
// whole school site when the folder is the server's root) is left to the
// network, online and offline. The folder's own address is the page.
//
// Its caches are named by its folder, so each copy of the game on one
// server keeps and deletes only its own. The version is written by the
// build: a new one, which the browser notices on a visit, takes every file
// fresh from the server and replaces the old version at once.
const cartella = self.registration.scope;
// A space is never part of an address: no folder's names begin another's.
const prefisso = `soldelle ${cartella} `;
const nome = prefisso + '@VERSIONE@';
const pagina = new URL('index.html', cartella).href;
const tenuti = new Set([pagina, ...['manifest.webmanifest', 'icona-192.png', 'icona-512.png']
    .map(f => new URL(f, cartella).href)]);

self.addEventListener('install', evento => {
    // Not from the browser's HTTP cache: a server that sends no
    // Cache-Control lets it reuse a file for days, and the new version
    // would keep the old page until the next.
    evento.waitUntil(caches.open(nome)
        .then(c => c.addAll([...tenuti].map(u => new Request(u, { cache: 'reload' }))))
        .then(() => self.skipWaiting()));
});

self.addEventListener('activate', evento => {
    evento.waitUntil(caches.keys()
        .then(nomi => Promise.all(nomi.filter(n => n.startsWith(prefisso) && n !== nome).map(n => caches.delete(n))))
        .then(() => self.clients.claim()));
});

self.addEventListener('fetch', evento => {
    const richiesta = evento.request;
    const indirizzo = new URL(richiesta.url);
    indirizzo.search = '';
    indirizzo.hash = '';
    const chiave = indirizzo.href === cartella ? pagina : indirizzo.href;
    if (richiesta.method !== 'GET' || !tenuti.has(chiave))
        return;
    evento.respondWith(caches.open(nome).then(c => c.match(chiave)).then(r => r || fetch(richiesta)));
});
