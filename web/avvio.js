// The start of emcc's code, which emcc puts at its head (--pre-js): the
// WebAssembly that the page holds in base64 (codice.html) decoded and
// compiled at once, so that the page starts before the rest of it is
// parsed and the first frame has its coins. A browser that will not compile
// so much on its main thread compiles in the background. What comes of the
// instance is emcc's; a start that fails shows the guard's message
// (guardia.js), which emcc would only log: the WebAssembly one where the
// browser will not run any.
/* global Module, guasto, guastato, wasmPermesso */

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

// The page's own start (pagina.cpp) once the runtime is ready, at once
// where the WebAssembly compiled at once.
Module.onRuntimeInitialized = () => Module._inizia();

Module.instantiateWasm = (imports, ricevi) => {
    if (guastato())
        return {};
    const fallito = e => {
        console.error('Soldelle did not start:', e);
        guasto(wasmPermesso() ? 'avvio' : 'wasm');
    };
    try {
        const codice = decodifica(document.getElementById('wasm').textContent);
        let modulo;
        try {
            modulo = new WebAssembly.Module(codice);
        } catch (e) {
            if (!wasmPermesso())
                throw e;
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
