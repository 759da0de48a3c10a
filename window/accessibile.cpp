#include "accessibile.h"

#include "finestra.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QApplication>
#include <QFocusFrame>
#include <QLineEdit>
#include <QTimer>
#include <QtGlobal>

#include <mutex>

namespace soldelle::accessibile {

namespace {

bool chiamato(const QWidget *w, Controllo c)
{
    const auto n = nome(c);
    return w->objectName() == QLatin1String(n.data(), qsizetype(n.size()));
}

// The expected amount is the answer: it must not be found by browsing the
// tree, nor carried by text events, so it offers no text of any kind.
class Muto : public QAccessibleWidget {
public:
    explicit Muto(QWidget *w) : QAccessibleWidget(w, QAccessible::NoRole) {}
    QString text(QAccessible::Text) const override { return {}; }
    QAccessible::State state() const override
    {
        auto stato = QAccessibleWidget::state();
        stato.invisible = true;
        return stato;
    }
    void *interface_cast(QAccessible::InterfaceType) override { return nullptr; }
};

// What a field says beyond its text, when the window has given it that.
constexpr const char *proprietaDetto = "soldelleDetto";

// Qt 6.4 drops alert events on the way to AT-SPI, and Orca does not speak
// text changes away from the focus; a notification that is shown it speaks,
// by its name. A field's name is the text on show, or what the window has
// it say with that text.
class Avviso : public QAccessibleWidget {
public:
    explicit Avviso(QWidget *w) : QAccessibleWidget(w, QAccessible::Notification) {}
    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Name)
            if (const auto *campo = qobject_cast<const QLineEdit *>(object());
                campo && !campo->text().isEmpty()) {
                const auto detto = campo->property(proprietaDetto).toString();
                return detto.isEmpty() ? campo->text() : detto;
            }
        return QAccessibleWidget::text(t);
    }
};

// The window without the expected amount among its children, nor, as in
// Qt's own tree, the focus ring.
class SenzaAtteso : public QAccessibleWidget {
public:
    explicit SenzaAtteso(QWidget *w) : QAccessibleWidget(w) {}

    int childCount() const override { return int(figli().size()); }
    QAccessibleInterface *child(int indice) const override
    {
        const auto tutti = figli();
        return indice >= 0 && indice < tutti.size() ? QAccessible::queryAccessibleInterface(tutti[indice])
                                                    : nullptr;
    }
    int indexOfChild(const QAccessibleInterface *figlio) const override
    {
        return figlio ? int(figli().indexOf(qobject_cast<QWidget *>(figlio->object()))) : -1;
    }

private:
    QList<QWidget *> figli() const
    {
        QList<QWidget *> elenco;
        for (auto *oggetto : widget()->children())
            if (auto *w = qobject_cast<QWidget *>(oggetto);
                w && !w->isWindow() && !qobject_cast<QFocusFrame *>(w) && !chiamato(w, Controllo::Text1))
                elenco << w;
        return elenco;
    }
};

// Set on the announcer while its last text was said to nobody.
constexpr const char *nonUdito = "soldelleNonUdito";

void ripetiSeNonUdito(QWidget *annuncio)
{
    if (annuncio->property(nonUdito).toBool())
        annuncia(annuncio, annuncio->accessibleName());
}

// The first set is drawn before the window is on screen, when nobody hears
// an announcement: it is said again once the window shows, unless assistive
// technology coming in has had it said already.
class AllaComparsa : public QObject {
public:
    explicit AllaComparsa(QWidget *annuncio) : QObject(annuncio), annuncio(annuncio) {}
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Show && watched == annuncio->window())
            QTimer::singleShot(0, annuncio, [a = annuncio] { ripetiSeNonUdito(a); });
        return false;
    }

private:
    QWidget *annuncio;
};

// Assistive technology may come in after the window shows: Qt's bridge
// reaches the accessibility bus asynchronously, slowly on a busy machine,
// and a screen reader may start late. Until then every announcement is
// lost; the last one, still on show, is said again once somebody listens.
class AlRisveglio : public QAccessible::ActivationObserver {
public:
    // What the observers were told last: not every platform reports it
    // back through QAccessible::isActive().
    bool attiva = false;

    void accessibilityActiveChanged(bool adesso) override
    {
        attiva = adesso;
        if (!adesso)
            return;
        // The bridge learns who listens to which events only after telling
        // the observers, so the announcements wait for the event loop.
        QTimer::singleShot(0, qApp, [] {
            for (auto *finestra : QApplication::topLevelWidgets())
                if (auto *annuncio = finestra->findChild<QWidget *>(QLatin1String(nomeAnnuncio),
                                                                    Qt::FindDirectChildrenOnly);
                    annuncio && finestra->isVisible())
                    ripetiSeNonUdito(annuncio);
        });
    }
};

// Never removed: it lives as long as the program.
AlRisveglio &risveglio()
{
    static AlRisveglio osservatore;
    return osservatore;
}

bool inAscolto()
{
    return risveglio().attiva || QAccessible::isActive();
}

QAccessibleInterface *fabbrica(const QString &, QObject *oggetto)
{
    auto *w = qobject_cast<QWidget *>(oggetto);
    if (!w)
        return nullptr;
    if (w->objectName() == QLatin1String("Form1"))
        return new SenzaAtteso(w);
    if (chiamato(w, Controllo::Text1))
        return new Muto(w);
    if (chiamato(w, Controllo::Text2) || chiamato(w, Controllo::Text7) ||
        w->objectName() == QLatin1String(nomeAnnuncio))
        return new Avviso(w);
    return nullptr;
}

} // namespace

void avvisiAggiornati(QWidget *finestra)
{
    // Screen readers keep the names they have heard of; a notification
    // named by its text must say when that text changes, before it shows.
    for (auto *campo : finestra->findChildren<QLineEdit *>(Qt::FindDirectChildrenOnly))
        if (chiamato(campo, Controllo::Text2) || chiamato(campo, Controllo::Text7))
            QObject::connect(campo, &QLineEdit::textChanged, campo, [campo] {
                QAccessibleEvent evento(campo, QAccessible::NameChanged);
                QAccessible::updateAccessibility(&evento);
            });
}

void detto(QWidget *campo, const QString &testo)
{
    campo->setProperty(proprietaDetto, testo);
}

void installa()
{
    static std::once_flag una;
    std::call_once(una, [] {
        QAccessible::installFactory(fabbrica);
        QAccessible::installActivationObserver(&risveglio());
    });
}

QWidget *creaAnnuncio(QWidget *finestra)
{
    auto *annuncio = new QWidget(finestra);
    annuncio->setObjectName(QLatin1String(nomeAnnuncio));
    // Nothing to see or click: it exists for the screen reader alone.
    annuncio->setGeometry(0, 0, 0, 0);
    annuncio->setAttribute(Qt::WA_TransparentForMouseEvents);
    finestra->installEventFilter(new AllaComparsa(annuncio));
    return annuncio;
}

void annuncia(QWidget *annuncio, const QString &testo)
{
    annuncio->setAccessibleName(testo);
    // Said to nobody: on a window not yet on screen, or before assistive
    // technology is there.
    annuncio->setProperty(nonUdito, !inAscolto() || !annuncio->window()->isVisible());
#if QT_VERSION >= QT_VERSION_CHECK(6, 8, 0)
    QAccessibleAnnouncementEvent evento(annuncio, testo);
    evento.setPoliteness(QAccessible::AnnouncementPoliteness::Polite);
    QAccessible::updateAccessibility(&evento);
#else
    // Orca speaks a notification when it is shown, with the name it has
    // then; hidden first, so the same text twice is spoken twice. Before
    // Qt 6.8 there is no way to ask for a polite announcement: Orca 43
    // speaks every notification at once.
    annuncio->hide();
    annuncio->show();
#endif
}

void testoLeggibile(QWidget *campo)
{
    auto tavolozza = campo->palette();
    const auto attivo = tavolozza.color(QPalette::Active, QPalette::Text);
    if (tavolozza.color(QPalette::Disabled, QPalette::Text) == attivo)
        return;
    tavolozza.setColor(QPalette::Disabled, QPalette::Text, attivo);
    campo->setPalette(tavolozza);
}

} // namespace soldelle::accessibile
