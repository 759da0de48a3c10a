// The window played from the keyboard, and the correction key on screen:
// what each key leaves in the entry, what "Ok" then judges, and that the
// window's feedback pause swallows keys, corrections and clicks.
#include "finestravera.h"
#include "tasti.h"

#include <QApplication>
#include <QRawFont>
#include <QtTest>

using namespace soldelle;
using namespace soldelle::prova;
using namespace std::chrono_literals;
namespace d = soldelle::disposizione;

namespace {

QString entrata(const Form1 &f)
{
    return f.findChild<QLineEdit *>("Text3")->text();
}

int giudicate(const Form1 &f)
{
    return f.esercizio().esatte() + f.esercizio().errate();
}

// A key stroke as the toolkit delivers it (tasti::Tasto is what it means to the drill).
struct Battuta {
    int codice;
    Qt::KeyboardModifiers modificatori;
    QString testo;
};

void premi(Form1 &f, const Battuta &t)
{
    // Through the window, so the key reaches whichever control holds the
    // focus, as a real key press does.
    QTest::sendKeyEvent(QTest::Press, f.windowHandle(), Qt::Key(t.codice), t.testo, t.modificatori);
    QTest::sendKeyEvent(QTest::Release, f.windowHandle(), Qt::Key(t.codice), t.testo, t.modificatori);
}

// The window on screen and active, as when the learner plays; a test checks
// attiva before it sends keys.
struct Attiva : Aperta {
    explicit Attiva(std::chrono::milliseconds pausa = 1ms) : Aperta(pausa)
    {
        f.activateWindow();
        attiva = esposta && QTest::qWaitForWindowActive(&f);
        if (esposta && !attiva)
            qWarning("the window did not become active within 5 s");
    }
    bool attiva = false;
};

QPushButton *correzione(const Form1 &f)
{
    return f.findChild<QPushButton *>("Command14");
}

} // namespace

Q_DECLARE_METATYPE(Battuta)

class TestTastiera : public QObject {
    Q_OBJECT

private slots:
    void unTasto_data()
    {
        QTest::addColumn<QString>("prima");
        QTest::addColumn<Battuta>("tasto");
        QTest::addColumn<QString>("dopo");
        QTest::addColumn<int>("giudicate");
        const Qt::KeyboardModifiers niente, tastierino = Qt::KeypadModifier;
        QTest::newRow("cifra della riga") << "" << Battuta{Qt::Key_7, niente, "7"} << "7" << 0;
        QTest::newRow("cifra del tastierino") << "1" << Battuta{Qt::Key_3, tastierino, "3"} << "13" << 0;
        // AZERTY: the digits of the main row need Shift.
        QTest::newRow("cifra con maiuscole") << "" << Battuta{Qt::Key_1, Qt::ShiftModifier, "1"} << "1" << 0;
        QTest::newRow("cifra di un'altra scrittura")
            << "" << Battuta{Qt::Key_unknown, niente, QString(QChar(0x0663))} << "3" << 0;
        QTest::newRow("carattere non cifra sul tasto di una cifra")
            << "" << Battuta{Qt::Key_1, niente, "&"} << "" << 0;
        QTest::newRow("virgola") << "2" << Battuta{Qt::Key_Comma, niente, ","} << "2," << 0;
        QTest::newRow("punto") << "2" << Battuta{Qt::Key_Period, niente, "."} << "2," << 0;
        QTest::newRow("decimale del tastierino")
            << "2" << Battuta{Qt::Key_Period, tastierino, "."} << "2," << 0;
        QTest::newRow("decimale del tastierino italiano")
            << "2" << Battuta{Qt::Key_Comma, tastierino, ","} << "2," << 0;
        QTest::newRow("backspace su vuota") << "" << Battuta{Qt::Key_Backspace, niente, "\b"} << "" << 0;
        QTest::newRow("backspace su piena")
            << "12,5" << Battuta{Qt::Key_Backspace, niente, "\b"} << "12," << 0;
        QTest::newRow("escape") << "12,5" << Battuta{Qt::Key_Escape, niente, "\x1b"} << "" << 0;
        QTest::newRow("invio giudica") << "99" << Battuta{Qt::Key_Return, niente, "\r"} << "" << 1;
        QTest::newRow("invio del tastierino") << "99" << Battuta{Qt::Key_Enter, tastierino, "\r"} << "" << 1;
        QTest::newRow("invio su vuota") << "" << Battuta{Qt::Key_Return, niente, "\r"} << "" << 0;
        QTest::newRow("lettera") << "1" << Battuta{Qt::Key_A, niente, "a"} << "1" << 0;
        QTest::newRow("ctrl e cifra") << "1" << Battuta{Qt::Key_2, Qt::ControlModifier, "2"} << "1" << 0;
        QTest::newRow("alt e cifra") << "1" << Battuta{Qt::Key_2, Qt::AltModifier, "2"} << "1" << 0;
        QTest::newRow("meta e cifra") << "1" << Battuta{Qt::Key_2, Qt::MetaModifier, "2"} << "1" << 0;
        // Space keeps its work: it presses the key with the focus, the "1"
        // just clicked.
        QTest::newRow("spazio") << "1" << Battuta{Qt::Key_Space, niente, " "} << "11" << 0;
    }
    void unTasto()
    {
        QFETCH(QString, prima);
        QFETCH(Battuta, tasto);
        QFETCH(QString, dopo);
        QFETCH(int, giudicate);
        Attiva w;
        QVERIFY(w.attiva);
        QVERIFY(digita(w.f, prima));
        QCOMPARE(entrata(w.f), prima);
        premi(w.f, tasto);
        QVERIFY(finePausa(w.f));
        QCOMPARE(entrata(w.f), dopo);
        QCOMPARE(QString::fromStdString(w.f.esercizio().risposta()), dopo);
        QCOMPARE(::giudicate(w.f), giudicate);
        if (giudicate)
            QCOMPARE(w.f.esercizio().errate(), 1); // no set is worth 99 euro
    }

    void cifreDiOgniScrittura()
    {
        // The mapping's own table of digits against Qt's: the page has no
        // QChar, and must take the same digits as the window.
        for (char32_t c = 0; c <= 0x10FFFF; ++c) {
            const int nostra = tasti::cifra(c);
            const bool perQt = QChar::category(c) == QChar::Number_DecimalDigit;
            if (perQt)
                QVERIFY2(nostra == QChar::digitValue(c), qPrintable(QString::number(c, 16)));
            else if (nostra >= 0)
                // A digit newer than Qt's Unicode tables.
                QVERIFY2(QChar::category(c) == QChar::Other_NotAssigned, qPrintable(QString::number(c, 16)));
        }
    }

    void fuocoOvunque_data()
    {
        QTest::addColumn<QString>("fuoco");
        QTest::newRow("tasto") << "Command3";
        QTest::newRow("ok") << "Command1";
        QTest::newRow("campo in sola lettura") << "Text5";
    }
    void fuocoOvunque()
    {
        // A read-only field would take Backspace for itself.
        QFETCH(QString, fuoco);
        Attiva w;
        QVERIFY(w.attiva);
        w.f.findChild<QWidget *>(fuoco)->setFocus();
        for (const auto &t : {Battuta{Qt::Key_4, {}, "4"}, Battuta{Qt::Key_5, {}, "5"},
                              Battuta{Qt::Key_Backspace, {}, "\b"}, Battuta{Qt::Key_Period, {}, "."}})
            premi(w.f, t);
        QCOMPARE(entrata(w.f), "4,");
        premi(w.f, {Qt::Key_Return, {}, "\r"});
        QCOMPARE(giudicate(w.f), 1);
    }

    void giocoCorretto()
    {
        // A whole answer typed, a slip taken back, and judged right.
        Attiva w;
        QVERIFY(w.attiva);
        const auto giusto = conVirgola(w.f);
        for (const QChar c : giusto + QStringLiteral("7"))
            premi(w.f, {c == QLatin1Char(',') ? Qt::Key_Comma : Qt::Key_0 + c.digitValue(), {}, QString(c)});
        premi(w.f, {Qt::Key_Backspace, {}, "\b"});
        premi(w.f, {Qt::Key_Return, {}, "\r"});
        QCOMPARE(w.f.esercizio().esatte(), 1);
        QVERIFY(finePausa(w.f));
        QCOMPARE(w.f.esercizio().turno(), 2);
    }

    void invioAlGiudizio_data()
    {
        // "Ancora" on show as at the verdict, with the focus or not: Enter
        // there starts a new game, elsewhere it is "Ok" (the rule itself is
        // tst_esercizio's; this is the window telling where its focus is).
        QTest::addColumn<QString>("fuoco");
        QTest::addColumn<bool>("nuovaPartita");
        QTest::newRow("su ancora") << "Command13" << true;
        QTest::newRow("su un tasto") << "Command6" << false;
    }
    void invioAlGiudizio()
    {
        QFETCH(QString, fuoco);
        QFETCH(bool, nuovaPartita);
        Attiva w;
        QVERIFY(w.attiva);
        QVERIFY(digita(w.f, "99"));
        premi(w.f, {Qt::Key_Return, {}, "\r"});
        QVERIFY(finePausa(w.f));
        alGiudizio(w.f);
        w.f.findChild<QWidget *>(fuoco)->setFocus();
        premi(w.f, {Qt::Key_Return, {}, "\r"});
        QCOMPARE(w.f.esercizio().turno(), nuovaPartita ? 1 : 2);
        QCOMPARE(w.f.esercizio().errate(), nuovaPartita ? 0 : 1);
        QCOMPARE(w.f.findChild<QPushButton *>("Command13")->isVisible(), !nuovaPartita);
    }

    void tastoMostratoPremuto()
    {
        Attiva w;
        QVERIFY(w.attiva);
        auto *sette = tastoPer(w.f, QLatin1Char('7'));
        premi(w.f, {Qt::Key_7, {}, "7"});
        QVERIFY(sette->isDown());
        premi(w.f, {Qt::Key_Backspace, {}, "\b"});
        QVERIFY(correzione(w.f)->isDown());
        QTRY_VERIFY_WITH_TIMEOUT(!sette->isDown() && !correzione(w.f)->isDown(), 1000);
    }

    void duranteLaPausa()
    {
        // Every key, and clicks on a key, the correction key and "Ok", inside
        // the pause of a wrong answer: nothing changes then, and nothing is
        // left for afterwards.
        Attiva w(300ms);
        QVERIFY(w.attiva);
        int premuti = 0;
        bool inPausa = false;
        bool premutoInPausa = false;
        QString voceInPausa;
        int giudicateInPausa = -1;
        // Started before "Ok", a zero timer fires in the pause "Ok" begins.
        QTimer::singleShot(0, &w.f, [&] {
            inPausa = w.f.esercizio().inPausa();
            for (const auto &t : {Battuta{Qt::Key_7, {}, "7"}, Battuta{Qt::Key_3, Qt::KeypadModifier, "3"},
                                  Battuta{Qt::Key_Comma, {}, ","}, Battuta{Qt::Key_Backspace, {}, "\b"},
                                  Battuta{Qt::Key_Escape, {}, "\x1b"}, Battuta{Qt::Key_Return, {}, "\r"},
                                  Battuta{Qt::Key_Enter, Qt::KeypadModifier, "\r"}}) {
                premi(w.f, t);
                ++premuti;
            }
            // Nor does a key look pressed: it did nothing.
            for (auto *tasto : {tastoPer(w.f, QLatin1Char('7')), tastoPer(w.f, QLatin1Char('3')),
                                tastoPer(w.f, QLatin1Char(',')), correzione(w.f)})
                premutoInPausa = premutoInPausa || tasto->isDown();
            for (auto *pulsante :
                 {tastoPer(w.f, QLatin1Char('7')), correzione(w.f), w.f.findChild<QPushButton *>("Command1")})
                QTest::mouseClick(pulsante, Qt::LeftButton);
            voceInPausa = entrata(w.f);
            giudicateInPausa = giudicate(w.f);
        });
        QVERIFY(digita(w.f, "99"));
        premi(w.f, {Qt::Key_Return, {}, "\r"});
        QVERIFY(finePausa(w.f));
        QVERIFY(inPausa);
        QCOMPARE(premuti, 7);
        QVERIFY(!premutoInPausa);
        QCOMPARE(voceInPausa, "99");
        QCOMPARE(giudicateInPausa, 1);
        QCOMPARE(giudicate(w.f), 1);
        QCOMPARE(w.f.esercizio().turno(), 2);
        QCOMPARE(entrata(w.f), "");
        // Whatever the pause left queued has run by now.
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
        QCOMPARE(entrata(w.f), "");
        QCOMPARE(giudicate(w.f), 1);
    }

    void tastoDiCorrezione()
    {
        Aperta w;
        QVERIFY(w.esposta);
        QVERIFY(digita(w.f, "37"));
        QTest::mouseClick(correzione(w.f), Qt::LeftButton);
        QCOMPARE(entrata(w.f), "3");
        QTest::mouseClick(correzione(w.f), Qt::LeftButton);
        QTest::mouseClick(correzione(w.f), Qt::LeftButton); // nothing left to take back
        QCOMPARE(entrata(w.f), "");
        // "Ok" judges what the display shows.
        QVERIFY(digita(w.f, conVirgola(w.f) + QStringLiteral("5")));
        QTest::mouseClick(correzione(w.f), Qt::LeftButton);
        QTest::mouseClick(w.f.findChild<QPushButton *>("Command1"), Qt::LeftButton);
        QCOMPARE(w.f.esercizio().esatte(), 1);
    }

    void tastoDiCorrezioneAlSuoPosto()
    {
        // Inside the window, next to the display, clear of every control
        // whichever coins are on show, with a label the fonts can draw.
        Aperta w;
        QVERIFY(w.esposta);
        auto *tasto = correzione(w.f);
        const auto g = tasto->geometry();
        const auto display = w.f.findChild<QWidget *>("Text3")->geometry();
        const auto dove = QStringLiteral("the key %1, the display %2, the window %3")
                              .arg(rettangolo(g), rettangolo(display), rettangolo(w.f.rect()));
        QVERIFY2(w.f.rect().contains(g), qPrintable(dove));
        QVERIFY2(g.left() > display.right() && g.left() - display.right() < 20, qPrintable(dove));
        QVERIFY2(g.top() >= display.top() && g.bottom() <= display.bottom(), qPrintable(dove));
        for (const auto &voce : d::voci)
            if (QLatin1String(voce.nome) != QLatin1String("Command14"))
                QVERIFY2(!g.intersects(w.f.findChild<QWidget *>(voce.nome)->geometry()), voce.nome);
        QCOMPARE(tasto->text(), QString(QChar(0x2190)));
        QVERIFY(QRawFont::fromFont(tasto->font()).supportsCharacter(tasto->text().front()));
        const int larga = QFontMetrics(tasto->font()).horizontalAdvance(tasto->text());
        QVERIFY2(larga < g.width() - 4,
                 qPrintable(QStringLiteral("the arrow %1 px wide on a key of %2").arg(larga).arg(g.width())));
    }
};

QTEST_MAIN(TestTastiera)
#include "tst_tastiera.moc"
