// The page's look in every window: node aspetto.mjs <test> <soldelle.html> [centri]
//   verticale   upright at 360×640, 390×844 and 768×1024: every key a
//               finger's size, nothing on anything else, nothing cut, the
//               keypad in columns, the coins as large as the width allows;
//               lying at the design size, every control where the layout
//               table (as centri prints it) puts it
//   zoom        the browser's zoom at 200 %: the text twice as large on
//               screen, the layout scrolled rather than shrunk
//   spaziatura  the user's text spacing (WCAG 1.4.12): every text whole
//   fuoco       Tab walks the controls in the desktop window's order, each
//               with its ring showing; the task is the page's one heading;
//               a full entry shows whole
//   tocco       fingers as on a whiteboard: overlapping taps on keys each
//               count once, a palm resting elsewhere swallows none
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
    return page.evaluate(() => [...document.querySelectorAll('#Form1>*')]
        .filter(e => !e.hidden && getComputedStyle(e).display !== 'none' && !e.classList.contains('muto'))
        .map(e => {
            const r = e.getBoundingClientRect();
            return {
                id: e.id, tag: e.tagName, moneta: e.classList.contains('moneta'),
                x: r.left + scrollX, y: r.top + scrollY, l: r.width, a: r.height,
                fuori: e.scrollWidth > e.clientWidth || e.scrollHeight > e.clientHeight,
                corpo: parseFloat(getComputedStyle(e).fontSize),
            };
        }));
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

const prove = {
    async verticale(browser) {
        for (const [larghezza, altezza] of [[360, 640], [390, 844], [768, 1024]]) {
            const quando = `${larghezza}×${altezza}`;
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
            const pagina = await page.evaluate(() => [document.documentElement.scrollWidth,
                document.documentElement.scrollHeight]);
            atteso(pagina[0] <= larghezza && pagina[1] <= altezza,
                `${quando}: the page scrolls (${pagina.join('×')})`);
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
            // The coins as large as the width allows: the whole heap as wide
            // as the page inside its margins.
            const monete = tutte.filter(s => s.moneta);
            const sinistra = Math.min(...monete.map(s => s.x)), destra = Math.max(...monete.map(s => s.x + s.l));
            const alto = Math.min(...monete.map(s => s.y)), basso = Math.max(...monete.map(s => s.y + s.a));
            const margine = per('Text4').x;
            atteso(destra - sinistra > 0.97 * (larghezza - 2 * margine),
                `${quando}: the heap is ${(destra - sinistra).toFixed(0)} px wide of ${larghezza - 2 * margine}`);
            const minimo = Math.min(...tasti.map(s => Math.min(s.l, s.a)));
            const tasto = tasti.find(s => s.id === 'Command2');
            console.log(`${quando}: keys at least ${minimo.toFixed(1)} px, a digit ${tasto.l.toFixed(1)}×${tasto.a.toFixed(1)}, ` +
                `coins ${monete[0].l.toFixed(1)} px, heap ${(destra - sinistra).toFixed(0)}×${(basso - alto).toFixed(0)}`);
            await c.controlla(page);
            await page.close();
        }

        // Lying, at the design size: every control where the table puts it.
        const testo = execFileSync(centri).toString();
        const rettangoli = Object.fromEntries([...testo.matchAll(/\[(\w+)\]="(\d+) (\d+) (\d+) (\d+)"/g)]
            .map(m => [m[1], m.slice(2).map(Number)]));
        const [larghezza, altezza] = testo.match(/misuraFinestra=(\d+)x(\d+)/).slice(1).map(Number);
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
                `at the design size ${s.id} is at ${visto.join(' ')}, the table says ${atteso_?.join(' ')}`);
        }
        // Every control of the table but the expected amount, which the page
        // keeps in no element.
        const nomi = Object.keys(rettangoli).filter(n => n !== 'Text1' && n !== 'monete');
        const mancanti = nomi.filter(n => !tutte.some(s => s.id === n));
        atteso(mancanti.length === 0, `at the design size the page lacks ${mancanti.join(', ')}`);
        await c.controlla(page);
    },

    async zoom(browser) {
        // The browser's zoom is a smaller window in CSS pixels with more
        // device pixels to each: 200 % of the design size and of a large
        // screen.
        const corpo = async (page, id) => page.evaluate(id => parseFloat(getComputedStyle(document.getElementById(id)).fontSize) * devicePixelRatio, id);
        for (const [larghezza, altezza] of [[556, 397], [1920, 1080], [390, 844]]) {
            const quando = `${larghezza}×${altezza} at 200 %`;
            const normale = await c.apri(browser, file, { larghezza, altezza });
            const zoom = await apri(browser, file, { larghezza: Math.round(larghezza / 2), altezza: Math.round(altezza / 2), scala: 2 });
            const progetto = await c.apri(browser, file, {
                larghezza: larghezza > altezza ? 556 : 320, altezza: larghezza > altezza ? 397 : 620 });
            for (const id of ['Label1', 'Command1', 'Label2']) {
                const [prima, dopo, base] = [await corpo(normale, id), await corpo(zoom, id), await corpo(progetto, id)];
                atteso(dopo >= 2 * prima - 0.5 || dopo >= 2 * base - 0.5,
                    `${quando}: ${id} is ${dopo.toFixed(1)} px on screen, at 100 % ${prima.toFixed(1)}, at the design size ${base.toFixed(1)}`);
            }
            // Below its own size the layout scrolls, whole.
            const [sw, cw] = await zoom.evaluate(() => [document.documentElement.scrollWidth, document.documentElement.clientWidth]);
            if (larghezza <= 556)
                atteso(sw > cw, `${quando}: the layout shrank with the window instead of scrolling`);
            integre(await scatole(zoom), quando, { senzaSovrapposizioni: false });
            for (const p of [normale, zoom, progetto]) {
                await c.controlla(p);
                await p.close();
            }
        }
    },

    async spaziatura(browser) {
        for (const [larghezza, altezza] of [[556, 397], [360, 640]]) {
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
        for (const [larghezza, altezza] of [[556, 397], [390, 844]]) {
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

    async tocco(browser) {
        const page = await c.apri(browser, file, { larghezza: 1920, altezza: 1080 });
        const centro = async id => page.$eval(`#${id}`, e => {
            const r = e.getBoundingClientRect();
            return { x: r.left + r.width / 2, y: r.top + r.height / 2 };
        });
        // Through the DevTools protocol, as a touch screen sends them: a
        // start or a move gives every finger down, an end the fingers lifted.
        const tocca = (type, punti) => page.cdp.send('Input.dispatchTouchEvent', {
            type, touchPoints: punti.map(([id, p]) => ({ id, x: p.x, y: p.y, radiusX: 8, radiusY: 8, force: 1 })),
        });
        const risposta = async () => (await c.stato(page)).risposta;
        // A palm on the board's lower corner, where no control is.
        const palmo = [1, { x: 30, y: 1060 }];
        const [tre, quattro, cinque, ok, virgola] = await Promise.all(['Command4', 'Command5', 'Command6', 'Command1', 'Command12'].map(centro));
        // One finger alone: one digit, not two.
        await tocca('touchStart', [[20, tre]]);
        await tocca('touchEnd', [[20, tre]]);
        atteso(await risposta() === '3', `a lone tap gave "${await risposta()}"`);
        await page.keyboard.press('Escape');
        await tocca('touchStart', [palmo]);
        await tocca('touchStart', [palmo, [2, tre]]);
        await tocca('touchStart', [palmo, [2, tre], [3, quattro]]);
        await tocca('touchEnd', [[2, tre]]);
        await tocca('touchEnd', [[3, quattro]]);
        atteso(await risposta() === '34', `"3" and "4" together by the palm: "${await risposta()}"`);
        // One finger, the palm still down.
        await tocca('touchStart', [palmo, [4, cinque]]);
        await tocca('touchEnd', [[4, cinque]]);
        atteso(await risposta() === '345', `one tap gave "${await risposta()}"`);
        // A finger that slides off its key before it lifts types nothing.
        const fuori = { x: virgola.x, y: virgola.y + 300 };
        await tocca('touchStart', [palmo, [5, virgola]]);
        await tocca('touchMove', [palmo, [5, fuori]]);
        await tocca('touchEnd', [[5, fuori]]);
        atteso(await risposta() === '345', `a finger slid off "," typed: "${await risposta()}"`);
        // The right amount typed with the palm down; three overlapping taps
        // on "Ok" judge it once.
        await page.keyboard.press('Escape');
        const s = await c.stato(page);
        let dito_ = 10;
        for (const ch of c.testo(c.importo(s))) {
            const p = await centro(ch === ',' ? 'Command12' : `Command${ch === '0' ? 11 : Number(ch) + 1}`);
            await tocca('touchStart', [palmo, [++dito_, p]]);
            await tocca('touchEnd', [[dito_, p]]);
        }
        atteso(await risposta() === c.testo(c.importo(s)), 'the amount typed by taps');
        const accanto = { x: ok.x + 10, y: ok.y + 4 };
        await tocca('touchStart', [palmo, [7, ok]]);
        await tocca('touchStart', [palmo, [7, ok], [8, accanto]]);
        await tocca('touchEnd', [[7, ok]]);
        await tocca('touchStart', [palmo, [8, accanto], [9, ok]]);
        await tocca('touchEnd', [[8, accanto]]);
        await tocca('touchEnd', [[9, ok]]);
        await tocca('touchEnd', [palmo]);
        const dopo = await c.stato(page);
        atteso(dopo.esito === 'ESATTO!!' && dopo.esatte === '1' && dopo.errate === '',
            `three taps on "Ok": ${dopo.esito}, ${dopo.esatte}/${dopo.errate}`);
        const finale = await c.dopoLaPausa(page);
        atteso(finale.turno === '2' && finale.esatte === '1' && finale.errate === '', `one answer, one count: ${JSON.stringify(finale)}`);
        await c.controlla(page);
    },
};

await c.esegui(prove, prova);
