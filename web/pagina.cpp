#include "pagina.h"

#include "disposizione.h"
#include "elenco.h"
#include "tasti.h"

#include <emscripten/em_js.h>
#include <emscripten/emscripten.h>
#include <emscripten/html5.h>

#include <optional>
#include <utility>

namespace soldelle {

namespace d = disposizione;

namespace {

// The few DOM operations the page needs, straight in JavaScript: the
// elements are the ones guscio wrote, found by their designer names.
// clang-format off
EM_JS(void, scriviValore, (const char *id, const char *testo), {
    const e = document.getElementById(UTF8ToString(id));
    e.value = UTF8ToString(testo);
    adattaTesto(e);
});

EM_JS(void, nascondi, (const char *id, bool nascosto, const char *rifugio), {
    const e = document.getElementById(UTF8ToString(id));
    // A control hidden under the focus hands it to the first key, so the
    // keyboard and a screen reader never end up nowhere.
    if (nascosto && e.contains(document.activeElement))
        document.getElementById(UTF8ToString(rifugio)).focus();
    e.hidden = nascosto;
    if (!nascosto)
        adattaTesto(e);
});

// The text of the element that describes the control (its aria-describedby).
EM_JS(void, descrivi, (const char *id, const char *testo), {
    const e = document.getElementById(UTF8ToString(id));
    document.getElementById(e.getAttribute('aria-describedby')).textContent = UTF8ToString(testo);
});

// The same words twice must be heard twice. Chromium tells assistive
// technology of new text only where a region's text changed, and Orca drops
// new text equal to the last it queued: so each kind of live region comes
// twice, the words go to the one that is empty while the other is emptied,
// and the second ends them with a no-break space, which Orca trims before
// speaking and no synthesizer says. Words said before the document has
// loaded (the first set's coins) wait until it has: Firefox tells of no
// change to a region made while it loads.
EM_JS(void, pronuncia, (const char *regione, const char *testo), {
    const nome = UTF8ToString(regione);
    const parole = UTF8ToString(testo);
    const di = () => {
        const primo = document.getElementById(nome + '1');
        const secondo = document.getElementById(nome + '2');
        const inPrimo = !primo.textContent;
        (inPrimo ? secondo : primo).replaceChildren();
        (inPrimo ? primo : secondo).replaceChildren(document.createTextNode(inPrimo ? parole : parole + String.fromCharCode(0xa0)));
    };
    if (document.readyState === 'complete')
        di();
    else
        addEventListener('load', () => setTimeout(di, 0), { once: true });
});

// The key's button shows pressed for a moment, as under a click.
EM_JS(void, premi, (const char *id), {
    const e = document.getElementById(UTF8ToString(id));
    e.classList.add('premuto');
    setTimeout(() => e.classList.remove('premuto'), 120);
});

EM_JS(void, daiFuoco, (const char *id), {
    document.getElementById(UTF8ToString(id)).focus();
});

// Whether the focus is on the named control, and the control shown.
EM_JS(bool, colFuoco, (const char *id), {
    const e = document.getElementById(UTF8ToString(id));
    return e === document.activeElement && !e.hidden;
});

// What the page does around the drill, set up once before the first set.
//
// Texts fitted to their boxes, as the desktop window fits them: a text too
// wide for its box (a long entry, a user's wider letter spacing) shrinks
// until it shows whole. In the next frame, once for each text that changed,
// before it is painted; every text again when the layout changes size.
//
// A whiteboard's fingers: each finger's tap on a key is one click, for as
// long as other fingers or a palm rest elsewhere, where the browser's own
// click waits for the last finger and is lost. A finger counts when it lifts
// over the key it went down on. The browser's own click after a touch is not
// made (and, where it is, not taken), so no tap counts twice.
EM_JS(void, preparaPagina, (), {
    const daAdattare = new Set();
    const adatta = e => {
        e.style.fontSize = "";
        if (e.hidden || !e.isConnected)
            return;
        const fuori = () => e.scrollWidth > e.clientWidth || e.scrollHeight > e.clientHeight;
        let px = parseFloat(getComputedStyle(e).fontSize);
        for (let i = 0; i < 40 && px > 4 && fuori(); ++i) {
            px = Math.max(4, px * Math.min(0.97, e.clientWidth / e.scrollWidth, Math.sqrt(e.clientHeight / e.scrollHeight)));
            e.style.fontSize = px + "px";
        }
    };
    globalThis.adattaTesto = e => {
        if (daAdattare.size === 0)
            requestAnimationFrame(() => {
                const tutti = [...daAdattare];
                daAdattare.clear();
                tutti.forEach(adatta);
            });
        daAdattare.add(e);
    };
    const ancoraTutti = () => document.querySelectorAll("#Form1>:not(.moneta):not(.muto)").forEach(adattaTesto);
    new ResizeObserver(ancoraTutti).observe(document.getElementById("Form1"));
    if (document.fonts)
        document.fonts.addEventListener("loadingdone", ancoraTutti);

    const dita = new Map();
    const lascia = e => {
        const tasto = dita.get(e.pointerId);
        if (!tasto)
            return null;
        dita.delete(e.pointerId);
        if (![...dita.values()].includes(tasto))
            tasto.classList.remove("premuto");
        return tasto;
    };
    addEventListener("pointerdown", e => {
        const tasto = e.pointerType === "touch" && e.target.closest && e.target.closest("#Form1 button");
        if (!tasto)
            return;
        dita.set(e.pointerId, tasto);
        tasto.classList.add("premuto");
    });
    addEventListener("pointerup", e => {
        const tasto = lascia(e);
        const sotto = tasto && document.elementFromPoint(e.clientX, e.clientY);
        if (sotto && tasto.contains(sotto))
            tasto.click();
    });
    addEventListener("pointercancel", lascia);
    for (const tasto of document.querySelectorAll("#Form1 button"))
        tasto.addEventListener("touchend", e => { if (e.cancelable) e.preventDefault(); }, { passive: false });
    addEventListener("click", e => {
        if (e.isTrusted && e.pointerType === "touch")
            e.stopPropagation();
    }, true);
});

// The decimal separator of the browser's language, into a buffer of n bytes.
EM_JS(void, separatoreLingua, (char *testo, int n), {
    const parte = new Intl.NumberFormat(navigator.language).formatToParts(1.5).find(p => p.type === 'decimal');
    stringToUTF8(parte ? parte.value : ',', testo, n);
});
// clang-format on

// The one code point of a UTF-8 text, or 0 when it has none or several: a
// key's name ("Enter", "Shift") is longer than one character.
char32_t unico(const std::string &testo)
{
    const auto *p = reinterpret_cast<const unsigned char *>(testo.data());
    const std::size_t n = testo.size();
    if (n == 0)
        return 0;
    std::size_t lunghezza = p[0] < 0x80         ? 1
                            : (p[0] >> 5) == 6  ? 2
                            : (p[0] >> 4) == 14 ? 3
                            : (p[0] >> 3) == 30 ? 4
                                                : 0;
    if (lunghezza == 0 || lunghezza != n)
        return 0;
    if (lunghezza == 1)
        return p[0];
    char32_t c = p[0] & (0x7F >> lunghezza);
    for (std::size_t i = 1; i < n; ++i) {
        if ((p[i] & 0xC0) != 0x80)
            return 0;
        c = (c << 6) | (p[i] & 0x3F);
    }
    return c;
}

// Every button of the action (of a key, the one typing carattere) shows
// pressed.
void mostraPremuti(d::Azione azione, char carattere = 0)
{
    for (const auto &v : d::voci)
        if (v.azione == azione && v.tasto == carattere)
            premi(v.nome);
}

Pagina *pagina = nullptr;

EM_BOOL allaTastiera(int, const EmscriptenKeyboardEvent *e, void *)
{
    unsigned modificatori = 0;
    if (e->ctrlKey)
        modificatori |= tasti::ctrl;
    if (e->altKey)
        modificatori |= tasti::alt;
    if (e->metaKey)
        modificatori |= tasti::meta;
    const bool tastierino = e->location == DOM_KEY_LOCATION_NUMPAD;
    // Taken keys do nothing else: Enter does not also click the focused button.
    return pagina->tasto(e->key, tastierino, modificatori);
}

EM_BOOL alClic(int, const EmscriptenMouseEvent *, void *voce)
{
    pagina->clic(*static_cast<const d::Voce *>(voce));
    return false;
}

void allaFinePausa(void *)
{
    pagina->finePausa();
}

void separatoreDopo(void *)
{
    pagina->leggiSeparatore();
}

// Called before the first frame is painted: the separator is read in the
// task after it.
EM_BOOL dopoIlPrimoFotogramma(double, void *)
{
    emscripten_set_timeout(separatoreDopo, 0, nullptr);
    return false;
}

// The decimal separator of the browser's language.
std::string separatoreDelBrowser()
{
    char testo[16] = {};
    separatoreLingua(testo, sizeof testo);
    return testo;
}

// The page's tests build it with a short pause, so that a game does not
// wait ten times the real one; the page a learner gets waits the drill's.
#ifdef SOLDELLE_PAUSA_DI_PROVA
constexpr int pausa = SOLDELLE_PAUSA_DI_PROVA;
#else
constexpr int pausa = millisecondiPausa;
#endif

} // namespace

Pagina::Pagina() : esercizio_(*this, ",") {}

void Pagina::leggiSeparatore()
{
    if (std::exchange(separatoreLetto, true))
        return;
    esercizio_.cambiaSeparatore(separatoreDelBrowser());
}

void Pagina::scrivi(Controllo c, const std::string &testo)
{
    testi[static_cast<std::size_t>(c)] = testo;
    // The expected amount stays here: no element, no attribute holds it.
    if (c == Controllo::Text1)
        return;
    scriviValore(std::string(nome(c)).c_str(), testo.c_str());
    // The verdict is heard with the focus that moves to "Ancora", as its
    // description, score and all: a live region would cut one off with the
    // other. It is written before "Ancora" shows.
    if (c == Controllo::Text7) {
        const int esatte = esercizio_.esatte();
        const auto detto = testo.empty() ? testo : letturaGiudizio(esatte, esatte + esercizio_.errate());
        descrivi(std::string(nome(Controllo::Command13)).c_str(), detto.c_str());
    }
}

std::string Pagina::leggi(Controllo c) const
{
    return testi[static_cast<std::size_t>(c)];
}

void Pagina::mostra(Controllo c, bool visibile)
{
    if (c == Controllo::Text1)
        return;
    nascondi(std::string(nome(c)).c_str(), !visibile, d::focusIniziale);
    // "Ancora" appears with the verdict: the keyboard player finds it under
    // Enter, as in the desktop window.
    if (visibile && c == Controllo::Command13)
        daiFuoco(std::string(nome(c)).c_str());
    // The feedback is spoken as it appears, at once.
    if (visibile && c == Controllo::Text2)
        pronuncia("avviso", leggi(c).c_str());
}

void Pagina::attesa(std::function<void()> poi)
{
    // The browser cannot wait inside a handler; its timer calls back. A page
    // that is closed meanwhile runs nothing more.
    dopoPausa = std::move(poi);
    emscripten_set_timeout(allaFinePausa, pausa, nullptr);
}

void Pagina::finePausa()
{
    if (auto poi = std::exchange(dopoPausa, nullptr))
        poi();
}

void Pagina::annunciaMonete(const std::string &elenco)
{
    // Heard again on demand: the turn's field, a Tab stop as in the desktop
    // window, describes the turn's coins (the entry display, which takes no
    // focus, would keep them from a screen reader in focus mode).
    descrivi(std::string(nome(Controllo::Text4)).c_str(), elenco.c_str());
    pronuncia("annuncio", elenco.c_str());
}

void Pagina::annunciaRisposta(const std::string &lettura)
{
    // Polite, like the coins: after whatever is being said.
    pronuncia("annuncio", lettura.c_str());
}

bool Pagina::tasto(const std::string &chiave, bool tastierino, unsigned modificatori)
{
    auto nome = tasti::Nome::altro;
    if (chiave == "Enter")
        nome = tasti::Nome::invio;
    else if (chiave == "Backspace")
        nome = tasti::Nome::indietro;
    else if (chiave == "Escape")
        nome = tasti::Nome::esci;
    else if (tastierino && (chiave == "." || chiave == "," || chiave == "Decimal" || chiave == "Separator"))
        // The keypad's decimal key, whichever character the layout gives it.
        nome = tasti::Nome::decimale;
    const auto t = tasti::perIlGioco(nome, unico(chiave), modificatori);
    if (!t)
        return false;
    leggiSeparatore();
    // Taken but ignored in the pause, as clicks are there.
    if (esercizio_.inPausa())
        return true;
    switch (t->comando) {
    case tasti::Comando::digita:
        mostraPremuti(d::Azione::tasto, t->carattere);
        esercizio_.digita(t->carattere);
        break;
    case tasti::Comando::cancella:
        mostraPremuti(d::Azione::cancella);
        esercizio_.cancella();
        break;
    case tasti::Comando::svuota: esercizio_.svuota(); break;
    case tasti::Comando::conferma:
        // Taken, Enter never clicks the focused button by itself: whether it
        // stands for "Ancora" there is the rule both windows share.
        if (ancoraAllInvio(esercizio_, colFuoco(std::string(soldelle::nome(Controllo::Command13)).c_str()))) {
            mostraPremuti(d::Azione::ancora);
            esercizio_.ricomincia();
            break;
        }
        mostraPremuti(d::Azione::ok);
        esercizio_.verifica();
        break;
    }
    return true;
}

void Pagina::clic(const d::Voce &voce)
{
    leggiSeparatore();
    esegui(esercizio_, voce);
}

} // namespace soldelle

int main()
{
    using namespace soldelle;
    static Pagina finestra;
    pagina = &finestra;
    emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_DOCUMENT, nullptr, false, allaTastiera);
    // Mouse, pen, a finger (through preparaPagina) and a screen reader's
    // activation of the button alike end in a click.
    for (const auto &v : disposizione::voci)
        if (v.tipo == disposizione::pulsante) {
            const std::string selettore = std::string("#") + v.nome;
            emscripten_set_click_callback(selettore.c_str(), const_cast<disposizione::Voce *>(&v), false,
                                          alClic);
        }
    preparaPagina();
    finestra.esercizio().nuovoTurno();
    emscripten_request_animation_frame(dopoIlPrimoFotogramma, nullptr);
    return 0;
}
