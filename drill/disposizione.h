// The window's layout as data: every control with its designer name, kind,
// place and size in twips, start text, font and start state, in declaration
// order (which is also the stacking order, topmost first), checked at compile
// time against what the drill expects of it. Plain C++, so the desktop window
// and the web page read the same table; building their controls from it is
// each window's job.
#pragma once

#include "fatti.h"
#include "finestra.h"
#include "tagli.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <string_view>

namespace soldelle::disposizione {

enum class Tipo { pulsante, campo, etichetta, immagine };

// What a push button does when clicked.
enum class Azione { nessuna, tasto, ok, ancora, cancella };

enum Opzione : unsigned {
    centrato = 1u << 0,
    senzaBordo = 1u << 1,
    sfondoBarre = 1u << 2, // the background of scroll bars
    disabilitato = 1u << 3,
    soloLettura = 1u << 4, // shows the drill's state; the learner cannot edit it
    nascosto = 1u << 5,
    aDestra = 1u << 6, // upright only: the text against the box's right edge
};

enum Stile : unsigned { normale = 0, grassetto = 1u << 0, corsivo = 1u << 1 };

struct Carattere {
    double punti = 8.25;
    unsigned stile = normale;
};

struct Voce {
    const char *nome;
    Tipo tipo;
    int sinistra, alto, larghezza, altezza; // twips
    const char *testo;                      // the text, or a picture's resource
    Carattere carattere;
    unsigned opzioni;
    const char *accessibile; // what a screen reader says; a coin's picture is named by its coin
    Azione azione = Azione::nessuna;
    char tasto = 0; // the character a keypad key types
};

inline constexpr int twipsPerPixel = fatti::twipsPerPixel;
inline constexpr int larghezzaFinestra = fatti::larghezzaTwips; // client area
inline constexpr int altezzaFinestra = fatti::altezzaTwips;

// A length of the table in pixels at scale s, rounded to nearest: at the
// design size (s = 1) the table's own pixels. Every size in pixels the
// window, its tests and its scripts use comes from here.
constexpr int pixel(int twips, double s = 1)
{
    return static_cast<int>(twips * s / twipsPerPixel + 0.5);
}

// The space between a field's text and the sides of its box when the text
// is not centred, in twips, in every window: a large feedback drawn from
// the frame's edge reads as cut.
inline constexpr int margineTesto = 90;

// The embedded picture of a coin, by its place in the coin table (0 is 2 euro).
constexpr const char *moneta(std::size_t posto)
{
    return fatti::risorseMonete.at(posto);
}

// The place in the coin table of the coin a picture row shows;
// fatti::risorseMonete.size() for a row that shows none.
constexpr std::size_t postoMoneta(const Voce &v)
{
    std::size_t posto = 0;
    while (posto < fatti::risorseMonete.size() && std::string_view(v.testo) != moneta(posto))
        ++posto;
    return posto;
}

using enum Tipo;

inline constexpr Carattere predefinito{};
inline constexpr Carattere piccolo{8.25, grassetto};
inline constexpr Carattere medio{9.75, grassetto};
inline constexpr Carattere grande{18, grassetto};

// clang-format off
inline constexpr std::array voci = {
    //   name         kind       left  top   width height text      font             options                                         accessible name
    Voce{"Command13", pulsante,   480, 3960, 1815, 375, "Ancora",   {12, grassetto}, nascosto,                                       "Ancora", Azione::ancora},
    Voce{"Text7",     campo,     3000, 5160, 3015, 495, "",         {13.5, grassetto}, centrato | soloLettura | nascosto,           "Giudizio"},
    Voce{"Text6",     campo,     7200, 1320,  495, 285, "",         medio,           centrato | soloLettura,                         "Risposte errate"},
    Voce{"Text5",     campo,     7200,  960,  495, 285, "",         medio,           centrato | soloLettura,                         "Risposte esatte"},
    Voce{"Text4",     campo,      240,  960,  375, 375, "",         medio,           centrato | senzaBordo | sfondoBarre | soloLettura, "Turno"},
    Voce{"Command1",  pulsante,  4024, 4440,  840, 375, "Ok",       medio,           0,                                              "Ok, conferma", Azione::ok},
    Voce{"Text3",     campo,     3552, 3720, 1815, 555, "",         grande,          centrato | disabilitato,                        "Risposta"},
    Voce{"Command14", pulsante,  5472, 3810,  375, 375, "←",        medio,           0,                                              "Cancella", Azione::cancella},
    Voce{"Command12", pulsante,  6132, 3195,  255, 375, ",",        piccolo,          0,                                              "Virgola (,)", Azione::tasto, ','},
    Voce{"Command11", pulsante,  2532, 3195,  255, 375, "0",        piccolo,          0,                                              "0", Azione::tasto, '0'},
    Voce{"Command2",  pulsante,  2892, 3195,  255, 375, "1",        piccolo,          0,                                              "1", Azione::tasto, '1'},
    Voce{"Command3",  pulsante,  3252, 3195,  255, 375, "2",        piccolo,          0,                                              "2", Azione::tasto, '2'},
    Voce{"Command4",  pulsante,  3612, 3195,  255, 375, "3",        piccolo,          0,                                              "3", Azione::tasto, '3'},
    Voce{"Command5",  pulsante,  3972, 3195,  255, 375, "4",        piccolo,          0,                                              "4", Azione::tasto, '4'},
    Voce{"Command6",  pulsante,  4332, 3195,  255, 375, "5",        piccolo,          0,                                              "5", Azione::tasto, '5'},
    Voce{"Command7",  pulsante,  4692, 3195,  255, 375, "6",        piccolo,          0,                                              "6", Azione::tasto, '6'},
    Voce{"Command8",  pulsante,  5052, 3195,  255, 375, "7",        piccolo,          0,                                              "7", Azione::tasto, '7'},
    Voce{"Command9",  pulsante,  5412, 3195,  255, 375, "8",        piccolo,          0,                                              "8", Azione::tasto, '8'},
    Voce{"Command10", pulsante,  5772, 3195,  255, 375, "9",        piccolo,          0,                                              "9", Azione::tasto, '9'},
    Voce{"Text2",     campo,     6000, 2400, 2055, 495, "",         grande,          soloLettura | nascosto,                         "Esito"},
    Voce{"Text1",     campo,     6960, 4440, 1215, 285, "",         predefinito,     soloLettura | nascosto,                         "Importo atteso"},
    Voce{"Label4",    etichetta,  120, 5640, 1215, 255, fatti::credito, predefinito, 0,                                            fatti::credito},
    Voce{"Label3",    etichetta, 6240, 1320,  855, 255, "Errate :", medio,           0,                                              "Errate"},
    Voce{"Label2",    etichetta, 6240,  960,  855, 255, "Esatte :", medio,           0,                                              "Esatte"},
    Voce{"Image21",   immagine,  4680, 2040,  705, 705, moneta(6),             {}, nascosto,                                         {}},
    Voce{"Label1",    etichetta,    0,  240, 8415, 495, "Calcola l'importo corrispondente alle seguenti soldelle :", {13.5, grassetto | corsivo}, centrato, "Calcola l'importo corrispondente alle seguenti soldelle"},
    Voce{"Image24",   immagine,  2160, 2280,  705, 705, moneta(7),             {}, nascosto,                                         {}},
    Voce{"Image23",   immagine,  2794, 1080,  705, 705, moneta(7),             {}, nascosto,                                         {}},
    Voce{"Image20",   immagine,  5314, 1680,  705, 705, moneta(5),             {}, nascosto,                                         {}},
    Voce{"Image19",   immagine,  4560, 1440,  705, 705, moneta(5),             {}, nascosto,                                         {}},
    Voce{"Image18",   immagine,  4080, 2040,  705, 705, moneta(4),            {}, nascosto,                                         {}},
    Voce{"Image17",   immagine,  3840, 1560,  705, 705, moneta(4),            {}, nascosto,                                         {}},
    Voce{"Image16",   immagine,  3480, 2040,  705, 705, moneta(3),            {}, nascosto,                                         {}},
    Voce{"Image15",   immagine,  3480, 1080,  705, 705, moneta(3),            {}, nascosto,                                         {}},
    Voce{"Image14",   immagine,  2880, 2160,  705, 705, moneta(2),            {}, nascosto,                                         {}},
    Voce{"Image13",   immagine,  3120, 1560,  705, 705, moneta(2),            {}, nascosto,                                         {}},
    Voce{"Image12",   immagine,  2400, 1200,  705, 705, moneta(1),             {}, nascosto,                                         {}},
    Voce{"Image11",   immagine,  2400, 1680,  705, 705, moneta(1),             {}, nascosto,                                         {}},
    Voce{"Image10",   immagine,  1800, 1800,  705, 705, moneta(0),             {}, nascosto,                                         {}},
    Voce{"Image9",    immagine,  1800, 1320,  705, 705, moneta(0),             {}, nascosto,                                         {}},
    Voce{"Image22",   immagine,  4080,  960,  705, 705, moneta(6),             {}, nascosto,                                         {}},
};
// clang-format on

// The side of every coin slot in twips: they are all square and of one size,
// so one picture of a coin serves every slot at a given scale.
constexpr int latoMoneta()
{
    int lato = 0;
    for (const auto &v : voci)
        if (v.tipo == immagine) {
            if (v.larghezza != v.altezza || (lato != 0 && v.larghezza != lato))
                throw "coin slots of different sizes";
            lato = v.larghezza;
        }
    return lato;
}
static_assert(latoMoneta() > 0);

// Where the named control's row is in the table; voci.size() when it has
// none. A position rather than a pointer: built with the sanitizers, GCC
// cannot compare a pointer into the table with null in a constant expression.
constexpr std::size_t posizione(std::string_view nome)
{
    std::size_t i = 0;
    while (i < voci.size() && std::string_view(voci[i].nome) != nome)
        ++i;
    return i;
}

// The named control's row, or nullptr when it has none; at run time only,
// for the reason posizione gives.
inline const Voce *voce(std::string_view nome)
{
    const std::size_t i = posizione(nome);
    return i < voci.size() ? &voci[i] : nullptr;
}

// Every control the drill reaches is in the table with the kind the window
// treats it as: a coin's two slots are pictures of that coin, "Ancora" is the
// button the drill shows and hides, and the rest are the fields it writes
// and reads.
constexpr bool comeLoVuoleIlDrill()
{
    for (std::size_t i = 0; i < nomiControlli.size(); ++i) {
        const auto c = static_cast<Controllo>(i);
        const std::size_t dove = posizione(nome(c));
        if (dove == voci.size())
            return false;
        const Voce *v = &voci[dove];
        Tipo atteso = c == Controllo::Command13 ? pulsante : campo;
        for (std::size_t k = 0; k < tagli.size(); ++k)
            if (c == tagli[k].primo || c == tagli[k].secondo) {
                if (postoMoneta(*v) != k)
                    return false;
                atteso = immagine;
            }
        if (v->tipo != atteso)
            return false;
    }
    return true;
}
static_assert(comeLoVuoleIlDrill());
static_assert(voci[posizione("Command13")].azione == Azione::ancora);
static_assert(fatti::fileMonete.size() == tagli.size(), "one picture for each coin");
static_assert(!fatti::latiGrandi.empty() &&
                  std::is_sorted(fatti::latiGrandi.begin(), fatti::latiGrandi.end()),
              "the larger drawings, smallest first");

// The labels that name the field beside them: "Esatte :" its count, and
// "Errate :" its own. The page ties each to its field.
struct Didascalia {
    const char *etichetta, *campo;
};
inline constexpr std::array didascalie = {Didascalia{"Label2", "Text5"}, Didascalia{"Label3", "Text6"}};

// Each pairs a label row with a field row.
constexpr bool didascalieGiuste()
{
    for (const auto &d : didascalie)
        if (posizione(d.etichetta) == voci.size() || voci[posizione(d.etichetta)].tipo != etichetta ||
            posizione(d.campo) == voci.size() || voci[posizione(d.campo)].tipo != campo)
            return false;
    return true;
}
static_assert(didascalieGiuste());

// Tab order over the controls that can take the focus; hidden or disabled
// ones are skipped as they come. The focus starts on "9".
inline constexpr std::array ordineFocus = {
    "Text1",    "Text2",    "Command10", "Command9", "Command8",  "Command7",  "Command6",
    "Command5", "Command4", "Command3",  "Command2", "Command11", "Command12", "Command14",
    "Text3",    "Command1", "Text4",     "Text5",    "Text6",     "Text7",     "Command13",
};
inline constexpr const char *focusIniziale = "Command10";

} // namespace soldelle::disposizione
