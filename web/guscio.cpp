// Writes the page's HTML and CSS from the layout table: every control of the
// table as an element placed and sized in proportion to the window, so the
// whole layout, fonts included, grows with the browser window; the coin
// pictures inlined once each. What the controls do is the page's code
// (pagina.cpp), which emcc compiles to one JavaScript file holding its
// WebAssembly; it goes into the page here.
//
// guscio <page.html> <reference.html> <site folder> <sw.js> <emcc's .js>
//        <eight coin pictures in base64, 2 euro first>
// The reference page has the same look and a fixed set of coins showing, and
// no code: the floor the page's start-up is measured against. The site
// folder gets the page as index.html, for a school's web server, and the
// service worker that keeps it offline, with the version of that page.
#include "disposizione.h"
#include "tagli.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <iterator>
#include <set>
#include <sstream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace d = soldelle::disposizione;

namespace {

// A text inside a JavaScript string in single quotes.
std::string senzaVirgolette(std::string_view testo)
{
    std::string fuori;
    for (const char c : testo) {
        if (c == '\'' || c == '\\')
            fuori += '\\';
        fuori += c;
    }
    return fuori;
}

std::string html(std::string_view testo)
{
    std::string fuori;
    for (const char c : testo)
        switch (c) {
        case '&': fuori += "&amp;"; break;
        case '<': fuori += "&lt;"; break;
        case '>': fuori += "&gt;"; break;
        case '"': fuori += "&quot;"; break;
        default: fuori += c;
        }
    return fuori;
}

// A share of the window's width or height, as CSS percentages of the window.
std::string quota(int twips, int intero)
{
    char testo[32];
    std::snprintf(testo, sizeof testo, "%.4f%%", 100.0 * twips / intero);
    return testo;
}

// Points at 96 dots per inch, as a share of the window's width: the font
// grows with the window like everything else.
std::string corpo(double punti)
{
    char testo[32];
    std::snprintf(testo, sizeof testo, "%.4fcqw",
                  punti * 96 / 72 * d::twipsPerPixel * 100 / d::larghezzaFinestra);
    return testo;
}

// The coin a picture slot shows, by its place in the coin table.
std::size_t posto(const d::Voce &v)
{
    if (const std::size_t k = d::postoMoneta(v); k < soldelle::fatti::risorseMonete.size())
        return k;
    throw std::runtime_error(std::string("no coin for ") + v.nome);
}

// The expected amount lives in the page's memory only: no element holds it.
bool nellaPagina(const d::Voce &v)
{
    return std::string_view(v.nome) != soldelle::nome(soldelle::Controllo::Text1);
}

// What the learner reads where the game cannot start: in a browser with
// JavaScript off, with no WebAssembly (switched off by a school's policy, or
// on an iPad in Lockdown Mode), or when the code fails to start.
constexpr const char *senzaScript =
    "Soldelle non può partire: in questo browser JavaScript è disattivato. Per giocare serve JavaScript: "
    "chiedi a chi gestisce questo computer di attivarlo, oppure apri la pagina con un altro browser.";
constexpr const char *senzaWasm =
    "Soldelle non può partire: questo browser non permette WebAssembly, che serve al gioco. Su iPad e "
    "iPhone lo spegne la Modalità di isolamento; altrove chiedi a chi gestisce questo computer, oppure "
    "apri la pagina con un browser aggiornato (Firefox, Chrome, Edge o Safari).";
constexpr const char *nonParte =
    "Soldelle non è riuscito a partire in questo browser. Prova a ricaricare la pagina; se non basta, "
    "aprila con un browser aggiornato (Firefox, Chrome, Edge o Safari).";

// The task, which the page reads first and has for its heading.
constexpr std::string_view consegna = "Label1";

// Reading order: the task, the coins, then the controls in the focus order
// (which is also the order Tab walks), then the other labels.
std::vector<const d::Voce *> ordine()
{
    std::vector<const d::Voce *> elenco;
    auto aggiungi = [&](const d::Voce *v) {
        if (!v)
            throw std::runtime_error("a control of the focus order is not in the table");
        if (nellaPagina(*v) && std::find(elenco.begin(), elenco.end(), v) == elenco.end())
            elenco.push_back(v);
    };
    aggiungi(d::voce(consegna));
    for (const auto &v : d::voci)
        if (v.tipo == d::immagine)
            aggiungi(&v);
    for (const char *nome : d::ordineFocus)
        aggiungi(d::voce(nome));
    for (const auto &v : d::voci)
        aggiungi(&v);
    return elenco;
}

std::string cq(double twips, int intero, const char *unita)
{
    char testo[32];
    std::snprintf(testo, sizeof testo, "%.4f%s", 100.0 * twips / intero, unita);
    return testo;
}

// Upright, a pixel of the arrangement's window as the page's window grows:
// as far as its width grows, or a share of its height, whichever is less,
// and never below a pixel. What the height gives beyond it goes to the
// heap's area, so a tablet's coins fill its width where a phone's keys grow.
constexpr double quotaAltezza = 0.88;
std::string pixelVerticale()
{
    char testo[64];
    std::snprintf(testo, sizeof testo, "max(1px,min(%.5fcqw,%.5fcqh))",
                  100.0 * d::twipsPerPixel / d::larghezzaVerticale,
                  100.0 * quotaAltezza * d::twipsPerPixel / d::altezzaVerticale);
    return testo;
}

// A length of the arrangement's window in twips, upright.
std::string lungo(int twips)
{
    std::ostringstream testo;
    testo << "calc(" << pixelVerticale() << " * " << static_cast<double>(twips) / d::twipsPerPixel << ')';
    return testo.str();
}

// Upright: each control where verticale puts it, its width a share of the
// window's, its height and font in pixels of the arrangement; the rows above
// the heap from the window's top, those below from its bottom, the heap's
// area between them. The coins keep the heap's shape, scaled as far as the
// area allows on both sides and centred in it.
std::string stileVerticale()
{
    const d::Posto &area = d::verticale[d::postoVerticale(d::mucchio)];
    const std::string u = pixelVerticale();
    std::ostringstream css;
    css << "@media (orientation:portrait){\n#Form1{width:max(" << d::pixel(d::larghezzaVerticale)
        << "px,100%);height:max(" << d::pixel(d::altezzaVerticale) << "px,100vh);aspect-ratio:auto}\n"
        << "@supports (height:100dvh){#Form1{height:max(" << d::pixel(d::altezzaVerticale)
        << "px,100dvh)}}\n"
        // Labels in the middle of their row's height, next to their fields.
        << ".etichetta{display:flex;align-items:center}\nh1.centrato{justify-content:center}\n";
    for (const auto &p : d::verticale) {
        if (p.nome == d::mucchio)
            continue;
        const d::Voce &v = *d::voce(p.nome);
        const bool sotto = p.alto >= area.alto + area.altezza;
        const std::string alto =
            sotto ? "calc(100cqh - " + lungo(d::altezzaVerticale - p.alto) + ")" : lungo(p.alto);
        const double punti = p.punti > 0 ? p.punti : v.carattere.punti;
        css << '#' << p.nome << "{left:" << cq(p.sinistra, d::larghezzaVerticale, "cqw") << ";top:" << alto
            << ";width:" << cq(p.larghezza, d::larghezzaVerticale, "cqw") << ";height:" << lungo(p.altezza)
            << ";font-size:calc(" << u << " * " << punti * 96 / 72 << ')';
        if (p.opzioni & d::centrato)
            css << ";text-align:center;justify-content:center";
        if (p.opzioni & d::aDestra)
            css << ";text-align:right;justify-content:flex-end";
        css << "}\n";
    }
    const d::Riquadro mucchio = d::riquadroMonete();
    const std::string altezzaArea = "(100cqh - " + lungo(d::altezzaVerticale - area.altezza) + ")";
    // One twip of the heap, as long as the area allows on both sides.
    std::ostringstream unita;
    unita << "min("
          << cq(static_cast<double>(area.larghezza) / mucchio.larghezza, d::larghezzaVerticale, "cqw") << ", "
          << altezzaArea << " / " << mucchio.altezza << ')';
    const std::string k = unita.str();
    const double centroX = area.sinistra + area.larghezza / 2.0;
    for (const auto &v : d::voci) {
        if (v.tipo != d::immagine)
            continue;
        const double dx = v.sinistra - mucchio.sinistra - mucchio.larghezza / 2.0;
        const double dy = v.alto - mucchio.alto - mucchio.altezza / 2.0;
        css << '#' << v.nome << "{left:calc(" << cq(centroX, d::larghezzaVerticale, "cqw") << " + " << k
            << " * " << dx << ");top:calc(" << lungo(area.alto) << " + " << altezzaArea << " / 2 + " << k
            << " * " << dy << ");width:calc(" << k << " * " << v.larghezza << ");height:calc(" << k << " * "
            << v.altezza << ")}\n";
    }
    css << "}\n";
    return css.str();
}

// Lying wide, a pixel of the arrangement's window as the page's window
// grows: as far as its height grows (its width, at this shape or wider,
// grows further), and never below a pixel.
std::string pixelOrizzontale()
{
    char testo[64];
    std::snprintf(testo, sizeof testo, "max(1px,min(%.5fcqh,%.5fcqw))",
                  100.0 * d::twipsPerPixel / d::altezzaOrizzontale,
                  100.0 * d::twipsPerPixel / d::larghezzaOrizzontale);
    return testo;
}

// A length of the arrangement's window, lying wide: so many of its pixels.
std::string lungoOrizzontale(double twips)
{
    std::ostringstream testo;
    testo << "calc(" << pixelOrizzontale() << " * " << twips / d::twipsPerPixel << ')';
    return testo.str();
}

// Lying wide: every height and the keypad's column in pixels of the
// arrangement, the keypad's column from the window's right edge; the heap's
// column takes the rest of the width, its controls and the heap's area each
// the share of it they have in the table; the task, across both columns,
// takes the window's width but the margins. The coins keep the heap's shape,
// as large as the area allows on both sides and centred in it.
std::string stileOrizzontale()
{
    const d::Posto &area = d::orizzontale[d::postoIn(d::orizzontale, d::mucchio)];
    const int margine = area.sinistra + area.larghezza; // the heap's column's right edge
    const std::string u = pixelOrizzontale();
    // The heap's column, as wide as the window leaves it.
    const std::string colonna = "(100cqw - " + lungoOrizzontale(d::larghezzaOrizzontale - margine) + ")";
    const auto nellaColonna = [&](double twips) {
        std::ostringstream testo;
        testo << "calc(" << colonna << " * " << twips / margine << ')';
        return testo.str();
    };
    std::ostringstream css;
    css << "@media (orientation:landscape) and (min-aspect-ratio:" << d::larghezzaOrizzontale << '/'
        << d::altezzaOrizzontale << ") and (max-height:" << d::altezzaMassimaOrizzontale << "px){\n"
        << "#Form1{width:max(" << d::pixel(d::larghezzaOrizzontale) << "px,100%);height:max("
        << d::pixel(d::altezzaOrizzontale) << "px,100vh);aspect-ratio:auto}\n"
        << "@supports (height:100dvh){#Form1{height:max(" << d::pixel(d::altezzaOrizzontale)
        << "px,100dvh)}}\n"
        << ".etichetta{display:flex;align-items:center}\nh1.centrato{justify-content:center}\n";
    for (const auto &p : d::orizzontale) {
        if (p.nome == d::mucchio)
            continue;
        std::string sinistra, larghezza;
        switch (d::colonna(p)) {
        case d::Colonna::mucchio:
            sinistra = nellaColonna(p.sinistra);
            larghezza = nellaColonna(p.larghezza);
            break;
        case d::Colonna::tastiera:
            sinistra = "calc(100cqw - " + lungoOrizzontale(d::larghezzaOrizzontale - p.sinistra) + ")";
            larghezza = lungoOrizzontale(p.larghezza);
            break;
        case d::Colonna::traverso:
            sinistra = lungoOrizzontale(p.sinistra);
            larghezza = "calc(100cqw - " + lungoOrizzontale(d::larghezzaOrizzontale - p.larghezza) + ")";
            break;
        }
        const d::Voce &v = *d::voce(p.nome);
        const double punti = p.punti > 0 ? p.punti : v.carattere.punti;
        css << '#' << p.nome << "{left:" << sinistra << ";top:" << lungoOrizzontale(p.alto)
            << ";width:" << larghezza << ";height:" << lungoOrizzontale(p.altezza) << ";font-size:calc(" << u
            << " * " << punti * 96 / 72 << ')';
        if (p.opzioni & d::centrato)
            css << ";text-align:center;justify-content:center";
        if (p.opzioni & d::aDestra)
            css << ";text-align:right;justify-content:flex-end";
        css << "}\n";
    }
    const d::Riquadro mucchio = d::riquadroMonete();
    // One twip of the heap, as long as the area allows on both sides.
    std::ostringstream unita;
    unita << "min(" << colonna << " * " << static_cast<double>(area.larghezza) / margine << " / "
          << mucchio.larghezza << ", " << pixelOrizzontale() << " * "
          << static_cast<double>(area.altezza) / d::twipsPerPixel / mucchio.altezza << ')';
    const std::string k = unita.str();
    for (const auto &v : d::voci) {
        if (v.tipo != d::immagine)
            continue;
        const double dx = v.sinistra - mucchio.sinistra - mucchio.larghezza / 2.0;
        const double dy = v.alto - mucchio.alto - mucchio.altezza / 2.0;
        css << '#' << v.nome << "{left:calc(" << nellaColonna(area.sinistra + area.larghezza / 2.0) << " + "
            << k << " * " << dx << ");top:calc(" << lungoOrizzontale(area.alto + area.altezza / 2.0) << " + "
            << k << " * " << dy << ");width:calc(" << k << " * " << v.larghezza << ");height:calc(" << k
            << " * " << v.altezza << ")}\n";
    }
    css << "}\n";
    return css.str();
}

std::string stile(const std::vector<std::string> &figure)
{
    std::ostringstream css;
    // The layout fills the window as far as it can and never goes below its
    // design size: zoomed in, the browser scrolls it.
    css << R"(html{height:100%;background:#efefef}
body{margin:0;min-height:100%;display:grid}
main{display:grid}
#Form1{margin:auto;position:relative;width:max()"
        << d::pixel(d::larghezzaFinestra) << "px,min(100vw,calc(100vh*" << d::larghezzaFinestra << '/'
        << d::altezzaFinestra << R"()));aspect-ratio:)" << d::larghezzaFinestra << '/' << d::altezzaFinestra
        << R"(;container-type:size;overflow-x:clip;
font-family:"MS Sans Serif","Microsoft Sans Serif","Liberation Sans",Arial,sans-serif;color:#000;
-webkit-user-select:none;user-select:none;touch-action:manipulation}
#Form1>*{position:absolute;box-sizing:border-box;margin:0;padding:0;font-family:inherit;color:inherit}
#Form1>[hidden],#Form1[hidden]{display:none}
button{background:#fbfbfb;border:1px solid #b4b4b4;border-radius:.25em;cursor:pointer;touch-action:none}
button:active,button.premuto{background:#d9d9d9}
:focus-visible{outline:2px solid #3584e4;outline-offset:1px}
input{background:#fff;border:1px solid #b4b4b4;border-radius:.15em;text-align:left}
input:disabled{color:#000;-webkit-text-fill-color:#000;opacity:1}
.centrato{text-align:center}
.senzaBordo{border:none}
.sfondoBarre{background:#d9d9d9}
.etichetta{white-space:nowrap;line-height:1.15}
h1.etichetta{white-space:normal;text-wrap:balance}
.moneta{background-size:100% 100%;background-repeat:no-repeat}
.muto{position:absolute;width:1px;height:1px;overflow:hidden;clip-path:inset(50%);white-space:nowrap}
.guasto{max-width:36em;margin:auto;padding:1em;font:1.25em/1.4 "Liberation Sans",Arial,sans-serif;color:#000}
)";
    for (std::size_t k = 0; k < figure.size(); ++k)
        css << ".m" << k << "{background-image:url(data:image/webp;base64," << figure[k] << ")}\n";
    // Earlier rows lie on top; fields and buttons lie above every picture
    // and label.
    int z = 0;
    for (auto it = d::voci.rbegin(); it != d::voci.rend(); ++it) {
        const auto &v = *it;
        ++z;
        if (!nellaPagina(v))
            continue;
        const bool sopra = v.tipo == d::pulsante || v.tipo == d::campo;
        css << '#' << v.nome << "{left:" << quota(v.sinistra, d::larghezzaFinestra)
            << ";top:" << quota(v.alto, d::altezzaFinestra)
            << ";width:" << quota(v.larghezza, d::larghezzaFinestra)
            << ";height:" << quota(v.altezza, d::altezzaFinestra) << ";z-index:" << (sopra ? 100 : 0) + z;
        if (v.tipo != d::immagine) {
            css << ";font-size:" << corpo(v.carattere.punti)
                << ";font-weight:" << (v.carattere.stile & d::grassetto ? "bold" : "normal");
            if (v.carattere.stile & d::corsivo)
                css << ";font-style:italic";
        }
        if (v.tipo == d::campo && !(v.opzioni & d::centrato))
            css << ";padding:0 " << quota(d::margineTesto, d::larghezzaFinestra);
        css << "}\n";
    }
    css << stileVerticale() << stileOrizzontale();
    return css.str();
}

// The controls the page describes: the turn with its set's coins in words,
// "Ancora" with the verdict and its score.
constexpr std::array descritti = {"Text4", "Command13"};

std::string descritto(const std::string &id)
{
    for (const char *d : descritti)
        if (id == d)
            return " aria-describedby=\"descrizione" + id + '"';
    return "";
}

// mostrate: the coin slots the reference page shows, with turn 1 written; on
// the real page every slot is hidden and every field empty until the drill
// draws the first set.
std::string corpoPagina(const std::set<std::string> &mostrate)
{
    std::ostringstream h;
    // In place of the game when it cannot start: what the browser lacks.
    h << "<div id=\"guasto\" class=\"guasto\" role=\"alert\" hidden></div>\n"
      << "<noscript><p class=\"guasto\">" << html(senzaScript)
      << "</p></noscript>\n"
      // The drill's area is a toolbar: a screen reader in its browse mode
      // (Orca's, by default) passes every key to a toolbar's buttons and
      // fields, so digits, "," and Enter reach the drill with no mode switch,
      // and Tab walks the same stops as in the desktop window.
      << "<main>\n<div id=\"Form1\" role=\"toolbar\" aria-label=\"Soldelle\">\n";
    for (const auto *v : ordine()) {
        const std::string id = v->nome;
        bool nascosto = v->opzioni & d::nascosto;
        if (v->tipo == d::immagine)
            nascosto = !mostrate.count(id);
        const char *attr = nascosto ? " hidden" : "";
        std::string classi;
        if (v->opzioni & d::centrato)
            classi += " centrato";
        if (v->opzioni & d::senzaBordo)
            classi += " senzaBordo";
        if (v->opzioni & d::sfondoBarre)
            classi += " sfondoBarre";
        switch (v->tipo) {
        case d::pulsante:
            h << "<button type=\"button\" id=\"" << id << "\" aria-label=\"" << html(v->accessibile) << '"'
              << descritto(id) << (id == d::focusIniziale ? " autofocus" : "") << attr << '>' << html(v->testo)
              << "</button>\n";
            break;
        case d::campo:
            // A display the learner cannot edit: the drill writes it.
            h << "<input type=\"text\" id=\"" << id << "\" class=\"" << classi.substr(classi.empty() ? 0 : 1)
              << "\" aria-label=\"" << html(v->accessibile) << '"' << descritto(id)
              << (v->opzioni & d::disabilitato ? " disabled" : " readonly") << " autocomplete=\"off\""
              << attr;
            if (!mostrate.empty() && id == soldelle::nome(soldelle::Controllo::Text4))
                h << " value=\"1\"";
            h << ">\n";
            break;
        case d::etichetta: {
            // The task is the page's heading, which a screen reader jumps to.
            // A count's label is the label of its field.
            const auto didascalia = std::find_if(d::didascalie.begin(), d::didascalie.end(),
                                                 [&](const auto &k) { return id == k.etichetta; });
            const char *tag = id == consegna ? "h1" : didascalia != d::didascalie.end() ? "label" : "div";
            h << '<' << tag << " id=\"" << id << "\" class=\"etichetta" << classi << '"';
            if (didascalia != d::didascalie.end())
                h << " for=\"" << didascalia->campo << '"';
            h << attr << '>' << html(v->testo) << "</" << tag << ">\n";
            break;
        }
        case d::immagine:
            h << "<div id=\"" << id << "\" class=\"moneta m" << posto(*v) << "\" role=\"img\" aria-label=\""
              << html(v->accessibile) << '"' << attr << "></div>\n";
            break;
        }
    }
    // Spoken, never seen: the feedback at once, the coins of a new set and
    // the entry read back when the reader is free. Two regions of each kind,
    // used in turn (see pagina.cpp).
    for (const char *n : {"1", "2"})
        h << "<div id=\"avviso" << n
          << "\" class=\"muto\" aria-live=\"assertive\" aria-atomic=\"true\"></div>\n";
    for (const char *n : {"1", "2"})
        h << "<div id=\"annuncio" << n
          << "\" class=\"muto\" aria-live=\"polite\" aria-atomic=\"true\"></div>\n";
    h << "</div>\n";
    // What the page describes its controls with (pagina.cpp writes it):
    // never seen, read with the control.
    for (const char *id : descritti)
        h << "<div id=\"descrizione" << id << "\" hidden></div>\n";
    h << "</main>\n";
    return h.str();
}

// Before any other code: the message in place of the game when the code
// cannot start.
std::string guardia()
{
    return std::string(R"(<script>
function guasto(testo) {
    const avviso = document.getElementById('guasto');
    if (!avviso.hidden)
        return;
    avviso.textContent = testo;
    avviso.hidden = false;
    document.getElementById('Form1').hidden = true;
}
// Until the drill has written its first turn, any error is a start that failed.
function inAvvio(e) {
    if (document.getElementById('Text4').value === '') {
        console.error('Soldelle did not start:', e.error || e.reason || e.message);
        guasto(")") +
           senzaVirgolette(nonParte) + R"(");
    }
}
addEventListener('error', inAvvio);
addEventListener('unhandledrejection', inAvvio);
if (typeof WebAssembly !== 'object')
    guasto(")" +
           senzaVirgolette(senzaWasm) + R"(");
</script>
)";
}

// Before emcc's code (its minimal runtime, which holds the WebAssembly as
// base64 and decodes it into Module.wasm): the WebAssembly compiled at once
// when emcc's code asks for it, so main runs before the document is parsed
// and the first frame has its coins; a browser that will not compile on its
// main thread compiles in the background. The browser's own base64 decoder,
// where it has one, decodes in place of emcc's loop, which runs before any
// of it is optimised and costs the first frame several milliseconds.
constexpr const char *avvio = R"(<script>
function decodifica(testo) {
    return Uint8Array.fromBase64 ? Uint8Array.fromBase64(testo) : base64Decode(testo);
}
function istanzia(codice, imports) {
    let modulo;
    try {
        modulo = new WebAssembly.Module(codice);
    } catch (e) {
        return WebAssembly.instantiate(codice, imports);
    }
    const risultato = { instance: new WebAssembly.Instance(modulo, imports), module: modulo };
    return { then: poi => poi(risultato) };
}
var Module = {};
</script>
)";

// Where emcc's code makes the one call to chiamata, the call to invece.
void sostituisci(std::string &js, std::string_view chiamata, std::string_view invece)
{
    const auto dove = js.find(chiamata);
    if (dove == std::string::npos || js.find(chiamata, dove + 1) != std::string::npos)
        throw std::runtime_error("emcc's code does not call " + std::string(chiamata) + " exactly once");
    js.replace(dove, chiamata.size(), invece);
}

// The page's code: emcc's JavaScript, whose one call to
// WebAssembly.instantiate goes to istanzia, and whose one decoding of its
// WebAssembly to decodifica.
std::string codicePagina(std::string js)
{
    if (js.find("</script") != std::string::npos)
        throw std::runtime_error("emcc's code holds </script");
    sostituisci(js, "WebAssembly.instantiate(", "istanzia(");
    sostituisci(js, "Module[\"wasm\"]=base64Decode(", "Module[\"wasm\"]=decodifica(");
    return guardia() + avvio + "<script>\n" + js + "\n</script>\n";
}

// sito: the page as index.html of the folder for a school's web server,
// with the manifest, the icons and the service worker beside it, which it
// registers once it has loaded. The single file fetches nothing at all.
std::string pagina(const std::string &css, const std::string &corpo, const std::string &codice,
                   bool sito = false)
{
    std::string testa =
        sito ? "<link rel=\"manifest\" href=\"manifest.webmanifest\">\n"
               "<link rel=\"icon\" href=\"icona-192.png\">\n"
               "<link rel=\"apple-touch-icon\" href=\"icona-192.png\">\n"
               "<meta name=\"theme-color\" content=\"#efefef\">\n"
               "<meta http-equiv=\"Content-Security-Policy\" content=\"default-src 'none'; "
               "img-src 'self' data:; style-src 'unsafe-inline'; script-src 'unsafe-inline' "
               "'unsafe-eval'; connect-src 'self' data:; manifest-src 'self'; worker-src 'self'\">\n"
             : "<link rel=\"icon\" href=\"data:,\">\n"
               "<meta http-equiv=\"Content-Security-Policy\" content=\"default-src 'none'; "
               "img-src data:; style-src 'unsafe-inline'; script-src 'unsafe-inline' "
               "'unsafe-eval'; connect-src data:\">\n";
    const std::string registra =
        sito ? "<script>\nif ('serviceWorker' in navigator)\n    addEventListener('load', () => "
               "navigator.serviceWorker.register('sw.js'));\n</script>\n"
             : "";
    return "<!doctype html>\n<html lang=\"it\">\n<head>\n<meta charset=\"utf-8\">\n"
           "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n"
           "<meta name=\"description\" content=\"Calcola l'importo delle monete in euro: un esercizio per "
           "la scuola.\">\n" +
           testa +
           "<title>Soldelle</title>\n<noscript><style>#Form1{display:none}</style></noscript>\n<style>\n" +
           css + "</style>\n</head>\n<body>\n" + corpo + codice + registra + "</body>\n</html>\n";
}

// A version of the site's page for its service worker: FNV-1a of the page.
std::string versione(const std::string &testo)
{
    std::uint64_t h = 0xcbf29ce484222325u;
    for (const unsigned char c : testo)
        h = (h ^ c) * 0x100000001b3u;
    char esadecimale[17];
    std::snprintf(esadecimale, sizeof esadecimale, "%016llx", static_cast<unsigned long long>(h));
    return esadecimale;
}

} // namespace

int main(int argc, char **argv)
{
    constexpr int prima = 5; // the first input file
    if (argc != prima + 1 + static_cast<int>(soldelle::tagli.size())) {
        std::cerr << "usage: guscio page.html reference.html site-folder sw.js code.js <a coin's picture in "
                     "base64 for each coin, 2 euro first>\n";
        return 2;
    }
    std::vector<std::string> file;
    for (int i = prima - 1; i < argc; ++i) {
        std::ifstream f(argv[i], std::ios::binary);
        if (!f) {
            std::cerr << "guscio: cannot read " << argv[i] << '\n';
            return 1;
        }
        file.emplace_back(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
    }
    const std::string sito = argv[3];
    std::string lavoratore = file[0];
    const std::vector<std::string> figure(file.begin() + 2, file.end());
    try {
        const auto css = stile(figure);
        const auto codice = codicePagina(file[1]);
        std::ofstream(argv[1], std::ios::binary) << pagina(css, corpoPagina({}), codice);
        // The set of the desktop window's picture in the README: 2 + 1 euro,
        // 1 cent, two of 10 cent.
        const std::set<std::string> esempio = {"Image9", "Image11", "Image23", "Image17", "Image18"};
        std::ofstream(argv[2], std::ios::binary) << pagina(css, corpoPagina(esempio), "");
        const auto indice = pagina(css, corpoPagina({}), codice, true);
        std::ofstream(sito + "/index.html", std::ios::binary) << indice;
        constexpr std::string_view segnaposto = "@VERSIONE@";
        const auto dove = lavoratore.find(segnaposto);
        if (dove == std::string::npos)
            throw std::runtime_error("the service worker has no " + std::string(segnaposto));
        lavoratore.replace(dove, segnaposto.size(), versione(indice));
        std::ofstream(sito + "/sw.js", std::ios::binary) << lavoratore;
    } catch (const std::exception &e) {
        std::cerr << "guscio: " << e.what() << '\n';
        return 1;
    }
    return 0;
}
