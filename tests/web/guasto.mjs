// The page where the game cannot start: node guasto.mjs guasto
// <soldelle.html>. Without JavaScript, without WebAssembly (an iPad in
// Lockdown Mode), under a server's policy that refuses WebAssembly, and
// when the code fails to start: a message in Italian in place of the game,
// the one that names what the browser lacks.
import * as c from './comune.mjs';
import { readFileSync } from 'node:fs';
import http from 'node:http';
import { pathToFileURL } from 'node:url';

const { atteso } = c;
const [prova, file] = process.argv.slice(2);

const prove = {
    async guasto(browser) {
        // A school's server whose policy allows the page's scripts and no
        // WebAssembly: the page's own policy allows it, and both must.
        const server = http.createServer((_, risposta) => {
            risposta.writeHead(200, { 'content-type': 'text/html; charset=utf-8',
                'content-security-policy': "script-src 'unsafe-inline'" });
            risposta.end(readFileSync(file));
        });
        await new Promise(r => server.listen(0, '127.0.0.1', r));
        const casi = [
            ['without JavaScript', async p => p.setJavaScriptEnabled(false), /JavaScript è disattivato/],
            ['without WebAssembly', async p => p.evaluateOnNewDocument(() => { delete globalThis.WebAssembly; }),
                /non permette WebAssembly/],
            ['when a policy refuses WebAssembly', async () => {}, /non permette WebAssembly/,
                `http://127.0.0.1:${server.address().port}/`],
            ['when the code fails to start', async p => p.evaluateOnNewDocument(() => {
                WebAssembly.Instance = function () { throw new WebAssembly.LinkError('refused'); };
                WebAssembly.instantiate = () => Promise.reject(new WebAssembly.LinkError('refused'));
            }), /non è riuscito a partire/],
        ];
        try {
            for (const [quando, prepara, attesa, indirizzo = pathToFileURL(file).href] of casi) {
                const page = await browser.newPage();
                await page.setViewport({ width: 556, height: 397 });
                await prepara(page);
                await page.goto(indirizzo, { waitUntil: 'load' });
                await page.waitForFunction(() => [...document.querySelectorAll('.guasto')]
                    .some(e => e.getBoundingClientRect().height > 0), { timeout: 5000 })
                    .catch(() => c.falla(`${quando}: no message shows`));
                const visto = await page.evaluate(() => ({
                    testo: [...document.querySelectorAll('.guasto')].filter(e => e.getBoundingClientRect().height > 0)
                        .map(e => e.textContent).join(' '),
                    gioco: document.getElementById('Form1').getBoundingClientRect().height,
                }));
                atteso(attesa.test(visto.testo), `${quando}: the message says "${visto.testo}"`);
                atteso(visto.gioco === 0, `${quando}: the game still shows beside the message`);
                await page.close();
            }
        } finally {
            server.close();
        }
    },
};

await c.esegui(prove, prova);
