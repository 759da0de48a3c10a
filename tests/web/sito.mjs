// The folder for a school's web server: node sito.mjs <site folder>
// Put twice on Debian's nginx as it comes (no Cache-Control, the files ten
// days old), at the root as a school's whole site and under
// /classe/soldelle/ beside a teacher's page, and visited in Chromium: each
// copy installable as an app of its own; the teacher's page the server's,
// not the game; a second version put at the root shown by the third load
// at the latest, though the browser's HTTP cache holds the first; with the
// server gone, both copies play from what their workers kept, and the
// teacher's page is not answered by them.
import * as c from './comune.mjs';
import { avviaNginx } from './nginx.mjs';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';

const { atteso } = c;
const [sito] = process.argv.slice(2);

const classe = 'classe/soldelle/';
const avvisi = classe + 'avvisi.html';
// The second version: the first one's page with a mark, and its worker
// with another version.
const marca = '<meta name="soldelle-prova" content="seconda">';
const seconda = {
    'index.html': t => t.replace('</head>', marca + '\n</head>'),
    'sw.js': t => t.replace(/(const nome = prefisso \+ ')([^']*)'/, "$1$2-seconda'"),
};

const lavoro = fs.mkdtempSync(path.join(os.tmpdir(), 'soldelle-sito-'));
const www = path.join(lavoro, 'www');

function copia(dove, cambia = {}) {
    fs.mkdirSync(dove, { recursive: true });
    for (const f of fs.readdirSync(sito)) {
        const origine = fs.readFileSync(path.join(sito, f));
        const testo = cambia[f]?.(origine.toString());
        atteso(testo === undefined || testo !== origine.toString(), `the second version of ${f} is the first`);
        fs.writeFileSync(path.join(dove, f), testo ?? origine);
    }
}

function invecchia(cartella, giorni) {
    const quando = new Date(Date.now() - giorni * 86400e3);
    for (const f of fs.readdirSync(cartella, { recursive: true }))
        fs.utimesSync(path.join(cartella, f), quando, quando);
}

// A right answer, then as many wrong ones as the game has turns left: a
// whole game to its verdict. The site given is built with the tests' short
// pause, so each feedback is read from the page's record of it.
async function partita(page) {
    await c.registra(page);
    for (let turno = 1; turno <= 10; ++turno) {
        const s = await c.stato(page);
        atteso(s.turno === String(turno), `turn ${turno} expected, the page shows ${s.turno}`);
        await page.keyboard.type(c.testo(turno === 1 ? c.importo(s) : c.importo(s) + 1));
        await page.keyboard.press('Enter');
        await page.waitForFunction(n => window.registro.length >= n, { timeout: 5000 }, turno);
        await c.dopoLaPausa(page);
    }
    const esiti = (await c.registro(page)).map(r => r.esito);
    atteso(esiti.join() === ['ESATTO!!', ...Array(9).fill('ERRATO!!')].join(), `the answers were judged ${esiti.join(' ')}`);
    await page.waitForFunction(() => !document.getElementById('Text7').hidden, { timeout: 5000 });
    const fine = await c.stato(page);
    atteso(fine.giudizio !== null && fine.ancora, `no verdict after ten answers: ${JSON.stringify(fine)}`);
}

// The game at via, its first set drawn; which version it is.
async function carica(page, via) {
    const risposta = await page.goto(indirizzo + via, { waitUntil: 'load' })
        .catch(e => c.falla(`${via || '/'} does not load: ${e.message}`));
    await page.waitForFunction(() => document.getElementById('Text4')?.value, { timeout: 10000 })
        .catch(() => c.falla(`${via || '/'} does not show the game`));
    const versione = await page.evaluate(() => document.querySelector('meta[name=soldelle-prova]') ? 2 : 1);
    return { risposta, versione };
}

// As a visitor's next load finds it: the browser has looked for a new
// worker and installed it, if it found one.
async function assestato(page) {
    await page.evaluate(() => navigator.serviceWorker.ready.then(r => r.update()).then(() => true));
    await page.waitForFunction(() => navigator.serviceWorker.getRegistration()
        .then(r => !r.installing && !r.waiting), { timeout: 10000 });
}

let server;
let indirizzo;
let browser;
try {
    copia(www);
    copia(path.join(www, classe));
    fs.writeFileSync(path.join(www, avvisi), '<!doctype html>\n<html lang="it">\n<title>Avvisi</title>\n' +
        '<link rel="icon" href="data:,">\n' +
        '<p>Domani si esce alle 12.</p>\n</html>\n');
    invecchia(www, 10);
    server = await avviaNginx(www, lavoro);
    ({ indirizzo } = server);
    browser = await c.avvia();
    const page = await browser.newPage();
    await page.setViewport({ width: 556, height: 397 });
    const errori = [];
    page.on('pageerror', e => errori.push(String(e)));
    page.on('console', m => m.type() === 'error' && errori.push(`${m.text()} (${m.location().url})`));
    page.on('request', r => {
        if (!r.url().startsWith(indirizzo) && !r.url().startsWith('data:'))
            errori.push(`asked for ${r.url()}`);
    });
    page.on('requestfailed', r => errori.push(`${r.url()} failed: ${r.failure()?.errorText}`));
    const cdp = await page.createCDPSession();

    for (const via of ['', classe]) {
        await carica(page, via);
        // The root's worker answers in the class's folder too until the
        // class's own takes over.
        await page.waitForFunction(() => navigator.serviceWorker.controller?.scriptURL === new URL('sw.js', location).href,
            { timeout: 10000 }).catch(() => c.falla(`the worker of ${via || '/'} does not take the page: ` +
            'its registration failed or was refused'));
        const { installabilityErrors } = await cdp.send('Page.getInstallabilityErrors');
        atteso(installabilityErrors.length === 0,
            `Chromium will not install ${via || '/'}: ${JSON.stringify(installabilityErrors)}`);
        const manifesto = await cdp.send('Page.getAppManifest');
        atteso(manifesto.errors.length === 0, `the manifest has errors: ${JSON.stringify(manifesto.errors)}`);
        const dati = JSON.parse(manifesto.data);
        atteso(dati.lang === 'it' && dati.display === 'standalone' && dati.name === 'Soldelle',
            `the manifest says ${manifesto.data}`);
        const lati = dati.icons.map(i => i.sizes).sort().join();
        atteso(lati === '192x192,512x512', `the manifest's icons: ${lati}`);
        const { appId } = await cdp.send('Page.getAppId');
        atteso(appId === indirizzo + via, `the copy at ${via || '/'} is installed as the app ${appId}`);
    }

    const docente = await page.goto(indirizzo + avvisi, { waitUntil: 'load' });
    atteso(docente.ok() && await page.title() === 'Avvisi',
        `the teacher's page, online, is not the server's: ${docente.status()} "${await page.title()}"`);

    copia(www, seconda);
    let caricate = 0;
    for (let versione = 1; versione !== 2; ++caricate) {
        atteso(caricate < 3, 'the third load still shows the first version; the server was asked:\n' +
            server.accessi().split('\n').slice(-12).join('\n'));
        ({ versione } = await carica(page, ''));
        await assestato(page);
    }
    const cache = await page.evaluate(() => caches.keys());
    atteso(cache.length === 2, `one cache for each copy expected, the server's origin has ${JSON.stringify(cache)}`);

    // What plays from now on is what the workers kept, not what the
    // browser's HTTP cache still holds for a day.
    await cdp.send('Network.clearBrowserCache');
    await server.ferma();
    for (const [via, attesa] of [['', 2], ['index.html', 2], [classe, 1], [classe + 'index.html', 1]]) {
        const { risposta, versione } = await carica(page, via);
        atteso(risposta.fromServiceWorker() && versione === attesa,
            `with the server gone, ${via || '/'} is version ${versione}, ${risposta.fromServiceWorker() ? '' : 'not '}` +
            "from the worker's copy");
        if (!via.endsWith('index.html'))
            await partita(page);
    }
    atteso(errori.length === 0, `the site reported ${errori.join('; ')}`);
    const offline = await page.goto(indirizzo + avvisi).catch(() => null);
    atteso(!offline?.fromServiceWorker(), "with the server gone, the teacher's page is the worker's game");
    console.log(`sito: passed (the second version shown at load ${caricate})`);
} catch (e) {
    console.error(`sito: FAILED: ${e.message}`);
    process.exitCode = 1;
} finally {
    await browser?.close();
    await server?.ferma();
    fs.rmSync(lavoro, { recursive: true, force: true });
}
