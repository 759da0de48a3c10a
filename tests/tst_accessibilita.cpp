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

#include <cmath>
#include <map>
#include <vector>

using namespace soldelle;
using namespace soldelle::prova;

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

void rispondi(Form1 &f, const QString &risposta)
{
    digita(f, risposta);
    QTest::mouseClick(f.findChild<QPushButton *>("Command1"), Qt::LeftButton);
}

} // namespace

class TestAccessibilita : public QObject {
    Q_OBJECT

private slots:
    // As an assistive technology would: Qt then keeps the tree up to date.
    void initTestCase() { QAccessible::setActive(true); }

    void controlli_data()
    {
        QTest::addColumn<QString>("nome");
        QTest::addColumn<QString>("accessibile");
        QTest::addColumn<int>("ruolo");
        QTest::addColumn<QString>("stato");
        const int pulsante = QAccessible::Button, campo = QAccessible::EditableText,
                  etichetta = QAccessible::StaticText, avviso = QAccessible::Notification;
        const QString attivo, solaLettura = QStringLiteral("sola lettura"),
                              disabilitato = QStringLiteral("disabilitato");
        QTest::newRow("ok") << "Command1"
                            << "Ok, conferma" << pulsante << attivo;
        QTest::newRow("ancora") << "Command13"
                                << "Ancora" << pulsante << attivo;
        QTest::newRow("virgola") << "Command12"
                                 << "Virgola (,)" << pulsante << attivo;
        QTest::newRow("cancella") << "Command14"
                                  << "Cancella" << pulsante << attivo;
        QTest::newRow("tasto 0") << "Command11"
                                 << "0" << pulsante << attivo;
        QTest::newRow("tasto 1") << "Command2"
                                 << "1" << pulsante << attivo;
        QTest::newRow("tasto 2") << "Command3"
                                 << "2" << pulsante << attivo;
        QTest::newRow("tasto 3") << "Command4"
                                 << "3" << pulsante << attivo;
        QTest::newRow("tasto 4") << "Command5"
                                 << "4" << pulsante << attivo;
        QTest::newRow("tasto 5") << "Command6"
                                 << "5" << pulsante << attivo;
        QTest::newRow("tasto 6") << "Command7"
                                 << "6" << pulsante << attivo;
        QTest::newRow("tasto 7") << "Command8"
                                 << "7" << pulsante << attivo;
        QTest::newRow("tasto 8") << "Command9"
                                 << "8" << pulsante << attivo;
        QTest::newRow("tasto 9") << "Command10"
                                 << "9" << pulsante << attivo;
        // Shown, a notification is spoken by a screen reader.
        QTest::newRow("esito") << "Text2"
                               << "Esito" << avviso << solaLettura;
        QTest::newRow("risposta") << "Text3"
                                  << "Risposta" << campo << disabilitato;
        QTest::newRow("turno") << "Text4"
                               << "Turno" << campo << solaLettura;
        QTest::newRow("conto esatte") << "Text5"
                                      << "Risposte esatte" << campo << solaLettura;
        QTest::newRow("conto errate") << "Text6"
                                      << "Risposte errate" << campo << solaLettura;
        QTest::newRow("giudizio") << "Text7"
                                  << "Giudizio" << avviso << solaLettura;
        QTest::newRow("istruzioni") << "Label1"
                                    << "Calcola l'importo corrispondente alle seguenti soldelle" << etichetta
                                    << solaLettura;
        QTest::newRow("esatte") << "Label2"
                                << "Esatte" << etichetta << solaLettura;
        QTest::newRow("errate") << "Label3"
                                << "Errate" << etichetta << solaLettura;
        QTest::newRow("firma") << "Label4"
                               << "Soldelle 1.0" << etichetta << solaLettura;
    }
    void controlli()
    {
        QFETCH(QString, nome);
        QFETCH(QString, accessibile);
        QFETCH(int, ruolo);
        QFETCH(QString, stato);
        Aperta w;
        const auto nodi = albero(w.f);
        const auto trovato = nodi.find(nome);
        QVERIFY(trovato != nodi.end());
        const auto *nodo = trovato->second;
        QCOMPARE(nodo->text(QAccessible::Name), accessibile);
        QCOMPARE(nodo->role(), QAccessible::Role(ruolo));
        // Notifications are read-only by nature.
        if (nodo->role() != QAccessible::Notification)
            QCOMPARE(bool(nodo->state().readOnly), stato == "sola lettura");
        QCOMPARE(bool(nodo->state().disabled), stato == "disabilitato");
        QCOMPARE(bool(nodo->state().invisible), !w.f.findChild<QWidget *>(nome)->isVisible());
    }

    void nomiPerOgniControllo_data()
    {
        QTest::addColumn<int>("risposte");
        QTest::newRow("inizio") << 0;
        QTest::newRow("giudizio") << 10;
    }
    void nomiPerOgniControllo()
    {
        // A control missing from the tree, or left with its designer name,
        // is lost to a screen reader, so the whole tree is walked rather
        // than a list of the controls known today.
        QFETCH(int, risposte);
        Aperta w;
        for (int i = 0; i < risposte; ++i)
            rispondi(w.f, QStringLiteral("9"));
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
        int viste = 0;
        for (const auto &[nome, nodo] : albero(w.f)) {
            QString etichetta;
            if (const auto *p = qobject_cast<const QPushButton *>(nodo->object()))
                etichetta = p->text();
            else if (const auto *l = qobject_cast<const QLabel *>(nodo->object()))
                etichetta = l->text();
            etichetta.remove(QRegularExpression(QStringLiteral("\\s*:$")));
            if (etichetta.isEmpty() || etichetta == QString(QChar(0x2190)))
                continue;
            ++viste;
            QVERIFY2(nodo->text(QAccessible::Name).contains(etichetta, Qt::CaseInsensitive),
                     qPrintable(nome + ": " + nodo->text(QAccessible::Name)));
        }
        QCOMPARE(viste, 17);
    }

    void importoNascosto()
    {
        // The expected amount is the answer: no node leads to it, and its
        // own interface has no text to give, not even in text events.
        Aperta w;
        const auto nodi = albero(w.f);
        QVERIFY(nodi.find(QStringLiteral("Text1")) == nodi.end());
        auto *text1 = QAccessible::queryAccessibleInterface(w.f.findChild<QLineEdit *>("Text1"));
        QVERIFY(text1);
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
        auto *esito = QAccessible::queryAccessibleInterface(w.f.findChild<QLineEdit *>("Text2"));
        const auto durante = [&](const QString &risposta) {
            QString detto;
            QTimer::singleShot(30, &w.f, [&] {
                if (esito->role() == QAccessible::Notification && !esito->state().invisible)
                    detto = esito->text(QAccessible::Name);
            });
            rispondi(w.f, risposta);
            return detto;
        };
        QCOMPARE(durante(QStringLiteral("99")), "ERRATO!!");
        QCOMPARE(durante(conVirgola(w.f)), "ESATTO!!");
        w.f.setDurataPausa(std::chrono::milliseconds(1));
        for (int i = 0; i < 7; ++i)
            rispondi(w.f, QStringLiteral("99"));
        rispondi(w.f, QStringLiteral("99"));
        auto *giudizio = QAccessible::queryAccessibleInterface(w.f.findChild<QLineEdit *>("Text7"));
        QVERIFY(!giudizio->state().invisible);
        QCOMPARE(giudizio->role(), QAccessible::Notification);
        QCOMPARE(giudizio->text(QAccessible::Name), "NON SUFFICIENTE");
    }

    void moneteDette()
    {
        // Each new set is announced with its coins in words, and the words
        // stay on the entry display to be read again. That each is spoken
        // once the screen reader test hears.
        Aperta w;
        const auto nodi = albero(w.f);
        auto *annuncio = nodi.at(QStringLiteral("Annuncio"));
        auto *display = nodi.at(QStringLiteral("Text3"));
        for (int serie = 0; serie < 3; ++serie) {
            const auto elenco = QString::fromStdString(elencoMonete(w.f.esercizio().pezzi()));
            QCOMPARE(annuncio->role(), QAccessible::Notification);
            QCOMPARE(annuncio->text(QAccessible::Name), elenco);
            QVERIFY(!annuncio->state().invisible);
            QCOMPARE(display->text(QAccessible::Description), elenco);
            rispondi(w.f, conVirgola(w.f));
        }
        // Nothing to see: it takes no room and no click.
        QVERIFY(w.f.findChild<QWidget *>("Annuncio")->geometry().isEmpty());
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
        for (int estrazione = 0; estrazione < 5; ++estrazione) {
            if (estrazione > 0)
                rispondi(w.f, conVirgola(w.f));
            const auto nodi = albero(w.f);
            QStringList offerte, mostrate, attese;
            for (int k = 1; k <= 8; ++k) {
                const auto &taglio = tagli[std::size_t(k - 1)];
                const auto accessibile =
                    QStringLiteral("Moneta da %1").arg(QString::fromStdString(valoreDetto(taglio)));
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
                    QVERIFY(immagine);
                    QCOMPARE(nodo->role(), QAccessible::Graphic);
                    if (!nodo->state().invisible)
                        offerte << nome;
                    if (immagine->isVisible())
                        mostrate << nome;
                    if (w.f.esercizio().pezzi()[k] > n)
                        attese << nome;
                }
            }
            QCOMPARE(offerte, mostrate);
            QCOMPARE(offerte, attese);
        }
    }

    void ordineTab_data()
    {
        QTest::addColumn<int>("risposte");
        QTest::addColumn<QStringList>("giro");
        const QStringList tastiera{"Command9",  "Command8", "Command7", "Command6",  "Command5",
                                   "Command4",  "Command3", "Command2", "Command11", "Command12",
                                   "Command14", "Command1", "Text4",    "Text5",     "Text6"};
        QTest::newRow("partita") << 0 << tastiera + QStringList{"Command10"};
        QTest::newRow("giudizio") << 10 << tastiera + QStringList{"Text7", "Command13", "Command10"};
    }
    void ordineTab()
    {
        // Hidden fields, the disabled display and, until the verdict, its
        // field and "Ancora" are passed over; the focus comes back to "9".
        QFETCH(int, risposte);
        QFETCH(QStringList, giro);
        Aperta w;
        w.f.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&w.f));
        QCOMPARE(QApplication::focusWidget(), w.f.findChild<QWidget *>("Command10"));
        if (risposte > 0) {
            for (int i = 0; i < risposte; ++i)
                rispondi(w.f, QStringLiteral("9"));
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
