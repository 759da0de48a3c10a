// Writes the page's HTML and CSS from the layout table: every control of the
// table as an element placed and sized in proportion to the window, so the
// whole layout, fonts included, grows with the browser window; the coin
// pictures inlined once each. What the controls do is the page's code
// (pagina.cpp), which emcc compiles to its JavaScript and its WebAssembly;
// both go into the page here, the WebAssembly as base64.
//
// guscio <page.html> <reference.html> <emcc's .js> <emcc's .wasm>
//        <eight coin pictures, 2 euro first>
// The reference page has the same look and a fixed set of coins showing, and
// no code: the floor the page's start-up is measured against.
#include "disposizione.h"
#include "tagli.h"

#include <algorithm>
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

std::string base64(const std::string &dati)
{
    static constexpr char alfabeto[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string fuori;
    fuori.reserve((dati.size() + 2) / 3 * 4);
    std::size_t i = 0;
    for (; i + 2 < dati.size(); i += 3) {
        const unsigned v = (static_cast<unsigned char>(dati[i]) << 16) |
                           (static_cast<unsigned char>(dati[i + 1]) << 8) |
                           static_cast<unsigned char>(dati[i + 2]);
        for (int k = 18; k >= 0; k -= 6)
            fuori += alfabeto[(v >> k) & 63];
    }
    if (const auto resto = dati.size() - i; resto > 0) {
        unsigned v = static_cast<unsigned char>(dati[i]) << 16;
        if (resto == 2)
            v |= static_cast<unsigned char>(dati[i + 1]) << 8;
        fuori += alfabeto[(v >> 18) & 63];
        fuori += alfabeto[(v >> 12) & 63];
        fuori += resto == 2 ? alfabeto[(v >> 6) & 63] : '=';
        fuori += '=';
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
    aggiungi(d::voce("Label1"));
    for (const auto &v : d::voci)
        if (v.tipo == d::immagine)
            aggiungi(&v);
    for (const char *nome : d::ordineFocus)
        aggiungi(d::voce(nome));
    for (const auto &v : d::voci)
        aggiungi(&v);
    return elenco;
}

std::string stile(const std::vector<std::string> &figure)
{
    std::ostringstream css;
    css << R"(html,body{margin:0;height:100%;overflow:hidden;background:#efefef}
body{display:grid;place-items:center}
#Form1{position:relative;width:min(100vw,calc(100vh*)"
        << d::larghezzaFinestra << '/' << d::altezzaFinestra << R"());aspect-ratio:)" << d::larghezzaFinestra
        << '/' << d::altezzaFinestra << R"(;container-type:size;
font-family:"MS Sans Serif","Microsoft Sans Serif","Liberation Sans",Arial,sans-serif;color:#000;
-webkit-user-select:none;user-select:none;touch-action:manipulation}
#Form1>*{position:absolute;box-sizing:border-box;margin:0;padding:0;font-family:inherit;color:inherit}
#Form1>[hidden]{display:none}
button{background:#fbfbfb;border:1px solid #b4b4b4;border-radius:.25em;cursor:pointer}
button:active,button.premuto{background:#d9d9d9}
button:focus-visible{outline:2px solid #3584e4;outline-offset:1px}
input{background:#fff;border:1px solid #b4b4b4;border-radius:.15em;text-align:left;outline:none}
.centrato{text-align:center}
.senzaBordo{border:none}
.sfondoBarre{background:#d9d9d9}
.etichetta{white-space:nowrap;line-height:1.15}
.moneta{background-size:100% 100%;background-repeat:no-repeat}
.muto{position:absolute;width:1px;height:1px;overflow:hidden;clip-path:inset(50%);white-space:nowrap}
)";
    for (std::size_t k = 0; k < figure.size(); ++k)
        css << ".m" << k << "{background-image:url(data:image/webp;base64," << base64(figure[k]) << ")}\n";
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
        css << "}\n";
    }
    return css.str();
}

// mostrate: the coin slots the reference page shows, with turn 1 written; on
// the real page every slot is hidden and every field empty until the drill
// draws the first set.
std::string corpoPagina(const std::set<std::string> &mostrate)
{
    std::ostringstream h;
    // The drill's area is a toolbar: a screen reader in its browse mode
    // (Orca's, by default) passes every key to a toolbar's buttons and
    // fields, so digits, "," and Enter reach the drill with no mode switch,
    // and Tab walks the same stops as in the desktop window.
    h << "<main>\n<div id=\"Form1\" role=\"toolbar\" aria-label=\"Soldelle\">\n";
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
              << (id == d::focusIniziale ? " autofocus" : "") << attr << '>' << html(v->testo)
              << "</button>\n";
            break;
        case d::campo:
            // A display the learner cannot edit: the drill writes it. Read
            // only, never disabled: the entry display carries the coins in
            // words, which a screen reader says again when Tab reaches it.
            h << "<input type=\"text\" id=\"" << id << "\" class=\"" << classi.substr(classi.empty() ? 0 : 1)
              << "\" aria-label=\"" << html(v->accessibile) << "\" readonly autocomplete=\"off\"" << attr;
            if (!mostrate.empty() && id == soldelle::nome(soldelle::Controllo::Text4))
                h << " value=\"1\"";
            h << ">\n";
            break;
        case d::etichetta:
            h << "<div id=\"" << id << "\" class=\"etichetta" << classi << '"' << attr << '>'
              << html(v->testo) << "</div>\n";
            break;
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
    h << "</div>\n</main>\n";
    return h.str();
}

// Before emcc's code (its minimal runtime, which takes the WebAssembly
// from Module.wasm): the WebAssembly decoded from base64, and compiled at
// once when emcc's code asks for it, so main runs before the document is
// parsed and the first frame has its coins; a browser that will not compile
// on its main thread compiles in the background. The browser's own base64
// decoder, where it has one, is several milliseconds faster than a loop over
// atob's characters, which runs before any of it is optimised.
constexpr const char *avvio = R"(<script>
function decodifica(base64) {
    if (Uint8Array.fromBase64)
        return Uint8Array.fromBase64(base64);
    const testo = atob(base64);
    const codice = new Uint8Array(testo.length);
    for (let i = 0; i < testo.length; ++i)
        codice[i] = testo.charCodeAt(i);
    return codice;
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
var Module = { wasm: decodifica(")";

// The page's code: emcc's JavaScript, whose one call to
// WebAssembly.instantiate goes to istanzia, after the WebAssembly.
std::string codicePagina(std::string js, const std::string &wasm)
{
    constexpr std::string_view chiamata = "WebAssembly.instantiate(";
    const auto dove = js.find(chiamata);
    if (dove == std::string::npos || js.find(chiamata, dove + 1) != std::string::npos)
        throw std::runtime_error("emcc's code does not call WebAssembly.instantiate exactly once");
    if (js.find("</script") != std::string::npos)
        throw std::runtime_error("emcc's code holds </script");
    js.replace(dove, chiamata.size(), "istanzia(");
    return avvio + base64(wasm) + "\") };\n</script>\n<script>\n" + js + "\n</script>\n";
}

std::string pagina(const std::string &css, const std::string &corpo, const std::string &codice)
{
    return "<!doctype html>\n<html lang=\"it\">\n<head>\n<meta charset=\"utf-8\">\n"
           "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n"
           // Nothing to fetch: no icon, no other file, no other host.
           "<link rel=\"icon\" href=\"data:,\">\n"
           "<meta http-equiv=\"Content-Security-Policy\" content=\"default-src 'none'; img-src data:; "
           "style-src 'unsafe-inline'; script-src 'unsafe-inline' 'unsafe-eval'; connect-src data:\">\n"
           "<title>Soldelle</title>\n<style>\n" +
           css + "</style>\n</head>\n<body>\n" + corpo + codice + "</body>\n</html>\n";
}

} // namespace

int main(int argc, char **argv)
{
    if (argc != 5 + static_cast<int>(soldelle::tagli.size())) {
        std::cerr
            << "usage: guscio page.html reference.html code.js code.wasm <a picture a coin, 2 euro first>\n";
        return 2;
    }
    std::vector<std::string> file;
    for (int i = 3; i < argc; ++i) {
        std::ifstream f(argv[i], std::ios::binary);
        if (!f) {
            std::cerr << "guscio: cannot read " << argv[i] << '\n';
            return 1;
        }
        file.emplace_back(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
    }
    const std::vector<std::string> figure(file.begin() + 2, file.end());
    try {
        const auto css = stile(figure);
        std::ofstream(argv[1], std::ios::binary)
            << pagina(css, corpoPagina({}), codicePagina(file[0], file[1]));
        // The set of the desktop window's picture in the README: 2 + 1 euro,
        // 1 cent, two of 10 cent.
        const std::set<std::string> esempio = {"Image9", "Image11", "Image23", "Image17", "Image18"};
        std::ofstream(argv[2], std::ios::binary) << pagina(css, corpoPagina(esempio), "");
    } catch (const std::exception &e) {
        std::cerr << "guscio: " << e.what() << '\n';
        return 1;
    }
    return 0;
}
