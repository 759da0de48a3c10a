#include "stile.h"

#include "posti.h"

#include <cstdio>
#include <sstream>

namespace soldelle::pagina {

namespace d = disposizione;

namespace {

// A share of a whole in twips, as a CSS percentage or in the container's
// units (cqw, cqh).
std::string quota(double twips, int intero, const char *unita = "%")
{
    char testo[32];
    std::snprintf(testo, sizeof testo, "%.4f%s", 100.0 * twips / intero, unita);
    return testo;
}

// Points at 96 dots per inch, as a share of the window's width: the font
// grows with the window like everything else.
std::string corpo(double punti)
{
    return quota(punti * 96 / 72 * d::twipsPerPixel, d::larghezzaFinestra, "cqw");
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

// One control's rule in an arrangement: its place and size as given, its
// font in the arrangement's pixels u, its text aligned as the place asks.
std::string regola(const d::Posto &p, const std::string &sinistra, const std::string &alto,
                   const std::string &larghezza, const std::string &altezza, const std::string &u)
{
    const double punti = p.punti > 0 ? p.punti : d::voce(p.nome)->carattere.punti;
    std::ostringstream css;
    css << '#' << p.nome << "{left:" << sinistra << ";top:" << alto << ";width:" << larghezza
        << ";height:" << altezza << ";font-size:calc(" << u << " * " << punti * 96 / 72 << ')';
    if (p.opzioni & d::centrato)
        css << ";text-align:center;justify-content:center";
    if (p.opzioni & d::aDestra)
        css << ";text-align:right;justify-content:flex-end";
    css << "}\n";
    return css.str();
}

// The coins in an arrangement keep the heap's shape: each slot placed from
// the heap's centre at (x, y), its offsets and size in units of k, one twip
// of the heap.
std::string monete(const std::string &x, const std::string &y, const std::string &k)
{
    const d::Riquadro mucchio = d::riquadroMonete();
    std::ostringstream css;
    for (const auto &v : d::voci) {
        if (v.tipo != d::immagine)
            continue;
        const double dx = v.sinistra - mucchio.sinistra - mucchio.larghezza / 2.0;
        const double dy = v.alto - mucchio.alto - mucchio.altezza / 2.0;
        css << '#' << v.nome << "{left:calc(" << x << " + " << k << " * " << dx << ");top:calc(" << y << " + "
            << k << " * " << dy << ");width:calc(" << k << " * " << v.larghezza << ");height:calc(" << k
            << " * " << v.altezza << ")}\n";
    }
    return css.str();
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
        << "px,100dvh)}}\n";
    for (const auto &p : d::verticale) {
        if (p.nome == d::mucchio)
            continue;
        const bool sotto = p.alto >= area.alto + area.altezza;
        const std::string alto =
            sotto ? "calc(100cqh - " + lungo(d::altezzaVerticale - p.alto) + ")" : lungo(p.alto);
        css << regola(p, quota(p.sinistra, d::larghezzaVerticale, "cqw"), alto,
                      quota(p.larghezza, d::larghezzaVerticale, "cqw"), lungo(p.altezza), u);
    }
    const d::Riquadro mucchio = d::riquadroMonete();
    const std::string altezzaArea = "(100cqh - " + lungo(d::altezzaVerticale - area.altezza) + ")";
    // One twip of the heap, as long as the area allows on both sides.
    std::ostringstream unita;
    unita << "min("
          << quota(static_cast<double>(area.larghezza) / mucchio.larghezza, d::larghezzaVerticale, "cqw")
          << ", " << altezzaArea << " / " << mucchio.altezza << ')';
    const std::string k = unita.str();
    css << monete(quota(area.sinistra + area.larghezza / 2.0, d::larghezzaVerticale, "cqw"),
                  lungo(area.alto) + " + " + altezzaArea + " / 2", k);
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

// A length of the arrangement's window lying wide, in its pixels.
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
// the window's width but the margins. The coins keep the heap's shape, as
// large as the area allows on both sides and centred in it.
std::string stileOrizzontale()
{
    const d::Posto &area = d::orizzontale[d::postoIn(d::orizzontale, d::mucchio)];
    const int margine = area.sinistra + area.larghezza; // the heap's column's right edge
    const std::string u = pixelOrizzontale();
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
        // As upright (soldelle.css): labels in the middle of their row's
        // height, next to their fields.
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
        css << regola(p, sinistra, lungoOrizzontale(p.alto), larghezza, lungoOrizzontale(p.altezza), u);
    }
    const d::Riquadro mucchio = d::riquadroMonete();
    // One twip of the heap, as long as the area allows on both sides.
    std::ostringstream unita;
    unita << "min(" << colonna << " * " << static_cast<double>(area.larghezza) / margine << " / "
          << mucchio.larghezza << ", " << u << " * "
          << static_cast<double>(area.altezza) / d::twipsPerPixel / mucchio.altezza << ')';
    const std::string k = unita.str();
    css << monete(nellaColonna(area.sinistra + area.larghezza / 2.0),
                  lungoOrizzontale(area.alto + area.altezza / 2.0), k);
    css << "}\n";
    return css.str();
}

} // namespace

std::string stile(const std::vector<std::string> &figure)
{
    std::ostringstream css;
    // Lying, the window keeps its designed proportions and never goes below
    // its design size.
    css << "#Form1{width:max(" << d::pixel(d::larghezzaFinestra) << "px,min(100vw,calc(100vh*"
        << d::larghezzaFinestra << '/' << d::altezzaFinestra << ")));aspect-ratio:" << d::larghezzaFinestra
        << '/' << d::altezzaFinestra << "}\n";
    for (std::size_t k = 0; k < figure.size(); ++k)
        css << ".m" << k << "{background-image:url(data:image/webp;base64," << figure[k] << ")}\n";
    // Earlier rows lie on top; fields and buttons lie above every picture
    // and label. The expected amount lives in the page's memory only: no
    // element holds it.
    int z = 0;
    for (auto it = d::voci.rbegin(); it != d::voci.rend(); ++it) {
        const auto &v = *it;
        ++z;
        if (std::string_view(v.nome) == nome(Controllo::Text1))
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
            css << ";padding:0 " << quota(d::margineTesto, d::larghezzaFinestra, "cqw");
        css << "}\n";
    }
    css << stileVerticale() << stileOrizzontale();
    return css.str();
}

} // namespace soldelle::pagina
