// The three engines the page's tests drive, behind one small interface:
// open a file in a given language, evaluate in it, type, click, tap, wait
// for a condition, and tell every breach of the page's policy. What the
// tests look for in the page is comune.mjs's.
//
// Engines, all the system's own (nothing downloads a browser): Debian's
// Chromium and Firefox ESR through puppeteer-core (CDP and WebDriver BiDi),
// here; WebKitGTK through WebKitWebDriver, in webkit.mjs.
import puppeteer from 'puppeteer-core';
import { createServer } from 'node:net';
import { pathToFileURL } from 'node:url';

export const chromium = process.env.SOLDELLE_CHROMIUM || '/usr/bin/chromium';
const senzaSandbox = process.getuid?.() === 0 ? ['--no-sandbox'] : [];
export const firefox = process.env.SOLDELLE_FIREFOX || '/usr/bin/firefox-esr';
export const webkitDriver = process.env.SOLDELLE_WEBKITDRIVER || '/usr/bin/WebKitWebDriver';

export function falla(messaggio) {
    throw new Error(messaggio);
}

export function atteso(condizione, messaggio) {
    if (!condizione)
        falla(messaggio);
}

// What a wait was for, in a failure's words.
export const cosa = fn => String(fn).replace(/\s+/g, ' ').slice(0, 160);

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

// motore: chromium, firefox or webkit.
export async function avvia(motore = 'chromium', lingua = 'it-IT') {
    if (motore === 'webkit')
        return (await import('./webkit.mjs')).avviaWebKit(lingua);
    if (motore === 'chromium' || motore === 'firefox')
        return avviaPuppeteer(motore, lingua);
    falla(`no engine called ${motore}`);
}
