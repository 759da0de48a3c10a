// The page in a real browser: node prova.mjs <test> <soldelle.html> [...]
//   partita ENGINE  chromium, firefox or webkit: a whole game by keyboard and
//                   "Ancora" by Enter, then a whole game by clicks and taps
//                   and "Ancora" by a tap; axe-core at rest and at the
//                   verdict, "Ancora" described by the verdict and its
//                   score, in ARIA 1.2's terms. On the test build, whose
//                   pause is short.
//   pausa           on the real page: the feedback stays 1.5 s, and keys,
//                   clicks and taps in it do nothing; axe-core in it
//   accessibile     the accessible tree: names, live regions, the coins'
//                   names and words, the turn described by them, the counts
//                   tied to their labels, the page's description, no trace
//                   of the expected amount, the display read back after
//                   each correction; no attribute outside ARIA 1.2
//   lingue LANG     it-IT or en-US: the browser's language, both separators
//                   and the keypad's decimal key
// The drill's own rules (judging, counting, the verdict's thresholds) are
// the drill's tests'; these check what the page adds.
import * as c from './comune.mjs';

const { atteso } = c;
const [prova, file, argomento] = process.argv.slice(2);

// Six right answers out of ten: "SUFFICIENTE".
const giuste = [true, true, false, true, false, true, true, false, true, false];
const giudizioAtteso = 'SUFFICIENTE, 6 esatte su 10';

// How a keyboard types an amount: with ",", with "." or with the keypad's
// decimal key, in turn (the keypad and Arabic-Indic digits where the engine
// lets a test send them, Chromium).
async function scriviATastiera(p, testo, modo, arabe = false) {
    for (const ch of testo) {
        if (ch !== ',' && arabe && p.cdp) {
            // As a keyboard of Arabic-Indic digits types them.
            const tasto = { key: String.fromCodePoint(0x660 + Number(ch)), code: `Digit${ch}` };
            await p.cdp.send('Input.dispatchKeyEvent', { type: 'keyDown', text: tasto.key, ...tasto });
            await p.cdp.send('Input.dispatchKeyEvent', { type: 'keyUp', ...tasto });
        } else if (ch !== ',')
            await p.scrivi(ch);
        else if (modo % 3 === 1)
            await p.scrivi('.');
        else if (modo % 3 === 2 && p.cdp)
            await tastierino(p);
        else
            await p.scrivi(',');
    }
}

// The keypad's decimal key as a keyboard with Num Lock on sends it.
async function tastierino(p) {
    const tasto = { key: '.', code: 'NumpadDecimal', windowsVirtualKeyCode: 110, location: 3 };
    await p.cdp.send('Input.dispatchKeyEvent', { type: 'keyDown', text: '.', ...tasto });
    await p.cdp.send('Input.dispatchKeyEvent', { type: 'keyUp', ...tasto });
}

const idTasto = ch => (ch === ',' ? '#Command12' : `#Command${ch === '0' ? 11 : Number(ch) + 1}`);

function premiBottone(p, id, tocco) {
    return tocco ? p.tocca(id) : p.clic(id);
}

async function fuoco(p) {
    return p.valuta(() => document.activeElement.id);
}

// One game of ten answers, six right; rispondi types one answer and sends
// it. The page's record of each feedback is the oracle's, so however short
// the pause the test sees what it showed and said.
async function partita(p, rispondi, nuova) {
    await c.registra(p);
    let s = await c.stato(p);
    const zero = nuova ? '' : '0';
    atteso(s.turno === '1' && s.esatte === zero && s.errate === zero,
        `the game starts at turn 1: ${JSON.stringify(s)}`);
    let esatte = 0, errate = 0;
    for (let i = 0; i < 10; ++i) {
        atteso(s.turno === String(i + 1), `turn ${i + 1} expected, the page shows ${s.turno}`);
        const cent = c.importo(s);
        await c.nessunaTraccia(p, cent, `turn ${i + 1}`);
        const giusta = giuste[i];
        const risposta = c.testo(giusta ? cent : cent + 1);
        await rispondi(risposta, i);
        await p.aspetta(n => window.registro.length > n, { args: [i] });
        const r = (await c.registro(p))[i];
        giusta ? ++esatte : ++errate;
        atteso(r.esito === (giusta ? 'ESATTO!!' : 'ERRATO!!'),
            `turn ${i + 1}: ${risposta} for ${c.testo(cent)} gave ${r.esito}`);
        atteso(r.avviso === r.esito, `the feedback is spoken: "${r.avviso}"`);
        atteso(r.esatte === (esatte ? String(esatte) : zero) && r.errate === (errate ? String(errate) : zero),
            `turn ${i + 1}: tallies ${r.esatte}/${r.errate}, expected ${esatte}/${errate}`);
        const prima = s;
        s = await c.dopoLaPausa(p);
        atteso(s.risposta === '', `the display is cleared after the pause: "${s.risposta}"`);
        if (i < 9) {
            atteso(s.turno === String(i + 2) && s.giudizio === null && !s.ancora, `turn ${i + 2} follows`);
            // A wrong answer keeps the set.
            if (!giusta)
                atteso(JSON.stringify(s.monete) === JSON.stringify(prima.monete), 'a wrong answer keeps the set');
        }
    }
    atteso(s.giudizio === 'SUFFICIENTE' && s.ancora && s.turno === '10',
        `six right answers out of ten: ${JSON.stringify(s)}`);
    // Heard with the focus on "Ancora", which it describes.
    const f = await fuoco(p);
    atteso(f === 'Command13', `with the verdict the focus is on "${f}", not on "Ancora"`);
    const detto = await descrizione(p, 'Command13');
    atteso(detto === giudizioAtteso, `"Ancora" describes the verdict as "${detto}", not "${giudizioAtteso}"`);
    await soloAria12(p, 'at the verdict');
}

// What describes the element, as ARIA 1.2 gives it: the text of the
// elements its aria-describedby names; null without one.
function descrizione(p, id) {
    return p.valuta(id => {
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

async function soloAria12(p, quando) {
    const altri = await p.valuta(noti => [...document.querySelectorAll('*')].flatMap(e => e.getAttributeNames()
        .filter(a => a.startsWith('aria-') && !noti.includes(a)).map(a => `${e.id || e.tagName}@${a}`)), [...aria12]);
    atteso(altri.length === 0, `${quando}, attributes outside ARIA 1.2: ${altri.join(', ')}`);
}

async function ancora(p, premi) {
    await p.valuta(() => {
        const e = document.getElementById('Command13');
        window.ancoraPremuto = false;
        new MutationObserver(() => {
            if (e.classList.contains('premuto'))
                window.ancoraPremuto = true;
        }).observe(e, { attributes: true, attributeFilter: ['class'] });
    });
    await premi();
    const s = await c.stato(p);
    atteso(s.turno === '1' && s.esatte === '0' && s.errate === '0' && s.giudizio === null && !s.ancora &&
        s.esito === null && s.risposta === '', `"Ancora" starts a new game: ${JSON.stringify(s)}`);
    // "Ancora" hides itself: the focus it had goes to the keypad, not nowhere.
    const f = await fuoco(p);
    atteso(f === 'Command10', `after "Ancora" the focus is on "${f}", not on the 9 key`);
    return p.valuta(() => window.ancoraPremuto);
}

const prove = {
    async partita(browser) {
        const p = await c.apri(browser, file);
        await c.axe(p, 'at rest');
        await partita(p, async (risposta, i) => {
            // A slip mended with Backspace, and one with Escape.
            await p.scrivi('7');
            await p.premi('Backspace');
            if (i === 3) {
                await p.scrivi('99');
                await p.premi('Escape');
                atteso((await c.stato(p)).risposta === '', 'Escape clears the display');
            }
            await scriviATastiera(p, risposta, i, i === 6);
            atteso((await c.stato(p)).risposta === risposta, 'the display shows what was typed');
            // Ctrl with a digit is the desktop's, not the drill's.
            await p.conCtrl('5');
            await p.premi('Enter');
        }, true);
        await c.axe(p, 'at the verdict');
        // Enter on "Ancora", with nothing typed, is its click, and shows it
        // pressed as every key shows its button.
        atteso(await ancora(p, () => p.premi('Enter')), 'Enter on "Ancora" did not show it pressed');

        await partita(p, async (risposta, i) => {
            const tocco = i % 2 === 1;
            // Every key once, each taken back with "←"; then a slip.
            if (i === 0) {
                for (const ch of '1234567890,')
                    await premiBottone(p, idTasto(ch), tocco);
                atteso((await c.stato(p)).risposta === '1234567890,', 'a click on each key types it');
                for (let k = 0; k < 11; ++k)
                    await premiBottone(p, '#Command14', tocco);
                atteso((await c.stato(p)).risposta === '', '"←" takes every key back');
            }
            await premiBottone(p, idTasto('4'), tocco);
            await premiBottone(p, '#Command14', tocco);
            for (const ch of risposta)
                await premiBottone(p, idTasto(ch), tocco);
            await premiBottone(p, '#Command1', tocco);
        }, false);
        await ancora(p, () => p.tocca('#Command13'));
        await c.soloSeStessa(p);
        await c.controlla(p);
        // WebKit plays a copy that lets its driver evaluate: the page as it
        // is must start there too, within its policy.
        if (browser.partenza) {
            const violazioni = await browser.partenza(file);
            atteso(violazioni.length === 0, `the page as it is breaks its policy in WebKit: ${violazioni.join('; ')}`);
        }
        console.log(`${browser.motore}: two games, by keys and by clicks and taps`);
    },

    async pausa(browser) {
        const p = await c.apri(browser, file);
        await p.valuta(() => {
            const t2 = document.getElementById('Text2');
            window.tempi = {};
            new MutationObserver(() => {
                window.tempi[t2.hidden ? 'via' : 'su'] = performance.now();
            }).observe(t2, { attributes: true, attributeFilter: ['hidden'] });
        });
        let s = await c.stato(p);
        await p.scrivi(c.testo(c.importo(s)));
        await p.premi('Enter');
        const prima = await c.stato(p);
        atteso(prima.esito === 'ESATTO!!', `a right answer gave ${prima.esito}`);
        await c.axe(p, 'in the pause');
        // Once "Ok" no longer shows the Enter that answered, nothing pressed
        // in the pause looks pressed or does anything.
        await p.aspetta(() => !document.querySelector('.premuto'));
        for (const k of ['3', ',', 'Enter', 'Backspace', 'Escape', 'Enter'])
            await p.premi(k);
        for (const [i, id] of ['#Command3', '#Command12', '#Command14', '#Command1'].entries())
            await premiBottone(p, id, i % 2 === 1);
        const premuti = await p.valuta(() => [...document.querySelectorAll('.premuto')].map(e => e.id));
        s = await c.stato(p);
        atteso(s.esito !== null, 'the pause was over before the test had pressed its keys in it');
        atteso(premuti.length === 0, `keys pressed in the pause look pressed: ${premuti.join(', ')}`);
        atteso(JSON.stringify(s) === JSON.stringify(prima),
            `the pause took input: ${JSON.stringify(prima)} -> ${JSON.stringify(s)}`);
        s = await c.dopoLaPausa(p);
        const t = await p.valuta(() => window.tempi);
        const durata = t.via - t.su;
        atteso(durata > 1400 && durata < 2000, `the feedback stayed ${durata.toFixed(0)} ms, not about 1.5 s`);
        atteso(s.turno === '2' && s.esatte === '1' && s.risposta === '', `one answer, one count: ${JSON.stringify(s)}`);
        console.log(`pause: ${durata.toFixed(0)} ms`);
        await c.controlla(p);
    },

    async accessibile(browser) {
        const p = await c.apri(browser, file);
        const albero = async () => (await p.cdp.send('Accessibility.getFullAXTree')).nodes.filter(n => !n.ignored);
        const prop = (n, nome) => n.properties?.find(q => q.name === nome)?.value?.value;
        const nodi = await albero();
        atteso((await p.valuta(() => document.title)) === 'Soldelle', 'the page is called Soldelle');

        // Every button is named, and its name holds the label it shows.
        const pulsanti = await p.valuta(() =>
            [...document.querySelectorAll('button:not([hidden])')].map(b => [b.id, b.textContent]));
        for (const [id, etichetta] of pulsanti) {
            const n = nodi.find(n => n.role?.value === 'button' && n.backendDOMNodeId &&
                n.name?.value && (n.name.value === etichetta || n.name.value.includes(etichetta)));
            atteso(n || etichetta === '←', `button ${id} "${etichetta}" has no accessible name holding its label`);
        }
        atteso(nodi.some(n => n.role?.value === 'button' && n.name?.value === 'Cancella'), 'the correction key is named');
        atteso(nodi.some(n => n.role?.value === 'button' && n.name?.value === 'Ok, conferma'), '"Ok" is named');

        // Every control is inside the toolbar, where a screen reader in its
        // browse mode passes keys on: its buttons and fields are the drill's.
        const fuori = await p.valuta(() => [...document.querySelectorAll('button, input')]
            .filter(e => !e.closest('[role=toolbar]')).map(e => e.id));
        atteso(fuori.length === 0, `controls outside the toolbar: ${fuori.join(', ')}`);

        // The coins: one named picture each, the same set the announcement says.
        let s = await c.stato(p);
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
        // Heard again on demand: Tab reaches the turn, which holds them.
        const turno = nodi.find(n => n.name?.value === 'Turno');
        atteso(turno && turno.description?.value === parole, 'the turn holds the coins in words to read again');
        const descritto = await descrizione(p, 'Text4');
        atteso(descritto === parole, `the turn is described by "${descritto}"`);
        await soloAria12(p, 'with the first set');
        // The counts named by the labels beside them, which name them.
        const etichette = await p.valuta(() => ['Text5', 'Text6'].map(id => [...document.getElementById(id).labels]
            .map(l => l.textContent).join()));
        atteso(etichette.join() === 'Esatte :,Errate :', `the counts' labels: ${etichette.join(' and ')}`);
        const descrizioni = await p.valuta(() => [...document.querySelectorAll('meta[name=description]')]
            .map(m => m.content));
        atteso(descrizioni.length === 1 && descrizioni[0].length > 40, `the page's descriptions: ${descrizioni}`);
        const soste = [];
        for (let k = 0; k < 14; ++k) {
            await p.premi('Tab');
            soste.push(await fuoco(p));
        }
        atteso(soste.includes('Text4'), `Tab never reaches the turn: ${soste.join(' ')}`);
        await p.valuta(() => document.getElementById('Command10').focus());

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
        await c.nessunaTraccia(p, cent, 'at the start');
        // A wrong answer: the set stays, so the regions hold what they said
        // however soon the test build's pause is over.
        await p.scrivi(c.testo(cent + 1));
        await p.premi('Enter');
        await p.aspetta(() => document.getElementById('Text6').value === '1');
        const dopo = await albero();
        const perId = new Map(dopo.map(n => [n.nodeId, n]));
        // The words a region holds: its text nodes, in order.
        const parole_ = n => n.role?.value === 'StaticText' ? n.name?.value || ''
            : (n.childIds || []).map(id => perId.get(id)).filter(Boolean).map(parole_).join('');
        const regione = (modo, testo) => dopo.find(n => prop(n, 'live') === modo && prop(n, 'atomic') === true &&
            parole_(n).replace(/\u00a0$/, '') === testo);
        atteso(regione('assertive', 'ERRATO!!'), 'the feedback is in an assertive live region');
        atteso(regione('polite', parole), 'the coins are in a polite live region');
        s = await c.dopoLaPausa(p);
        await c.nessunaTraccia(p, c.importo(s), 'after a wrong answer');

        // The display read back after Backspace, the correction key and
        // Escape: who does not see it hears what is left.
        const letto = async (atteso_, dopo) => {
            const annuncio = (await c.stato(p)).annuncio;
            atteso(annuncio === atteso_, `after ${dopo} the display is read "${annuncio}", not "${atteso_}"`);
        };
        await p.scrivi('12');
        await p.premi('Backspace');
        await letto('Risposta 1', 'Backspace');
        await p.scrivi(',5');
        await p.clic('#Command14');
        await letto('Risposta 1 virgola', 'the correction key');
        await p.premi('Escape');
        await letto('Risposta vuota', 'Escape');
        await c.controlla(p);
    },

    async lingue(browser) {
        const lingua = argomento;
        // en-US also opens it as a browser without Uint8Array.fromBase64
        // does, which decodes the page's code the slower way.
        const p = await c.apri(browser, file, { vecchio: lingua === 'en-US' });
        const detta = await p.valuta(() => navigator.language);
        atteso(detta === lingua, `the browser says ${detta}, not ${lingua}`);
        // Both separators and the keypad's key, in either language. Only an
        // amount with cents tells the separators apart: wrong answers keep
        // the set until one comes.
        let s = await c.stato(p);
        for (let modo = 0; modo < 3; ++modo) {
            let cent = c.importo(s);
            while (cent % 100 === 0) {
                await p.scrivi('1,234');
                await p.premi('Enter');
                s = await c.dopoLaPausa(p);
                if (s.giudizio)
                    await p.clic('#Command13');
                s = await c.stato(p);
                cent = c.importo(s);
            }
            await c.registra(p);
            await scriviATastiera(p, c.testo(cent), modo);
            await p.premi('Enter');
            await p.aspetta(() => window.registro.length > 0);
            const esito = (await c.registro(p))[0].esito;
            atteso(esito === 'ESATTO!!', `${lingua}: ${c.testo(cent)} typed the ${['comma', 'point', 'keypad'][modo]} way gave ${esito}`);
            s = await c.dopoLaPausa(p);
        }
        await c.controlla(p);
    },
};

const motore = prova === 'partita' ? argomento : 'chromium';
const browser = await c.avvia(motore, prova === 'lingue' ? argomento : 'it-IT');
try {
    if (!prove[prova])
        c.falla(`no test called ${prova}`);
    await prove[prova](browser);
    console.log(`${prova}: passed`);
} catch (e) {
    console.error(`${prova}: FAILED: ${e.message}`);
    process.exitCode = 1;
} finally {
    await browser.chiudi();
}
