// The committed coin pictures and icons, checked as the window and the desktop will read
// them: the GIF structure straight from the bytes, the pixels through QImage. Drawing them
// is tools/monete.cpp's job; this only guards what ends up in assets/.
#include "fatti.h"

#include <QColor>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QtTest>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

namespace {

const QString cartella = QStringLiteral(SOLDELLE_ASSETS);

// The picture of the coin at that place in the coin table.
QString file(std::size_t posto)
{
    const auto nome = soldelle::fatti::fileMonete.at(posto);
    return QString::fromLatin1(nome.data(), qsizetype(nome.size()));
}

// What a GIF says about itself before its first image's pixel data.
struct Intestazione {
    QByteArray firma;
    int larghezza = 0;
    int altezza = 0;
    bool tavolozzaGlobale = false;
    int coloriGlobali = 0;
    bool controllo = false; // a Graphics Control Extension ahead of the image
    bool trasparenza = false;
    int indiceTrasparente = -1;
    int xImmagine = -1;
    int yImmagine = -1;
    int larghezzaImmagine = 0;
    int altezzaImmagine = 0;
    bool tavolozzaLocale = false;
    bool interlacciata = false;
};

// Walks the blocks up to the first image descriptor; an empty result means it got there.
QString leggiIntestazione(const QByteArray &dati, Intestazione &gif)
{
    const qsizetype fine = dati.size();
    auto byte = [&](qsizetype i) { return static_cast<unsigned char>(dati[i]); };
    auto parola = [&](qsizetype i) { return byte(i) | byte(i + 1) << 8; };

    if (fine < 13)
        return QStringLiteral("shorter than a GIF header");
    gif.firma = dati.left(6);
    gif.larghezza = parola(6);
    gif.altezza = parola(8);
    gif.tavolozzaGlobale = byte(10) & 0x80;
    gif.coloriGlobali = gif.tavolozzaGlobale ? 2 << (byte(10) & 0x07) : 0;

    qsizetype pos = 13 + 3 * gif.coloriGlobali;
    for (;;) {
        if (pos >= fine)
            return QStringLiteral("ends before any image");
        if (byte(pos) == 0x2c) {
            if (pos + 10 > fine)
                return QStringLiteral("image descriptor cut short");
            gif.xImmagine = parola(pos + 1);
            gif.yImmagine = parola(pos + 3);
            gif.larghezzaImmagine = parola(pos + 5);
            gif.altezzaImmagine = parola(pos + 7);
            gif.tavolozzaLocale = byte(pos + 9) & 0x80;
            gif.interlacciata = byte(pos + 9) & 0x40;
            return {};
        }
        if (byte(pos) != 0x21 || pos + 2 > fine)
            return QStringLiteral("unexpected block 0x%1 at byte %2")
                .arg(byte(pos), 2, 16, QLatin1Char('0'))
                .arg(pos);
        if (byte(pos + 1) == 0xf9 && !gif.controllo) {
            if (pos + 7 > fine || byte(pos + 2) != 4)
                return QStringLiteral("malformed graphics control extension at byte %1").arg(pos);
            gif.controllo = true;
            gif.trasparenza = byte(pos + 3) & 0x01;
            gif.indiceTrasparente = byte(pos + 6);
        }
        // Skip the extension's sub-blocks up to the empty one that closes it.
        pos += 2;
        while (pos < fine && byte(pos) != 0)
            pos += byte(pos) + 1;
        ++pos;
    }
}

// Where a pixel's centre lies on the coin, 1 being the rim of the picture's ellipse.
double raggio(const QImage &immagine, int x, int y)
{
    const double dx = (x + 0.5) / immagine.width() * 2 - 1;
    const double dy = (y + 0.5) / immagine.height() * 2 - 1;
    return std::hypot(dx, dy);
}

// The alloy a patch of the picture shows, told apart the way a person would: silver has
// next to no colour, copper leans to red, the golds to yellow.
QString metalloTra(const QImage &immagine, double da, double a)
{
    double r = 0, g = 0, b = 0;
    int quanti = 0;
    for (int y = 0; y < immagine.height(); ++y)
        for (int x = 0; x < immagine.width(); ++x)
            if (const double d = raggio(immagine, x, y); d >= da && d < a) {
                const QColor colore = immagine.pixelColor(x, y);
                r += colore.redF();
                g += colore.greenF();
                b += colore.blueF();
                ++quanti;
            }
    if (quanti == 0)
        return QStringLiteral("nothing");
    const QColor media = QColor::fromRgbF(static_cast<float>(r / quanti), static_cast<float>(g / quanti),
                                          static_cast<float>(b / quanti));
    if (media.hsvSaturationF() < 0.15f)
        return QStringLiteral("argento");
    return media.hsvHue() < 30 ? QStringLiteral("rame") : QStringLiteral("oro");
}

// Where a circle of radius `lungo`, on the coin's scale, leaves the coin: the middle and the
// width of each gap, in degrees clockwise from the top.
struct Varco {
    double centro;
    double ampiezza;
};

int alfaSul(const QImage &immagine, double angolo, double lungo)
{
    const double radianti = angolo * std::numbers::pi / 180;
    const double dx = lungo * std::sin(radianti);
    const double dy = -lungo * std::cos(radianti);
    const int x =
        std::clamp(static_cast<int>(std::floor((dx + 1) * immagine.width() / 2)), 0, immagine.width() - 1);
    const int y =
        std::clamp(static_cast<int>(std::floor((dy + 1) * immagine.height() / 2)), 0, immagine.height() - 1);
    return qAlpha(immagine.pixel(x, y));
}

std::vector<Varco> varchi(const QImage &immagine, double lungo)
{
    constexpr int passi = 3600;
    constexpr double passo = 360.0 / passi;
    std::vector<bool> metallo(passi);
    for (int i = 0; i < passi; ++i)
        metallo[static_cast<std::size_t>(i)] = alfaSul(immagine, i * passo, lungo) >= 128;
    auto su = [&](int i) { return metallo[static_cast<std::size_t>((i % passi + passi) % passi)]; };

    // Where the circle crosses an edge slantwise, the edge's steps of a pixel leave slivers
    // of metal beside a gap: a gap ends only where the metal holds over two pixels.
    const double pixel = 360 / (std::numbers::pi * lungo * std::min(immagine.width(), immagine.height()));
    const int tenuta = static_cast<int>(std::ceil(2 * pixel / passo));

    // Start where such a stretch of metal ends, so no gap is split across the start.
    int inizio = 0;
    auto tiene = [&](int fine) {
        for (int k = 0; k < tenuta; ++k)
            if (!su(fine - k))
                return false;
        return true;
    };
    while (inizio < passi && !tiene(inizio))
        ++inizio;
    if (inizio == passi)
        return {{0, 360}};

    std::vector<Varco> trovati;
    int da = -1, ultimo = -1;
    for (int j = inizio + 1; j <= inizio + passi; ++j) {
        if (!su(j)) {
            if (da < 0)
                da = j;
            ultimo = j;
        } else if (da >= 0 && j - ultimo >= tenuta) {
            const double ampiezza = (ultimo + 1 - da) * passo;
            trovati.push_back({std::fmod(da * passo + ampiezza / 2, 360.0), ampiezza});
            da = -1;
        }
    }
    return trovati;
}

} // namespace

class TestMonete : public QObject {
    Q_OBJECT

private:
    static void tabellaMonete();

private slots:
    void formatoGif_data() { tabellaMonete(); }
    void formatoGif();
    void trasparenzaGif_data() { tabellaMonete(); }
    void trasparenzaGif();
    void metalli_data() { tabellaMonete(); }
    void metalli();
    void grandi_data();
    void grandi();
    void icone_data();
    void icone();
    void tacche_data();
    void tacche();
};

// What each coin's picture must be, in the order of the coin table.
struct Attesa {
    const char *nome;
    int larghezza, altezza; // of the GIF
    const char *anello, *centro;
    int tacche; // notches in the edge, evenly spaced
};
const Attesa attese[] = {
    {"2 euro", 70, 69, "argento", "oro", 0}, {"1 euro", 70, 69, "oro", "argento", 0},
    {"50 cent", 69, 70, "oro", "oro", 0},    {"20 cent", 69, 69, "oro", "oro", 7},
    {"10 cent", 68, 70, "oro", "oro", 0},    {"5 cent", 65, 65, "rame", "rame", 0},
    {"2 cent", 63, 63, "rame", "rame", 0},   {"1 cent", 74, 72, "rame", "rame", 0},
};
static_assert(std::size(attese) == soldelle::fatti::fileMonete.size());

void TestMonete::tabellaMonete()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<int>("larghezza");
    QTest::addColumn<int>("altezza");
    QTest::addColumn<QString>("anello");
    QTest::addColumn<QString>("centro");
    for (std::size_t i = 0; i < std::size(attese); ++i)
        QTest::newRow(attese[i].nome)
            << file(i) << attese[i].larghezza << attese[i].altezza << attese[i].anello << attese[i].centro;
}

// The window stretches every picture to one size, so the sizes here are those the layout
// was made for, and transparency must be the GIF89a kind with the palette's last entry.
void TestMonete::formatoGif()
{
    QFETCH(QString, file);
    QFETCH(int, larghezza);
    QFETCH(int, altezza);

    QFile gif(cartella + QLatin1Char('/') + file);
    QVERIFY2(gif.open(QIODevice::ReadOnly),
             qPrintable(gif.fileName() + QStringLiteral(": ") + gif.errorString()));
    Intestazione intestazione;
    const QString errore = leggiIntestazione(gif.readAll(), intestazione);
    QVERIFY2(errore.isEmpty(), qPrintable(errore));

    QCOMPARE(intestazione.firma, QByteArray("GIF89a"));
    QCOMPARE(intestazione.larghezza, larghezza);
    QCOMPARE(intestazione.altezza, altezza);
    QVERIFY(intestazione.tavolozzaGlobale);
    QCOMPARE(intestazione.coloriGlobali, 256);
    QVERIFY2(intestazione.controllo, "no graphics control extension before the image");
    QVERIFY(intestazione.trasparenza);
    QCOMPARE(intestazione.indiceTrasparente, 255);
    QCOMPARE(intestazione.xImmagine, 0);
    QCOMPARE(intestazione.yImmagine, 0);
    QCOMPARE(intestazione.larghezzaImmagine, larghezza);
    QCOMPARE(intestazione.altezzaImmagine, altezza);
    QVERIFY(!intestazione.tavolozzaLocale);
    QVERIFY(!intestazione.interlacciata);
}

// Overlapping coins must show through each other's corners, and never through the coin:
// a face colour that landed on the transparent index would punch holes in it.
void TestMonete::trasparenzaGif()
{
    QFETCH(QString, file);
    QFETCH(int, larghezza);
    QFETCH(int, altezza);

    const QImage immagine(cartella + QLatin1Char('/') + file);
    QVERIFY2(!immagine.isNull(), qPrintable(file));
    QCOMPARE(immagine.size(), QSize(larghezza, altezza));
    QVERIFY(immagine.hasAlphaChannel());

    for (int y = 0; y < altezza; ++y)
        for (int x = 0; x < larghezza; ++x) {
            const double d = raggio(immagine, x, y);
            const int alfa = qAlpha(immagine.pixel(x, y));
            if (d > 1.03)
                QVERIFY2(alfa == 0,
                         qPrintable(QStringLiteral("opaque outside the coin at %1,%2").arg(x).arg(y)));
            else if (d < 0.9)
                QVERIFY2(alfa == 255, qPrintable(QStringLiteral("hole in the coin at %1,%2").arg(x).arg(y)));
        }
}

// The metals are what a learner tells the coins by first, and what a swapped file breaks.
void TestMonete::metalli()
{
    QFETCH(QString, file);
    QFETCH(QString, anello);
    QFETCH(QString, centro);

    const QImage immagine(cartella + QLatin1Char('/') + file);
    QVERIFY2(!immagine.isNull(), qPrintable(file));
    // Between where the two metals of a bimetallic coin meet and its raised rim.
    QCOMPARE(metalloTra(immagine, 0.75, 0.86), anello);
    QCOMPARE(metalloTra(immagine, 0.0, 0.6), centro);
}

void TestMonete::grandi_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<int>("lato");
    QTest::addColumn<QString>("anello");
    QTest::addColumn<QString>("centro");
    QTest::addColumn<int>("tacche");

    // Every coin in every larger size, and nothing else in the folder.
    const QDir grandi(cartella + QLatin1Char('/') +
                      QFileInfo(QLatin1String(soldelle::fatti::fileGrandi[0][0])).path());
    const auto &lati = soldelle::fatti::latiGrandi;
    QVERIFY(std::is_sorted(lati.begin(), lati.end()));
    QVERIFY(lati.front() > 70); // larger than every GIF
    QCOMPARE(grandi.entryList({QStringLiteral("*.png")}).size(), qsizetype(std::size(attese) * lati.size()));
    for (std::size_t i = 0; i < std::size(attese); ++i)
        for (std::size_t j = 0; j < lati.size(); ++j)
            QTest::addRow("%s %d", attese[i].nome, lati[j])
                << QString::fromLatin1(soldelle::fatti::fileGrandi[i][j]) << lati[j] << attese[i].anello
                << attese[i].centro << attese[i].tacche;
}

// The larger pictures are the same coins with a soft edge: real alpha,
// partly covered pixels on the rim rather than a cut-out.
void TestMonete::grandi()
{
    QFETCH(QString, file);
    QFETCH(int, lato);
    QFETCH(QString, anello);
    QFETCH(QString, centro);
    QFETCH(int, tacche);
    // A notched edge is whole only inside its notches.
    const double intatto = tacche > 0 ? 0.9 : 0.97;

    const QImage immagine(cartella + QLatin1Char('/') + file);
    QVERIFY2(!immagine.isNull(), qPrintable(file));
    QCOMPARE(immagine.size(), QSize(lato, lato));
    QVERIFY(immagine.hasAlphaChannel());
    int sfumati = 0;
    for (int y = 0; y < lato; ++y)
        for (int x = 0; x < lato; ++x) {
            const double d = raggio(immagine, x, y);
            const int alfa = qAlpha(immagine.pixel(x, y));
            if (d > 1.02)
                QCOMPARE(alfa, 0);
            else if (d < intatto)
                QCOMPARE(alfa, 255);
            else if (alfa > 0 && alfa < 255)
                ++sfumati;
        }
    // Roughly one partly covered pixel for each pixel of the rim's length.
    QVERIFY2(sfumati > lato * 2, qPrintable(QString::number(sfumati)));
    QCOMPARE(metalloTra(immagine, 0.75, 0.86), anello);
    QCOMPARE(metalloTra(immagine, 0.0, 0.6), centro);
}

void TestMonete::icone_data()
{
    QTest::addColumn<int>("lato");
    for (const int lato : soldelle::fatti::latiIcone)
        QTest::addRow("%dx%d", lato, lato) << lato;
}

// The desktop looks the icons up by folder name, so each must hold its own size, and be a
// round coin on real transparency.
void TestMonete::icone()
{
    QFETCH(int, lato);

    const QString percorso = cartella + QStringLiteral("/icons/hicolor/%1x%1/apps/soldelle.png").arg(lato);
    QVERIFY2(QFile::exists(percorso), qPrintable(percorso));
    const QImage icona(percorso);
    QVERIFY2(!icona.isNull(), qPrintable(percorso));
    QCOMPARE(icona.size(), QSize(lato, lato));
    QVERIFY(icona.hasAlphaChannel());
    const int ultimo = lato - 1;
    for (const QPoint angolo : {QPoint(0, 0), QPoint(ultimo, 0), QPoint(0, ultimo), QPoint(ultimo, ultimo)})
        QCOMPARE(qAlpha(icona.pixel(angolo)), 0);
    QCOMPARE(qAlpha(icona.pixel(lato / 2, lato / 2)), 255);
}

void TestMonete::tacche_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<int>("tacche");
    for (std::size_t i = 0; i < std::size(attese); ++i) {
        QTest::newRow(attese[i].nome) << file(i) << attese[i].tacche;
        for (std::size_t j = 0; j < soldelle::fatti::latiGrandi.size(); ++j)
            QTest::addRow("%s %d", attese[i].nome, soldelle::fatti::latiGrandi[j])
                << QString::fromLatin1(soldelle::fatti::fileGrandi[i][j]) << attese[i].tacche;
    }
}

// The edge a child feels: the 20 cent's notches in every size, evenly spaced, and none on
// any other coin. The circle runs inside the outline, deeper than its soft edge and
// shallower than a notch.
void TestMonete::tacche()
{
    QFETCH(QString, file);
    QFETCH(int, tacche);

    const QImage immagine(cartella + QLatin1Char('/') + file);
    QVERIFY2(!immagine.isNull(), qPrintable(file));
    const std::vector<Varco> trovati = varchi(immagine, 0.96);
    QCOMPARE(int(trovati.size()), tacche);
    for (std::size_t i = 0; i < trovati.size(); ++i) {
        const double passo = 360.0 / tacche;
        const Varco &varco = trovati[i];
        const Varco &dopo = trovati[(i + 1) % trovati.size()];
        const double distanza = std::fmod(dopo.centro - varco.centro + 360, 360);
        QVERIFY2(
            std::abs(distanza - passo) < 3,
            qPrintable(QStringLiteral("notches at %1 and %2 degrees").arg(varco.centro).arg(dopo.centro)));
        // A notch, not the gap between two teeth.
        QVERIFY2(varco.ampiezza < passo / 3,
                 qPrintable(QStringLiteral("a gap %1 degrees wide").arg(varco.ampiezza)));
    }
}

QTEST_GUILESS_MAIN(TestMonete)
#include "tst_monete.moc"
