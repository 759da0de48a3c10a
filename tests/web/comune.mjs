// What the page's browser tests share: Debian's Chromium started headless
// through puppeteer-core (no browser is downloaded), the page opened from
// file:// in a given language, and an oracle that reads the amount off the
// coins the page shows, as a learner does: the page itself never tells it.
import puppeteer from 'puppeteer-core';
import { pathToFileURL } from 'node:url';

export const chromium = process.env.SOLDELLE_CHROMIUM || '/usr/bin/chromium';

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

export async function avvia(lingua = 'it-IT') {
    return puppeteer.launch({
        executablePath: chromium,
        headless: true,
        args: [`--lang=${lingua}`, `--accept-lang=${lingua}`, '--no-sandbox', '--disable-gpu',
            '--no-first-run', '--no-default-browser-check', '--disable-background-networking',
            '--disable-component-update', '--disable-sync', '--disable-extensions'],
        env: { ...process.env, LANG: lingua.replace('-', '_') + '.UTF-8', LANGUAGE: lingua.replace('-', '_') },
    });
}

// Opens the file in a new page and records every request for anything but
// the file itself, and every error the page reports. vecchio: as a browser
// without Uint8Array.fromBase64 opens it, which decodes the page's code the
// slower way.
export async function apri(browser, file, { larghezza = 556, altezza = 397, lingua = 'it-IT', vecchio = false } = {}) {
    const page = await browser.newPage();
    if (vecchio)
        await page.evaluateOnNewDocument(() => delete Uint8Array.fromBase64);
    await page.setViewport({ width: larghezza, height: altezza, deviceScaleFactor: 1, hasTouch: true });
    const indirizzo = pathToFileURL(file).href;
    page.richieste = [];
    page.errori = [];
    page.on('request', r => {
        const u = r.url();
        if (u !== indirizzo && !u.startsWith('data:'))
            page.richieste.push(u);
    });
    page.on('pageerror', e => page.errori.push(String(e)));
    page.on('console', m => {
        if (m.type() === 'error')
            page.errori.push(m.text());
    });
    const cdp = await page.createCDPSession();
    await cdp.send('Emulation.setLocaleOverride', { locale: lingua });
    page.cdp = cdp;
    await page.goto(indirizzo, { waitUntil: 'load' });
    await page.waitForFunction(() => document.getElementById('Text4').value !== '');
    return page;
}

export function controlla(page) {
    atteso(page.richieste.length === 0, `the page asked for ${page.richieste.join(', ')}`);
    atteso(page.errori.length === 0, `the page reported ${page.errori.join('; ')}`);
}

export async function stato(page) {
    return page.evaluate(() => {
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
            monete: monete.map(m => Number([...m.classList].find(c => /^m\d$/.test(c)).slice(1))),
            avviso: campo('avviso').textContent,
            annuncio: campo('annuncio').textContent,
        };
    });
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
// any property a script or a screen reader reads. Only an amount with cents
// is looked for: a whole one may be the turn or a tally by right.
export async function nessunaTraccia(page, cent, quando) {
    if (cent % 100 === 0)
        return;
    const cercati = [testo(cent, ','), testo(cent, '.')];
    const trovati = await page.evaluate(cercati => {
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
    const { nodes } = await page.cdp.send('Accessibility.getFullAXTree');
    for (const n of nodes) {
        const parti = [n.name?.value, n.value?.value, n.description?.value,
            ...(n.properties || []).map(p => String(p.value?.value ?? ''))];
        for (const p of parti)
            for (const c of cercati)
                atteso(!String(p ?? '').includes(c),
                    `${quando}: the expected amount ${c} is in the accessible tree (${n.role?.value} "${n.name?.value}")`);
    }
}

// Waits until the answer's feedback is gone and returns the new state.
export async function dopoLaPausa(page) {
    await page.waitForFunction(() => document.getElementById('Text2').hidden, { timeout: 5000 });
    return stato(page);
}
