// The fitting of a text to its box: a search over the sizes that asks a
// bounded number of measurements, finds the size a step down one pixel at a
// time finds, and keeps the longest entry the drill takes readable.
#include "caratteri.h"
#include "finestravera.h"

#include <QApplication>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QLineEdit>
#include <QtTest>

#include <algorithm>
#include <cmath>

using namespace soldelle;
using namespace soldelle::prova;
namespace d = soldelle::disposizione;

namespace {

// The fitting as it was first written, one pixel size down at a time: the
// reference the search must agree with.
int unPixelAllaVolta(QFont font, const QString &testo, int larghezza, int altezza)
{
    while (font.pixelSize() > 1) {
        const QFontMetrics metriche(font);
        if (metriche.horizontalAdvance(testo) <= larghezza && metriche.capHeight() <= altezza)
            break;
        font.setPixelSize(font.pixelSize() - 1);
    }
    return font.pixelSize();
}

// The answer display's row of the layout table.
const d::Voce &display()
{
    return *std::find_if(d::voci.begin(), d::voci.end(),
                         [](const d::Voce &v) { return QByteArray(v.nome) == "Text3"; });
}

} // namespace

class TestCaratteri : public QObject {
    Q_OBJECT

private slots:
    // Every threshold from "nothing fits" to "the largest fits", from a
    // start at either end, a little off and right, counting what the
    // search asks.
    void ricerca_data()
    {
        QTest::addColumn<int>("massimo");
        QTest::newRow("una sola misura") << 1;
        QTest::newRow("due misure") << 2;
        QTest::newRow("il display a scala 1") << 23;
        QTest::newRow("a tutto schermo, rapporto 2") << 300;
    }
    void ricerca()
    {
        QFETCH(int, massimo);
        const int limite = 2 + 2 * int(std::ceil(std::log2(massimo)));
        for (int soglia = 0; soglia <= massimo; ++soglia)
            for (const int stima : {1, massimo, soglia - 3, soglia, soglia + 1, soglia + 7}) {
                int domande = 0;
                bool fuori = false;
                const int trovata = caratteri::piuGrande(massimo, stima, [&](int misura) {
                    ++domande;
                    fuori = fuori || misura < 1 || misura > massimo;
                    return misura <= soglia;
                });
                const QByteArray dove = QByteArray::number(soglia) + " from " + QByteArray::number(stima);
                QVERIFY2(!fuori, dove);
                QCOMPARE(trovata, std::max(soglia, 1));
                QVERIFY2(domande <= limite, dove + " asked " + QByteArray::number(domande));
                if (stima == soglia)
                    QVERIFY2(domande <= 2, dove + " asked " + QByteArray::number(domande));
            }
    }

    // With the window's real fonts, at each size the answer display has
    // and for every length up to well past the entry's limit.
    void comeUnPixelAllaVolta()
    {
        int confronti = 0;
        for (const double s : {1.0, 1.5, 3.2}) {
            const QFont font = caratteri::carattere(display().carattere, s);
            for (const int larghezza : {1, 20, 113, 400})
                for (const int altezza : {2, 12, 33, 120})
                    for (int n = 1; n <= 40; n += 3) {
                        const QString testo = QString(n, '8').replace(1, 1, ',');
                        QCOMPARE(caratteri::misuraCheCiSta(font, testo, larghezza, altezza),
                                 unPixelAllaVolta(font, testo, larghezza, altezza));
                        ++confronti;
                    }
        }
        QVERIFY2(confronti > 500, qPrintable(QStringLiteral("only %1 sizes compared").arg(confronti)));
    }

    // The fitting itself searches: a display drawn for a wall-sized window,
    // fitted to a small box, measures its text a score of times, where a
    // step down one pixel at a time would measure it a thousand.
    void ricercaNonPassi()
    {
        const QFont font = caratteri::carattere(display().carattere, 50);
        const QString testo(int(lunghezzaMassima), '8');
        int misure = 0;
        const int trovata = caratteri::misuraCheCiSta(font.pixelSize(), 113, 33, [&](int dimensione) {
            ++misure;
            QFont f = font;
            f.setPixelSize(dimensione);
            const QFontMetrics m(f);
            return QSize(m.horizontalAdvance(testo), m.capHeight());
        });
        QCOMPARE(trovata, caratteri::misuraCheCiSta(font, testo, 113, 33));
        QCOMPARE(trovata, unPixelAllaVolta(font, testo, 113, 33));
        const int limite = 1 + 2 + 2 * int(std::ceil(std::log2(font.pixelSize())));
        QVERIFY2(misure <= limite, qPrintable(QStringLiteral("%1 px to %2 px: %3 measurements, more than %4")
                                                  .arg(font.pixelSize())
                                                  .arg(trovata)
                                                  .arg(misure)
                                                  .arg(limite)));
    }

    // A key held far past the limit, repeated as a keyboard repeats it: the
    // display keeps the twelve characters at a size that reads, not a line
    // of one-pixel digits.
    void rispostaLungaLeggibile()
    {
        Aperta w;
        auto *display = w.f.findChild<QLineEdit *>("Text3");
        QVERIFY2(display, "no entry display Text3");
        QTest::keyClick(&w.f, '8');
        const int piena = display->font().pixelSize();
        for (int i = 0; i < 500; ++i) {
            QKeyEvent ripetuto(QEvent::KeyPress, Qt::Key_8, Qt::NoModifier, QStringLiteral("8"), true);
            QApplication::sendEvent(&w.f, &ripetuto);
        }
        QCOMPARE(display->text(), QString(int(lunghezzaMassima), '8'));
        QVERIFY2(
            display->font().pixelSize() * 2 >= piena,
            qPrintable(
                QStringLiteral("%1 px, %2 px for one digit").arg(display->font().pixelSize()).arg(piena)));
    }
};

QTEST_MAIN(TestCaratteri)
#include "tst_caratteri.moc"
