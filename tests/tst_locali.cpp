// The window under other locales: the expected amount keeps ASCII digits and
// the locale's own decimal separator, and an answer typed on the keypad, with
// its comma, is right whatever the locale writes.
#include "finestravera.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QtTest>

#include <memory>

using namespace soldelle::prova;
using namespace std::chrono_literals;

namespace {

QString testo(const Form1 &f, const char *nome)
{
    return f.findChild<QLineEdit *>(nome)->text();
}

// Whether Text1 reads as the locale writes an amount of coins: whole euros
// and at most two decimals after the locale's separator, in ASCII digits.
bool importoLocale(const QString &importo)
{
    const QRegularExpression forma(
        QStringLiteral("^[0-9]+(%1[0-9]{1,2})?$").arg(QRegularExpression::escape(QLocale().decimalPoint())));
    return forma.match(importo).hasMatch();
}

// Types the amount and presses "Ok", noting what the pause shows.
QString rispondi(Form1 &f, const QString &risposta)
{
    QString esito;
    f.setDurataPausa(1ms);
    QTimer::singleShot(0, &f, [&] {
        const auto *text2 = f.findChild<QLineEdit *>("Text2");
        esito = text2->isVisible() ? text2->text() : QStringLiteral("(hidden)");
    });
    digita(f, risposta);
    QTest::mouseClick(f.findChild<QPushButton *>("Command1"), Qt::LeftButton);
    return esito;
}

} // namespace

class TestLocali : public QObject {
    Q_OBJECT

private slots:
    void init() { prima = QLocale(); }
    void cleanup() { QLocale::setDefault(prima); }

    void conVirgola_data() { righe(); }
    void conVirgola()
    {
        QFETCH(QString, nome);
        QLocale::setDefault(QLocale(nome));
        QCOMPARE(QLocale().name(), nome);

        // About one set in a hundred is a whole amount; a new window draws
        // a new first set.
        std::unique_ptr<Form1> f;
        for (int tentativi = 0; tentativi < 20; ++tentativi) {
            f = std::make_unique<Form1>();
            const auto importo = testo(*f, "Text1");
            QVERIFY2(importoLocale(importo), qPrintable(importo));
            if (importo.contains(QLocale().decimalPoint()))
                break;
        }
        QVERIFY(testo(*f, "Text1").contains(QLocale().decimalPoint()));
        f->show();
        QVERIFY(QTest::qWaitForWindowExposed(f.get()));

        QCOMPARE(rispondi(*f, soldelle::prova::conVirgola(*f)), "ESATTO!!");
        QCOMPARE(testo(*f, "Text5"), "1");
        QCOMPARE(testo(*f, "Text6"), "");
        QCOMPARE(f->esercizio().turno(), 2);
        QVERIFY2(importoLocale(testo(*f, "Text1")), qPrintable(testo(*f, "Text1")));
    }

    void intero_data() { righe(); }
    void intero()
    {
        QFETCH(QString, nome);
        QLocale::setDefault(QLocale(nome));
        Form1 f;
        f.show();
        QVERIFY(QTest::qWaitForWindowExposed(&f));

        // Each right answer draws a new set, and each draw on the way must
        // read as the locale writes it. The verdict draws none: it keeps the
        // last set, whose text judging has rewritten with the comma.
        const QRegularExpression cifre(QStringLiteral("^[0-9]+$"));
        int esatte = 0;
        for (; esatte < 1500 && !cifre.match(testo(f, "Text1")).hasMatch(); ++esatte) {
            QCOMPARE(rispondi(f, soldelle::prova::conVirgola(f)), "ESATTO!!");
            if (f.esercizio().turno() != 11)
                QVERIFY2(importoLocale(testo(f, "Text1")), qPrintable(testo(f, "Text1")));
        }
        QCOMPARE(f.esercizio().esatte(), esatte);
        if (!cifre.match(testo(f, "Text1")).hasMatch())
            QSKIP("no whole amount came up");

        const auto intero = testo(f, "Text1");
        QCOMPARE(rispondi(f, intero), "ESATTO!!");
        QCOMPARE(f.esercizio().esatte(), esatte + 1);
        QCOMPARE(f.esercizio().errate(), 0);
    }

private:
    static void righe()
    {
        QTest::addColumn<QString>("nome");
        for (const char *nome : {"it_IT", "de_DE", "fr_FR", "en_US", "de_CH", "ar_EG", "fa_IR", "hi_IN", "C"})
            QTest::newRow(nome) << QString::fromLatin1(nome);
    }

    QLocale prima;
};

QTEST_MAIN(TestLocali)
#include "tst_locali.moc"
