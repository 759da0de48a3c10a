// The few DOM operations the page's C++ (pagina.cpp) calls, as an emcc
// library (--js-library): the elements are the ones guscio wrote from the
// layout table, found by their designer names, passed as C strings. What
// the drill does with them is the C++'s.
/* global mergeInto, LibraryManager, UTF8ToString, stringToUTF8, adattaTesto, daAdattare */

mergeInto(LibraryManager.library, {
    // The texts waiting to be fitted in the next frame.
    $daAdattare: '=new Set()',

    // Texts fitted to their boxes, as the desktop window fits them: a text too
    // wide for its box (a long entry, a user's wider letter spacing) shrinks
    // until it shows whole. In the next frame, once for each text that
    // changed, before it is painted.
    $adattaTesto__deps: ['$daAdattare'],
    $adattaTesto: function (elemento) {
        const adatta = e => {
            e.style.fontSize = '';
            if (e.hidden || !e.isConnected)
                return;
            const fuori = () => e.scrollWidth > e.clientWidth || e.scrollHeight > e.clientHeight;
            let px = parseFloat(getComputedStyle(e).fontSize);
            for (let i = 0; i < 40 && px > 4 && fuori(); ++i) {
                px = Math.max(4, px * Math.min(0.97, e.clientWidth / e.scrollWidth,
                    Math.sqrt(e.clientHeight / e.scrollHeight)));
                e.style.fontSize = px + 'px';
            }
        };
        if (daAdattare.size === 0)
            requestAnimationFrame(() => {
                const tutti = [...daAdattare];
                daAdattare.clear();
                tutti.forEach(adatta);
            });
        daAdattare.add(elemento);
    },

    scriviValore__deps: ['$adattaTesto'],
    scriviValore: function (id, testo) {
        const e = document.getElementById(UTF8ToString(id));
        e.value = UTF8ToString(testo);
        adattaTesto(e);
    },

    nascondi__deps: ['$adattaTesto'],
    nascondi: function (id, nascosto, rifugio) {
        const e = document.getElementById(UTF8ToString(id));
        // A control hidden under the focus hands it to the first key, so the
        // keyboard and a screen reader never end up nowhere.
        if (nascosto && e.contains(document.activeElement))
            document.getElementById(UTF8ToString(rifugio)).focus();
        e.hidden = !!nascosto;
        if (!nascosto)
            adattaTesto(e);
    },

    // Into the element that describes the control (its aria-describedby).
    descrivi: function (id, testo) {
        const e = document.getElementById(UTF8ToString(id));
        document.getElementById(e.getAttribute('aria-describedby')).textContent = UTF8ToString(testo);
    },

    // The same words twice must be heard twice. Chromium tells assistive
    // technology of new text only where a region's text changed, and Orca
    // drops new text equal to the last it queued: so each kind of live region
    // comes twice, the words go to the one that is empty while the other is
    // emptied, and the second ends them with a no-break space, which Orca
    // trims before speaking and no synthesizer says. Words said before the
    // document has loaded (the first set's coins) wait until it has: Firefox
    // tells of no change to a region made while it loads.
    pronuncia: function (regione, testo) {
        const nome = UTF8ToString(regione);
        const parole = UTF8ToString(testo);
        const di = () => {
            const primo = document.getElementById(nome + '1');
            const secondo = document.getElementById(nome + '2');
            const inPrimo = !primo.textContent;
            (inPrimo ? secondo : primo).replaceChildren();
            (inPrimo ? primo : secondo).replaceChildren(document.createTextNode(inPrimo ? parole : parole + '\u00a0'));
        };
        if (document.readyState === 'complete')
            di();
        else
            addEventListener('load', () => setTimeout(di, 0), { once: true });
    },

    // The key's button shows pressed for a moment, as under a click.
    mostraPremuto: function (id, millisecondi) {
        const e = document.getElementById(UTF8ToString(id));
        e.classList.add('premuto');
        setTimeout(() => e.classList.remove('premuto'), millisecondi);
    },

    fuocoA: function (id) {
        document.getElementById(UTF8ToString(id)).focus();
    },

    // Whether the focus is on the named control, and the control shown.
    colFuoco: function (id) {
        const e = document.getElementById(UTF8ToString(id));
        return e === document.activeElement && !e.hidden;
    },

    // What the page does around the drill, set up once before the first set.
    //
    // Every text fitted again when the layout changes size.
    //
    // A whiteboard's fingers: each finger's tap on a key is one click, for as
    // long as other fingers or a palm rest elsewhere, where the browser's own
    // click waits for the last finger and is lost. A finger counts when it
    // lifts over the key it went down on. The browser's own click after a
    // touch is not made (and, where it is, not taken), so no tap counts twice.
    preparaPagina__deps: ['$adattaTesto'],
    preparaPagina: function () {
        const ancoraTutti = () => document.querySelectorAll('#Form1>:not(.moneta):not(.muto)').forEach(adattaTesto);
        new ResizeObserver(ancoraTutti).observe(document.getElementById('Form1'));
        if (document.fonts)
            document.fonts.addEventListener('loadingdone', ancoraTutti);

        const dita = new Map();
        const lascia = e => {
            const tasto = dita.get(e.pointerId);
            if (!tasto)
                return null;
            dita.delete(e.pointerId);
            if (![...dita.values()].includes(tasto))
                tasto.classList.remove('premuto');
            return tasto;
        };
        addEventListener('pointerdown', e => {
            const tasto = e.pointerType === 'touch' && e.target.closest && e.target.closest('#Form1 button');
            if (!tasto)
                return;
            dita.set(e.pointerId, tasto);
            tasto.classList.add('premuto');
        });
        addEventListener('pointerup', e => {
            const tasto = lascia(e);
            const sotto = tasto && document.elementFromPoint(e.clientX, e.clientY);
            if (sotto && tasto.contains(sotto))
                tasto.click();
        });
        addEventListener('pointercancel', lascia);
        for (const tasto of document.querySelectorAll('#Form1 button'))
            tasto.addEventListener('touchend', e => {
                if (e.cancelable)
                    e.preventDefault();
            }, { passive: false });
        addEventListener('click', e => {
            if (e.isTrusted && e.pointerType === 'touch')
                e.stopPropagation();
        }, true);
    },

    // The decimal separator of the browser's language, into a buffer of n bytes.
    separatoreLingua: function (testo, n) {
        const parte = new Intl.NumberFormat(navigator.language).formatToParts(1.5).find(p => p.type === 'decimal');
        stringToUTF8(parte ? parte.value : ',', testo, n);
    },
});
