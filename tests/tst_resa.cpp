// The window as it is drawn, pixel for pixel: whole-window renderings and
// the picture of every coin slot, compared with reference renderings
// committed in tests/rese/. Setting SOLDELLE_RESE_NUOVE=1 (`make rese`)
// writes the references anew instead of comparing, for when the look changes
// on purpose; review the pictures before committing them.
#include "avvio.h"
#include "finestravera.h"

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QLabel>
#include <QtTest>

using namespace soldelle;
using namespace soldelle::prova;
namespace d = soldelle::disposizione;

namespace {

bool scriviNuove()
{
    return qEnvironmentVariableIntValue("SOLDELLE_RESE_NUOVE") == 1;
}

// Compares with the reference of that name, or writes it; what differs,
// empty when nothing does. A mismatch leaves the rendering beside the build
// for a look.
QString diversaDa(const QImage &resa, const QString &nome)
{
    const QString percorso = QStringLiteral(SOLDELLE_RESE "/%1.png").arg(nome);
    const QImage attesa = QImage(percorso).convertToFormat(QImage::Format_ARGB32);
    const QImage avuta = resa.convertToFormat(QImage::Format_ARGB32);
    if (scriviNuove())
        return avuta.save(percorso) ? QString() : percorso + QStringLiteral(" could not be written");
    if (attesa.isNull())
        return percorso + QStringLiteral(" is missing: make rese writes it");
    int diversi = 0;
    if (avuta.size() == attesa.size())
        for (int y = 0; y < avuta.height(); ++y)
            for (int x = 0; x < avuta.width(); ++x)
                diversi += avuta.pixel(x, y) != attesa.pixel(x, y);
    if (avuta.size() == attesa.size() && diversi == 0)
        return {};
    avuta.save(QDir::current().absoluteFilePath(nome + QStringLiteral("-avuta.png")));
    if (avuta.size() != attesa.size())
        return QStringLiteral("%1: %2x%3 pixels, the reference %4x%5")
            .arg(nome)
            .arg(avuta.width())
            .arg(avuta.height())
            .arg(attesa.width())
            .arg(attesa.height());
    return QStringLiteral("%1: %2 pixels differ").arg(nome).arg(diversi);
}

// Fixed texts in every field, so the rendering does not depend on the draw.
void testiFissi(Form1 &f)
{
    f.scrivi(Controllo::Text1, "3.88");
    f.scrivi(Controllo::Text2, "ESATTO!!");
    f.scrivi(Controllo::Text3, "12,345");
    f.scrivi(Controllo::Text4, "7");
    f.scrivi(Controllo::Text5, "3");
    f.scrivi(Controllo::Text6, "4");
    f.scrivi(Controllo::Text7, "Bravo! Ancora una?");
}

void mostraMonete(Form1 &f, bool visibili)
{
    for (const auto &taglio : tagli) {
        f.mostra(taglio.primo, visibili);
        f.mostra(taglio.secondo, visibili);
    }
}

} // namespace

class TestResa : public QObject {
    Q_OBJECT

private slots:
    // Before any window is built.
    void initTestCase() { desktop = QApplication::font(); }

    void finestra_data()
    {
        QTest::addColumn<bool>("monete");
        QTest::addColumn<bool>("nascosti");
        QTest::newRow("tutte-le-monete") << true << true;
        QTest::newRow("nessuna-moneta") << false << true;
        QTest::newRow("come-all-inizio") << false << false;
    }

    // The window with every coin slot shown or none, and with the hidden
    // fields and "Ancora" shown or left as at the start.
    void finestra()
    {
        QFETCH(bool, monete);
        QFETCH(bool, nascosti);
        Aperta a;
        QVERIFY(a.esposta);
        testiFissi(a.f);
        mostraMonete(a.f, monete);
        for (const auto c : {Controllo::Text1, Controllo::Text2, Controllo::Text7, Controllo::Command13})
            a.f.mostra(c, nascosti);
        // "Ancora" with the focus, as the verdict shows it.
        if (nascosti)
            a.f.daiFuoco(Controllo::Command13);
        const QString diversa = diversaDa(a.f.grab().toImage(), QString::fromLatin1(QTest::currentDataTag()));
        QVERIFY2(diversa.isEmpty(), qPrintable(diversa));
    }

    // The slot as drawn, and the picture it holds: its GIF scaled to the
    // slot as a label scales it, which is what the label drew from the GIF.
    void immagini()
    {
        Aperta a;
        QVERIFY(a.esposta);
        mostraMonete(a.f, true);
        for (const auto &voce : d::voci) {
            if (voce.tipo != d::immagine)
                continue;
            auto *immagine = a.f.findChild<QLabel *>(voce.nome);
            QVERIFY2(immagine, voce.nome);
            const QString nome = QString::fromLatin1(voce.nome);
            const auto premoltiplicata = QImage::Format_ARGB32_Premultiplied;
            QCOMPARE(immagine->pixmap().toImage().convertToFormat(premoltiplicata),
                     QImage(QString::fromUtf8(voce.testo))
                         .convertToFormat(premoltiplicata)
                         .scaled(immagine->size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
            const QString diversa = diversaDa(immagine->grab().toImage(), nome);
            QVERIFY2(diversa.isEmpty(), qPrintable(diversa));
        }
    }

    // Building the window leaves the application's font as it was, so
    // menus and dialogs keep the desktop's font.
    void caratteriApplicazione()
    {
        QCOMPARE(QApplication::font(), desktop);
        Form1 f;
        QCOMPARE(QApplication::font(), desktop);
        QCOMPARE(QApplication::font().family(), desktop.family());
    }

private:
    QFont desktop;
};

// The application starts as the program's does, so the renderings are those
// of the program's own start.
int main(int argc, char *argv[])
{
    const auto app = soldelle::avvia(argc, argv);
    if (!app)
        return 1;
    QApplication::setAttribute(Qt::AA_Use96Dpi, true);
    TestResa prova;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&prova, argc, argv);
}

#include "tst_resa.moc"
