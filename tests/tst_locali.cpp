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

// Whether Text1 reads as the locale writes an amount of coins: whole euros
// and at most two decimals after the locale's separator, in ASCII digits.
bool importoLocale(const QString &importo)
{
    const QRegularExpression forma(
        QStringLiteral("^[0-9]+(%1[0-9]{1,2})?$").arg(QRegularExpression::escape(QLocale().decimalPoint())));
    return forma.match(importo).hasMatch();
}

// Types the amount and presses "Ok", noting what the pause shows; a failure
// to answer comes back in its place, so the caller's comparison stops the
// test.
QString rispondi(Form1 &f, const QString &risposta)
{
    QString esito;
    f.impostaDurataPausa(1ms);
    QTimer::singleShot(0, &f, [&] {
        const auto *text2 = f.findChild<QLineEdit *>("Text2");
        esito = text2->isVisible() ? text2->text() : QStringLiteral("(hidden)");
    });
    if (!digita(f, risposta))
        return QStringLiteral("(not typed)");
    QTest::mouseClick(f.findChild<QPushButton *>("Command1"), Qt::LeftButton);
    if (!finePausa(f))
        return QStringLiteral("(the pause did not end)");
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

        // Two decimals, then one.
        auto f = std::make_unique<Form1>(std::make_unique<CasoFisso>(
            std::vector<Serie>{{1, 0, 1, 0, 0, 1, 1, 0}, {0, 1, 1, 0, 0, 0, 0, 0}}));
        QCOMPARE(testo(*f, "Text1"), "2" + QLocale().decimalPoint() + "57");
        f->show();
        QVERIFY2(QTest::qWaitForWindowExposed(f.get()), "the window was not exposed");

        QCOMPARE(rispondi(*f, soldelle::prova::conVirgola(*f)), "ESATTO!!");
        QCOMPARE(testo(*f, "Text5"), "1");
        QCOMPARE(testo(*f, "Text6"), "");
        QCOMPARE(f->esercizio().turno(), 2);
        QCOMPARE(testo(*f, "Text1"), "1" + QLocale().decimalPoint() + "5");
        QVERIFY2(importoLocale(testo(*f, "Text1")), qPrintable(testo(*f, "Text1")));
    }

    void intero_data() { righe(); }
    void intero()
    {
        // A whole amount has no separator to write in any locale.
        QFETCH(QString, nome);
        QLocale::setDefault(QLocale(nome));
        Form1 f(std::make_unique<CasoFisso>(
            std::vector<Serie>{{1, 0, 1, 0, 0, 0, 0, 0}, {1, 1, 0, 0, 0, 0, 0, 0}}));
        f.show();
        QVERIFY2(QTest::qWaitForWindowExposed(&f), "the window was not exposed");

        QVERIFY2(importoLocale(testo(f, "Text1")), qPrintable(testo(f, "Text1")));
        QCOMPARE(rispondi(f, soldelle::prova::conVirgola(f)), "ESATTO!!");
        QCOMPARE(testo(f, "Text1"), "3");
        QCOMPARE(rispondi(f, QStringLiteral("3")), "ESATTO!!");
        QCOMPARE(f.esercizio().esatte(), 2);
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
