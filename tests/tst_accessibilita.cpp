// The window as a screen reader and a keyboard user reach it: the Italian
// name, role and state of every control in the accessibility tree, the coin
// pictures the tree offers against those on show, and the Tab order.
#include "elenco.h"
#include "finestravera.h"

#include <QAccessible>
#include <QApplication>
#include <QFocusFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

#include <QPalette>

#include <cctype>
#include <cmath>
#include <map>
#include <vector>

using namespace soldelle;
using namespace soldelle::prova;
namespace d = soldelle::disposizione;

namespace {

using Albero = std::map<QString, QAccessibleInterface *>;

// Every node below the window, by the object name of its widget.
Albero albero(Form1 &f)
{
    Albero nodi;
    std::vector<QAccessibleInterface *> daVedere{QAccessible::queryAccessibleInterface(&f)};
    while (!daVedere.empty()) {
        auto *nodo = daVedere.back();
        daVedere.pop_back();
        for (int i = 0; i < nodo->childCount(); ++i)
            if (auto *figlio = nodo->child(i); figlio && figlio->object())
                if (nodi.emplace(figlio->object()->objectName(), figlio).second)
                    daVedere.push_back(figlio);
    }
    return nodi;
}

// WCAG's contrast ratio of two colours, from 1 to 21.
double contrasto(const QColor &a, const QColor &b)
{
    const auto luce = [](const QColor &c) {
        const auto lineare = [](double v) {
            return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
        };
        return 0.2126 * lineare(c.redF()) + 0.7152 * lineare(c.greenF()) + 0.0722 * lineare(c.blueF());
    };
    const double la = luce(a), lb = luce(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

QPalette scura()
{
    QPalette p(QColor(0x35, 0x35, 0x35));
    p.setColor(QPalette::Base, QColor(0x2a, 0x2a, 0x2a));
    return p;
}

[[nodiscard]] bool rispondi(Form1 &f, const QString &risposta)
{
    if (!digita(f, risposta))
        return false;
    QTest::mouseClick(f.findChild<QPushButton *>("Command1"), Qt::LeftButton);
    return finePausa(f);
}

// What the announcer says: before Qt 6.8 it speaks by showing itself
// again, with its name; the offscreen platform passes no event on.
class Ascolto : public QObject {
public:
    explicit Ascolto(QWidget *annuncio) : annuncio(annuncio) { annuncio->installEventFilter(this); }
    bool eventFilter(QObject *, QEvent *evento) override
    {
        if (evento->type() == QEvent::Show)
            detti << annuncio->accessibleName();
        return false;
    }
    QStringList detti;

private:
    QWidget *annuncio;
};

} // namespace

class TestAccessibilita : public QObject {
    Q_OBJECT

private slots:
    // As an assistive technology would: Qt then keeps the tree up to date.
    void initTestCase() { QAccessible::setActive(true); }

    // Every control of the layout table that the tree offers, with the
    // role and state its kind and options call for. The names a screen
    // reader says are written out here, not read from the table.
    void controlli_data()
    {
        const std::map<QString, QString> nomi{
            {"Command1", "Ok, conferma"},
            {"Command12", "Virgola (,)"},
            {"Command13", "Ancora"},
            {"Command14", "Cancella"},
            {"Text2", "Esito"},
            {"Text3", "Risposta"},
            {"Text4", "Turno"},
            {"Text5", "Risposte esatte"},
            {"Text6", "Risposte errate"},
            {"Text7", "Giudizio"},
            {"Label1", "Calcola l'importo corrispondente alle seguenti soldelle"},
            {"Label2", "Esatte"},
            {"Label3", "Errate"},
            // The credit follows the version, which is stated in one place.
            {"Label4", fatti::credito},
        };
        // Shown, these are spoken by a screen reader.
        const QStringList avvisi{"Text2", "Text7"};

        QTest::addColumn<QString>("nome");
        QTest::addColumn<QString>("accessibile");
        QTest::addColumn<int>("ruolo");
        QTest::addColumn<bool>("soloLettura");
        QTest::addColumn<bool>("disabilitato");
        QStringList usati;
        for (const auto &voce : d::voci) {
            // The expected amount is kept out of the tree, and the coins are
            // checked against the draw below.
            if (voce.tipo == d::immagine || QLatin1String(voce.nome) == QLatin1String("Text1"))
                continue;
            const QString nome = QString::fromLatin1(voce.nome);
            QString accessibile;
            if (const auto trovato = nomi.find(nome); trovato != nomi.end()) {
                accessibile = trovato->second;
                usati << nome;
            } else if (voce.azione == d::Azione::tasto &&
                       std::isdigit(static_cast<unsigned char>(voce.tasto)))
                accessibile = QChar::fromLatin1(voce.tasto); // a digit key says its digit
            QVERIFY2(!accessibile.isEmpty(), qPrintable(nome + " has no name written out here"));
            const auto ruolo = voce.tipo == d::pulsante    ? QAccessible::Button
                               : voce.tipo == d::etichetta ? QAccessible::StaticText
                               : avvisi.contains(nome)     ? QAccessible::Notification
                                                           : QAccessible::EditableText;
            QTest::newRow(voce.nome) << nome << accessibile << int(ruolo)
                                     << (voce.tipo == d::etichetta || (voce.opzioni & d::soloLettura))
                                     << bool(voce.opzioni & d::disabilitato);
        }
        // Each name written out belongs to a control of the table.
        for (const auto &[nome, accessibile] : nomi)
            QVERIFY2(usati.contains(nome), qPrintable(nome + " is not in the layout table"));
    }
    void controlli()
    {
        QFETCH(QString, nome);
        QFETCH(QString, accessibile);
        QFETCH(int, ruolo);
        QFETCH(bool, soloLettura);
        QFETCH(bool, disabilitato);
        Aperta w;
        QVERIFY(w.esposta);
        const auto nodi = albero(w.f);
        const auto trovato = nodi.find(nome);
        QVERIFY2(trovato != nodi.end(), qPrintable(nome + QStringLiteral(" is not in the tree")));
        const auto *nodo = trovato->second;
        QCOMPARE(nodo->text(QAccessible::Name), accessibile);
        QCOMPARE(nodo->role(), QAccessible::Role(ruolo));
        // Notifications are read-only by nature.
        if (nodo->role() != QAccessible::Notification)
            QCOMPARE(bool(nodo->state().readOnly), soloLettura);
        QCOMPARE(bool(nodo->state().disabled), disabilitato);
        QCOMPARE(bool(nodo->state().invisible), !w.f.findChild<QWidget *>(nome)->isVisible());
    }

    void nomiPerOgniControllo_data()
    {
        QTest::addColumn<bool>("giudizio");
        QTest::newRow("inizio") << false;
        QTest::newRow("giudizio") << true;
    }
    void nomiPerOgniControllo()
    {
        // A control missing from the tree, or left with its designer name,
        // is lost to a screen reader, so the whole tree is walked rather
        // than a list of the controls known today.
        QFETCH(bool, giudizio);
        Aperta w;
        QVERIFY(w.esposta);
        if (giudizio)
            alGiudizio(w.f);
        const auto nodi = albero(w.f);
        QStringList nelAlbero, figli;
        for (const auto &[nome, nodo] : nodi) {
            nelAlbero << nome;
            const auto accessibile = nodo->text(QAccessible::Name);
            QVERIFY2(!accessibile.trimmed().isEmpty() && accessibile != nome, qPrintable(nome));
        }
        for (const auto *controllo : w.f.findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
            if (controllo->objectName() != QLatin1String("Text1") &&
                !qobject_cast<const QFocusFrame *>(controllo))
                figli << controllo->objectName();
        figli.sort();
        QCOMPARE(nelAlbero, figli);
    }

    void etichetteNeiNomi()
    {
        // What the eye reads on a control, a voice command can say: the
        // name holds the visible label. The arrow alone is named for what it
        // does.
        Aperta w;
        QVERIFY(w.esposta);
        QStringList viste, attese;
        for (const auto &voce : d::voci)
            if ((voce.tipo == d::pulsante || voce.tipo == d::etichetta) &&
                QLatin1String(voce.nome) != QLatin1String("Command14"))
                attese << QString::fromLatin1(voce.nome);
        for (const auto &[nome, nodo] : albero(w.f)) {
            QString etichetta;
            if (const auto *p = qobject_cast<const QPushButton *>(nodo->object()))
                etichetta = p->text();
            else if (const auto *l = qobject_cast<const QLabel *>(nodo->object()))
                etichetta = l->text();
            etichetta.remove(QRegularExpression(QStringLiteral("\\s*:$")));
            if (etichetta.isEmpty() || etichetta == QString(QChar(0x2190)))
                continue;
            viste << nome;
            QVERIFY2(nodo->text(QAccessible::Name).contains(etichetta, Qt::CaseInsensitive),
                     qPrintable(nome + ": " + nodo->text(QAccessible::Name)));
        }
        // Every button and label of the table, the arrow aside.
        viste.sort();
        attese.sort();
        QCOMPARE(viste, attese);
    }

    void importoNascosto()
    {
        // The expected amount is the answer: no node leads to it, and its
        // own interface has no text to give, not even in text events.
        Aperta w;
        QVERIFY(w.esposta);
        const auto nodi = albero(w.f);
        QVERIFY2(nodi.find(QStringLiteral("Text1")) == nodi.end(), "Text1 is in the tree");
        auto *text1 = QAccessible::queryAccessibleInterface(w.f.findChild<QLineEdit *>("Text1"));
        QVERIFY2(text1, "Text1 has no accessible interface at all");
        QVERIFY(!text1->textInterface() && !text1->editableTextInterface() && !text1->valueInterface());
        for (const auto t : {QAccessible::Name, QAccessible::Value, QAccessible::Description})
            QVERIFY(text1->text(t).isEmpty());
        QCOMPARE(QAccessible::queryAccessibleInterface(&w.f)->indexOfChild(text1), -1);
    }

    void avvisi()
    {
        // The feedback and the verdict are notifications named with the text
        // on show, and they are shown, which is what Orca speaks.
        Aperta w(std::chrono::milliseconds(100));
        QVERIFY(w.esposta);
        auto *esito = QAccessible::queryAccessibleInterface(w.f.findChild<QLineEdit *>("Text2"));
        const auto durante = [&](const QString &risposta) {
            QString detto;
            // Started before "Ok", a zero timer fires in the pause "Ok" begins.
            QTimer::singleShot(0, &w.f, [&] {
                if (esito->role() == QAccessible::Notification && !esito->state().invisible)
                    detto = esito->text(QAccessible::Name);
            });
            return rispondi(w.f, risposta) ? detto : QStringLiteral("(not answered)");
        };
        QCOMPARE(durante(QStringLiteral("99")), "ERRATO!!");
        QCOMPARE(durante(conVirgola(w.f)), "ESATTO!!");
        alGiudizio(w.f, 1);
        auto *giudizio = QAccessible::queryAccessibleInterface(w.f.findChild<QLineEdit *>("Text7"));
        QVERIFY(!giudizio->state().invisible);
        QCOMPARE(giudizio->role(), QAccessible::Notification);
        // Heard with its score, one right answer of ten; shown alone.
        QCOMPARE(giudizio->text(QAccessible::Name), QString::fromStdString(letturaGiudizio(1, 10)));
        QCOMPARE(w.f.findChild<QLineEdit *>("Text7")->text(), QString::fromUtf8(giudizioPer(1)));
    }

    void moneteDette()
    {
        // Each new set is announced with its coins in words, and the words
        // stay on the entry display to be read again. That each is spoken
        // once the screen reader test hears.
        Aperta w;
        QVERIFY(w.esposta);
        const auto nodi = albero(w.f);
        auto *annuncio = nodi.at(QStringLiteral("Annuncio"));
        auto *display = nodi.at(QStringLiteral("Text3"));
        for (int serie = 0; serie < 3; ++serie) {
            const auto elenco = QString::fromStdString(elencoMonete(w.f.esercizio().pezzi()));
            QCOMPARE(annuncio->role(), QAccessible::Notification);
            QCOMPARE(annuncio->text(QAccessible::Name), elenco);
            QVERIFY(!annuncio->state().invisible);
            QCOMPARE(display->text(QAccessible::Description), elenco);
            QVERIFY(rispondi(w.f, conVirgola(w.f)));
        }
        // Nothing to see: it takes no room and no click.
        QVERIFY(w.f.findChild<QWidget *>("Annuncio")->geometry().isEmpty());
    }

    void moneteDetteAlRisveglio()
    {
        // A screen reader that comes in after the window is on screen (the
        // bridge to it connects late on a busy machine) hears the coins on
        // show, once; nothing said while it listens is said twice.
#if QT_VERSION >= QT_VERSION_CHECK(6, 8, 0)
        QSKIP("the announcement event does not reach the offscreen platform");
#endif
        QAccessible::setActive(false);
        Aperta w;
        QVERIFY(w.esposta);
        // What the window queued for its first show (said to nobody) has run.
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
        Ascolto ascolto(w.f.findChild<QWidget *>("Annuncio"));
        QAccessible::setActive(true);
        const auto elenco = QString::fromStdString(elencoMonete(w.f.esercizio().pezzi()));
        QTRY_COMPARE(ascolto.detti, QStringList{elenco});
        QAccessible::setActive(false);
        QAccessible::setActive(true);
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
        QCOMPARE(ascolto.detti, QStringList{elenco});
    }

    void contrastoDellaRisposta_data()
    {
        QTest::addColumn<QPalette>("tavolozza");
        QTest::addColumn<bool>("cambiataDopo");
        QTest::newRow("predefinita") << QPalette() << false;
        QTest::newRow("scura") << scura() << false;
        QTest::newRow("scura dopo l'avvio") << scura() << true;
    }
    void contrastoDellaRisposta()
    {
        // The learner's own answer, on a display that takes no input, must
        // still read at 4.5 : 1 at least.
        QFETCH(QPalette, tavolozza);
        QFETCH(bool, cambiataDopo);
        const auto originale = QApplication::palette();
        if (!cambiataDopo)
            QApplication::setPalette(tavolozza);
        {
            Aperta w;
            QVERIFY(w.esposta);
            if (cambiataDopo) {
                QApplication::setPalette(tavolozza);
                QCoreApplication::processEvents();
            }
            auto *display = w.f.findChild<QLineEdit *>("Text3");
            QVERIFY(!display->isEnabled());
            const auto p = display->palette();
            const auto rapporto = contrasto(p.color(QPalette::Disabled, QPalette::Text),
                                            p.color(QPalette::Disabled, QPalette::Base));
            qInfo("%.2f : 1", rapporto);
            QApplication::setPalette(originale);
            QVERIFY2(rapporto >= 4.5, qPrintable(QString::number(rapporto)));
        }
    }

    void moneteNellAlbero()
    {
        // Over a few draws: the tree offers exactly the coins on show, each
        // named after the coin the drill puts in that slot.
        Aperta w;
        QVERIFY(w.esposta);
        for (int estrazione = 0; estrazione < 5; ++estrazione) {
            if (estrazione > 0)
                QVERIFY(rispondi(w.f, conVirgola(w.f)));
            const auto nodi = albero(w.f);
            QStringList offerte, mostrate, attese;
            for (int indice = 1; const auto &taglio : tagli) {
                const int quanti = w.f.esercizio().pezzi()[indice++];
                const auto accessibile = QString::fromStdString(nomeFigura(taglio));
                const Controllo posti[] = {taglio.primo, taglio.secondo};
                for (int n = 0; n < 2; ++n) {
                    const auto nome = nomeDi(posti[n]);
                    const auto trovato = nodi.find(nome);
                    QVERIFY2(trovato != nodi.end(), qPrintable(nome));
                    const auto *nodo = trovato->second;
                    const auto *immagine = w.f.findChild<QLabel *>(nome);
                    QCOMPARE(nodo->text(QAccessible::Name), accessibile);
                    // Qt reads a label without a picture as text: a picture that
                    // failed to load shows here too.
                    QVERIFY2(immagine, qPrintable(nome + QStringLiteral(" is no picture")));
                    QCOMPARE(nodo->role(), QAccessible::Graphic);
                    if (!nodo->state().invisible)
                        offerte << nome;
                    if (immagine->isVisible())
                        mostrate << nome;
                    if (quanti > n)
                        attese << nome;
                }
            }
            QCOMPARE(offerte, mostrate);
            QCOMPARE(offerte, attese);
        }
    }

    void ordineTab_data()
    {
        QTest::addColumn<bool>("giudizio");
        QTest::addColumn<QStringList>("giro");
        const QStringList tastiera{"Command9",  "Command8", "Command7", "Command6",  "Command5",
                                   "Command4",  "Command3", "Command2", "Command11", "Command12",
                                   "Command14", "Command1", "Text4",    "Text5",     "Text6"};
        QTest::newRow("partita") << false << tastiera + QStringList{"Command10"};
        QTest::newRow("giudizio") << true << tastiera + QStringList{"Text7", "Command13", "Command10"};
    }
    void ordineTab()
    {
        // Hidden fields, the disabled display and, until the verdict, its
        // field and "Ancora" are passed over; the focus comes back to "9".
        QFETCH(bool, giudizio);
        QFETCH(QStringList, giro);
        Aperta w;
        QVERIFY(w.esposta);
        w.f.activateWindow();
        QVERIFY2(QTest::qWaitForWindowActive(&w.f), "the window did not become active");
        QCOMPARE(QApplication::focusWidget(), w.f.findChild<QWidget *>("Command10"));
        if (giudizio) {
            alGiudizio(w.f);
            // A click on "9" takes the focus there, as at the start.
            QTest::mouseClick(w.f.findChild<QPushButton *>("Command10"), Qt::LeftButton);
            QCOMPARE(QApplication::focusWidget(), w.f.findChild<QWidget *>("Command10"));
        }
        QStringList visto;
        for (qsizetype i = 0; i < giro.size(); ++i) {
            // Through the window, so the key reaches whichever control holds
            // the focus, as a real key press does.
            QTest::keyClick(w.f.windowHandle(), Qt::Key_Tab);
            const auto *fuoco = QApplication::focusWidget();
            visto << (fuoco ? fuoco->objectName() : QStringLiteral("(none)"));
        }
        QCOMPARE(visto, giro);
    }
};

QTEST_MAIN(TestAccessibilita)
#include "tst_accessibilita.moc"
