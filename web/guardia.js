// The page's first script: the message in place of the game when the game
// cannot start, and whether this browser lets WebAssembly run at all. The
// start (avvio.js) and any error before the first turn call guasto; the
// message for a browser without JavaScript is the page's noscript.
'use strict';

const messaggiGuasto = {
    wasm: 'Soldelle non può partire: questo browser non permette WebAssembly, che serve al gioco. Su iPad e ' +
        'iPhone lo spegne la Modalità di isolamento; altrove chiedi a chi gestisce questo computer, oppure ' +
        'apri la pagina con un browser aggiornato (Firefox, Chrome, Edge o Safari).',
    avvio: 'Soldelle non è riuscito a partire in questo browser. Prova a ricaricare la pagina; se non basta, ' +
        'aprila con un browser aggiornato (Firefox, Chrome, Edge o Safari).',
};

// The message of a failure (wasm, avvio) in place of the game: the first
// to come stays, as it is the cause of the others.
function guasto(quale) {
    const avviso = document.getElementById('guasto');
    if (!avviso.hidden)
        return;
    avviso.textContent = messaggiGuasto[quale];
    avviso.hidden = false;
    document.getElementById('Form1').hidden = true;
}

function guastato() {
    return !document.getElementById('guasto').hidden;
}

// Whether WebAssembly runs here: it may be missing (an iPad in Lockdown
// Mode) or refused, for a policy that does not allow it (a school's, sent
// by its server) refuses to compile any module, the smallest one too. Asked
// when the start has failed: the start that succeeds pays nothing for it.
function wasmPermesso() {
    try {
        return new WebAssembly.Module(Uint8Array.of(0, 0x61, 0x73, 0x6d, 1, 0, 0, 0)) instanceof WebAssembly.Module;
    } catch {
        return false;
    }
}

// Until the drill has written its first turn, any error is a start that failed.
function inAvvio(e) {
    if (document.getElementById('Text4').value === '') {
        console.error('Soldelle did not start:', e.error || e.reason || e.message);
        guasto('avvio');
    }
}

addEventListener('error', inAvvio);
addEventListener('unhandledrejection', inAvvio);
if (typeof WebAssembly !== 'object')
    guasto('wasm');
