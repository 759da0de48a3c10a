#include "pagina.h"

#include "comandi.h"
#include "disposizione.h"
#include "tasti.h"

#include <emscripten/emscripten.h>
#include <emscripten/html5.h>

#include <utility>

// The few DOM operations the page needs, in pagina.js (an emcc library):
// the elements are the ones guscio wrote, found by their designer names.
extern "C" {
void scriviValore(const char *id, const char *testo);
void nascondi(const char *id, bool nascosto, const char *rifugio);
void descrivi(const char *id, const char *testo);
void pronuncia(const char *regione, const char *testo);
void mostraPremuto(const char *id, int millisecondi);
void fuocoA(const char *id);
bool colFuoco(const char *id);
void preparaPagina();
void separatoreLingua(char *testo, int n);
}

namespace soldelle {

namespace d = disposizione;

namespace {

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

Pagina *pagina = nullptr;

// A key event of the document read for the drill.
tasti::Pressione pressione(const EmscriptenKeyboardEvent &e)
{
    const std::string chiave = e.key;
    tasti::Pressione p{
        .carattere = unico(chiave), .ctrl = bool(e.ctrlKey), .alt = bool(e.altKey), .meta = bool(e.metaKey)};
    if (chiave == "Enter")
        p.nome = tasti::Nome::invio;
    else if (chiave == "Backspace")
        p.nome = tasti::Nome::indietro;
    else if (chiave == "Escape")
        p.nome = tasti::Nome::esci;
    else if (e.location == DOM_KEY_LOCATION_NUMPAD &&
             (chiave == "." || chiave == "," || chiave == "Decimal" || chiave == "Separator"))
        // The keypad's decimal key, whichever character the layout gives it.
        p.nome = tasti::Nome::decimale;
    return p;
}

EM_BOOL allaTastiera(int, const EmscriptenKeyboardEvent *e, void *)
{
    return pagina->tasto(pressione(*e));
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

void Pagina::annunciaGiudizio(const std::string &lettura)
{
    // Heard with the focus that moves to "Ancora", as its description: a
    // live region would cut one off with the other.
    descrivi(std::string(nome(Controllo::Command13)).c_str(), lettura.c_str());
}

void Pagina::daiFuoco(Controllo c)
{
    fuocoA(std::string(nome(c)).c_str());
}

bool Pagina::conFuoco(Controllo c) const
{
    return colFuoco(std::string(nome(c)).c_str());
}

bool Pagina::tasto(const tasti::Pressione &pressione)
{
    // Before the drill judges an answer with it.
    leggiSeparatore();
    const auto mossa = premi(esercizio_, pressione);
    if (mossa.premuto)
        mostraPremuto(mossa.premuto->nome, millisecondiPremuto);
    return mossa.presa;
}

void Pagina::clic(const d::Voce &voce)
{
    leggiSeparatore();
    esegui(esercizio_, voce);
}

} // namespace soldelle

// The page's start, which avvio.js calls once emcc's runtime is ready: in
// place of a main, whose return emcc's runtime would end by throwing, at a
// cost of a millisecond before the first frame.
extern "C" EMSCRIPTEN_KEEPALIVE void inizia()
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
}
