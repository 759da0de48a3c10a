// What the page's browser tests share: three engines behind one small
// interface, the page opened from file:// in a given language, and an oracle
// that reads the amount off the coins the page shows, as a learner does: the
// page itself never tells it.
//
// Engines, all the system's own (nothing downloads a browser): Debian's
// Chromium and Firefox ESR through puppeteer-core (CDP and WebDriver BiDi),
// WebKitGTK through WebKitWebDriver, spoken to over plain WebDriver HTTP by
// the few calls below, in a virtual X server of its own.
import puppeteer from 'puppeteer-core';
import { spawn } from 'node:child_process';
import { mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { createServer } from 'node:net';
import { createRequire } from 'node:module';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { pathToFileURL } from 'node:url';

export const chromium = process.env.SOLDELLE_CHROMIUM || '/usr/bin/chromium';
const senzaSandbox = process.getuid?.() === 0 ? ['--no-sandbox'] : [];
export const firefox = process.env.SOLDELLE_FIREFOX || '/usr/bin/firefox-esr';
export const webkitDriver = process.env.SOLDELLE_WEBKITDRIVER || '/usr/bin/WebKitWebDriver';
const miniBrowser = '/usr/lib/x86_64-linux-gnu/webkit2gtk-4.1/MiniBrowser';

// The coins by the class of their picture, 2 euro first, and their values
// as they are said aloud: "un euro", "un centesimo", never the digit 1.
export const centesimi = [200, 100, 50, 20, 10, 5, 2, 1];
export const nomiMonete = ['2 euro', 'un euro', '50 centesimi', '20 centesimi', '10 centesimi', '5 centesimi',
    '2 centesimi', 'un centesimo'];

export function falla(messaggio) {
    throw new Error(messaggio);
}

export function atteso(condizione, messaggio) {
    if (!condizione)
        falla(messaggio);
}

// ---------------------------------------------------------------- engines

// A function (or its source) called in the page with arguments that JSON
// carries: what every engine can evaluate.
function chiamata(fn, args) {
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
        await this.page.waitForFunction(chiamata(fn, args), { timeout, polling: 20 });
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
                falla(`waited ${timeout} ms in vain for ${String(fn).slice(0, 120)}`);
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
// trusted types): in WebKit the tests open a copy of the page whose policy
// allows the driver's evals, every other rule of it as it is.
const soloWasm = " 'wasm-unsafe-eval';";
const tipiFidati = " require-trusted-types-for 'script';";
function perIlDriver(file, cartella) {
    const testo = readFileSync(file, 'utf8');
    for (const regola of [soloWasm, tipiFidati])
        atteso(testo.split(regola).length === 2, `${file} has not one "${regola}" in its policy`);
    const copia = path.join(cartella, path.basename(file));
    writeFileSync(copia, testo.replace(soloWasm, " 'unsafe-eval';").replace(tipiFidati, ''));
    return copia;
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
    const copie = mkdtempSync(path.join(tmpdir(), 'soldelle-webkit-'));
    return {
        motore: 'webkit',
        async apri(file, { larghezza = 556, altezza = 397 } = {}) {
            await p.manda('POST', '/window/rect', { width: larghezza, height: altezza });
            await p.manda('POST', '/url', { url: pathToFileURL(perIlDriver(file, copie)).href });
            return p;
        },
        async chiudi() {
            rmSync(copie, { recursive: true, force: true });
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

// Opens the page and waits for its first set. Whatever the engine, the
// page's own timing entries tell every file it asked for.
export async function apri(browser, file, opzioni = {}) {
    const p = await browser.apri(file, opzioni);
    // The first set drawn and its coins said (once the page has loaded).
    await aspetta(p, () => document.getElementById('Text4').value !== '' &&
        document.querySelector('[aria-live=polite]:not(:empty)'));
    return p;
}

// No request for another file, no error. Puppeteer's engines tell each
// request and error as it happens, and the check is made at once (callers
// may close the page right after); WebKit's driver tells neither, and the
// page's own timing entries tell every file it fetched.
export function controlla(p) {
    if (p.richieste) {
        atteso(p.richieste.length === 0, `the page asked for ${p.richieste.join(', ')}`);
        atteso(p.errori.length === 0, `the page reported ${p.errori.join('; ')}`);
        return Promise.resolve();
    }
    return p.valuta(() => performance.getEntriesByType('resource').map(r => r.name)
        .filter(u => !u.startsWith('data:'))).then(richieste =>
        atteso(richieste.length === 0, `the page asked for ${richieste.join(', ')}`));
}

// In the markup, in every engine: a link or a source anywhere but in the
// page itself (a request that a content policy blocks is one no engine
// reports the same way).
export async function soloSeStessa(p) {
    const altrove = await valuta(p, () => [...document.querySelectorAll('[src], [href]')]
        .map(e => e.getAttribute('src') ?? e.getAttribute('href'))
        .filter(u => !u.startsWith('data:') && !u.startsWith('#')));
    atteso(altrove.length === 0, `the page links to ${altrove.join(', ')}`);
}

// ---------------------------------------------------------------- the page

// The page's own calls where it has them, puppeteer's on a page straight
// from puppeteer.
function valuta(p, fn, ...args) {
    return p.valuta ? p.valuta(fn, ...args) : p.evaluate(chiamata(fn, args));
}

function aspetta(p, fn, opzioni = {}) {
    return p.aspetta ? p.aspetta(fn, opzioni)
        : p.waitForFunction(chiamata(fn, opzioni.args || []), { timeout: opzioni.timeout || 5000, polling: 20 });
}

// The words of a pair of live regions: the one that holds any, without the
// no-break space that tells the second apart.
function parole(regione) {
    const testi = [1, 2].map(n => document.getElementById(regione + n).textContent);
    return testi.filter(Boolean).map(t => t.replace(/\u00a0$/, '')).join(' | ');
}

// The state as one expression every engine evaluates alike.
const espressioneStato = `(() => {
    ${parole.toString()}
    const campo = id => document.getElementById(id);
    const monete = [...document.querySelectorAll('.moneta')].filter(m => !m.hidden);
    return {
        turno: campo('Text4').value,
        esatte: campo('Text5').value,
        errate: campo('Text6').value,
        risposta: campo('Text3').value,
        esito: campo('Text2').hidden ? null : campo('Text2').value,
        giudizio: campo('Text7').hidden ? null : campo('Text7').value,
        ancora: !campo('Command13').hidden,
        monete: monete.map(m => Number([...m.classList].find(c => /^m\\d$/.test(c)).slice(1))),
        avviso: parole('avviso'),
        annuncio: parole('annuncio'),
    };
})`;

export function stato(p) {
    return valuta(p, espressioneStato);
}

// The amount of the coins on the table in cents.
export function importo(s) {
    return s.monete.reduce((somma, k) => somma + centesimi[k], 0);
}

// The amount as the keypad types it: "3,47", "0,5", "2".
export function testo(cent, separatore = ',') {
    const euro = Math.floor(cent / 100);
    const resto = cent % 100;
    if (resto === 0)
        return String(euro);
    return `${euro}${separatore}${String(resto).padStart(2, '0').replace(/0$/, '')}`;
}

// Nothing in the document holds the expected amount: neither the markup nor
// any property a script or a screen reader reads (the accessible tree where
// the engine shows it, Chromium). Only an amount with cents is looked for:
// a whole one may be the turn or a tally by right.
export async function nessunaTraccia(p, cent, quando) {
    if (cent % 100 === 0)
        return;
    const cercati = [testo(cent, ','), testo(cent, '.')];
    const trovati = await valuta(p, cercati => {
        const dove = [];
        // The markup, without the page's own code and style, whose numbers
        // are no amount.
        const copia = document.documentElement.cloneNode(true);
        for (const e of copia.querySelectorAll('script, style'))
            e.remove();
        const html = copia.outerHTML;
        for (const c of cercati)
            if (html.includes(c))
                dove.push(`markup: ${c}`);
        for (const e of document.querySelectorAll('*:not(script):not(style)')) {
            for (const c of cercati) {
                if (typeof e.value === 'string' && e.value.includes(c))
                    dove.push(`${e.id || e.tagName}.value`);
                for (const a of e.getAttributeNames())
                    if (e.getAttribute(a).includes(c))
                        dove.push(`${e.id || e.tagName}@${a}`);
            }
        }
        return dove;
    }, cercati);
    atteso(trovati.length === 0, `${quando}: the expected amount ${cercati[0]} is in the document: ${trovati.join(', ')}`);
    if (!p.cdp)
        return;
    const { nodes } = await p.cdp.send('Accessibility.getFullAXTree');
    for (const n of nodes) {
        const parti = [n.name?.value, n.value?.value, n.description?.value,
            ...(n.properties || []).map(q => String(q.value?.value ?? ''))];
        for (const q of parti)
            for (const c of cercati)
                atteso(!String(q ?? '').includes(c),
                    `${quando}: the expected amount ${c} is in the accessible tree (${n.role?.value} "${n.name?.value}")`);
    }
}

// Records, as each answer's feedback appears, what the page shows and says:
// the feedback, the tallies, the live regions. The test reads it whenever it
// likes, however short the pause was.
export async function registra(p) {
    await valuta(p, espressione => {
        const stato = eval(espressione);
        const t2 = document.getElementById('Text2');
        window.registro = [];
        window.registratore?.disconnect();
        window.registratore = new MutationObserver(() => {
            if (!t2.hidden)
                window.registro.push(stato());
        });
        window.registratore.observe(t2, { attributes: true, attributeFilter: ['hidden'] });
    }, espressioneStato);
}

export function registro(p) {
    return valuta(p, () => window.registro);
}

// Waits until the answer's feedback is gone and returns the new state.
export async function dopoLaPausa(p) {
    await aspetta(p, () => document.getElementById('Text2').hidden);
    return stato(p);
}

// axe-core's every rule on the page as it stands: any violation fails.
const sorgenteAxe = readFileSync(createRequire(import.meta.url).resolve('axe-core/axe.min.js'), 'utf8');

export async function axe(p, quando) {
    const violazioni = await valuta(p, async sorgente => {
        if (!window.axe)
            (0, eval)(sorgente);
        const esito = await window.axe.run(document, { resultTypes: ['violations'] });
        return esito.violations.map(v => `${v.id} (${v.nodes.map(n => n.target.join(' ')).join(', ')})`);
    }, sorgenteAxe);
    atteso(violazioni.length === 0, `axe-core ${quando}: ${violazioni.join('; ')}`);
}
