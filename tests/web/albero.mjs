// The page's accessible tree, as Chromium gives it to a screen reader:
// node albero.mjs accessibile <soldelle.html> (the test build, whose pause
// is short). Every button named with the label it shows, every control in
// the toolbar, the coins' pictures and their words, the turn described by
// them, the counts tied to their labels, the page's description, no
// attribute outside ARIA 1.2, the live regions (the feedback assertive, the
// coins polite, no field live), no trace of the expected amount, and the
// display read back after each correction. What a screen reader then says
// is lettore.py's.
import * as c from './comune.mjs';

const { atteso } = c;
const [prova, file] = process.argv.slice(2);

async function fuoco(p) {
    return p.valuta(() => document.activeElement.id);
}

const prove = {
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
        const descritto = await c.descrizione(p, 'Text4');
        atteso(descritto === parole, `the turn is described by "${descritto}"`);
        await c.soloAria12(p, 'with the first set');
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
};

await c.esegui(prove, prova);
