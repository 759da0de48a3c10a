// The page in a real browser: node prova.mjs <test> <soldelle.html>
//   tastiera      a whole game by keyboard, the pause timed and deaf to keys,
//                 the verdict after ten answers, Enter on "Ancora"
//   clic          a whole game by mouse clicks and touch taps, in a browser
//                 without Uint8Array.fromBase64
//   accessibile   the accessible tree: names, live regions, the coins' names,
//                 no trace of the expected amount, the display read back
//                 after each correction
//   lingue        it-IT and en-US: the browser's language, both separators
import * as c from './comune.mjs';

const { atteso } = c;
const [prova, file] = process.argv.slice(2);

// Six right answers out of ten: "SUFFICIENTE".
const giuste = [true, true, false, true, false, true, true, false, true, false];

// How a keyboard types an amount: with ",", with "." or with the keypad's
// decimal key, in turn.
async function scriviATastiera(page, testo, modo, arabe = false) {
    for (const ch of testo) {
        if (ch !== ',' && arabe) {
            // As a keyboard of Arabic-Indic digits types them.
            const tasto = { key: String.fromCodePoint(0x660 + Number(ch)), code: `Digit${ch}` };
            await page.cdp.send('Input.dispatchKeyEvent', { type: 'keyDown', text: tasto.key, ...tasto });
            await page.cdp.send('Input.dispatchKeyEvent', { type: 'keyUp', ...tasto });
        } else if (ch !== ',')
            await page.keyboard.type(ch);
        else if (modo % 3 === 0)
            await page.keyboard.type(',');
        else if (modo % 3 === 1)
            await page.keyboard.type('.');
        else
            await tastierino(page);
    }
}

// The keypad's decimal key as a keyboard with Num Lock on sends it.
async function tastierino(page) {
    const tasto = { key: '.', code: 'NumpadDecimal', windowsVirtualKeyCode: 110, location: 3 };
    await page.cdp.send('Input.dispatchKeyEvent', { type: 'keyDown', text: '.', ...tasto });
    await page.cdp.send('Input.dispatchKeyEvent', { type: 'keyUp', ...tasto });
}

const idTasto = ch => (ch === ',' ? '#Command12' : `#Command${ch === '0' ? 11 : Number(ch) + 1}`);

async function scriviAClic(page, testo, tocco) {
    for (const ch of testo) {
        if (tocco)
            await page.tap(idTasto(ch));
        else
            await page.click(idTasto(ch));
    }
}

// Watches the feedback field: when it appears and when it goes.
async function cronometra(page) {
    await page.evaluate(() => {
        const t2 = document.getElementById('Text2');
        window.tempi = {};
        new MutationObserver(() => {
            window.tempi[t2.hidden ? 'via' : 'su'] = performance.now();
        }).observe(t2, { attributes: true, attributeFilter: ['hidden'] });
    });
}

async function partita(page, { rispondi, inPausa, misura }) {
    let s = await c.stato(page);
    atteso(s.turno === '1' && s.esatte === '' && s.errate === '', `a new page starts at turn 1: ${JSON.stringify(s)}`);
    let esatte = 0, errate = 0;
    for (let i = 0; i < 10; ++i) {
        atteso(s.turno === String(i + 1), `turn ${i + 1} expected, the page shows ${s.turno}`);
        atteso(s.monete.length > 0 || c.importo(s) === 0, 'a set is on the table');
        const cent = c.importo(s);
        await c.nessunaTraccia(page, cent, `turn ${i + 1}`);
        const giusta = giuste[i];
        const risposta = c.testo(giusta ? cent : cent + 1);
        await cronometra(page);
        await rispondi(risposta, i);
        s = await c.stato(page);
        giusta ? ++esatte : ++errate;
        atteso(s.esito === (giusta ? 'ESATTO!!' : 'ERRATO!!'),
            `turn ${i + 1}: ${risposta} for ${c.testo(cent)} gave ${s.esito}`);
        atteso(s.avviso === s.esito, `the feedback is spoken: "${s.avviso}"`);
        atteso(s.esatte === (esatte ? String(esatte) : '') && s.errate === (errate ? String(errate) : ''),
            `tallies ${s.esatte}/${s.errate}, expected ${esatte}/${errate}`);
        // Everything during the pause is ignored: no second judging, no key
        // in the display, no turn skipped.
        const prima = s;
        await inPausa(i);
        s = await c.stato(page);
        atteso(s.esito === prima.esito && s.risposta === prima.risposta && s.esatte === prima.esatte &&
            s.errate === prima.errate && s.turno === prima.turno,
            `turn ${i + 1}: the pause took input: ${JSON.stringify(prima)} -> ${JSON.stringify(s)}`);
        s = await c.dopoLaPausa(page);
        if (misura) {
            const t = await page.evaluate(() => window.tempi);
            const durata = t.via - t.su;
            atteso(durata > 1400 && durata < 2000, `the feedback stayed ${durata.toFixed(0)} ms, not about 1.5 s`);
            misura.push(durata);
        }
        atteso(s.risposta === '', `the display is cleared after the pause: "${s.risposta}"`);
        atteso(s.esatte === String(esatte || '') && s.errate === String(errate || ''), 'one answer, one count');
        if (i < 9) {
            atteso(s.turno === String(i + 2) && s.giudizio === null && !s.ancora, `turn ${i + 2} follows`);
            // A wrong answer keeps the set; a right one draws a new one.
            if (!giusta)
                atteso(JSON.stringify(s.monete) === JSON.stringify(prima.monete), 'a wrong answer keeps the set');
        }
    }
    atteso(s.giudizio === 'SUFFICIENTE', `six right answers out of ten: ${s.giudizio}`);
    atteso(s.avviso === 'SUFFICIENTE', `the verdict is spoken: "${s.avviso}"`);
    atteso(s.ancora && s.turno === '10', `"Ancora" shows with the verdict, turn ${s.turno}`);
    const fuoco = await page.evaluate(() => document.activeElement.id);
    atteso(fuoco === 'Command13', `with the verdict the focus is on "${fuoco}", not on "Ancora"`);
    return s;
}

async function ancora(page, premi) {
    await premi();
    const s = await c.stato(page);
    atteso(s.turno === '1' && s.esatte === '0' && s.errate === '0' && s.giudizio === null && !s.ancora &&
        s.esito === null && s.risposta === '', `"Ancora" starts a new game: ${JSON.stringify(s)}`);
    // "Ancora" hides itself: the focus it had goes to the keypad, not nowhere.
    const fuoco = await page.evaluate(() => document.activeElement.id);
    atteso(fuoco === 'Command10', `after "Ancora" the focus is on "${fuoco}", not on the 9 key`);
}

const prove = {
    async tastiera(browser) {
        const page = await c.apri(browser, file);
        const durate = [];
        await partita(page, {
            misura: durate,
            async rispondi(risposta, i) {
                // A slip mended with Backspace, and one with Escape.
                await page.keyboard.type('7');
                await page.keyboard.press('Backspace');
                if (i === 3) {
                    await page.keyboard.type('99');
                    await page.keyboard.press('Escape');
                    atteso((await c.stato(page)).risposta === '', 'Escape clears the display');
                }
                await scriviATastiera(page, risposta, i, i === 6);
                atteso((await c.stato(page)).risposta === risposta, 'the display shows what was typed');
                // Ctrl with a digit is the desktop's, not the drill's.
                await page.keyboard.down('Control');
                await page.keyboard.press('5');
                await page.keyboard.up('Control');
                await page.keyboard.press('Enter');
            },
            async inPausa() {
                // Once "Ok" no longer shows the Enter that answered, no key
                // pressed in the pause looks pressed: it did nothing.
                await page.waitForFunction(() => !document.querySelector('.premuto'));
                for (const k of ['3', ',', 'Enter', 'Backspace', 'Escape', 'Enter'])
                    await page.keyboard.press(k);
                const premuti = await page.$$eval('.premuto', ee => ee.map(e => e.id));
                atteso(premuti.length === 0, `keys pressed in the pause look pressed: ${premuti.join(', ')}`);
            },
        });
        const mediana = durate.sort((a, b) => a - b)[5];
        console.log(`pause: median ${mediana.toFixed(0)} ms over ten answers`);
        // Enter on "Ancora", with nothing typed, is its click, and shows it
        // pressed as every key shows its button.
        await page.evaluate(() => {
            const e = document.getElementById('Command13');
            new MutationObserver(() => {
                if (e.classList.contains('premuto'))
                    window.ancoraPremuto = true;
            }).observe(e, { attributes: true, attributeFilter: ['class'] });
        });
        await ancora(page, async () => {
            await page.focus('#Command13');
            await page.keyboard.press('Enter');
        });
        atteso(await page.evaluate(() => window.ancoraPremuto === true), 'Enter on "Ancora" did not show it pressed');
        c.controlla(page);
    },

    async clic(browser) {
        // Also the start of a browser that decodes base64 only with atob.
        const page = await c.apri(browser, file, { lingua: 'en-US', vecchio: true });
        await partita(page, {
            async rispondi(risposta, i) {
                const tocco = i % 2 === 1;
                await scriviAClic(page, '4', tocco);
                await (tocco ? page.tap('#Command14') : page.click('#Command14'));
                await scriviAClic(page, risposta, tocco);
                await (tocco ? page.tap('#Command1') : page.click('#Command1'));
            },
            async inPausa(i) {
                for (const id of ['#Command3', '#Command12', '#Command14', '#Command1'])
                    await (i % 2 ? page.tap(id) : page.click(id));
            },
        });
        await ancora(page, () => page.tap('#Command13'));
        c.controlla(page);
    },

    async accessibile(browser) {
        const page = await c.apri(browser, file);
        const albero = async () => (await page.cdp.send('Accessibility.getFullAXTree')).nodes.filter(n => !n.ignored);
        const prop = (n, nome) => n.properties?.find(p => p.name === nome)?.value?.value;
        const nodi = await albero();
        atteso((await page.title()) === 'Soldelle', 'the page is called Soldelle');

        // Every button is named, and its name holds the label it shows.
        const pulsanti = await page.$$eval('button:not([hidden])', bb => bb.map(b => [b.id, b.textContent]));
        for (const [id, etichetta] of pulsanti) {
            const n = nodi.find(n => n.role?.value === 'button' && n.backendDOMNodeId &&
                n.name?.value && (n.name.value === etichetta || n.name.value.includes(etichetta)));
            atteso(n || etichetta === '←', `button ${id} "${etichetta}" has no accessible name holding its label`);
        }
        atteso(nodi.some(n => n.role?.value === 'button' && n.name?.value === 'Cancella'), 'the correction key is named');
        atteso(nodi.some(n => n.role?.value === 'button' && n.name?.value === 'Ok, conferma'), '"Ok" is named');

        // The coins: one named picture each, the same set the announcement says.
        let s = await c.stato(page);
        const immagini = nodi.filter(n => n.role?.value === 'image').map(n => n.name?.value);
        atteso(immagini.length === s.monete.length, `${immagini.length} coin pictures in the tree, ${s.monete.length} shown`);
        for (const k of s.monete)
            atteso(immagini.includes(`Moneta da ${c.nomiMonete[k]}`), `no picture named for the ${c.nomiMonete[k]} coin`);
        const conta = {};
        for (const k of s.monete)
            conta[k] = (conta[k] || 0) + 1;
        const elenco = Object.keys(conta).sort((a, b) => a - b)
            .map(k => `${conta[k] === 1 ? 'una moneta' : `${conta[k]} monete`} da ${c.nomiMonete[k]}`).join(', ');
        const parole = elenco ? elenco[0].toUpperCase() + elenco.slice(1) : 'Nessuna moneta';
        atteso(s.annuncio === parole, `the coins announced as "${s.annuncio}", not "${parole}"`);
        const display = nodi.find(n => n.name?.value === 'Risposta');
        atteso(display && display.description?.value === parole, 'the display holds the coins in words to read again');

        // Live regions: the feedback assertive, the coins polite, and none on
        // the display or the counters.
        const vive = nodi.filter(n => prop(n, 'live') && prop(n, 'live') !== 'off');
        for (const n of vive) {
            atteso(!['textbox', 'spinbutton'].includes(n.role?.value),
                `a field is a live region: ${n.role?.value} "${n.name?.value}"`);
        }
        for (const nome of ['Risposta', 'Turno', 'Risposte esatte', 'Risposte errate'])
            atteso(nodi.some(n => n.name?.value === nome && !prop(n, 'live')), `${nome} is missing or live`);
        const cent = c.importo(s);
        await c.nessunaTraccia(page, cent, 'at the start');
        await page.keyboard.type(c.testo(cent));
        await page.keyboard.press('Enter');
        const dopo = await albero();
        const perId = new Map(dopo.map(n => [n.nodeId, n]));
        // The words a region holds: its text nodes, in order.
        const parole_ = n => n.role?.value === 'StaticText' ? n.name?.value || ''
            : (n.childIds || []).map(id => perId.get(id)).filter(Boolean).map(parole_).join('');
        const regione = modo => dopo.find(n => prop(n, 'live') === modo && prop(n, 'atomic') === true);
        atteso(regione('assertive') && parole_(regione('assertive')) === 'ESATTO!!',
            'the feedback is in an assertive live region');
        atteso(regione('polite') && parole_(regione('polite')) === parole, 'the coins are in a polite live region');
        s = await c.dopoLaPausa(page);
        await c.nessunaTraccia(page, c.importo(s), 'after a right answer');

        // The display read back after Backspace, the correction key and
        // Escape: who does not see it hears what is left.
        const letto = async (atteso_, dopo) => {
            const annuncio = (await c.stato(page)).annuncio;
            atteso(annuncio === atteso_, `after ${dopo} the display is read "${annuncio}", not "${atteso_}"`);
        };
        await page.keyboard.type('12');
        await page.keyboard.press('Backspace');
        await letto('Risposta 1', 'Backspace');
        await page.keyboard.type(',5');
        await page.click('#Command14');
        await letto('Risposta 1 virgola', 'the correction key');
        await page.keyboard.press('Escape');
        await letto('Risposta vuota', 'Escape');
        c.controlla(page);
    },

    async lingue(browser, lingua) {
        const page = await c.apri(browser, file, { lingua });
        const detta = await page.evaluate(() => navigator.language);
        atteso(detta === lingua, `the browser says ${detta}, not ${lingua}`);
        // Both separators and the keypad's key, in either language. Only an
        // amount with cents tells the separators apart: wrong answers keep
        // the set until one comes.
        let s = await c.stato(page);
        for (let modo = 0; modo < 3; ++modo) {
            let cent = c.importo(s);
            while (cent % 100 === 0) {
                await page.keyboard.type('1,234');
                await page.keyboard.press('Enter');
                s = await c.dopoLaPausa(page);
                if (s.giudizio)
                    await page.click('#Command13');
                s = await c.stato(page);
                cent = c.importo(s);
            }
            await scriviATastiera(page, c.testo(cent), modo);
            await page.keyboard.press('Enter');
            const esito = (await c.stato(page)).esito;
            atteso(esito === 'ESATTO!!', `${lingua}: ${c.testo(cent)} typed the ${['comma', 'point', 'keypad'][modo]} way gave ${esito}`);
            s = await c.dopoLaPausa(page);
        }
        c.controlla(page);
    },
};

const browser = await c.avvia(prova === 'lingue' ? process.argv[4] : 'it-IT');
try {
    if (!prove[prova])
        c.falla(`no test called ${prova}`);
    await prove[prova](browser, process.argv[4]);
    console.log(`${prova}: passed`);
} catch (e) {
    console.error(`${prova}: FAILED: ${e.message}`);
    process.exitCode = 1;
} finally {
    await browser.close();
}
