// The page as a file: node file.mjs <soldelle.html> <emcc's .js> <emcc's
// .wasm in base64>. One file a teacher can copy, within 400 KB, holding
// emcc's JavaScript and WebAssembly byte for byte as emcc wrote them: the
// page starts its code through emcc's own hooks, and no edit of emcc's
// output can break with the next emcc. That the page loads nothing else is
// watched in the browser, request by request.
import { readFileSync, statSync } from 'node:fs';

const [pagina, codice, wasm] = process.argv.slice(2);
const massimo = 400 * 1024;
const byte = statSync(pagina).size;
console.log(`soldelle.html: ${byte} bytes, at most ${massimo}`);
let guasti = 0;
const falla = messaggio => {
    console.error(`file: FAILED: ${messaggio}`);
    guasti += 1;
};
if (byte > massimo)
    falla(`the page is ${byte} bytes, more than ${massimo}`);
const testo = readFileSync(pagina, 'utf8');
for (const [nome, file] of [["emcc's JavaScript", codice], ["emcc's WebAssembly", wasm]]) {
    const atteso = readFileSync(file, 'utf8').trimEnd();
    if (!testo.includes(atteso))
        falla(`the page does not hold ${nome} (${file}) as emcc wrote it`);
}
process.exitCode = guasti ? 1 : 0;
