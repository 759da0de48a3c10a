// The page as files: node file.mjs <soldelle.html> <sito/index.html>
// <emcc's .js> <emcc's .wasm in base64>. The single file is one file a
// teacher can copy, within 400 KB. Both pages hold emcc's JavaScript and
// WebAssembly byte for byte as emcc wrote them (the page starts its code
// through emcc's own hooks, and no edit of emcc's output can break with the
// next emcc), and state a strict policy: scripts and styles only by their
// hashes, WebAssembly but no eval, trusted types required. That the pages
// keep to their policy, and load nothing else, is watched in the browsers.
import { readFileSync, statSync } from 'node:fs';

const [pagina, sito, codice, wasm] = process.argv.slice(2);
const massimo = 400 * 1024;
let guasti = 0;
const falla = messaggio => {
    console.error(`file: FAILED: ${messaggio}`);
    guasti += 1;
};

const byte = statSync(pagina).size;
console.log(`soldelle.html: ${byte} bytes, at most ${massimo}`);
if (byte > massimo)
    falla(`the page is ${byte} bytes, more than ${massimo}`);

const hash = /^'sha256-[A-Za-z0-9+/]{43}='$/;
for (const file of [pagina, sito]) {
    const testo = readFileSync(file, 'utf8');
    for (const [nome, uscita] of [["emcc's JavaScript", codice], ["emcc's WebAssembly", wasm]])
        if (!testo.includes(readFileSync(uscita, 'utf8').trimEnd()))
            falla(`${file} does not hold ${nome} (${uscita}) as emcc wrote it`);

    const politiche = [...testo.matchAll(/<meta http-equiv="Content-Security-Policy" content="([^"]*)">/g)];
    if (politiche.length !== 1) {
        falla(`${file} states ${politiche.length} policies, not one`);
        continue;
    }
    const regole = new Map(politiche[0][1].split(';').map(r => r.trim().split(/\s+/)).filter(r => r[0])
        .map(([nome, ...valori]) => [nome, valori]));
    const vale = (nome, atteso) => {
        const valori = regole.get(nome)?.join(' ');
        if (valori !== atteso)
            falla(`${file}: ${nome} is "${valori}", not "${atteso}"`);
    };
    vale('default-src', "'none'");
    vale('require-trusted-types-for', "'script'");
    const script = regole.get('script-src') ?? [];
    if (!script.includes("'wasm-unsafe-eval'") || script.some(v => v !== "'wasm-unsafe-eval'" && !hash.test(v)))
        falla(`${file}: script-src allows "${script.join(' ')}", not only hashes and WebAssembly`);
    const stili = regole.get('style-src') ?? [];
    if (!stili.length || stili.some(v => !hash.test(v)))
        falla(`${file}: style-src allows "${stili.join(' ')}", not only hashes`);
}
process.exitCode = guasti ? 1 : 0;
