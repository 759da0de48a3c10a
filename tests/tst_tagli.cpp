// The coin table, the draw and the amount text, without any window.
#include "finestrafinta.h"
#include "tagli.h"

#include <QtTest>

#include <clocale>
#include <cstdio>
#include <set>
#include <stdexcept>
#include <utility>

using namespace soldelle;
using prova::pezziDi;
using prova::Serie;

namespace {

// The text a person would write for the set, worked out in whole cents.
std::string testoInCentesimi(const Pezzi &pezzi, const std::string &separatore)
{
    // Coins are counted from index 1 because Pezzi has no place 0, as indiceFuoriTabella checks.
    // Integer cents keep rounding out of the expected text: two of each coin add up to 776.
    int centesimi = 0;
    for (int indice = 1; const auto &taglio : tagli)
        centesimi += pezzi[indice++] * taglio.centesimi;
    std::string testo = std::to_string(centesimi / 100);
    if (const int resto = centesimi % 100; resto != 0) {
        // The tens digit is written even when zero, the units digit only when not: 7 cents give
        // "07", 50 give "5".
        testo += separatore + char('0' + resto / 10);
        if (resto % 10 != 0)
            testo += char('0' + resto % 10);
    }
    return testo;
}

} // namespace

// The text tests run a set through pezziDi, totale and testoImporto. One compares every set with a
// separate calculation, another compares chosen sets with texts written by hand.
class TestTagli : public QObject {
    Q_OBJECT

private slots:
    void tutteLeSerie_data()
    {
        QTest::addColumn<QString>("separatore");
        QTest::newRow("virgola") << ",";
        QTest::newRow("punto") << ".";
        // This separator takes two bytes in UTF-8, so code that treats it as a single char fails
        // here.
        QTest::newRow("separatore arabo") << QString::fromUtf8("\u066B");
    }
    void tutteLeSerie()
    {
        QFETCH(QString, separatore);
        const std::string sep = separatore.toStdString();
        std::set<std::string> diversi;
        // Eight coins with 0, 1 or 2 of each make 3^8 = 6561 sets. The base 3 digits of n, lowest
        // first, are the counts: n = 5 gives 2 of the first coin, 1 of the second and none of the
        // rest.
        for (int n = 0; n < 6561; ++n) {
            Serie serie;
            for (int resto = n; int &quanti : serie) {
                quanti = resto % 3;
                resto /= 3;
            }
            const Pezzi pezzi = pezziDi(serie);
            const auto testo = testoImporto(totale(pezzi), sep);
            QCOMPARE(QString::fromStdString(testo), QString::fromStdString(testoInCentesimi(pezzi, sep)));
            diversi.insert(testo);
        }
        // Totals run from 0 to 776 cents, so 777 different texts mean that every amount between is
        // reached and that sets of equal value share one text.
        QCOMPARE(diversi.size(), std::size_t(777));
        QVERIFY2(diversi.count("0") && diversi.count("7" + sep + "76"),
                 "no set of nothing, or none of every coin twice");
    }

    void esempi_data()
    {
        QTest::addColumn<Serie>("serie");
        QTest::addColumn<QString>("testo");
        QTest::newRow("nessuna moneta") << Serie{0, 0, 0, 0, 0, 0, 0, 0} << "0";
        QTest::newRow("un 50 cent") << Serie{0, 0, 1, 0, 0, 0, 0, 0} << "0,5";
        QTest::newRow("5 e 2 cent") << Serie{0, 0, 0, 0, 0, 1, 1, 0} << "0,07";
        QTest::newRow("2 e 1 euro") << Serie{1, 1, 0, 0, 0, 0, 0, 0} << "3";
        QTest::newRow("2 euro e 10 cent") << Serie{1, 0, 0, 0, 1, 0, 0, 0} << "2,1";
        QTest::newRow("due di ogni moneta") << Serie{2, 2, 2, 2, 2, 2, 2, 2} << "7,76";
        QTest::newRow("senza centesimi") << Serie{2, 2, 0, 0, 0, 0, 0, 0} << "6";
    }
    void esempi()
    {
        QFETCH(Serie, serie);
        QFETCH(QString, testo);
        QCOMPARE(QString::fromStdString(testoImporto(totale(pezziDi(serie)), ",")), testo);
    }

    // The program runs in the user's locale, whose numbers may have a comma:
    // the amount's digits and point stay the C locale's, the separator the
    // one asked for.
    void nelLocaleDellUtente()
    {
        // A locale of its own, built here: a fresh system may have none with a comma.
        QTemporaryDir cartella;
        QVERIFY2(cartella.isValid(), qPrintable(cartella.errorString()));
        const QString nome = QStringLiteral("it_IT.UTF-8");
        // The exit code is not read; whether setlocale accepts the result decides below.
        QProcess::execute(QStringLiteral("localedef"),
                          {"-i", "it_IT", "-f", "UTF-8", cartella.filePath(nome)});
        // The C library looks for locales in LOCPATH, so it has to be set before setlocale.
        qputenv("LOCPATH", QFile::encodeName(cartella.path()));
        const bool fatto = std::setlocale(LC_NUMERIC, nome.toLatin1().constData()) != nullptr;
        char prova[8];
        std::snprintf(prova, sizeof prova, "%.1f", 0.5);
        const auto testi = std::pair(testoImporto(totale(pezziDi({0, 0, 0, 0, 0, 1, 1, 0})), "."),
                                     testoImporto(totale(pezziDi({2, 2, 2, 2, 2, 2, 2, 2})), ","));
        // Locale and environment are put back before any check, because QSKIP and a failing
        // QCOMPARE return at once and would leave the comma locale to later tests. That is why the
        // texts are stored first.
        std::setlocale(LC_NUMERIC, "C");
        qunsetenv("LOCPATH");
        if (!fatto)
            QSKIP("no Italian locale could be built (localedef, Debian's locales)");
        // Shows that the comma locale was really in force when the two texts were made.
        QCOMPARE(QString::fromLatin1(prova), QStringLiteral("0,5"));
        QCOMPARE(QString::fromStdString(testi.first), QStringLiteral("0.07"));
        QCOMPARE(QString::fromStdString(testi.second), QStringLiteral("7,76"));
    }

    void estrazioneFissata()
    {
        // The largest float below 1 must still draw two coins, not three.
        struct Estremi final : Caso {
            void semina() override { ++semine; }
            float uniforme() override
            {
                // One value for each coin, in order, on both sides of one third and two thirds:
                // 0.3333333 gives 0 coins, 0.3333334 gives 1, 0.6666667 gives 2.
                static constexpr float valori[] = {0.0f,       0.3333333f,  0.3333334f, 0.6666666f,
                                                   0.6666667f, 0.99999994f, 0.5f,       0.1f};
                return valori[prossimo++ % 8];
            }
            int semine = 0;
            int prossimo = 0;
        } caso;
        QCOMPARE(estrai(caso), pezziDi({0, 0, 1, 1, 2, 2, 1, 0}));
        // One draw of the whole set seeds once, not once per coin.
        QCOMPARE(caso.semine, 1);
    }

    void estrazioneUniforme()
    {
        CasoOrologio caso;
        std::array<int, 3> quante{};
        const int estrazioni = 3000;
        for (int n = 0; n < estrazioni; ++n) {
            const auto pezzi = estrai(caso);
            for (int indice = 1; indice <= static_cast<int>(tagli.size()); ++indice) {
                // This has to come before the count below, which uses the number as an index into
                // three places; a failure leaves the method.
                QVERIFY2(
                    pezzi[indice] >= 0 && pezzi[indice] <= 2,
                    qPrintable(QStringLiteral("%1 coins of the coin at %2").arg(pezzi[indice]).arg(indice)));
                ++quante[static_cast<std::size_t>(pezzi[indice])];
            }
        }
        // 8000 coins expected for each count; 7400 is more than six deviations off.
        for (const int n : quante)
            QVERIFY2(n > 7400 && n < 8600, qPrintable(QString::number(n)));
    }

    void indiceFuoriTabella()
    {
        Pezzi pezzi;
        // Valid places are 1 to 8, so both neighbours must throw.
        QVERIFY_THROWS_EXCEPTION(std::out_of_range, (void)pezzi[0]);
        QVERIFY_THROWS_EXCEPTION(std::out_of_range, (void)pezzi[9]);
    }
};

QTEST_APPLESS_MAIN(TestTagli)
#include "tst_tagli.moc"
