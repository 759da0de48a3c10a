// Prints the layout table as the shell scripts that drive the real window
// need it: each control's rectangle and centre in pixels at the design size,
// and the rectangle the coin heap covers, as bash associative arrays.
//
//   declare -A rettangolo=([Text2]="400 160 137 33" ...)   left top width height
//   declare -A centro=([Text2]="468 176" ...)              x y
//   declare -A centesimi=([Image9]=200 ...)                the worth of the coin
//                                                          a picture slot shows
//   misuraFinestra=556x397                                 the client area
//
// The entry "monete" of rettangolo is every picture slot together; the
// others come in the table's order, topmost first, for a reader of this
// text that needs the stacking. Where to click and what to photograph stays
// the scripts' own business.
#include "disposizione.h"

#include <algorithm>
#include <climits>
#include <cstdio>

namespace d = soldelle::disposizione;

int main()
{
    std::printf("declare -A rettangolo=(");
    int sinistra = INT_MAX, alto = INT_MAX, destra = INT_MIN, basso = INT_MIN;
    for (const auto &v : d::voci) {
        const int x = d::pixel(v.sinistra), y = d::pixel(v.alto);
        const int l = d::pixel(v.larghezza), a = d::pixel(v.altezza);
        std::printf("[%s]=\"%d %d %d %d\" ", v.nome, x, y, l, a);
        if (v.tipo == d::immagine) {
            sinistra = std::min(sinistra, x);
            alto = std::min(alto, y);
            destra = std::max(destra, x + l);
            basso = std::max(basso, y + a);
        }
    }
    std::printf("[monete]=\"%d %d %d %d\")\n", sinistra, alto, destra - sinistra, basso - alto);

    std::printf("declare -A centro=(");
    for (const auto &v : d::voci)
        std::printf("[%s]=\"%d %d\" ", v.nome, d::pixel(v.sinistra) + d::pixel(v.larghezza) / 2,
                    d::pixel(v.alto) + d::pixel(v.altezza) / 2);
    std::printf(")\n");

    std::printf("declare -A centesimi=(");
    for (const auto &t : soldelle::tagli)
        for (const auto posto : {t.primo, t.secondo}) {
            const auto nome = soldelle::nome(posto);
            std::printf("[%.*s]=%d ", static_cast<int>(nome.size()), nome.data(), t.centesimi);
        }
    std::printf(")\n");

    std::printf("misuraFinestra=%dx%d\n", d::pixel(d::larghezzaFinestra), d::pixel(d::altezzaFinestra));
}
