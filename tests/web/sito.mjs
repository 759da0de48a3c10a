// The folder for a school's web server: node sito.mjs <site folder>
// Served from 127.0.0.1 as a plain web server serves it, opened in
// Chromium: the browser finds nothing against installing it, and with the
// server gone after one visit a reload still plays a game.
import * as c from './comune.mjs';
import fs from 'node:fs';
import http from 'node:http';
import path from 'node:path';

const { atteso } = c;
const [cartella] = process.argv.slice(2);

const tipi = { '.html': 'text/html; charset=utf-8', '.js': 'text/javascript', '.png': 'image/png',
    '.webmanifest': 'application/manifest+json' };
const chiesti = [];
const server = http.createServer((richiesta, risposta) => {
    const nome = decodeURIComponent(new URL(richiesta.url, 'http://x').pathname).replace(/\/$/, '/index.html');
    chiesti.push(nome);
    const percorso = path.resolve(cartella, '.' + path.posix.normalize(nome));
    if (!percorso.startsWith(path.resolve(cartella)) || !fs.existsSync(percorso)) {
        risposta.writeHead(404).end();
        return;
    }
    risposta.writeHead(200, { 'Content-Type': tipi[path.extname(percorso)] || 'application/octet-stream' });
    risposta.end(fs.readFileSync(percorso));
});
await new Promise(r => server.listen(0, '127.0.0.1', r));
const indirizzo = `http://127.0.0.1:${server.address().port}/`;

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

const browser = await c.avvia();
try {
    const page = await browser.newPage();
    await page.setViewport({ width: 556, height: 397 });
    const errori = [];
    page.on('pageerror', e => errori.push(String(e)));
    page.on('console', m => m.type() === 'error' && errori.push(m.text()));
    page.on('request', r => {
        if (!r.url().startsWith(indirizzo) && !r.url().startsWith('data:'))
            errori.push(`asked for ${r.url()}`);
    });
    const cdp = await page.createCDPSession();
    await page.goto(indirizzo, { waitUntil: 'load' });
    await page.waitForFunction(() => document.getElementById('Text4').value !== '');
    // The service worker keeps the page once it is active.
    await page.evaluate(() => navigator.serviceWorker.ready);

    const { installabilityErrors } = await cdp.send('Page.getInstallabilityErrors');
    atteso(installabilityErrors.length === 0,
        `Chromium will not install the site: ${JSON.stringify(installabilityErrors)}`);
    const manifesto = await cdp.send('Page.getAppManifest');
    atteso(manifesto.errors.length === 0, `the manifest has errors: ${JSON.stringify(manifesto.errors)}`);
    const dati = JSON.parse(manifesto.data);
    atteso(dati.lang === 'it' && dati.display === 'standalone' && dati.name === 'Soldelle',
        `the manifest says ${manifesto.data}`);
    const lati = dati.icons.map(i => i.sizes).sort().join();
    atteso(lati === '192x192,512x512', `the manifest's icons: ${lati}`);

    // The school's network down: nothing answers any more.
    server.closeAllConnections();
    await new Promise(r => server.close(r));
    const primaDelTaglio = chiesti.length;
    await page.reload({ waitUntil: 'load' });
    await page.waitForFunction(() => document.getElementById('Text4')?.value, { timeout: 10000 })
        .catch(() => c.falla('with the network down a reload does not bring the game back'));
    atteso(chiesti.length === primaDelTaglio, 'the server was asked after it had gone');
    atteso(await page.evaluate(() => navigator.serviceWorker.controller !== null), 'the service worker does not serve the page');
    await partita(page);
    atteso(errori.length === 0, `the site reported ${errori.join('; ')}`);
    console.log('sito: passed');
} catch (e) {
    console.error(`sito: FAILED: ${e.message}`);
    process.exitCode = 1;
} finally {
    await browser.close();
    server.closeAllConnections();
    server.close();
}
