// The start of emcc's code, which emcc puts at its head (--pre-js): the
// WebAssembly that the page holds in base64 (codice.html) decoded and
// compiled at once, so that main runs before the rest of the page is
// parsed and the first frame has its coins. A browser that will not compile
// so much on its main thread compiles in the background. What comes of the
// instance is emcc's; a start that fails shows the guard's message
// (guardia.js), which emcc would only log.
/* global Module, guasto, guastato */

// The browser's own decoder where it has one; else atob's string, byte by byte.
function decodifica(testo) {
    if (Uint8Array.fromBase64)
        return Uint8Array.fromBase64(testo);
    const binario = atob(testo);
    const byte = new Uint8Array(binario.length);
    for (let i = 0; i < binario.length; ++i)
        byte[i] = binario.charCodeAt(i);
    return byte;
}

Module.instantiateWasm = (imports, ricevi) => {
    if (guastato())
        return {};
    const fallito = e => {
        console.error('Soldelle did not start:', e);
        guasto('avvio');
    };
    try {
        const codice = decodifica(document.getElementById('wasm').textContent);
        let modulo;
        try {
            modulo = new WebAssembly.Module(codice);
        } catch {
            WebAssembly.instantiate(codice, imports).then(r => ricevi(r.instance, r.module), fallito);
            return {};
        }
        const istanza = new WebAssembly.Instance(modulo, imports);
        ricevi(istanza, modulo);
        return istanza.exports;
    } catch (e) {
        fallito(e);
        return {};
    }
};
