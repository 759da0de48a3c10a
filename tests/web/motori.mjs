// The three engines the page's tests drive, behind one small interface:
// open a file in a given language, evaluate in it, type, click, tap, wait
// for a condition, and tell every breach of the page's policy. What the
// tests look for in the page is comune.mjs's.
//
// Engines, all the system's own (nothing downloads a browser): Debian's
// Chromium and Firefox ESR through puppeteer-core (CDP and WebDriver BiDi),
// WebKitGTK through WebKitWebDriver, spoken to over plain WebDriver HTTP by
// the few calls below, in a virtual X server of its own.
import puppeteer from 'puppeteer-core';
import { spawn } from 'node:child_process';
import { readFileSync } from 'node:fs';
import http from 'node:http';
import { createServer } from 'node:net';
import path from 'node:path';
import { pathToFileURL } from 'node:url';

export const chromium = process.env.SOLDELLE_CHROMIUM || '/usr/bin/chromium';
const senzaSandbox = process.getuid?.() === 0 ? ['--no-sandbox'] : [];
export const firefox = process.env.SOLDELLE_FIREFOX || '/usr/bin/firefox-esr';
export const webkitDriver = process.env.SOLDELLE_WEBKITDRIVER || '/usr/bin/WebKitWebDriver';
const miniBrowser = '/usr/lib/x86_64-linux-gnu/webkit2gtk-4.1/MiniBrowser';

export function falla(messaggio) {
    throw new Error(messaggio);
}

export function atteso(condizione, messaggio) {
    if (!condizione)
        falla(messaggio);
}

// What a wait was for, in a failure's words.
const cosa = fn => String(fn).replace(/\s+/g, ' ').slice(0, 160);

// Every breach of the page's policy the page's own event tells, from before
// any of the page's code runs.
function ascoltaViolazioni() {
    window.violazioni = [];
    addEventListener('securitypolicyviolation', e => window.violazioni.push(
        `${e.effectiveDirective} refused ${e.blockedURI || 'inline'}${e.sample ? ` "${e.sample}"` : ''}`));
}

// A function (or its source) called in the page with arguments that JSON
// carries: what every engine can evaluate.
export function chiamata(fn, args) {
    return `(${fn})(...${JSON.stringify(args)})`;
}

// Chromium and Firefox: puppeteer's page, and for Chromium its CDP session.
class PaginaPuppeteer {
    constructor(page, motore) {
        this.page = page;
        this.motore = motore;
    }
    valuta(fn, ...args) {
        return this.page.evaluate(chiamata(fn, args));
    }
    scrivi(testo) {
        return this.page.keyboard.type(testo);
    }
    premi(tasto) {
        return this.page.keyboard.press(tasto);
    }
    async conCtrl(tasto) {
        await this.page.keyboard.down('Control');
        await this.page.keyboard.press(tasto);
        await this.page.keyboard.up('Control');
    }
    // Where a user would put the pointer: the middle of the element, as the
    // page lays it out. Puppeteer's own click looks the element up on each
    // call, a tenth of a second each over WebDriver BiDi.
    centro(selettore) {
        return this.valuta(s => {
            const r = document.querySelector(s).getBoundingClientRect();
            return [r.x + r.width / 2, r.y + r.height / 2];
        }, selettore);
    }
    async clic(selettore) {
        const [x, y] = await this.centro(selettore);
        await this.page.mouse.click(x, y);
    }
    async tocca(selettore) {
        const [x, y] = await this.centro(selettore);
        await this.page.touchscreen.tap(x, y);
    }
    async aspetta(fn, { timeout = 5000, args = [] } = {}) {
        await this.page.waitForFunction(chiamata(fn, args), { timeout, polling: 20 })
            .catch(e => falla(`waited ${timeout} ms in vain for ${cosa(fn)}: ${e.message}`));
    }
    violazioni() {
        return this.valuta(() => window.violazioni ?? ['the page was opened without listening for breaches']);
    }
}

// The puppeteer page itself, with the calls above beside its own: the
// tests that need no other engine use it as puppeteer's page.
function conPuppeteer(page, motore) {
    const nostro = new PaginaPuppeteer(page, motore);
    return new Proxy(page, {
        get(pagina, chiave) {
            const v = chiave in nostro ? nostro[chiave] : pagina[chiave];
            return typeof v === 'function' ? v.bind(chiave in nostro ? nostro : pagina) : v;
        },
        set(_, chiave, valore) {
            nostro[chiave] = valore;
            return true;
        },
    });
}

async function avviaPuppeteer(motore, lingua) {
    const lang = { LANG: lingua.replace('-', '_') + '.UTF-8', LANGUAGE: lingua.replace('-', '_') };
    const browser = motore === 'chromium'
        ? await puppeteer.launch({
            executablePath: chromium,
            headless: true,
            // Chromium's sandbox will not start as root, and only there is it left off.
            args: [`--lang=${lingua}`, `--accept-lang=${lingua}`, ...senzaSandbox, '--disable-gpu',
                '--no-first-run', '--no-default-browser-check', '--disable-background-networking',
                '--disable-component-update', '--disable-sync', '--disable-extensions'],
            env: { ...process.env, ...lang },
        })
        : await puppeteer.launch({
            browser: 'firefox',
            executablePath: firefox,
            headless: true,
            extraPrefsFirefox: { 'intl.accept_languages': lingua, 'intl.locale.requested': lingua },
            env: { ...process.env, ...lang },
        });
    browser.motore = motore;
    browser.chiudi = () => browser.close();
    // Opens the file in a new page and records every request for anything
    // but the file itself, and every error the page reports. vecchio: as a
    // browser without Uint8Array.fromBase64 opens it, which decodes the
    // page's code the slower way.
    browser.apri = async (file, { larghezza = 556, altezza = 397, vecchio = false } = {}) => {
        const page = await browser.newPage();
        await page.evaluateOnNewDocument(ascoltaViolazioni);
        if (vecchio)
            await page.evaluateOnNewDocument(() => delete Uint8Array.fromBase64);
        await page.setViewport({ width: larghezza, height: altezza, deviceScaleFactor: 1, hasTouch: true });
        const p = conPuppeteer(page, motore);
        const indirizzo = pathToFileURL(file).href;
        p.richieste = [];
        p.errori = [];
        page.on('request', r => {
            const u = r.url();
            if (u !== indirizzo && !u.startsWith('data:'))
                p.richieste.push(u);
        });
        page.on('pageerror', e => p.errori.push(String(e)));
        page.on('console', m => {
            if (m.type() === 'error')
                p.errori.push(m.text());
        });
        if (motore === 'chromium') {
            p.cdp = await page.createCDPSession();
            await p.cdp.send('Emulation.setLocaleOverride', { locale: lingua });
        }
        await page.goto(indirizzo, { waitUntil: 'load' });
        return p;
    };
    return browser;
}

// WebKitGTK: WebDriver's HTTP calls, a handful of them.
const tastiWebDriver = { Enter: '\uE007', Backspace: '\uE003', Escape: '\uE00C', Tab: '\uE004', Control: '\uE009' };

class PaginaWebDriver {
    constructor(base) {
        this.base = base;
        this.motore = 'webkit';
        this.errori = [];
    }
    async manda(metodo, via, corpo) {
        const r = await fetch(this.base + via, {
            method: metodo,
            headers: { 'content-type': 'application/json' },
            body: corpo === undefined ? undefined : JSON.stringify(corpo),
        });
        const risposta = await r.json();
        if (!r.ok)
            falla(`WebDriver ${via}: ${risposta.value?.error}: ${risposta.value?.message}`);
        return risposta.value;
    }
    valuta(fn, ...args) {
        return this.manda('POST', '/execute/sync', { script: `return ${chiamata(fn, args)}`, args: [] });
    }
    async tasti(...azioni) {
        await this.manda('POST', '/actions', { actions: [{ type: 'key', id: 'tastiera', actions: azioni }] });
    }
    scrivi(testo) {
        return this.tasti(...[...testo].flatMap(c => [{ type: 'keyDown', value: c }, { type: 'keyUp', value: c }]));
    }
    premi(tasto) {
        const v = tastiWebDriver[tasto] ?? tasto;
        return this.tasti({ type: 'keyDown', value: v }, { type: 'keyUp', value: v });
    }
    conCtrl(tasto) {
        const c = tastiWebDriver.Control;
        return this.tasti({ type: 'keyDown', value: c }, { type: 'keyDown', value: tasto },
            { type: 'keyUp', value: tasto }, { type: 'keyUp', value: c });
    }
    async elemento(selettore) {
        const e = await this.manda('POST', '/element', { using: 'css selector', value: selettore });
        return Object.values(e)[0];
    }
    async clic(selettore) {
        await this.manda('POST', `/element/${await this.elemento(selettore)}/click`, {});
    }
    // A pen's tap where the engine's driver has no touch: a pointer that is
    // not a mouse, pressed and lifted at the button's centre.
    async tocca(selettore) {
        const id = await this.elemento(selettore);
        await this.manda('POST', '/actions', {
            actions: [{
                type: 'pointer', id: 'dito', parameters: { pointerType: 'pen' },
                actions: [{ type: 'pointerMove', origin: { 'element-6066-11e4-a52e-4f735466cecf': id }, x: 0, y: 0 },
                    { type: 'pointerDown', button: 0 }, { type: 'pointerUp', button: 0 }],
            }],
        });
    }
    async aspetta(fn, { timeout = 5000, args = [] } = {}) {
        const fine = Date.now() + timeout;
        for (;;) {
            if (await this.valuta(fn, ...args))
                return;
            if (Date.now() > fine)
                falla(`waited ${timeout} ms in vain for ${cosa(fn)}`);
            await new Promise(r => setTimeout(r, 20));
        }
    }
}

export function portaLibera() {
    return new Promise((fatto, errore) => {
        const s = createServer();
        s.listen(0, '127.0.0.1', () => {
            const { port } = s.address();
            s.close(() => fatto(port));
        });
        s.on('error', errore);
    });
}

// A virtual X server of its own, on the display it picks and tells.
function avviaXvfb() {
    return new Promise((fatto, errore) => {
        const x = spawn('Xvfb', ['-displayfd', '3', '-screen', '0', '1024x768x24', '-nolisten', 'tcp'],
            { stdio: ['ignore', 'ignore', 'ignore', 'pipe'] });
        let letto = '';
        x.stdio[3].on('data', d => {
            letto += d;
            if (letto.includes('\n'))
                fatto({ processo: x, schermo: `:${letto.trim()}` });
        });
        x.on('exit', c => errore(new Error(`Xvfb ended with ${c}`)));
    });
}

// WebKit's driver runs the test's scripts in the page from strings, as an
// eval would, which the page's policy refuses (it allows no eval and demands
// trusted types): in WebKit the tests play a copy of the page whose policy
// allows the driver's evals, every other rule of it as it is. The copies
// come from a server of the test's own, which sends with each the copy's
// policy to report on, and takes the reports: the breaches of the page's
// own rules, from the first byte on. The page as it is starts in WebKit
// too: partenza reads its first turn by the driver's element calls, which
// run no script in the page.
const soloWasm = " 'wasm-unsafe-eval';";
const tipiFidati = " require-trusted-types-for 'script';";
const politica = testo => testo.match(/<meta http-equiv="Content-Security-Policy" content="([^"]*)">/)?.[1];

function perIlDriver(testo, file) {
    for (const regola of [soloWasm, tipiFidati])
        atteso(testo.split(regola).length === 2, `${file} has not one "${regola}" in its policy`);
    return testo.replace(soloWasm, " 'unsafe-eval';").replace(tipiFidati, '');
}

async function serverDiProva() {
    const pagine = new Map();
    const violazioni = [];
    const server = http.createServer((richiesta, risposta) => {
        if (richiesta.method === 'POST') {
            let corpo = '';
            richiesta.on('data', d => { corpo += d; });
            richiesta.on('end', () => {
                const r = JSON.parse(corpo)['csp-report'] ?? {};
                violazioni.push(`${r['effective-directive']} refused ${r['blocked-uri'] || 'inline'}`);
                risposta.writeHead(204).end();
            });
            return;
        }
        const testo = pagine.get(new URL(richiesta.url, 'http://x').pathname);
        if (testo === undefined) {
            risposta.writeHead(404).end();
            return;
        }
        risposta.writeHead(200, { 'content-type': 'text/html; charset=utf-8',
            'content-security-policy-report-only': `${politica(testo)}; report-uri /violazione` });
        risposta.end(testo);
    });
    await new Promise(r => server.listen(0, '127.0.0.1', r));
    let n = 0;
    return {
        violazioni,
        // The address of the page with the text given.
        indirizzo(testo, file) {
            const via = `/${++n}/${path.basename(file)}`;
            pagine.set(via, testo);
            return `http://127.0.0.1:${server.address().port}${via}`;
        },
        chiudi: () => server.close(),
    };
}

async function avviaWebKit(lingua) {
    const x = await avviaXvfb();
    const porta = await portaLibera();
    const lang = { LANG: lingua.replace('-', '_') + '.UTF-8', LANGUAGE: lingua.replace('-', '_') };
    const driver = spawn(webkitDriver, [`--port=${porta}`, '--host=127.0.0.1'],
        { env: { ...process.env, ...lang, DISPLAY: x.schermo }, stdio: 'ignore' });
    const base = `http://127.0.0.1:${porta}`;
    let sessione;
    for (let prova = 0; !sessione; ++prova) {
        try {
            const r = await fetch(`${base}/session`, {
                method: 'POST',
                body: JSON.stringify({ capabilities: { alwaysMatch: {
                    'webkitgtk:browserOptions': { binary: miniBrowser, args: ['--automation'] },
                } } }),
            });
            sessione = (await r.json()).value.sessionId;
        } catch (e) {
            if (prova > 200)
                throw e;
            await new Promise(r => setTimeout(r, 25));
        }
    }
    const p = new PaginaWebDriver(`${base}/session/${sessione}`);
    const server = await serverDiProva();
    p.violazioni = async () => [...server.violazioni];
    return {
        motore: 'webkit',
        async apri(file, { larghezza = 556, altezza = 397 } = {}) {
            await p.manda('POST', '/window/rect', { width: larghezza, height: altezza });
            await p.manda('POST', '/url', { url: server.indirizzo(perIlDriver(readFileSync(file, 'utf8'), file), file) });
            return p;
        },
        // The page as it is, to its first turn: the breaches of its policy.
        async partenza(file, { timeout = 5000 } = {}) {
            const prima = server.violazioni.length;
            await p.manda('POST', '/url', { url: server.indirizzo(readFileSync(file, 'utf8'), file) });
            const turno = await p.elemento('#Text4');
            for (const fine = Date.now() + timeout; await p.manda('GET', `/element/${turno}/property/value`) !== '1';) {
                if (Date.now() > fine)
                    falla(`the page as it is did not start in WebKit within ${timeout} ms: ${server.violazioni.slice(prima).join('; ')}`);
                await new Promise(r => setTimeout(r, 20));
            }
            return server.violazioni.slice(prima);
        },
        async chiudi() {
            server.chiudi();
            await p.manda('DELETE', '');
            driver.kill();
            x.processo.removeAllListeners('exit');
            x.processo.kill();
        },
    };
}

// motore: chromium, firefox or webkit.
export async function avvia(motore = 'chromium', lingua = 'it-IT') {
    if (motore === 'webkit')
        return avviaWebKit(lingua);
    if (motore === 'chromium' || motore === 'firefox')
        return avviaPuppeteer(motore, lingua);
    falla(`no engine called ${motore}`);
}
