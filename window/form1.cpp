#include "form1.h"

#include "accessibile.h"
#include "caratteri.h"
#include "contorni.h"
#include "disposizione.h"
#include "elementi.h"
#include "elenco.h"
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

// A button's click runs the drill routine its row names; the buttons keys
// stand for are kept, to show pressed under their keys.
void Form1::collega(QPushButton *pulsante, const d::Voce &voce)
{
    connect(pulsante, &QPushButton::clicked, this, [this, &voce] { esegui(esercizio_, voce); });
    switch (voce.azione) {
    case d::Azione::tasto: pulsantePer[voce.tasto] = pulsante; break;
    case d::Azione::ok: ok = pulsante; break;
    case d::Azione::cancella: correzione = pulsante; break;
    case d::Azione::ancora: ancora = pulsante; break;
    case d::Azione::nessuna: break;
    }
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
        if (auto *pulsante = qobject_cast<QPushButton *>(w))
            collega(pulsante, voce);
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
    // The verdict is heard with its score, in the words the web page says
    // it in; what shows is the verdict alone.
    if (c == Controllo::Text7) {
        const int esatte = esercizio_.esatte();
        accessibile::detto(campo(c), testo.empty() ? QString()
                                                   : QString::fromStdString(letturaGiudizio(
                                                         esatte, esatte + esercizio_.errate())));
    }
    campo(c)->setText(QString::fromStdString(testo));
}

std::string Form1::leggi(Controllo c) const
{
    return campo(c)->text().toStdString();
}

void Form1::mostra(Controllo c, bool visibile)
{
    auto *w = perControllo[static_cast<std::size_t>(c)];
    w->setVisible(visibile);
    // "Ancora" appears with the verdict: the keyboard player finds it
    // under Enter, not 17 Tabs away.
    if (visibile && c == Controllo::Command13)
        w->setFocus(Qt::OtherFocusReason);
    segnaFocus();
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
        premuto(pulsantePer.at(t->carattere));
        esercizio_.digita(t->carattere);
        break;
    case tastiera::Comando::cancella:
        premuto(correzione);
        esercizio_.cancella();
        break;
    case tastiera::Comando::svuota: esercizio_.svuota(); break;
    case tastiera::Comando::conferma:
        if (ancoraAllInvio(esercizio_, focusWidget() == ancora && !ancora->isHidden())) {
            premuto(ancora);
            esercizio_.ricomincia();
            break;
        }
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
