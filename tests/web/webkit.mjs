// WebKitGTK for the page's tests, behind the interface of motori.mjs: its
// MiniBrowser through WebKitWebDriver, spoken to over plain WebDriver HTTP
// by the few calls below, in a virtual X server of its own, with the pages
// served by a server of the test's that takes the reports of their policy.
import { spawn } from 'node:child_process';
import { readFileSync } from 'node:fs';
import http from 'node:http';
import path from 'node:path';
import { atteso, chiamata, cosa, falla, portaLibera, webkitDriver } from './motori.mjs';

const miniBrowser = '/usr/lib/x86_64-linux-gnu/webkit2gtk-4.1/MiniBrowser';

// WebKitGTK: WebDriver's HTTP calls, a handful of them.
const tastiWebDriver = { Enter: '\uE007', Backspace: '\uE003', Escape: '\uE00C', Tab: '\uE004', Control: '\uE009' };

class PaginaWebDriver {
    constructor(base) {
        this.base = base;
        this.motore = 'webkit';
        this.errori = [];
    }
    async manda(metodo, via, corpo) {
        const r = await fetch(this.base + via, {
            method: metodo,
            headers: { 'content-type': 'application/json' },
            body: corpo === undefined ? undefined : JSON.stringify(corpo),
        });
        const risposta = await r.json();
        if (!r.ok)
            falla(`WebDriver ${via}: ${risposta.value?.error}: ${risposta.value?.message}`);
        return risposta.value;
    }
    valuta(fn, ...args) {
        return this.manda('POST', '/execute/sync', { script: `return ${chiamata(fn, args)}`, args: [] });
    }
    async tasti(...azioni) {
        await this.manda('POST', '/actions', { actions: [{ type: 'key', id: 'tastiera', actions: azioni }] });
    }
    scrivi(testo) {
        return this.tasti(...[...testo].flatMap(c => [{ type: 'keyDown', value: c }, { type: 'keyUp', value: c }]));
    }
    premi(tasto) {
        const v = tastiWebDriver[tasto] ?? tasto;
        return this.tasti({ type: 'keyDown', value: v }, { type: 'keyUp', value: v });
    }
    conCtrl(tasto) {
        const c = tastiWebDriver.Control;
        return this.tasti({ type: 'keyDown', value: c }, { type: 'keyDown', value: tasto },
            { type: 'keyUp', value: tasto }, { type: 'keyUp', value: c });
    }
    async elemento(selettore) {
        const e = await this.manda('POST', '/element', { using: 'css selector', value: selettore });
        return Object.values(e)[0];
    }
    async clic(selettore) {
        await this.manda('POST', `/element/${await this.elemento(selettore)}/click`, {});
    }
    // A pen's tap where the engine's driver has no touch: a pointer that is
    // not a mouse, pressed and lifted at the button's centre.
    async tocca(selettore) {
        const id = await this.elemento(selettore);
        await this.manda('POST', '/actions', {
            actions: [{
                type: 'pointer', id: 'dito', parameters: { pointerType: 'pen' },
                actions: [{ type: 'pointerMove', origin: { 'element-6066-11e4-a52e-4f735466cecf': id }, x: 0, y: 0 },
                    { type: 'pointerDown', button: 0 }, { type: 'pointerUp', button: 0 }],
            }],
        });
    }
    async aspetta(fn, { timeout = 5000, args = [] } = {}) {
        const fine = Date.now() + timeout;
        for (;;) {
            if (await this.valuta(fn, ...args))
                return;
            if (Date.now() > fine)
                falla(`waited ${timeout} ms in vain for ${cosa(fn)}`);
            await new Promise(r => setTimeout(r, 20));
        }
    }
}

// A virtual X server of its own, on the display it picks and tells.
function avviaXvfb() {
    return new Promise((fatto, errore) => {
        const x = spawn('Xvfb', ['-displayfd', '3', '-screen', '0', '1024x768x24', '-nolisten', 'tcp'],
            { stdio: ['ignore', 'ignore', 'ignore', 'pipe'] });
        let letto = '';
        x.stdio[3].on('data', d => {
            letto += d;
            if (letto.includes('\n'))
                fatto({ processo: x, schermo: `:${letto.trim()}` });
        });
        x.on('exit', c => errore(new Error(`Xvfb ended with ${c}`)));
    });
}

// WebKit's driver runs the test's scripts in the page from strings, as an
// eval would, which the page's policy refuses (it allows no eval and demands
// trusted types): in WebKit the tests play a copy of the page whose policy
// allows the driver's evals, every other rule of it as it is. The copies
// come from a server of the test's own, which sends with each the copy's
// policy to report on, and takes the reports: the breaches of the page's
// own rules, from the first byte on. The page as it is starts in WebKit
// too: partenza reads its first turn by the driver's element calls, which
// run no script in the page.
const soloWasm = " 'wasm-unsafe-eval';";
const tipiFidati = " require-trusted-types-for 'script';";
const politica = testo => testo.match(/<meta http-equiv="Content-Security-Policy" content="([^"]*)">/)?.[1];

function perIlDriver(testo, file) {
    for (const regola of [soloWasm, tipiFidati])
        atteso(testo.split(regola).length === 2, `${file} has not one "${regola}" in its policy`);
    return testo.replace(soloWasm, " 'unsafe-eval';").replace(tipiFidati, '');
}

async function serverDiProva() {
    const pagine = new Map();
    const violazioni = [];
    const server = http.createServer((richiesta, risposta) => {
        if (richiesta.method === 'POST') {
            let corpo = '';
            richiesta.on('data', d => { corpo += d; });
            richiesta.on('end', () => {
                const r = JSON.parse(corpo)['csp-report'] ?? {};
                violazioni.push(`${r['effective-directive']} refused ${r['blocked-uri'] || 'inline'}`);
                risposta.writeHead(204).end();
            });
            return;
        }
        const testo = pagine.get(new URL(richiesta.url, 'http://x').pathname);
        if (testo === undefined) {
            risposta.writeHead(404).end();
            return;
        }
        risposta.writeHead(200, { 'content-type': 'text/html; charset=utf-8',
            'content-security-policy-report-only': `${politica(testo)}; report-uri /violazione` });
        risposta.end(testo);
    });
    await new Promise(r => server.listen(0, '127.0.0.1', r));
    let n = 0;
    return {
        violazioni,
        // The address of the page with the text given.
        indirizzo(testo, file) {
            const via = `/${++n}/${path.basename(file)}`;
            pagine.set(via, testo);
            return `http://127.0.0.1:${server.address().port}${via}`;
        },
        chiudi: () => server.close(),
    };
}

export async function avviaWebKit(lingua) {
    const x = await avviaXvfb();
    const porta = await portaLibera();
    const lang = { LANG: lingua.replace('-', '_') + '.UTF-8', LANGUAGE: lingua.replace('-', '_') };
    const driver = spawn(webkitDriver, [`--port=${porta}`, '--host=127.0.0.1'],
        { env: { ...process.env, ...lang, DISPLAY: x.schermo }, stdio: 'ignore' });
    const base = `http://127.0.0.1:${porta}`;
    // Until the driver listens, as long as a busy machine takes to start it.
    let sessione;
    for (const fine = Date.now() + 30000; !sessione;) {
        try {
            const r = await fetch(`${base}/session`, {
                method: 'POST',
                body: JSON.stringify({ capabilities: { alwaysMatch: {
                    'webkitgtk:browserOptions': { binary: miniBrowser, args: ['--automation'] },
                } } }),
            });
            sessione = (await r.json()).value.sessionId;
        } catch (e) {
            if (Date.now() > fine)
                falla(`WebKitWebDriver did not answer in 30 s: ${e.message}`);
            await new Promise(r => setTimeout(r, 25));
        }
    }
    const p = new PaginaWebDriver(`${base}/session/${sessione}`);
    const server = await serverDiProva();
    p.violazioni = async () => [...server.violazioni];
    return {
        motore: 'webkit',
        async apri(file, { larghezza = 556, altezza = 397 } = {}) {
            await p.manda('POST', '/window/rect', { width: larghezza, height: altezza });
            await p.manda('POST', '/url', { url: server.indirizzo(perIlDriver(readFileSync(file, 'utf8'), file), file) });
            return p;
        },
        // The page as it is, to its first turn: the breaches of its policy.
        async partenza(file, { timeout = 5000 } = {}) {
            const prima = server.violazioni.length;
            await p.manda('POST', '/url', { url: server.indirizzo(readFileSync(file, 'utf8'), file) });
            const turno = await p.elemento('#Text4');
            for (const fine = Date.now() + timeout; await p.manda('GET', `/element/${turno}/property/value`) !== '1';) {
                if (Date.now() > fine)
                    falla(`the page as it is did not start in WebKit within ${timeout} ms: ${server.violazioni.slice(prima).join('; ')}`);
                await new Promise(r => setTimeout(r, 20));
            }
            return server.violazioni.slice(prima);
        },
        async chiudi() {
            server.chiudi();
            await p.manda('DELETE', '');
            driver.kill();
            x.processo.removeAllListeners('exit');
            x.processo.kill();
        },
    };
}
