// What the page's browser tests share beyond the engines (motori.mjs, whose
// calls it passes on): the page opened and checked, and an oracle that
// reads the amount off the coins the page shows, as a learner does: the
// page itself never tells it.
import { readFileSync } from 'node:fs';
import { createRequire } from 'node:module';
import { atteso, avvia, chiamata, cosa, falla } from './motori.mjs';

export * from './motori.mjs';

// The coins by the class of their picture, 2 euro first, and their values
// as they are said aloud: "un euro", "un centesimo", never the digit 1.
export const centesimi = [200, 100, 50, 20, 10, 5, 2, 1];
export const nomiMonete = ['2 euro', 'un euro', '50 centesimi', '20 centesimi', '10 centesimi', '5 centesimi',
    '2 centesimi', 'un centesimo'];

// Opens the page and waits for its first set. Whatever the engine, the
// page's own timing entries tell every file it asked for.
export async function apri(browser, file, opzioni = {}) {
    const p = await browser.apri(file, opzioni);
    // The first set drawn and its coins said (once the page has loaded).
    await aspetta(p, () => document.getElementById('Text4').value !== '' &&
        document.querySelector('[aria-live=polite]:not(:empty)')).catch(async e => {
        const perche = await p.violazioni().catch(() => []);
        falla(`the page did not start: ${e.message}${perche.length ? `; its policy refused: ${perche.join('; ')}` : ''}`);
    });
    return p;
}

// No request for another file, no error, no breach of the page's policy.
// Puppeteer's engines tell each request and error as it happens; WebKit's
// driver tells neither, and the page's own timing entries tell every file
// it fetched. Callers wait for it before they close the page.
export async function controlla(p) {
    const violazioni = await p.violazioni();
    atteso(violazioni.length === 0, `the page's policy refused: ${violazioni.join('; ')}`);
    if (p.richieste) {
        atteso(p.richieste.length === 0, `the page asked for ${p.richieste.join(', ')}`);
        atteso(p.errori.length === 0, `the page reported ${p.errori.join('; ')}`);
    } else {
        const richieste = await p.valuta(() => performance.getEntriesByType('resource').map(r => r.name)
            .filter(u => !u.startsWith('data:')));
        atteso(richieste.length === 0, `the page asked for ${richieste.join(', ')}`);
    }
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
    const { timeout = 5000, args = [] } = opzioni;
    return p.aspetta ? p.aspetta(fn, opzioni)
        : p.waitForFunction(chiamata(fn, args), { timeout, polling: 20 })
            .catch(e => falla(`waited ${timeout} ms in vain for ${cosa(fn)}: ${e.message}`));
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

// What describes the element, as ARIA 1.2 gives it: the text of the
// elements its aria-describedby names; null without one.
export function descrizione(p, id) {
    return valuta(p, id => {
        const nomi = document.getElementById(id).getAttribute('aria-describedby');
        return nomi && nomi.split(/\s+/).map(n => document.getElementById(n)?.textContent ?? '').join(' ');
    }, id);
}

// ARIA 1.2's states and properties: a screen reader that knows no later
// one (aria-description, aria-braillelabel) misses nothing of the page.
const aria12 = new Set(['activedescendant', 'atomic', 'autocomplete', 'busy', 'checked', 'colcount', 'colindex',
    'colspan', 'controls', 'current', 'describedby', 'details', 'disabled', 'dropeffect', 'errormessage',
    'expanded', 'flowto', 'grabbed', 'haspopup', 'hidden', 'invalid', 'keyshortcuts', 'label', 'labelledby',
    'level', 'live', 'modal', 'multiline', 'multiselectable', 'orientation', 'owns', 'placeholder', 'posinset',
    'pressed', 'readonly', 'relevant', 'required', 'roledescription', 'rowcount', 'rowindex', 'rowspan',
    'selected', 'setsize', 'sort', 'valuemax', 'valuemin', 'valuenow', 'valuetext'].map(a => `aria-${a}`));

export async function soloAria12(p, quando) {
    const altri = await valuta(p, noti => [...document.querySelectorAll('*')].flatMap(e => e.getAttributeNames()
        .filter(a => a.startsWith('aria-') && !noti.includes(a)).map(a => `${e.id || e.tagName}@${a}`)), [...aria12]);
    atteso(altri.length === 0, `${quando}, attributes outside ARIA 1.2: ${altri.join(', ')}`);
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

// Runs the test called nome of prove (each an async function of the
// browser) in the engine and language given, and says how it ended: passed,
// or FAILED and why.
export async function esegui(prove, nome, motore = 'chromium', lingua = 'it-IT') {
    const browser = await avvia(motore, lingua);
    try {
        if (!prove[nome])
            falla(`no test called ${nome}`);
        await prove[nome](browser);
        console.log(`${nome}: passed`);
    } catch (e) {
        console.error(`${nome}: FAILED: ${e.message}`);
        process.exitCode = 1;
    } finally {
        await browser.chiudi();
    }
}
