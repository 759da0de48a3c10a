// The page's start-up against its floor: node banco.mjs <soldelle.html>
// <riferimento.html> <rounds> <performance.md>. The reference page has the
// same HTML, CSS and inlined coins and no code at all, so no page of this
// look can show its coins sooner. Each round opens both in fresh browser
// contexts of one headless Chromium, in alternating order, and times the
// navigation to the first frame with a coin drawn; the ratios are taken
// round by round, and the figures go between the web markers of the page.
import * as c from './comune.mjs';
import fs from 'node:fs';
import os from 'node:os';
import { pathToFileURL } from 'node:url';

const [pagina, riferimento, giriTesto, documento] = process.argv.slice(2);
const giri = Number(giriTesto);

// In the page before any of its own code: every frame until one has a coin
// on it; the time is since the navigation started.
const osservatore = () => {
    const guarda = () => requestAnimationFrame(() => {
        const moneta = [...document.querySelectorAll('.moneta')].some(m => !m.hidden);
        if (moneta)
            window.primoFotogramma = performance.now();
        else
            guarda();
    });
    guarda();
};

async function misura(browser, file) {
    const contesto = await browser.createBrowserContext();
    const page = await contesto.newPage();
    await page.setViewport({ width: 556, height: 397 });
    await page.evaluateOnNewDocument(osservatore);
    await page.goto(pathToFileURL(file).href, { waitUntil: 'load' });
    await page.waitForFunction(() => window.primoFotogramma !== undefined, { timeout: 10000 });
    const t = await page.evaluate(() => window.primoFotogramma);
    await contesto.close();
    return t;
}

const quantile = (v, q) => {
    const s = [...v].sort((a, b) => a - b);
    const p = (s.length - 1) * q;
    const i = Math.floor(p);
    return s[i] + (s[Math.min(i + 1, s.length - 1)] - s[i]) * (p - i);
};
const riassunto = (v, cifre = 1) =>
    `${quantile(v, 0.5).toFixed(cifre)} (${quantile(v, 0.25).toFixed(cifre)}–${quantile(v, 0.75).toFixed(cifre)})`;

const browser = await c.avvia();
const tempi = { pagina: [], riferimento: [] };
try {
    // Warm-up: the file cache and the browser's first start are not counted.
    for (let i = 0; i < 3; ++i) {
        await misura(browser, pagina);
        await misura(browser, riferimento);
    }
    for (let i = 0; i < giri; ++i) {
        const ordine = i % 2 ? ['riferimento', 'pagina'] : ['pagina', 'riferimento'];
        for (const chi of ordine)
            tempi[chi].push(await misura(browser, chi === 'pagina' ? pagina : riferimento));
    }
} finally {
    await browser.close();
}
const rapporti = tempi.pagina.map((t, i) => t / tempi.riferimento[i]);
const byte = fs.statSync(pagina).size;
const byteRif = fs.statSync(riferimento).size;
const mediana = quantile(rapporti, 0.5);
const { execFileSync } = await import('node:child_process');
const versione = execFileSync(c.chromium, ['--version'], { stdio: ['ignore', 'pipe', 'ignore'] }).toString().trim();
const emcc = execFileSync('emcc', ['--version'], { env: { ...process.env, NODE_PATH: '/usr/share/nodejs' } })
    .toString().split('\n')[0].replace(/.* ([0-9.]+) .*/, '$1');
const testo = `Measured on ${new Date().toISOString().slice(0, 10)} in headless ${versione}, ${os.cpus().length} logical CPUs;
emscripten ${emcc}.

| Figure | Measured: median (quartiles) | Aim | |
|---|---|---|---|
| soldelle.html, bytes | ${byte} (${(byte / 1024).toFixed(0)} KiB) | ≤ 400 KiB | **${byte <= 400 * 1024 ? 'met' : 'missed'}** |
| Navigation to first frame with coins, page / same look without code | ${mediana.toFixed(3)}× (${quantile(rapporti, 0.25).toFixed(3)}–${quantile(rapporti, 0.75).toFixed(3)}) | ≤ 1.25× | **${mediana <= 1.25 ? 'met' : 'missed'}** |

${giri} interleaved rounds, each page in a fresh browser context at 556×397:

| | Same look, no code (${byteRif} bytes) | Soldelle page |
|---|---|---|
| Navigation to first frame with coins, ms | ${riassunto(tempi.riferimento)} | ${riassunto(tempi.pagina)} |
`;
console.log(testo);
const INIZIO = '<!-- web figures: written by make bench from here -->';
const FINE = '<!-- web figures: to here -->';
const vecchio = fs.readFileSync(documento, 'utf8');
const a = vecchio.indexOf(INIZIO), b = vecchio.indexOf(FINE);
if (a < 0 || b < a)
    c.falla(`${documento} lacks the lines ${INIZIO} and ${FINE}`);
fs.writeFileSync(documento, vecchio.slice(0, a + INIZIO.length) + '\n' + testo + vecchio.slice(b));
