// The page's look in every window: node aspetto.mjs <test> <soldelle.html> [centri]
//   finestre    upright at 360×640, 390×844 and 768×1024, lying wide at
//               844×390 and 667×375: every key a finger's size, nothing on
//               anything else, nothing cut, nothing scrolling, the keypad in
//               columns, the coins as large as the room allows; at the
//               design size, every control where the layout table (as
//               centri prints it) puts it, nothing scrolling, no text cut
//   zoom        the browser's zoom at 200 %: the text twice as large on
//               screen, the layout scrolled rather than shrunk
//   spaziatura  the user's text spacing (WCAG 1.4.12): every text whole
//   fuoco       Tab walks the controls in the desktop window's order, each
//               with its ring showing; the task is the page's one heading;
//               a full entry shows whole
import * as c from './comune.mjs';
import { execFileSync } from 'node:child_process';

const { atteso } = c;
const [prova, file, centri] = process.argv.slice(2);

const dito = 44;

// The spacing a user may set (WCAG 1.4.12), as a bookmarklet or an
// extension puts it on every page.
const spaziature = `*{line-height:1.5!important;letter-spacing:.12em!important;word-spacing:.16em!important}
p{margin-bottom:2em!important}`;

// The page opened as comune's apri opens it, then again under the user's
// settings: the browser's zoom (CSS pixels fewer, each of scala device
// pixels), or the spacing, which comes before any of the page's code runs.
async function apri(browser, file, { scala = 1, spaziatura = false, ...opzioni }) {
    const page = await c.apri(browser, file, opzioni);
    if (scala === 1 && !spaziatura)
        return page;
    const vista = page.viewport();
    await page.setViewport({ ...vista, deviceScaleFactor: scala });
    // As an extension adds it: a sheet of the user's, which the page's policy
    // does not govern.
    if (spaziatura)
        await page.evaluateOnNewDocument(css => {
            document.addEventListener('DOMContentLoaded', () => {
                const s = new CSSStyleSheet();
                s.replaceSync(css);
                document.adoptedStyleSheets = [...document.adoptedStyleSheets, s];
            });
        }, spaziature);
    await page.reload({ waitUntil: 'load' });
    await page.aspetta(() => document.getElementById('Text4').value !== '');
    return page;
}

// The controls as the page shows them: each visible element's box, its
// kind, and whether its text overflows the box.
async function scatole(page) {
    return page.evaluate(() => {
        // Where the element's own text lies, for an element that holds one.
        const testo = e => {
            if (!e.firstChild || e.firstChild.nodeType !== Node.TEXT_NODE)
                return undefined;
            const intervallo = document.createRange();
            intervallo.selectNodeContents(e);
            const r = intervallo.getBoundingClientRect();
            return { x: r.left + scrollX, y: r.top + scrollY, l: r.width, a: r.height };
        };
        return [...document.querySelectorAll('#Form1>*')]
            .filter(e => !e.hidden && getComputedStyle(e).display !== 'none' && !e.classList.contains('muto'))
            .map(e => {
                const r = e.getBoundingClientRect();
                return {
                    id: e.id, tag: e.tagName, moneta: e.classList.contains('moneta'),
                    x: r.left + scrollX, y: r.top + scrollY, l: r.width, a: r.height,
                    fuori: e.scrollWidth > e.clientWidth || e.scrollHeight > e.clientHeight,
                    testo: testo(e),
                    corpo: parseFloat(getComputedStyle(e).fontSize),
                };
            });
    });
}

const sopra = (p, q) => p.x < q.x + q.l - 0.5 && q.x < p.x + p.l - 0.5 && p.y < q.y + q.a - 0.5 && q.y < p.y + p.a - 0.5;

// Every text whole in its box, every box inside the page, none on another
// but coins on coins.
function integre(scatole, quando, { senzaSovrapposizioni = true } = {}) {
    for (const s of scatole) {
        atteso(!s.fuori, `${quando}: the text of ${s.id} does not fit its box`);
        atteso(s.x >= -0.5 && s.y >= -0.5, `${quando}: ${s.id} is cut at the page's edge`);
    }
    if (!senzaSovrapposizioni)
        return;
    for (let i = 0; i < scatole.length; ++i)
        for (let k = 0; k < i; ++k) {
            const [p, q] = [scatole[i], scatole[k]];
            if (!(p.moneta && q.moneta))
                atteso(!sopra(p, q), `${quando}: ${p.id} lies on ${q.id}`);
        }
}

// Every coin slot shown, for the room the whole heap takes.
async function tutteLeMonete(page) {
    await page.evaluate(() => document.querySelectorAll('.moneta').forEach(m => { m.hidden = false; }));
}

async function unFotogramma(page) {
    await page.evaluate(() => new Promise(r => requestAnimationFrame(() => requestAnimationFrame(r))));
}

// The windows the page fills with its upright and its lying arrangement:
// phones and a tablet upright, phones held sideways.
const finestre = [
    [360, 640, 'upright'], [390, 844, 'upright'], [768, 1024, 'upright'],
    [844, 390, 'lying wide'], [667, 375, 'lying wide'],
];

// Every box wholly in the window.
function intere(scatole, larghezza, altezza, quando) {
    for (const s of scatole)
        atteso(s.x >= -0.5 && s.y >= -0.5 && s.x + s.l <= larghezza + 0.5 && s.y + s.a <= altezza + 0.5,
            `${quando}: ${s.id} at ${[s.x, s.y, s.l, s.a].map(v => v.toFixed(0)).join(' ')} is cut by the window`);
}

async function senzaScorrere(page, larghezza, altezza, quando) {
    const pagina = await page.evaluate(() => [document.documentElement.scrollWidth,
        document.documentElement.scrollHeight]);
    atteso(pagina[0] <= larghezza && pagina[1] <= altezza, `${quando}: the page scrolls (${pagina.join('×')})`);
}

// The room around a box r that the other boxes and the window's margins
// leave it: up to the nearest box beside it on each side, above and below.
function spazio(r, altre, larghezza, altezza, margine) {
    const inRiga = altre.filter(s => s.y < r.y + r.a && r.y < s.y + s.a);
    const inColonna = altre.filter(s => s.x < r.x + r.l && r.x < s.x + s.l);
    const sinistra = Math.max(margine, ...inRiga.filter(s => s.x + s.l <= r.x + 0.5).map(s => s.x + s.l));
    const destra = Math.min(larghezza - margine, ...inRiga.filter(s => s.x >= r.x + r.l - 0.5).map(s => s.x));
    const alto = Math.max(margine, ...inColonna.filter(s => s.y + s.a <= r.y + 0.5).map(s => s.y + s.a));
    const basso = Math.min(altezza - margine, ...inColonna.filter(s => s.y >= r.y + r.a - 0.5).map(s => s.y));
    return { l: destra - sinistra, a: basso - alto };
}

const prove = {
    async finestre(browser) {
        for (const [larghezza, altezza, forma] of finestre) {
            const quando = `${larghezza}×${altezza} ${forma}`;
            const page = await c.apri(browser, file, { larghezza, altezza });
            await page.evaluate(() => document.fonts.ready);
            // The feedback, the verdict and "Ancora" have their places too.
            await page.evaluate(() => ['Text2', 'Text7', 'Command13'].forEach(id => {
                document.getElementById(id).hidden = false;
            }));
            await tutteLeMonete(page);
            await unFotogramma(page);
            const tutte = await scatole(page);
            integre(tutte, quando);
            intere(tutte, larghezza, altezza, quando);
            await senzaScorrere(page, larghezza, altezza, quando);
            const tasti = tutte.filter(s => s.tag === 'BUTTON');
            atteso(tasti.length === 14, `${quando}: ${tasti.length} buttons shown, not 14`);
            const piccoli = tasti.filter(s => s.l < dito || s.a < dito);
            atteso(piccoli.length === 0, `${quando}: keys smaller than ${dito}×${dito}: ` +
                piccoli.map(s => `${s.id} ${s.l.toFixed(1)}×${s.a.toFixed(1)}`).join(', '));
            // The keypad in three columns: 7 8 9 above 4 5 6, above 1 2 3.
            const per = id => tutte.find(s => s.id === id);
            const [sette, otto, quattro] = ['Command8', 'Command9', 'Command5'].map(per);
            atteso(Math.abs(sette.y - otto.y) < 1 && otto.x > sette.x && Math.abs(quattro.x - sette.x) < 1 &&
                quattro.y > sette.y, `${quando}: the keypad is not in columns`);
            // The coins as large as the room allows: the heap fills the room
            // its neighbours leave it, across or down.
            const monete = tutte.filter(s => s.moneta);
            const mucchio = {
                x: Math.min(...monete.map(s => s.x)), y: Math.min(...monete.map(s => s.y)),
            };
            mucchio.l = Math.max(...monete.map(s => s.x + s.l)) - mucchio.x;
            mucchio.a = Math.max(...monete.map(s => s.y + s.a)) - mucchio.y;
            const posto = spazio(mucchio, tutte.filter(s => !s.moneta), larghezza, altezza, per('Text4').x);
            atteso(mucchio.l > 0.9 * posto.l || mucchio.a > 0.9 * posto.a,
                `${quando}: the heap is ${mucchio.l.toFixed(0)}×${mucchio.a.toFixed(0)} px in a room of ` +
                `${posto.l.toFixed(0)}×${posto.a.toFixed(0)}`);
            const minimo = Math.min(...tasti.map(s => Math.min(s.l, s.a)));
            const tasto = tasti.find(s => s.id === 'Command2');
            console.log(`${quando}: keys at least ${minimo.toFixed(1)} px, a digit ${tasto.l.toFixed(1)}×${tasto.a.toFixed(1)}, ` +
                `coins ${monete[0].l.toFixed(1)} px, heap ${mucchio.l.toFixed(0)}×${mucchio.a.toFixed(0)} ` +
                `of ${posto.l.toFixed(0)}×${posto.a.toFixed(0)}`);
            await c.controlla(page);
            await page.close();
        }

        // Lying, at the design size: every control where the table puts it,
        // nothing scrolling, every text in the window.
        const testo = execFileSync(centri).toString();
        const rettangoli = Object.fromEntries([...testo.matchAll(/\[(\w+)\]="(\d+) (\d+) (\d+) (\d+)"/g)]
            .map(m => [m[1], m.slice(2).map(Number)]));
        const [larghezza, altezza] = testo.match(/misuraFinestra=(\d+)x(\d+)/).slice(1).map(Number);
        const quando = `at the design size ${larghezza}×${altezza}`;
        const page = await c.apri(browser, file, { larghezza, altezza });
        await page.evaluate(() => ['Text2', 'Text7', 'Command13'].forEach(id => {
            document.getElementById(id).hidden = false;
        }));
        await tutteLeMonete(page);
        const tutte = await scatole(page);
        for (const s of tutte) {
            const atteso_ = rettangoli[s.id];
            const visto = [s.x, s.y, s.l, s.a].map(Math.round);
            atteso(atteso_ && visto.every((v, i) => Math.abs(v - atteso_[i]) <= 1),
                `${quando} ${s.id} is at ${visto.join(' ')}, the table says ${atteso_?.join(' ')}`);
        }
        // Every control of the table but the expected amount, which the page
        // keeps in no element.
        const nomi = Object.keys(rettangoli).filter(n => n !== 'Text1' && n !== 'monete');
        const mancanti = nomi.filter(n => !tutte.some(s => s.id === n));
        atteso(mancanti.length === 0, `${quando} the page lacks ${mancanti.join(', ')}`);
        // The task's box is wider than the window, as in the desktop one;
        // its text is not.
        intere(tutte.map(s => ({ ...s, ...s.testo })), larghezza, altezza, quando);
        await senzaScorrere(page, larghezza, altezza, quando);
        // The feedback's text keeps off its box's sides, as in the desktop
        // window.
        const margini = await page.evaluate(() => {
            const s = getComputedStyle(document.getElementById('Text2'));
            return [s.borderLeftWidth, s.paddingLeft, s.paddingRight, s.borderRightWidth].map(parseFloat);
        });
        atteso(margini[0] + margini[1] >= 5 && margini[2] + margini[3] >= 5,
            `${quando} the feedback's text is ${margini[0] + margini[1]} px from its box's left side, ` +
            `${margini[2] + margini[3]} px from its right`);
        await c.controlla(page);
    },

    async zoom(browser) {
        // The browser's zoom is a smaller window in CSS pixels with more
        // device pixels to each: 200 % of the design size and of a large
        // screen.
        const corpo = async (page, id) => page.evaluate(id => parseFloat(getComputedStyle(document.getElementById(id)).fontSize) * devicePixelRatio, id);
        // Each window with the design size of the arrangement it takes.
        for (const [larghezza, altezza, progettoL, progettoA] of [[556, 397, 556, 397], [1920, 1080, 556, 397],
            [390, 844, 320, 620], [844, 390, 640, 360]]) {
            const quando = `${larghezza}×${altezza} at 200 %`;
            const normale = await c.apri(browser, file, { larghezza, altezza });
            const zoom = await apri(browser, file, { larghezza: Math.round(larghezza / 2), altezza: Math.round(altezza / 2), scala: 2 });
            const progetto = await c.apri(browser, file, { larghezza: progettoL, altezza: progettoA });
            for (const id of ['Label1', 'Command1', 'Label2']) {
                const [prima, dopo, base] = [await corpo(normale, id), await corpo(zoom, id), await corpo(progetto, id)];
                atteso(dopo >= 2 * prima - 0.5 || dopo >= 2 * base - 0.5,
                    `${quando}: ${id} is ${dopo.toFixed(1)} px on screen, at 100 % ${prima.toFixed(1)}, at the design size ${base.toFixed(1)}`);
            }
            // Below its own size the layout scrolls, whole.
            const [sw, cw] = await zoom.evaluate(() => [document.documentElement.scrollWidth, document.documentElement.clientWidth]);
            if (larghezza / 2 < progettoL)
                atteso(sw > cw, `${quando}: the layout shrank with the window instead of scrolling`);
            integre(await scatole(zoom), quando, { senzaSovrapposizioni: false });
            for (const p of [normale, zoom, progetto]) {
                await c.controlla(p);
                await p.close();
            }
        }
    },

    async spaziatura(browser) {
        for (const [larghezza, altezza] of [[556, 397], [360, 640], [667, 375]]) {
            const quando = `${larghezza}×${altezza} with the user's spacing`;
            const page = await apri(browser, file, { larghezza, altezza, spaziatura: true });
            await page.evaluate(() => document.fonts.ready);
            // A wrong answer shows "ERRATO!!"; then a full entry.
            const s = await c.stato(page);
            await page.keyboard.type(c.testo(c.importo(s) + 1));
            await page.keyboard.press('Enter');
            await unFotogramma(page);
            atteso((await c.stato(page)).esito === 'ERRATO!!', `${quando}: no wrong answer shown`);
            integre(await scatole(page), `${quando}, ERRATO!!`, { senzaSovrapposizioni: false });
            await c.dopoLaPausa(page);
            await page.keyboard.type('123456789,12');
            await unFotogramma(page);
            integre(await scatole(page), `${quando}, a full entry`, { senzaSovrapposizioni: false });
            await c.controlla(page);
            await page.close();
        }
    },

    async fuoco(browser) {
        // As the desktop window walks them from "9" (the turn's feedback,
        // the verdict and "Ancora" are hidden, the display disabled).
        const ordine = ['Command10', 'Command9', 'Command8', 'Command7', 'Command6', 'Command5', 'Command4',
            'Command3', 'Command2', 'Command11', 'Command12', 'Command14', 'Command1', 'Text4', 'Text5', 'Text6'];
        for (const [larghezza, altezza] of [[556, 397], [390, 844], [667, 375]]) {
            const quando = `${larghezza}×${altezza}`;
            const page = await c.apri(browser, file, { larghezza, altezza });
            const visti = [];
            for (let i = 0; i < ordine.length; ++i) {
                const fuoco = await page.evaluate(() => {
                    const e = document.activeElement;
                    const s = getComputedStyle(e);
                    return { id: e.id, anello: s.outlineStyle !== 'none' && parseFloat(s.outlineWidth) >= 2 && e.matches(':focus-visible') };
                });
                visti.push(fuoco.id);
                atteso(fuoco.anello, `${quando}: ${fuoco.id} has the focus and shows no ring`);
                await page.keyboard.press('Tab');
            }
            atteso(visti.join() === ordine.join(), `${quando}: Tab walks ${visti.join(' ')}`);

            const titoli = await page.$$eval('h1', hh => hh.map(h => h.textContent));
            atteso(titoli.length === 1 && titoli[0].startsWith('Calcola l\'importo'),
                `the page's headings: ${JSON.stringify(titoli)}`);
            // A full entry shows whole, in a smaller font.
            await page.focus('#Command10');
            const prima = (await scatole(page)).find(s => s.id === 'Text3').corpo;
            await page.keyboard.type('1234567890123');
            await unFotogramma(page);
            const voce = (await scatole(page)).find(s => s.id === 'Text3');
            atteso((await c.stato(page)).risposta === '123456789012', 'twelve characters in the display');
            atteso(!voce.fuori, `${quando}: the full entry does not fit its display`);
            // What is only heard keeps its size: a region shrunk to nothing
            // may be taken for no text at all.
            const muti = await page.$$eval('.muto', mm => mm.filter(m => m.style.fontSize).map(m => m.id));
            atteso(muti.length === 0, `${quando}: the fitting shrank the spoken regions ${muti.join(', ')}`);
            // At the design size it takes a smaller font, as in the window.
            atteso(larghezza !== 556 || voce.corpo < prima, `${quando}: the full entry kept its font`);
            await c.controlla(page);
            await page.close();
        }
    },
};

await c.esegui(prove, prova);
