// The live window: clicks on its real buttons, what its fields then show,
// the feedback pause, and the layout a person sees.
#include "finestravera.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QtTest>

using namespace soldelle;
using namespace soldelle::prova;
namespace d = soldelle::disposizione;

namespace {

QPushButton *pulsante(const Form1 &f, const char *nome)
{
    return f.findChild<QPushButton *>(nome);
}
QLineEdit *campo(const Form1 &f, const char *nome)
{
    return f.findChild<QLineEdit *>(nome);
}
QString testo(const Form1 &f, const char *nome)
{
    return campo(f, nome)->text();
}

void clic(const Form1 &f, const char *nome)
{
    auto *p = pulsante(f, nome);
    QVERIFY2(p && p->isVisible(), nome);
    QTest::mouseClick(p, Qt::LeftButton);
}

} // namespace

class TestForm1 : public QObject {
    Q_OBJECT

private slots:
    void avvio()
    {
        Aperta w;
        const Form1 &f = w.f;
        QCOMPARE(f.windowTitle(), "Soldelle");
        QCOMPARE(testo(f, "Text4"), "1");
        QVERIFY(!testo(f, "Text1").isEmpty());
        QCOMPARE(moneteVisibili(f), moneteAttese(f.esercizio()));
        QVERIFY2(immaginiSbagliate(f).isEmpty(), qPrintable(immaginiSbagliate(f)));
        const double importo = QLocale().toDouble(testo(f, "Text1"));
        QCOMPARE(centesimiDi(moneteVisibili(f)), qRound(importo * 100));
        for (const char *nascosto : {"Text1", "Text2", "Text7", "Command13"})
            QVERIFY2(!f.findChild<QWidget *>(nascosto)->isVisible(), nascosto);
        for (const char *vuoto : {"Text2", "Text3", "Text5", "Text6", "Text7"})
            QVERIFY2(testo(f, vuoto).isEmpty(), vuoto);
        QVERIFY(!campo(f, "Text3")->isEnabled());
        QCOMPARE(QApplication::focusWidget(), pulsante(f, "Command10"));
    }

    void immagini()
    {
        // Every slot once, then none: each shows its own coin's picture.
        Aperta w(std::chrono::milliseconds(1), std::make_unique<CasoFisso>(std::vector<Serie>{
                                                   {2, 2, 2, 2, 2, 2, 2, 2}, {0, 0, 0, 0, 0, 0, 0, 0}}));
        QCOMPARE(moneteVisibili(w.f).size(), 16);
        QVERIFY2(immaginiSbagliate(w.f).isEmpty(), qPrintable(immaginiSbagliate(w.f)));
        QCOMPARE(testo(w.f, "Text1"), QString("7") + QLocale().decimalPoint() + "76");
        digita(w.f, conVirgola(w.f));
        clic(w.f, "Command1");
        QVERIFY(moneteVisibili(w.f).isEmpty());
        QCOMPARE(testo(w.f, "Text1"), "0");
    }

    void tasti()
    {
        Aperta w;
        digita(w.f, "2,5");
        QCOMPARE(testo(w.f, "Text3"), "2,5");
        clic(w.f, "Command11");
        QCOMPARE(testo(w.f, "Text3"), "2,50");
    }

    void rispostaEsatta()
    {
        Aperta w(std::chrono::milliseconds(1500));
        const Form1 &f = w.f;
        QString durante;
        bool visibileDurante = false;
        QTimer::singleShot(300, &f, [&] {
            durante = testo(f, "Text2");
            visibileDurante = campo(f, "Text2")->isVisible();
        });
        digita(f, conVirgola(f));
        QElapsedTimer orologio;
        orologio.start();
        clic(f, "Command1");
        const auto durata = orologio.elapsed();
        QCOMPARE(durante, "ESATTO!!");
        QVERIFY(visibileDurante);
        QVERIFY2(durata >= 1450 && durata < 2500, qPrintable(QString::number(durata)));
        QCOMPARE(testo(f, "Text5"), "1");
        QCOMPARE(testo(f, "Text4"), "2");
        QCOMPARE(testo(f, "Text3"), "");
        QVERIFY(!campo(f, "Text2")->isVisible());
        QCOMPARE(f.esercizio().turno(), 2);
        QCOMPARE(moneteVisibili(f), moneteAttese(f.esercizio()));
    }

    void rispostaErrata()
    {
        Aperta w;
        const Form1 &f = w.f;
        const auto importo = testo(f, "Text1");
        const auto monete = moneteVisibili(f);
        QString durante;
        QTimer::singleShot(0, &f, [&] { durante = testo(f, "Text2"); });
        digita(f, "9,99"); // above any set's 7,76
        clic(f, "Command1");
        QCOMPARE(durante, "ERRATO!!");
        QCOMPARE(testo(f, "Text6"), "1");
        QCOMPARE(testo(f, "Text5"), "");
        QCOMPARE(testo(f, "Text4"), "2");
        QCOMPARE(testo(f, "Text1"), conVirgola(f)); // the same set, now written with the comma
        QCOMPARE(QString(importo).replace(QLocale().decimalPoint(), ","), conVirgola(f));
        QCOMPARE(moneteVisibili(f), monete);
    }

    void partitaEAncora()
    {
        Aperta w;
        const Form1 &f = w.f;
        for (int n = 0; n < 10; ++n) {
            QVERIFY(!pulsante(f, "Command13")->isVisible());
            digita(f, n < 7 ? conVirgola(f) : QStringLiteral("9"));
            clic(f, "Command1");
        }
        QCOMPARE(testo(f, "Text7"), "DISCRETO");
        QVERIFY(campo(f, "Text7")->isVisible());
        QCOMPARE(testo(f, "Text4"), "10");
        clic(f, "Command13");
        QCOMPARE(testo(f, "Text4"), "1");
        QCOMPARE(testo(f, "Text5"), "0");
        QCOMPARE(testo(f, "Text6"), "0");
        QVERIFY(!campo(f, "Text7")->isVisible());
        QVERIFY(!pulsante(f, "Command13")->isVisible());
    }

    void clicDuranteLaPausa()
    {
        // Keys, "Ok" and "Ancora" pressed while the feedback shows are
        // neither judged then nor replayed afterwards.
        Aperta w(std::chrono::milliseconds(300));
        const Form1 &f = w.f;
        QTimer::singleShot(50, &f, [&] {
            digita(f, "7");
            clic(f, "Command1");
            clic(f, "Command1");
        });
        digita(f, conVirgola(f));
        clic(f, "Command1");
        QTest::qWait(100);
        QCOMPARE(f.esercizio().esatte() + f.esercizio().errate(), 1);
        QCOMPARE(f.esercizio().turno(), 2);
        QCOMPARE(testo(f, "Text3"), "");
        QVERIFY(!campo(f, "Text2")->isVisible());
    }

    void chiusaDuranteLaPausa()
    {
        // Closing the window mid-pause ends the program at once, cleanly.
        Aperta w(std::chrono::milliseconds(1500));
        Form1 &f = w.f;
        QElapsedTimer orologio;
        QTimer::singleShot(0, &f, [&] {
            digita(f, "9");
            QTimer::singleShot(100, &f, [&] { f.close(); });
            orologio.start();
            clic(f, "Command1");
        });
        QCOMPARE(QApplication::exec(), 0);
        QVERIFY2(orologio.elapsed() < 1000, qPrintable(QString::number(orologio.elapsed())));
        QCOMPARE(f.esercizio().turno(), 1); // the answer's last steps were not run
        QVERIFY(!f.isVisible());
    }

    void disposizione()
    {
        Aperta w;
        const Form1 &f = w.f;
        QCOMPARE(f.size(), QSize(fatti::larghezzaPixel, fatti::altezzaPixel));

        // One row of keys, evenly spaced, "0" to "9" and then ",".
        const auto tasti = tastiera(f);
        QStringList etichette;
        for (qsizetype i = 0; i < tasti.size(); ++i) {
            QVERIFY(tasti[i]);
            const auto g = tasti[i]->geometry();
            etichette << tasti[i]->text();
            QCOMPARE(g.top(), tasti[0]->geometry().top());
            if (i > 0)
                QCOMPARE(g.left() - tasti[i - 1]->geometry().left(), 24);
        }
        QCOMPARE(etichette.join(""), "0123456789,");
        const auto riga = tasti[0]->geometry();
        const auto display = campo(f, "Text3")->geometry();
        const auto ok = pulsante(f, "Command1")->geometry();
        QVERIFY(display.top() > riga.bottom() && ok.top() > display.top());
        QVERIFY(ok.left() > display.left() && ok.right() < display.right());

        // Every coin ends above the keypad and inside the window.
        for (const auto *immagine : f.findChildren<QLabel *>(QRegularExpression("^Image"))) {
            QVERIFY2(immagine->geometry().bottom() < riga.top(), qPrintable(immagine->objectName()));
            QCOMPARE(immagine->size(), QSize(47, 47));
        }
    }

    void ordineDiSovrapposizione()
    {
        // Among overlapping coins and labels the one declared first lies on
        // top; buttons and fields lie above them all.
        Aperta w;
        const auto figli = w.f.children();
        auto posto = [&](const char *nome) { return figli.indexOf(w.f.findChild<QWidget *>(nome)); };
        int sovrapposte = 0;
        for (std::size_t i = 0; i < d::voci.size(); ++i)
            for (std::size_t j = i + 1; j < d::voci.size(); ++j) {
                const auto &a = d::voci[i], &b = d::voci[j];
                const auto alto = [](const d::Voce &v) {
                    return v.tipo == d::pulsante || v.tipo == d::campo;
                };
                const QRect ra(a.sinistra, a.alto, a.larghezza, a.altezza),
                    rb(b.sinistra, b.alto, b.larghezza, b.altezza);
                if (!ra.intersects(rb) || alto(a) != alto(b))
                    continue;
                ++sovrapposte;
                QVERIFY2(posto(a.nome) > posto(b.nome), a.nome);
            }
        QVERIFY(sovrapposte > 10);
        for (const auto &voce : d::voci)
            if (voce.tipo == d::pulsante || voce.tipo == d::campo)
                for (const auto *sotto : w.f.findChildren<QLabel *>())
                    QVERIFY(posto(voce.nome) > figli.indexOf(sotto));
    }

    void testiCheCiStanno_data()
    {
        QTest::addColumn<QString>("nome");
        QTest::addColumn<QStringList>("testi");
        QTest::newRow("istruzione") << "Label1" << QStringList{};
        QTest::newRow("esatte") << "Label2" << QStringList{};
        QTest::newRow("errate") << "Label3" << QStringList{};
        QTest::newRow("firma") << "Label4" << QStringList{};
        QTest::newRow("esito") << "Text2" << QStringList{"ESATTO!!", "ERRATO!!"};
        QTest::newRow("risposta") << "Text3" << QStringList{"7,76", "00,00"};
        QTest::newRow("turno") << "Text4" << QStringList{"10", "99"};
        QTest::newRow("conto esatte") << "Text5" << QStringList{"10", "99"};
        QTest::newRow("conto errate") << "Text6" << QStringList{"10", "99"};
        QTest::newRow("giudizio") << "Text7"
                                  << QStringList{"OTTIMO",      "DISTINTO", "BUONO",          "DISCRETO",
                                                 "SUFFICIENTE", "SCARSO",   "NON SUFFICIENTE"};
        QTest::newRow("ancora") << "Command13" << QStringList{};
        QTest::newRow("ok") << "Command1" << QStringList{};
        QTest::newRow("virgola") << "Command12" << QStringList{};
        QTest::newRow("zero") << "Command11" << QStringList{};
    }
    void testiCheCiStanno()
    {
        QFETCH(QString, nome);
        QFETCH(QStringList, testi);
        Aperta w;
        auto *controllo = w.f.findChild<QWidget *>(nome);
        QVERIFY(controllo);
        const QFontMetrics metriche(controllo->font());
        QRect spazio = controllo->contentsRect();
        if (auto *etichetta = qobject_cast<QLabel *>(controllo)) {
            testi << etichetta->text();
        } else if (auto *p = qobject_cast<QPushButton *>(controllo)) {
            testi << p->text();
            const int margine = p->style()->pixelMetric(QStyle::PM_ButtonMargin, nullptr, p);
            spazio.adjust(margine / 2, 0, -margine / 2, 0);
        } else if (auto *c = qobject_cast<QLineEdit *>(controllo)) {
            // The frame, and the two pixels QLineEdit keeps on each side.
            const int cornice =
                c->hasFrame() ? c->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, c) : 0;
            spazio.adjust(cornice + 2, cornice, -cornice - 2, -cornice);
        }
        for (const auto &t : testi) {
            QVERIFY2(metriche.horizontalAdvance(t) <= spazio.width(),
                     qPrintable(QString("%1: %2 px in %3")
                                    .arg(t)
                                    .arg(metriche.horizontalAdvance(t))
                                    .arg(spazio.width())));
            QVERIFY2(metriche.capHeight() <= spazio.height(), qPrintable(t));
        }
    }
};

QTEST_MAIN(TestForm1)
#include "tst_form1.moc"
