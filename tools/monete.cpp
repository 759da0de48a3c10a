// Draws the common face of the eight euro coins and the application icons, from scratch,
// and writes them into the folder given on the command line: the coins as GIFs through
// giflib (the window embeds them), the same drawing again as larger PNGs with real alpha
// under grandi/ for dense screens and grown windows, and the icons as PNGs under
// icons/hicolor. The drawing itself is moneta.h's, the palette tavolozza.h's and the GIF
// file gif.h's. Embedding the files, choosing among them and checking their format are
// left to the window's build, the window and the tests.
#include "fatti.h"
#include "forme.h"
#include "gif.h"
#include "moneta.h"
#include "tavolozza.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFontInfo>
#include <QGuiApplication>
#include <QImage>

#include <cstdio>

namespace {

using namespace soldelle::disegno;

using soldelle::fatti::latiIcone;

// Square sides of the larger coin pictures. A coin's slot is 47 pixels at the window's
// design size; these cover it from a pixel ratio of 1.5 up to a full-screen window on a
// screen 4320 device pixels high.
using soldelle::fatti::latiGrandi;

void controllaCaratteri()
{
    for (const char *famiglia : {"DejaVu Sans", "Liberation Sans"}) {
        const QFontInfo info(carattere(QString::fromLatin1(famiglia)));
        if (info.family() != QLatin1String(famiglia))
            std::fprintf(stderr, "monete: font %s not found, drawing with %s\n", famiglia,
                         qPrintable(info.family()));
    }
}

// The large drawing reduced to a square of `lato` pixels and kept with its alpha, so the
// edge stays soft on whatever lies behind the coin.
bool scriviPng(const QImage &grande, int lato, const QString &percorso)
{
    const QImage figura = grande.scaled(lato, lato, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                              .convertToFormat(QImage::Format_ARGB32);
    if (!QFileInfo(percorso).dir().mkpath(QStringLiteral(".")) || !figura.save(percorso, "PNG")) {
        std::fprintf(stderr, "monete: cannot write %s\n", qPrintable(percorso));
        return false;
    }
    return true;
}

} // namespace

int main(int argc, char **argv)
{
    // A drawing tool must run on build machines without a display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);

    if (argc != 2) {
        std::fprintf(stderr, "usage: monete FOLDER\n");
        return 2;
    }
    const QDir cartella(QString::fromLocal8Bit(argv[1]));
    if (!cartella.mkpath(QStringLiteral("."))) {
        std::fprintf(stderr, "monete: cannot create %s\n", argv[1]);
        return 1;
    }
    controllaCaratteri();

    bool tutto = true;
    for (std::size_t posto = 0; posto < monete.size(); ++posto) {
        const Moneta &moneta = monete[posto];
        const QImage grande = disegnaMoneta(moneta, latoDisegno, false);
        const QImage piccola =
            grande.scaled(moneta.larghezza, moneta.altezza, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        Indicizzata gif = quantizza(piccola);
        const QString file = QString::fromLatin1(moneta.file.data(), qsizetype(moneta.file.size()));
        const QString percorso = cartella.filePath(file);
        // giflib creates its files readable by their owner only.
        tutto = scriviGif(percorso, gif) &&
                QFile::setPermissions(percorso, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup |
                                                    QFile::ReadOther) &&
                tutto;

        // The same drawing, reduced straight from the large one.
        for (std::size_t i = 0; i < latiGrandi.size(); ++i)
            tutto = scriviPng(grande, latiGrandi[i],
                              cartella.filePath(QLatin1String(soldelle::fatti::fileGrandi[posto][i]))) &&
                    tutto;
    }

    for (const int lato : latiIcone) {
        const QString percorso =
            cartella.filePath(QStringLiteral("icons/hicolor/%1x%1/apps/soldelle.png").arg(lato));
        tutto = scriviPng(disegnaMoneta(monete[0], latoDisegno, lato <= 32), lato, percorso) && tutto;
    }
    return tutto ? 0 : 1;
}
