#include "form1.h"

#include "accessibile.h"
#include "disposizione.h"
#include "monetepronte.h"
#include "tastiera.h"

#include <QApplication>
#include <QCloseEvent>
#include <QEventLoop>
#include <QFileInfo>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QImage>
#include <QImageReader>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QShortcut>
#include <QStyle>
#include <QTimer>
#include <QWindow>

#include <algorithm>
#include <cmath>
#include <map>
#include <string_view>
#include <utility>

using namespace soldelle;
namespace d = soldelle::disposizione;

namespace {

using d::pixel;

// A length of the table at scale s. At scale 1 this is pixel(twips).
int scalato(int twips, double s)
{
    return qRound(twips * s / d::twipsPerPixel);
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

QFont carattere(const d::Carattere &c, double s = 1)
{
    return carattereDi(c, senzaFusione() ? QFont::NoFontMerging : QFont::PreferDefault, s);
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
    // Named before anything sends an accessibility event: Qt keeps the
    // interface it makes then, and the right one depends on the name.
    auto *campo = new QLineEdit(padre);
    campo->setObjectName(nomeDi(voce.nome));
    campo->setText(QString::fromUtf8(voce.testo));
    campo->setAlignment(voce.opzioni & d::centrato ? Qt::AlignCenter : Qt::AlignLeft | Qt::AlignVCenter);
    campo->setFrame(!(voce.opzioni & d::senzaBordo));
    campo->setReadOnly(voce.opzioni & d::soloLettura);
    campo->setEnabled(!(voce.opzioni & d::disabilitato));
    if (voce.opzioni & d::sfondoBarre) {
        auto tavolozza = campo->palette();
        tavolozza.setColor(QPalette::Base, tavolozza.color(QPalette::Button).darker(110));
        campo->setPalette(tavolozza);
    }
    if (voce.opzioni & d::disabilitato)
        accessibile::testoLeggibile(campo);
    return campo;
}

QWidget *creaEtichetta(const d::Voce &voce, QWidget *padre)
{
    auto *etichetta = new QLabel(QString::fromUtf8(voce.testo), padre);
    etichetta->setAlignment(voce.opzioni & d::centrato ? Qt::AlignCenter : Qt::AlignLeft | Qt::AlignTop);
    return etichetta;
}

QWidget *creaImmagine(QWidget *padre)
{
    auto *immagine = new QLabel(padre);
    // Stretched to the slot, so every coin shows at one size; the picture
    // is chosen by the layout, for the slot's size in device pixels.
    immagine->setScaledContents(true);
    return immagine;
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

bool sopraLeImmagini(d::Tipo tipo)
{
    return tipo == d::pulsante || tipo == d::campo;
}

constexpr bool stessoNome(const char *a, std::string_view b)
{
    return std::string_view(a) == b;
}

// The kind the layout gives the named control, checked at compile time below.
constexpr bool diTipo(std::string_view nome, d::Tipo tipo)
{
    for (const auto &voce : d::voci)
        if (stessoNome(voce.nome, nome))
            return voce.tipo == tipo;
    return false;
}

// Every control the drill reaches is in the layout, with the kind Form1
// treats it as: fields it writes and reads, pictures and a button it only
// shows or hides.
constexpr bool controlliNellaDisposizione()
{
    for (std::size_t i = 0; i < nomiControlli.size(); ++i) {
        const auto n = nomiControlli[i];
        const bool buono = n.starts_with("Text")    ? diTipo(n, d::campo)
                           : n.starts_with("Image") ? diTipo(n, d::immagine)
                                                    : diTipo(n, d::pulsante);
        if (!buono)
            return false;
    }
    return true;
}
static_assert(controlliNellaDisposizione());
static_assert(fatti::fileMonete.size() == tagli.size(), "one picture for each coin");
static_assert(!fatti::latiGrandi.empty() &&
                  std::is_sorted(fatti::latiGrandi.begin(), fatti::latiGrandi.end()),
              "the larger drawings, smallest first");

} // namespace

Form1::Form1(std::unique_ptr<Caso> caso, QWidget *parent)
    : QWidget(parent), esercizio_(*this, separatoreLocale(), std::move(caso))
{
    setObjectName(QStringLiteral("Form1"));
    accessibile::installa();
    costruisci();
    disponi();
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
        tasti[voce.tasto] = pulsante;
        break;
    case d::Azione::ok:
        connect(pulsante, &QPushButton::clicked, this, [this] { esercizio_.verifica(); });
        ok = pulsante;
        break;
    case d::Azione::cancella:
        connect(pulsante, &QPushButton::clicked, this, [this] { esercizio_.cancella(); });
        correzione = pulsante;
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
    // The window grows, the layout with it; it never shrinks below the
    // size the layout was made for.
    setMinimumSize(pixel(d::larghezzaFinestra), pixel(d::altezzaFinestra));
    resize(minimumSize());
    auto *schermoIntero = new QShortcut(QKeySequence(Qt::Key_F11), this);
    connect(schermoIntero, &QShortcut::activated, this,
            [this] { setWindowState(windowState() ^ Qt::WindowFullScreen); });
    const CaratterePrestato prestito(font());

    annuncio = accessibile::creaAnnuncio(this);

    std::map<QString, QWidget *> perNome;
    for (const auto &voce : d::voci) {
        QWidget *w = nullptr;
        switch (voce.tipo) {
        case d::pulsante: w = creaPulsante(voce); break;
        case d::campo: w = creaCampo(voce, this); break;
        case d::etichetta: w = creaEtichetta(voce, this); break;
        case d::immagine: w = creaImmagine(this); break;
        }
        w->setObjectName(nomeDi(voce.nome));
        w->setAccessibleName(QString::fromUtf8(voce.accessibile));
        if (voce.opzioni & d::nascosto)
            w->hide();
        // The keys work wherever the focus is, even on a field that would
        // take Backspace for itself.
        w->installEventFilter(this);
        // The drill writes the fields' texts; each new text is fitted anew.
        if (auto *campo = qobject_cast<QLineEdit *>(w))
            connect(campo, &QLineEdit::textChanged, this, [this, campo, &voce] { adatta(campo, voce); });
        perNome[w->objectName()] = w;
        posti.emplace_back(w, &voce);
    }

    // Earlier rows lie on top; fields and buttons lie above every picture
    // and label.
    for (const bool sopra : {false, true})
        for (auto it = posti.rbegin(); it != posti.rend(); ++it)
            if (sopraLeImmagini(it->second->tipo) == sopra)
                it->first->raise();

    for (std::size_t i = 0; i + 1 < d::ordineFocus.size(); ++i)
        setTabOrder(perNome.at(nomeDi(d::ordineFocus[i])), perNome.at(nomeDi(d::ordineFocus[i + 1])));
    perNome.at(nomeDi(d::focusIniziale))->setFocus();

    for (std::size_t i = 0; i < controlli.size(); ++i)
        controlli[i] = perNome.at(nomeDi(nome(static_cast<Controllo>(i))));
    accessibile::avvisiAggiornati(this);
}

// Every control at scale s, centred in the window: the table's twips times s.
// At the design size that is exactly the table's pixels.
void Form1::disponi()
{
    const double rapporto = devicePixelRatioF();
    if (size() == dispostaPer && rapporto == rapportoDisposto)
        return;
    dispostaPer = size();
    rapportoDisposto = rapporto;
    const QSize progetto = minimumSize();
    scala_ =
        std::max(1.0, std::min(double(width()) / progetto.width(), double(height()) / progetto.height()));
    const QPoint origine((width() - qRound(progetto.width() * scala_)) / 2,
                         (height() - qRound(progetto.height() * scala_)) / 2);
    for (const auto &[w, voce] : posti) {
        w->setGeometry(QRect(origine + QPoint(scalato(voce->sinistra, scala_), scalato(voce->alto, scala_)),
                             QSize(scalato(voce->larghezza, scala_), scalato(voce->altezza, scala_))));
        if (voce->tipo == d::immagine) {
            const int lato = int(std::ceil(std::max(w->width(), w->height()) * rapporto));
            static_cast<QLabel *>(w)->setPixmap(figuraMoneta(QString::fromUtf8(voce->testo), lato));
        } else {
            adatta(w, *voce);
        }
    }
}

// The table's font at the layout's scale, made smaller a pixel at a time
// while the control's text does not fit its box: a substitute font can be
// wider than the one the layout was made with.
void Form1::adatta(QWidget *controllo, const d::Voce &voce)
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
    QFont font = carattere(voce.carattere, scala_);
    const QString testo = testoDi(controllo);
    const QRect spazio = spazioTesto(controllo, voce.opzioni & d::centrato);
    while (font.pixelSize() > 1) {
        const QFontMetrics metriche(font);
        if (metriche.horizontalAdvance(testo) <= spazio.width() && metriche.capHeight() <= spazio.height())
            break;
        font.setPixelSize(font.pixelSize() - 1);
    }
    if (controllo->font() != font)
        controllo->setFont(font);
}

// The picture of a coin for a slot `lato` device pixels wide: at the design
// size on a screen of ratio 1, the compiled pixels of its GIF already scaled
// to the slot; otherwise its GIF while that has the pixels, else the smallest
// larger drawing there is (the largest, past them all), each decoded the first
// time it is needed and scaled by the label.
QPixmap Form1::figuraMoneta(const QString &gif, int lato)
{
    const auto *pronta = immaginePronta(gif.toStdString());
    const bool compilata = pronta && pronta->lato == lato;
    QString scelta = gif;
    if (compilata) {
        scelta = QStringLiteral("%1@%2").arg(gif).arg(lato);
    } else if (const QSize misura =
                   pronta ? QSize(pronta->larghezza, pronta->altezza) : QImageReader(gif).size();
               std::min(misura.width(), misura.height()) < lato) {
        const auto &lati = fatti::latiGrandi; // smallest first
        const auto basta = std::lower_bound(lati.begin(), lati.end(), lato);
        const QFileInfo file(gif);
        scelta = QStringLiteral("%1/grandi/%2-%3.png")
                     .arg(file.path(), file.completeBaseName())
                     .arg(basta == lati.end() ? lati.back() : *basta);
    }
    auto [figura, nuova] = figure.try_emplace(scelta);
    if (nuova && compilata)
        figura->second = QPixmap::fromImage(QImage(reinterpret_cast<const uchar *>(pronta->pixel), lato, lato,
                                                   lato * 4, QImage::Format_ARGB32_Premultiplied));
    else if (nuova)
        figura->second.load(scelta);
    return figura->second;
}

void Form1::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    disponi();
}

void Form1::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // The window exists on a screen only from now on, and that screen's
    // pixel ratio may not be the primary screen's the constructor saw;
    // moved to a screen of another ratio later, the coins need other pictures.
    if (!seguoSchermo && windowHandle()) {
        seguoSchermo = true;
        connect(windowHandle(), &QWindow::screenChanged, this, [this] { disponi(); });
        disponi();
    }
}

QLineEdit *Form1::campo(Controllo c) const
{
    // The layout's kinds are checked at compile time; this catches a drill
    // that writes to a picture or a button.
    auto *campo = qobject_cast<QLineEdit *>(controlli[static_cast<std::size_t>(c)]);
    Q_ASSERT_X(campo, "Form1::campo", nome(c).data());
    return campo;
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

void Form1::annunciaMonete(const std::string &elenco)
{
    const auto testo = QString::fromStdString(elenco);
    // Read again on demand with the entry display, where the answer goes.
    campo(Controllo::Text3)->setAccessibleDescription(testo);
    accessibile::annuncia(annuncio, testo);
}

void Form1::annunciaRisposta(const std::string &lettura)
{
    accessibile::annuncia(annuncio, QString::fromStdString(lettura));
}

bool Form1::tasto(const QKeyEvent &event)
{
    const auto t = tastiera::perIlGioco(event);
    if (!t)
        return false;
    // Taken but ignored in the pause, as clicks are there.
    if (esercizio_.inPausa())
        return true;
    switch (t->comando) {
    case tastiera::Comando::digita:
        premuto(tasti.at(t->carattere));
        esercizio_.digita(t->carattere);
        break;
    case tastiera::Comando::cancella:
        premuto(correzione);
        esercizio_.cancella();
        break;
    case tastiera::Comando::svuota: esercizio_.svuota(); break;
    case tastiera::Comando::conferma:
        premuto(ok);
        esercizio_.verifica();
        break;
    }
    return true;
}

// The key's button shows pressed for a moment, as under a click.
void Form1::premuto(QPushButton *pulsante)
{
    pulsante->setDown(true);
    QTimer::singleShot(std::chrono::milliseconds(120), pulsante, [pulsante] { pulsante->setDown(false); });
}

void Form1::keyPressEvent(QKeyEvent *event)
{
    if (!tasto(*event))
        QWidget::keyPressEvent(event);
}

bool Form1::eventFilter(QObject *oggetto, QEvent *event)
{
    if (event->type() == QEvent::KeyPress && tasto(*static_cast<QKeyEvent *>(event)))
        return true;
    // Sent before the control's first paint: its text gets its font now.
    if (event->type() == QEvent::ShowToParent)
        for (const auto &[w, voce] : posti)
            if (w == oggetto && voce->tipo != d::immagine)
                adatta(w, *voce);
    // A new palette, as under a change of desktop theme, brings its own
    // faint disabled text.
    if (event->type() == QEvent::PaletteChange &&
        oggetto == controlli[static_cast<std::size_t>(Controllo::Text3)])
        accessibile::testoLeggibile(static_cast<QWidget *>(oggetto));
    return QWidget::eventFilter(oggetto, event);
}

void Form1::closeEvent(QCloseEvent *event)
{
    chiusa = true;
    if (pausa)
        pausa->quit();
    QWidget::closeEvent(event);
}
