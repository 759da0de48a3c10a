// Fingers as on a whiteboard: node tocco.mjs tocco <soldelle.html>, in
// Chromium, whose DevTools protocol sends touches as a touch screen does.
// Overlapping taps on keys each count once, a palm resting elsewhere
// swallows none, a finger slid off its key types nothing.
import * as c from './comune.mjs';

const { atteso } = c;
const [prova, file] = process.argv.slice(2);

const prove = {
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
