// Writes the page: its shell (soldelle.html) filled with what the layout
// table gives (the controls, and their style from stile.cpp) beside the web
// files' own style and code, and emcc's output as emcc wrote it; then its
// policy, which allows the page's own scripts and styles by their hashes,
// and nothing else. What the controls do is the page's code (pagina.cpp,
// pagina.js, avvio.js); the look the table does not give is soldelle.css.
//
// guscio <shell.html> <style.css> <code.html> <guard.js> <file's head.html>
//        <site's head.html> <emcc's .js> <emcc's .wasm in base64> <sw.js>
//        <page.html> <reference.html> <site folder>
//        <eight coin pictures in base64, 2 euro first>
// The reference page has the same look and a fixed set of coins showing, and
// no code: the floor the page's start-up is measured against. The site
// folder gets the page as index.html, for a school's web server, and the
// service worker that keeps it offline, with the version of that page.
#include "disposizione.h"
#include "elenco.h"
#include "stile.h"
#include "tagli.h"

#include <QByteArray>
#include <QCryptographicHash>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <iterator>
#include <map>
#include <set>
#include <sstream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace d = soldelle::disposizione;

namespace {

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

// The controls the page describes, each by an element of the shell named
// "descrizione" and its own name: the turn with its set's coins in words,
// "Ancora" with the verdict and its score (pagina.js writes them).
constexpr std::array descritti = {"Text4", "Command13"};

std::string descritto(const std::string &id)
{
    for (const char *d : descritti)
        if (id == d)
            return " aria-describedby=\"descrizione" + id + '"';
    return "";
}

// The table's controls as elements. mostrate: the coin slots the reference
// page shows, with turn 1 written; on the real page every slot is hidden and
// every field empty until the drill draws the first set.
std::string controlli(const std::set<std::string> &mostrate)
{
    std::ostringstream h;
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
            h << "<button type=\"button\" id=\"" << id << "\" aria-label=\"" << html(soldelle::nomeDetto(*v))
              << '"' << descritto(id) << (id == d::focusIniziale ? " autofocus" : "") << attr << '>'
              << html(v->testo) << "</button>\n";
            break;
        case d::campo:
            // A display the learner cannot edit: the drill writes it.
            h << "<input type=\"text\" id=\"" << id << "\" class=\"" << classi.substr(classi.empty() ? 0 : 1)
              << "\" aria-label=\"" << html(soldelle::nomeDetto(*v)) << '"' << descritto(id)
              << (v->opzioni & d::disabilitato ? " disabled" : " readonly") << " autocomplete=\"off\""
              << attr;
            if (!mostrate.empty() && id == soldelle::nome(soldelle::Controllo::Text4))
                h << " value=\"1\"";
            h << ">\n";
            break;
        case d::etichetta: {
            // The task is the page's heading, which a screen reader jumps to.
            // A count's label is its field's.
            const auto didascalia = std::find_if(d::didascalie.begin(), d::didascalie.end(),
                                                 [&](const auto &k) { return id == k.etichetta; });
            const bool etichettaDi = didascalia != d::didascalie.end();
            const char *tag = id == consegna ? "h1" : etichettaDi ? "label" : "div";
            h << '<' << tag << " id=\"" << id << "\" class=\"etichetta" << classi << '"';
            if (etichettaDi)
                h << " for=\"" << didascalia->campo << '"';
            h << attr << '>' << html(v->testo) << "</" << tag << ">\n";
            break;
        }
        case d::immagine:
            h << "<div id=\"" << id << "\" class=\"moneta m" << posto(*v) << "\" role=\"img\" aria-label=\""
              << html(soldelle::nomeDetto(*v)) << '"' << attr << "></div>\n";
            break;
        }
    }
    return h.str();
}

// A web file's text with each @NAME@ in it replaced by its value: every
// name given appears exactly once, and no other. A value is not read again.
std::string riempi(std::string_view modello, const std::map<std::string, std::string> &valori)
{
    std::string fuori;
    std::set<std::string> visti;
    std::size_t da = 0;
    for (;;) {
        const auto inizio = modello.find('@', da);
        const auto fine = inizio == modello.npos ? modello.npos : modello.find('@', inizio + 1);
        if (fine == modello.npos)
            break;
        const std::string nome(modello.substr(inizio + 1, fine - inizio - 1));
        if (nome.empty() ||
            !std::all_of(nome.begin(), nome.end(), [](char c) { return c >= 'A' && c <= 'Z'; })) {
            fuori += modello.substr(da, fine - da);
            da = fine;
            continue;
        }
        const auto valore = valori.find(nome);
        if (valore == valori.end() || !visti.insert(nome).second)
            throw std::runtime_error("@" + nome + "@ is not a place to fill, or comes twice");
        fuori += modello.substr(da, inizio - da);
        fuori += valore->second;
        da = fine + 1;
    }
    fuori += modello.substr(da);
    if (visti.size() != valori.size())
        throw std::runtime_error("a place to fill is missing from a web file");
    return fuori;
}

// Where the policy lists the hashes, until they are known.
constexpr const char *segnoScript = "@@hashes of the scripts@@";
constexpr const char *segnoStili = "@@hashes of the styles@@";

// The hashes, as a policy lists them, of the page's inline scripts and of
// its styles, element by element in the page's order: what one holds is
// not looked into for another. A script with a type of its own is a data
// block, which no browser runs.
std::pair<std::string, std::string> hashes(std::string_view pagina)
{
    std::string script, stili;
    for (std::size_t dove = 0;;) {
        const auto s = pagina.find("<script", dove), t = pagina.find("<style", dove);
        dove = std::min(s, t);
        if (dove == pagina.npos)
            return {script, stili};
        const std::string_view chiude = dove == s ? "</script>" : "</style>";
        const auto testo = pagina.find('>', dove) + 1;
        const auto fine = pagina.find(chiude, testo);
        if (testo == 0 || fine == pagina.npos)
            throw std::runtime_error("an element of the page does not end: " + std::string(chiude));
        if (pagina.substr(dove, testo - dove).find(" type=") == pagina.npos) {
            const auto contenuto = pagina.substr(testo, fine - testo);
            const auto h = QCryptographicHash::hash(
                QByteArrayView(contenuto.data(), qsizetype(contenuto.size())), QCryptographicHash::Sha256);
            std::string &elenco = dove == s ? script : stili;
            elenco += (elenco.empty() ? "'sha256-" : " 'sha256-") + h.toBase64().toStdString() + "'";
        }
        dove = fine + chiude.size();
    }
}

// The page's policy in place: its scripts and styles by their hashes, where
// the shell's fill left the marks of each list.
std::string conPolitica(std::string pagina)
{
    const auto [script, stili] = hashes(pagina);
    for (const auto &[segno, elenco] :
         {std::pair{std::string_view(segnoScript), script}, std::pair{std::string_view(segnoStili), stili}}) {
        const auto dove = pagina.find(segno);
        if (dove == pagina.npos || pagina.find(segno, dove + 1) != pagina.npos)
            throw std::runtime_error("the page's policy has no single place for its hashes");
        pagina.replace(dove, segno.size(), elenco);
    }
    return pagina;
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

std::string leggi(const char *nome)
{
    std::ifstream f(nome, std::ios::binary);
    if (!f)
        throw std::runtime_error(std::string("cannot read ") + nome);
    return {std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()};
}

void scrivi(const std::string &nome, const std::string &testo)
{
    std::ofstream f(nome, std::ios::binary);
    if (!(f << testo))
        throw std::runtime_error("cannot write " + nome);
}

} // namespace

int main(int argc, char **argv)
{
    constexpr int figure = 13; // the first coin picture
    if (argc != figure + static_cast<int>(soldelle::tagli.size())) {
        std::cerr << "usage: guscio shell.html style.css code.html guard.js file-head.html site-head.html "
                     "code.js code.wasm.b64 sw.js page.html reference.html site-folder <a coin's picture in "
                     "base64 for each coin, 2 euro first>\n";
        return 2;
    }
    try {
        const std::string guscio = leggi(argv[1]);
        for (const char *id : descritti)
            if (guscio.find("id=\"descrizione" + std::string(id) + '"') == guscio.npos)
                throw std::runtime_error("the shell has no description for " + std::string(id));
        std::vector<std::string> monete;
        for (int i = figure; i < argc; ++i)
            monete.push_back(leggi(argv[i]));
        const std::string stile = leggi(argv[2]) + soldelle::pagina::stile(monete);
        const std::string emcc = leggi(argv[7]);
        if (emcc.find("</script") != std::string::npos)
            throw std::runtime_error("emcc's code holds </script");
        const std::string codice =
            riempi(leggi(argv[3]), {{"GUARDIA", leggi(argv[4])}, {"WASM", leggi(argv[8])}, {"EMCC", emcc}});
        // The policy's hashes are filled last, over the page as it is.
        const auto pagina = [&](const std::string &testa, const std::string &corpo,
                                const std::string &codice) {
            return conPolitica(riempi(guscio, {{"TESTA", testa},
                                               {"STILE", stile},
                                               {"CONTROLLI", corpo},
                                               {"CODICE", codice},
                                               {"SCRIPT", segnoScript},
                                               {"STILI", segnoStili}}));
        };
        const std::string file = leggi(argv[5]);
        scrivi(argv[10], pagina(file, controlli({}), codice));
        // The set of the desktop window's picture in the README: 2 + 1 euro,
        // 1 cent, two of 10 cent.
        const std::set<std::string> esempio = {"Image9", "Image11", "Image23", "Image17", "Image18"};
        scrivi(argv[11], pagina(file, controlli(esempio), ""));
        const std::string sito = argv[12];
        const auto indice = pagina(leggi(argv[6]), controlli({}), codice);
        scrivi(sito + "/index.html", indice);
        scrivi(sito + "/sw.js", riempi(leggi(argv[9]), {{"VERSIONE", versione(indice)}}));
    } catch (const std::exception &e) {
        std::cerr << "guscio: " << e.what() << '\n';
        return 1;
    }
    return 0;
}
