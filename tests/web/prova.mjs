// The page in a real browser: node prova.mjs <test> <soldelle.html> [...]
//   partita ENGINE  chromium, firefox or webkit: the page's smoke, one whole
//                   game, five answers by keyboard and five by clicks and
//                   taps, and "Ancora" by Enter; axe-core at rest and at the
//                   verdict, "Ancora" described by the verdict and its
//                   score, in ARIA 1.2's terms; no breach of the page's
//                   policy (in WebKit, also the page as it is started). On
//                   the test build, whose pause is short.
//   pausa           on the real page: the feedback stays 1.5 s, and keys,
//                   clicks and taps in it do nothing; axe-core in it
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
async function partita(p, rispondi) {
    await c.registra(p);
    let s = await c.stato(p);
    // The tallies stay empty until the first answer.
    atteso(s.turno === '1' && s.esatte === '' && s.errate === '', `the game starts at turn 1: ${JSON.stringify(s)}`);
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
        atteso(r.esatte === (esatte ? String(esatte) : '') && r.errate === (errate ? String(errate) : ''),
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
    const detto = await c.descrizione(p, 'Command13');
    atteso(detto === giudizioAtteso, `"Ancora" describes the verdict as "${detto}", not "${giudizioAtteso}"`);
    await c.soloAria12(p, 'at the verdict');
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
        // Five answers by the keyboard, five by clicks and taps in turn.
        await partita(p, async (risposta, i) => {
            if (i < 5) {
                // A slip mended with Backspace, and one with Escape.
                await p.scrivi('7');
                await p.premi('Backspace');
                if (i === 3) {
                    await p.scrivi('99');
                    await p.premi('Escape');
                    atteso((await c.stato(p)).risposta === '', 'Escape clears the display');
                }
                await scriviATastiera(p, risposta, i, i === 4);
                atteso((await c.stato(p)).risposta === risposta, 'the display shows what was typed');
                // Ctrl with a digit is the desktop's, not the drill's.
                await p.conCtrl('5');
                await p.premi('Enter');
                return;
            }
            const tocco = i % 2 === 0;
            // Every key once, each taken back with "←"; then a slip.
            if (i === 5) {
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
        });
        await c.axe(p, 'at the verdict');
        // Enter on "Ancora", with nothing typed, is its click, and shows it
        // pressed as every key shows its button.
        atteso(await ancora(p, () => p.premi('Enter')), 'Enter on "Ancora" did not show it pressed');
        await c.soloSeStessa(p);
        await c.controlla(p);
        // WebKit plays a copy that lets its driver evaluate: the page as it
        // is must start there too, within its policy.
        if (browser.partenza) {
            const violazioni = await browser.partenza(file);
            atteso(violazioni.length === 0, `the page as it is breaks its policy in WebKit: ${violazioni.join('; ')}`);
        }
        console.log(`${browser.motore}: a whole game, by keys and by clicks and taps`);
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
        // Never shorter; later by as much as a busy machine's timer may be,
        // but not twice as long.
        atteso(durata > 1400 && durata < 2400, `the feedback stayed ${durata.toFixed(0)} ms, not about 1.5 s`);
        atteso(s.turno === '2' && s.esatte === '1' && s.risposta === '', `one answer, one count: ${JSON.stringify(s)}`);
        console.log(`pause: ${durata.toFixed(0)} ms`);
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

await c.esegui(prove, prova, prova === 'partita' ? argomento : 'chromium', prova === 'lingue' ? argomento : 'it-IT');
