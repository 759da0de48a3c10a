#include "caratteri.h"

#include "disposizione.h"

#include <QApplication>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>

#include <algorithm>

namespace soldelle::caratteri {

namespace d = disposizione;

namespace {

// "MS Sans Serif" where it is installed, else the first installed font of
// its width, which keeps every text inside its box (the usual DejaVu
// fallback is too wide): on Windows its own successors, "Microsoft Sans
// Serif" (the same design in TrueType) and "Tahoma". Windows' own "MS Sans
// Serif" is a bitmap font of a few sizes, which would not grow with the
// window, so only a scalable one counts. Naming an installed family spares
// Qt building a fallback list for a family that is not there, once per style.
const QString &famiglia()
{
    static const QString scelta = [] {
        const QStringList installate = QFontDatabase::families();
        for (const char *nome : {"MS Sans Serif", "Microsoft Sans Serif", "Tahoma", "Liberation Sans",
                                 "Arial", "Helvetica", "Nimbus Sans"})
            if (installate.contains(QLatin1String(nome), Qt::CaseInsensitive) &&
                QFontDatabase::isSmoothlyScalable(QLatin1String(nome)))
                return QString::fromLatin1(nome);
        return QStringLiteral("MS Sans Serif");
    }();
    return scelta;
}

QFont carattereDi(const d::Carattere &c, QFont::StyleStrategy strategia, double s = 1)
{
    // Pixel sizes at 96 dots per inch keep the texts in proportion to the
    // twips-based layout whatever the screen's own DPI setting says.
    QFont font(famiglia());
    font.setStyleStrategy(strategia);
    font.setPixelSize(qRound(c.punti * 96 / 72 * s));
    font.setBold(c.stile & d::grassetto);
    font.setItalic(c.stile & d::corsivo);
    return font;
}

// Whether the chosen font has every character of the layout's texts; the
// drill's own texts are plain ASCII. Then no text needs a glyph from another
// font, and the window spares Qt looking up fallback fonts for each face.
// The check uses the face of the default font, which the window loads anyway.
bool senzaFusione()
{
    static const bool basta = [] {
        const QFontMetrics metrica(carattereDi(d::predefinito, QFont::NoFontMerging));
        for (const auto &voce : d::voci)
            if (voce.tipo != d::immagine)
                for (const char32_t c : QString::fromUtf8(voce.testo).toUcs4())
                    if (!metrica.inFontUcs4(c))
                        return false;
        return true;
    }();
    return basta;
}

QString testoDi(const QWidget *controllo)
{
    if (auto *campo = qobject_cast<const QLineEdit *>(controllo))
        return campo->text();
    if (auto *pulsante = qobject_cast<const QPushButton *>(controllo))
        return pulsante->text();
    if (auto *etichetta = qobject_cast<const QLabel *>(controllo))
        return etichetta->text();
    return {};
}

// Where a control's text is drawn: inside frames and margins, and for a
// centred text only as wide as it stays symmetric within the part of the
// control the window shows (the instruction line is wider than the window).
QRect spazioTesto(const QWidget *controllo, bool centrato)
{
    QRect spazio = controllo->contentsRect();
    if (auto *pulsante = qobject_cast<const QPushButton *>(controllo)) {
        const int margine = pulsante->style()->pixelMetric(QStyle::PM_ButtonMargin, nullptr, pulsante);
        spazio.adjust(margine / 2, 0, -margine / 2, 0);
    } else if (auto *campo = qobject_cast<const QLineEdit *>(controllo)) {
        // The frame, and the two pixels QLineEdit keeps on each side.
        const int cornice =
            campo->hasFrame() ? campo->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, campo) : 0;
        spazio.adjust(cornice + 2, cornice, -cornice - 2, -cornice);
        spazio = spazio.marginsRemoved(campo->textMargins());
    }
    if (centrato && controllo->parentWidget()) {
        const QRect visibile = controllo->parentWidget()->rect().translated(-controllo->pos());
        const int centro = spazio.center().x();
        const int meta = std::min(centro - std::max(spazio.left(), visibile.left()),
                                  std::min(spazio.right(), visibile.right()) - centro);
        spazio.setLeft(centro - meta);
        spazio.setRight(centro + meta);
    }
    return spazio;
}

} // namespace

QFont carattere(const d::Carattere &c, double s)
{
    return carattereDi(c, senzaFusione() ? QFont::NoFontMerging : QFont::PreferDefault, s);
}

int misuraCheCiSta(QFont font, const QString &testo, int larghezza, int altezza)
{
    return misuraCheCiSta(font.pixelSize(), larghezza, altezza, [&](int dimensione) {
        font.setPixelSize(dimensione);
        const QFontMetrics m(font);
        return QSize(m.horizontalAdvance(testo), m.capHeight());
    });
}

void adatta(QWidget *controllo, const d::Voce &voce, double s)
{
    // A hidden control is fitted when it is shown: measuring it now would
    // load a face of its own for text nobody sees (two of the hidden
    // controls have sizes no visible one has).
    if (controllo->isHidden())
        return;
    // An empty field that shows no cursor paints the same in any font; it
    // takes its own with its first text, so the empty answer display loads
    // no face for its large digits at start.
    if (auto *campo = qobject_cast<QLineEdit *>(controllo);
        campo && campo->text().isEmpty() && (campo->isReadOnly() || !campo->isEnabled()))
        return;
    if (auto *campo = qobject_cast<QLineEdit *>(controllo); campo && !(voce.opzioni & d::centrato)) {
        const int margine = d::pixel(d::margineTesto, s);
        if (campo->textMargins() != QMargins(margine, 0, margine, 0))
            campo->setTextMargins(margine, 0, margine, 0);
    }
    QFont font = carattere(voce.carattere, s);
    const QRect spazio = spazioTesto(controllo, voce.opzioni & d::centrato);
    font.setPixelSize(misuraCheCiSta(font, testoDi(controllo), spazio.width(), spazio.height()));
    if (controllo->font() != font)
        controllo->setFont(font);
}

CaratterePrestato::CaratterePrestato(const QFont &font) : desktop(QApplication::font())
{
    QApplication::setFont(font);
}

CaratterePrestato::~CaratterePrestato()
{
    QApplication::setFont(desktop);
}

} // namespace soldelle::caratteri
