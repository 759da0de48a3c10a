#include "form1.h"

#include "disposizione.h"
#include "monetepronte.h"

#include <QApplication>
#include <QCloseEvent>
#include <QEventLoop>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QTimer>

#include <map>

using namespace soldelle;
namespace d = soldelle::disposizione;

namespace {

constexpr int pixel(int twips)
{
    return (twips + d::twipsPerPixel / 2) / d::twipsPerPixel;
}

// "MS Sans Serif" where it is installed, else the first installed font of
// its width, which keeps every text inside its box (the usual DejaVu
// fallback is too wide). Naming an installed family spares Qt building a
// fallback list for a family that is not there, once per style.
const QString &famiglia()
{
    static const QString scelta = [] {
        const QStringList installate = QFontDatabase::families();
        for (const char *nome : {"MS Sans Serif", "Liberation Sans", "Arial", "Helvetica", "Nimbus Sans"})
            if (installate.contains(QLatin1String(nome), Qt::CaseInsensitive))
                return QString::fromLatin1(nome);
        return QStringLiteral("MS Sans Serif");
    }();
    return scelta;
}

QFont carattereDi(const d::Carattere &c, QFont::StyleStrategy strategia)
{
    // Pixel sizes at 96 dots per inch keep the texts in proportion to the
    // twips-based layout whatever the screen's own DPI setting says.
    QFont font(famiglia());
    font.setStyleStrategy(strategia);
    font.setPixelSize(qRound(c.punti * 96 / 72));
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

QFont carattere(const d::Carattere &c)
{
    return carattereDi(c, senzaFusione() ? QFont::NoFontMerging : QFont::PreferDefault);
}

// While the controls are built, the window's font is the application's: a
// line edit lays out its text in the application's font before it takes its
// own, and would load a face that is never painted. The desktop's font comes
// back at the end, for the fields' context menus.
class CaratterePrestato {
public:
    explicit CaratterePrestato(const QFont &font) : desktop(QApplication::font())
    {
        QApplication::setFont(font);
    }
    ~CaratterePrestato() { QApplication::setFont(desktop); }
    CaratterePrestato(const CaratterePrestato &) = delete;
    CaratterePrestato &operator=(const CaratterePrestato &) = delete;

private:
    QFont desktop;
};

// The decimal separator of the user's locale, read once for the drill.
std::string separatoreLocale()
{
    return QLocale().decimalPoint().toStdString();
}

QString nomeDi(std::string_view nome)
{
    return QString::fromLatin1(nome.data(), qsizetype(nome.size()));
}

QWidget *creaCampo(const d::Voce &voce, QWidget *padre)
{
    auto *campo = new QLineEdit(QString::fromUtf8(voce.testo), padre);
    campo->setAlignment(voce.opzioni & d::centrato ? Qt::AlignCenter : Qt::AlignLeft | Qt::AlignVCenter);
    campo->setFrame(!(voce.opzioni & d::senzaBordo));
    campo->setReadOnly(voce.opzioni & d::soloLettura);
    campo->setEnabled(!(voce.opzioni & d::disabilitato));
    if (voce.opzioni & d::sfondoBarre) {
        auto tavolozza = campo->palette();
        tavolozza.setColor(QPalette::Base, tavolozza.color(QPalette::Button).darker(110));
        campo->setPalette(tavolozza);
    }
    return campo;
}

QWidget *creaEtichetta(const d::Voce &voce, QWidget *padre)
{
    auto *etichetta = new QLabel(QString::fromUtf8(voce.testo), padre);
    etichetta->setAlignment(voce.opzioni & d::centrato ? Qt::AlignCenter : Qt::AlignLeft | Qt::AlignTop);
    return etichetta;
}

// The picture a slot shows: the pixels converted at build time for its
// resource where there are some, else the resource itself.
QPixmap immagineDi(const d::Voce &voce)
{
    if (const auto *pronta = immaginePronta(voce.testo))
        return QPixmap::fromImage(QImage(reinterpret_cast<const uchar *>(pronta->pixel), pronta->larghezza,
                                         pronta->altezza, pronta->larghezza * 4,
                                         QImage::Format_ARGB32_Premultiplied));
    return QPixmap(QString::fromUtf8(voce.testo));
}

QWidget *creaImmagine(const d::Voce &voce, QWidget *padre, std::map<QString, QPixmap> &monete)
{
    auto [moneta, nuova] = monete.try_emplace(QString::fromUtf8(voce.testo));
    if (nuova)
        moneta->second = immagineDi(voce);
    auto *immagine = new QLabel(padre);
    immagine->setPixmap(moneta->second);
    // Stretched to the slot, so every coin shows at one size.
    immagine->setScaledContents(true);
    return immagine;
}

bool sopraLeImmagini(d::Tipo tipo)
{
    return tipo == d::pulsante || tipo == d::campo;
}

} // namespace

Form1::Form1(QWidget *parent) : QWidget(parent), esercizio_(*this, separatoreLocale())
{
    costruisci();
    // The first turn is drawn before the window is first shown.
    esercizio_.nuovoTurno();
}

Form1::~Form1() = default;

QWidget *Form1::creaPulsante(const d::Voce &voce)
{
    auto *pulsante = new QPushButton(QString::fromUtf8(voce.testo), this);
    switch (voce.azione) {
    case d::Azione::tasto:
        connect(pulsante, &QPushButton::clicked, this, [this, c = voce.tasto] { esercizio_.digita(c); });
        break;
    case d::Azione::ok:
        connect(pulsante, &QPushButton::clicked, this, [this] { esercizio_.verifica(); });
        break;
    case d::Azione::ancora:
        connect(pulsante, &QPushButton::clicked, this, [this] { esercizio_.ricomincia(); });
        break;
    case d::Azione::nessuna: break;
    }
    return pulsante;
}

void Form1::costruisci()
{
    setWindowTitle(QStringLiteral("Soldelle"));
    setFont(carattere(d::predefinito));
    const CaratterePrestato prestito(font());
    resize(pixel(d::larghezzaFinestra), pixel(d::altezzaFinestra));

    std::map<QString, QPixmap> monete; // one picture per coin, shared by its two slots
    std::map<QString, QWidget *> perNome;
    std::vector<std::pair<QWidget *, d::Tipo>> creati;
    for (const auto &voce : d::voci) {
        QWidget *w = nullptr;
        switch (voce.tipo) {
        case d::pulsante: w = creaPulsante(voce); break;
        case d::campo: w = creaCampo(voce, this); break;
        case d::etichetta: w = creaEtichetta(voce, this); break;
        case d::immagine: w = creaImmagine(voce, this, monete); break;
        }
        w->setObjectName(nomeDi(voce.nome));
        w->setAccessibleName(QString::fromUtf8(voce.accessibile));
        if (voce.tipo != d::immagine)
            w->setFont(carattere(voce.carattere));
        w->setGeometry(pixel(voce.sinistra), pixel(voce.alto), pixel(voce.larghezza), pixel(voce.altezza));
        if (voce.opzioni & d::nascosto)
            w->hide();
        perNome[w->objectName()] = w;
        creati.emplace_back(w, voce.tipo);
    }

    // Earlier rows lie on top; fields and buttons lie above every picture
    // and label.
    for (auto it = creati.rbegin(); it != creati.rend(); ++it)
        if (!sopraLeImmagini(it->second))
            it->first->raise();
    for (auto it = creati.rbegin(); it != creati.rend(); ++it)
        if (sopraLeImmagini(it->second))
            it->first->raise();

    for (std::size_t i = 0; i + 1 < d::ordineFocus.size(); ++i)
        setTabOrder(perNome.at(nomeDi(d::ordineFocus[i])), perNome.at(nomeDi(d::ordineFocus[i + 1])));
    perNome.at(nomeDi(d::focusIniziale))->setFocus();

    for (std::size_t i = 0; i < controlli.size(); ++i)
        controlli[i] = perNome.at(nomeDi(nome(static_cast<Controllo>(i))));
}

QLineEdit *Form1::campo(Controllo c) const
{
    return static_cast<QLineEdit *>(controlli[static_cast<std::size_t>(c)]);
}

void Form1::scrivi(Controllo c, const std::string &testo)
{
    campo(c)->setText(QString::fromStdString(testo));
}

std::string Form1::leggi(Controllo c) const
{
    return campo(c)->text().toStdString();
}

void Form1::mostra(Controllo c, bool visibile)
{
    controlli[static_cast<std::size_t>(c)]->setVisible(visibile);
}

bool Form1::attesa()
{
    // A nested loop that sleeps until the next event or the deadline: the
    // window moves and repaints, and the CPU stays idle. The timer runs on
    // a monotonic clock, so a pause across midnight ends on time.
    QEventLoop ciclo;
    pausa = &ciclo;
    chiusa = false;
    QTimer::singleShot(durataPausa, Qt::PreciseTimer, &ciclo, &QEventLoop::quit);
    ciclo.exec();
    pausa = nullptr;
    return !chiusa;
}

void Form1::closeEvent(QCloseEvent *event)
{
    chiusa = true;
    if (pausa)
        pausa->quit();
    QWidget::closeEvent(event);
}
