#include "form1.h"

#include "accessibile.h"
#include "caratteri.h"
#include "comandi.h"
#include "contorni.h"
#include "disposizione.h"
#include "elementi.h"
#include "fatti.h"
#include "tastiera.h"

#include <QApplication>

#include <QCloseEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QShortcut>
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
using elementi::nomeDi;

// The decimal separator of the user's locale, read once for the drill.
std::string separatoreLocale()
{
    return QLocale().decimalPoint().toStdString();
}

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

Form1::~Form1()
{
    // Destroying the window hides it, which moves the focus; by then it is a
    // Form1 no longer, so the ring must not follow.
    disconnect(seguiFocus);
}

void Form1::costruisci()
{
    setWindowTitle(QStringLiteral("Soldelle"));
    // The entry's name, by which a dock or a Wayland compositor ties the
    // window to its menu entry.
    setWindowIcon(elementi::icona());
    QGuiApplication::setDesktopFileName(QString::fromLatin1(fatti::idApplicazione));
    setFont(caratteri::carattere(d::predefinito));
    // The window grows, the layout with it; it never shrinks below the
    // size the layout was made for.
    setMinimumSize(pixel(d::larghezzaFinestra), pixel(d::altezzaFinestra));
    resize(minimumSize());
    auto *schermoIntero = new QShortcut(QKeySequence(Qt::Key_F11), this);
    connect(schermoIntero, &QShortcut::activated, this,
            [this] { setWindowState(windowState() ^ Qt::WindowFullScreen); });
    const caratteri::CaratterePrestato prestito(font());

    annuncio = accessibile::creaAnnuncio(this);
    cornici = new contorni::Cornici;
    cornici->setParent(this);

    std::map<QString, QWidget *> perNome;
    for (const auto &voce : d::voci) {
        QWidget *w = elementi::crea(voce, this);
        // A button's click runs the drill routine its row names.
        if (auto *pulsante = qobject_cast<QPushButton *>(w))
            connect(pulsante, &QPushButton::clicked, this, [this, &voce] { esegui(esercizio_, voce); });
        // The keys work wherever the focus is, even on a field that would
        // take Backspace for itself.
        w->installEventFilter(this);
        // The drill writes the fields' texts; each new text is fitted anew.
        if (auto *campo = qobject_cast<QLineEdit *>(w)) {
            campo->setStyle(cornici);
            connect(campo, &QLineEdit::textChanged, this,
                    [this, campo, &voce] { caratteri::adatta(campo, voce, scala_); });
        }
        perNome[w->objectName()] = w;
        posti.emplace_back(w, &voce);
    }

    elementi::impila(posti);
    elementi::ordinaFocus(perNome);
    // The ring shows from the start, not only once a key has moved the focus.
    anello = new contorni::Anello(this);
    anello->setStyle(cornici);
    seguiFocus = connect(qApp, &QApplication::focusChanged, anello, [this] { segnaFocus(); });
    segnaFocus();

    for (std::size_t i = 0; i < perControllo.size(); ++i)
        perControllo[i] = perNome.at(nomeDi(nome(static_cast<Controllo>(i))));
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
    // Before the controls move: the ring takes its new width as it follows.
    cornici->impostaScala(scala_);
    const QPoint origine((width() - qRound(progetto.width() * scala_)) / 2,
                         (height() - qRound(progetto.height() * scala_)) / 2);
    for (const auto &[w, voce] : posti) {
        w->setGeometry(QRect(origine + QPoint(pixel(voce->sinistra, scala_), pixel(voce->alto, scala_)),
                             QSize(pixel(voce->larghezza, scala_), pixel(voce->altezza, scala_))));
        if (voce->tipo == d::immagine) {
            const int lato = int(std::ceil(std::max(w->width(), w->height()) * rapporto));
            static_cast<QLabel *>(w)->setPixmap(figure.perMoneta(d::postoMoneta(*voce), lato));
        } else {
            caratteri::adatta(w, *voce, scala_);
        }
    }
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
    auto *campo = qobject_cast<QLineEdit *>(perControllo[static_cast<std::size_t>(c)]);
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
    perControllo[static_cast<std::size_t>(c)]->setVisible(visibile);
    segnaFocus();
}

void Form1::daiFuoco(Controllo c)
{
    perControllo[static_cast<std::size_t>(c)]->setFocus(Qt::OtherFocusReason);
    segnaFocus();
}

bool Form1::conFuoco(Controllo c) const
{
    const auto *w = perControllo[static_cast<std::size_t>(c)];
    return w == focusWidget() && !w->isHidden();
}

// The ring around the control the keys go to, active window or not; none
// while that control is hidden.
void Form1::segnaFocus()
{
    auto *fuoco = focusWidget();
    anello->setWidget(fuoco && !fuoco->isHidden() ? fuoco : nullptr);
}

void Form1::attesa(std::function<void()> poi)
{
    pausa.avvia(durataPausa, std::move(poi));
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

void Form1::annunciaGiudizio(const std::string &lettura)
{
    // Said by the verdict's own field as it shows.
    accessibile::detto(campo(Controllo::Text7), QString::fromStdString(lettura));
}

bool Form1::tasto(const QKeyEvent &event)
{
    const auto mossa = premi(esercizio_, tastiera::pressione(event));
    if (mossa.premuto)
        premuto(*mossa.premuto);
    return mossa.presa;
}

// The key's button shows pressed for a moment, as under a click.
void Form1::premuto(const d::Voce &voce)
{
    const auto posto =
        std::find_if(posti.begin(), posti.end(), [&voce](const auto &p) { return p.second == &voce; });
    auto *pulsante = static_cast<QPushButton *>(posto->first);
    pulsante->setDown(true);
    QTimer::singleShot(std::chrono::milliseconds(millisecondiPremuto), pulsante,
                       [pulsante] { pulsante->setDown(false); });
}

void Form1::keyPressEvent(QKeyEvent *event)
{
    if (!tasto(*event))
        QWidget::keyPressEvent(event);
}

bool Form1::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress && tasto(*static_cast<QKeyEvent *>(event)))
        return true;
    // Sent before the control's first paint: its text gets its font now.
    if (event->type() == QEvent::ShowToParent)
        for (const auto &[w, voce] : posti)
            if (w == watched && voce->tipo != d::immagine)
                caratteri::adatta(w, *voce, scala_);
    // A new palette, as under a change of desktop theme, brings its own
    // faint disabled text.
    if (event->type() == QEvent::PaletteChange &&
        watched == perControllo[static_cast<std::size_t>(Controllo::Text3)])
        accessibile::testoLeggibile(static_cast<QWidget *>(watched));
    return QWidget::eventFilter(watched, event);
}

void Form1::closeEvent(QCloseEvent *event)
{
    // What the pause would have done next is dropped with the window.
    pausa.ferma();
    QWidget::closeEvent(event);
}
