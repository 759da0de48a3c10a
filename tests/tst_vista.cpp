// The window as the eye finds it, measured on its rendered pixels: the ring
// around the control with the focus, from the start and at every size; the
// focus going to "Ancora" with the verdict; the text fields' frames under a
// light, a dark and a high-contrast palette; and the window's icon and
// desktop entry.
#include "contorni.h"
#include "finestravera.h"

#include <QApplication>
#include <QFocusFrame>
#include <QGuiApplication>
#include <QIcon>
#include <QtTest>

#include <cmath>
#include <initializer_list>
#include <tuple>

using namespace soldelle;
using namespace soldelle::prova;
using soldelle::contorni::contrasto;

namespace {

enum class Tavolozza { predefinita, scura, contrastoAlto, evidenzaTenue };

QPalette tavolozza(Tavolozza t, const QPalette &predefinita)
{
    switch (t) {
    case Tavolozza::predefinita: return predefinita;
    case Tavolozza::scura: {
        QPalette p(QColor(0x35, 0x35, 0x35));
        p.setColor(QPalette::Base, QColor(0x2a, 0x2a, 0x2a));
        p.setColor(QPalette::Highlight, QColor(0x2a, 0x82, 0xda));
        return p;
    }
    case Tavolozza::contrastoAlto: {
        // Black, white and yellow, as the desktops' high-contrast themes.
        QPalette p(Qt::white, Qt::black);
        for (const auto ruolo : {QPalette::Window, QPalette::Base, QPalette::Button, QPalette::AlternateBase})
            p.setColor(ruolo, Qt::black);
        for (const auto ruolo : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
            p.setColor(ruolo, Qt::white);
        p.setColor(QPalette::Highlight, Qt::yellow);
        p.setColor(QPalette::HighlightedText, Qt::black);
        return p;
    }
    case Tavolozza::evidenzaTenue: {
        // A light theme whose selection colour is too pale to mark the focus.
        QPalette p = predefinita;
        p.setColor(QPalette::Highlight, QColor(0xcc, 0xe4, 0xf7));
        return p;
    }
    }
    return predefinita;
}

// The window at its design size, and grown to fill a full-HD screen.
QSize progetto()
{
    namespace d = disposizione;
    return {d::pixel(d::larghezzaFinestra), d::pixel(d::altezzaFinestra)};
}
constexpr QSize schermoIntero(1920, 1080);

// A data table of palettes and window sizes.
void righe(std::initializer_list<std::tuple<const char *, Tavolozza, QSize>> casi)
{
    QTest::addColumn<Tavolozza>("colori");
    QTest::addColumn<QSize>("misura");
    for (const auto &[nome, colori, misura] : casi)
        QTest::newRow(nome) << colori << misura;
}

QImage foto(QWidget &w)
{
    QCoreApplication::processEvents();
    return w.grab().toImage().convertToFormat(QImage::Format_RGB32);
}

QColor punto(const QImage &foto, QPoint p)
{
    return QColor(foto.pixel(p));
}

} // namespace

Q_DECLARE_METATYPE(Tavolozza)

class TestVista : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { predefinita = QApplication::palette(); }

    // The measure every check below relies on, against the ratios of the
    // web's contrast guidelines for colours of known luminance.
    void contrastoNoto_data()
    {
        QTest::addColumn<QColor>("a");
        QTest::addColumn<QColor>("b");
        QTest::addColumn<double>("atteso");
        QTest::newRow("nero su bianco") << QColor(Qt::black) << QColor(Qt::white) << 21.0;
        QTest::newRow("bianco su bianco") << QColor(Qt::white) << QColor(Qt::white) << 1.0;
        QTest::newRow("grigio 76 su bianco") << QColor(0x767676) << QColor(Qt::white) << 4.5422;
        QTest::newRow("grigio 94 su bianco") << QColor(0x949494) << QColor(Qt::white) << 3.0335;
        QTest::newRow("rosso su bianco") << QColor(Qt::red) << QColor(Qt::white) << 3.9985;
        QTest::newRow("blu su nero") << QColor(Qt::blue) << QColor(Qt::black) << 2.4440;
    }
    void contrastoNoto()
    {
        QFETCH(QColor, a);
        QFETCH(QColor, b);
        QFETCH(double, atteso);
        QVERIFY2(std::abs(contrasto(a, b) - atteso) < 1e-4,
                 qPrintable(QString::number(contrasto(a, b), 'f', 6)));
        QCOMPARE(contrasto(b, a), contrasto(a, b));
    }
    void cleanup() { QApplication::setPalette(predefinita); }

    void anello_data()
    {
        righe({
            {"misura di progetto", Tavolozza::predefinita, progetto()},
            {"schermo intero", Tavolozza::predefinita, schermoIntero},
            {"scura", Tavolozza::scura, progetto()},
            {"contrasto alto", Tavolozza::contrastoAlto, progetto()},
            {"contrasto alto a schermo intero", Tavolozza::contrastoAlto, schermoIntero},
            {"evidenza tenue", Tavolozza::evidenzaTenue, progetto()},
        });
    }
    void anello()
    {
        // From the start, before any key: every pixel of a band 2 pixels
        // wide at the design size, and as much wider as the layout grows,
        // changes by at least 3 : 1 between "9" with and without the focus.
        QFETCH(Tavolozza, colori);
        QFETCH(QSize, misura);
        QApplication::setPalette(tavolozza(colori, predefinita));
        Aperta w;
        w.f.resize(misura);
        auto *nove = tastoPer(w.f, QLatin1Char('9'));
        QCOMPARE(w.f.focusWidget(), nove);
        const auto conFuoco = foto(w.f);
        tastoPer(w.f, QLatin1Char('0'))->setFocus();
        const auto senza = foto(w.f);

        const int spessore = std::max(2, int(std::floor(2 * w.f.scala())));
        const QRect r = nove->geometry();
        const QRect fuori = r.adjusted(-spessore, -spessore, spessore, spessore);
        double minimo = 21;
        for (int y = fuori.top(); y <= fuori.bottom(); ++y)
            for (int x = fuori.left(); x <= fuori.right(); ++x)
                if (!r.contains(x, y))
                    minimo = std::min(minimo, contrasto(punto(conFuoco, {x, y}), punto(senza, {x, y})));
        qInfo("ring %d px at scale %.2f: %.2f : 1 against what it covers", spessore, w.f.scala(), minimo);
        QVERIFY2(minimo >= contorni::contrastoMinimo, qPrintable(QString::number(minimo)));
    }

    void fuocoAlGiudizio()
    {
        // The focus the verdict gives "Ancora" brings the ring with it; the
        // new game "Ancora" starts hides it, and the ring leaves with it.
        Aperta w;
        w.f.activateWindow();
        QVERIFY2(QTest::qWaitForWindowActive(&w.f), "the window did not become active");
        auto *ancora = w.f.findChild<QPushButton *>("Command13");
        auto *anello = w.f.findChild<QFocusFrame *>();
        QVERIFY2(anello, "no focus ring");
        QVERIFY(QApplication::focusWidget() != ancora);
        alGiudizio(w.f);
        QVERIFY(ancora->isVisible());
        QCOMPARE(QApplication::focusWidget(), ancora);
        QCOMPARE(anello->widget(), ancora);
        QVERIFY(anello->isVisible());
        QTest::mouseClick(ancora, Qt::LeftButton);
        QVERIFY(!ancora->isVisible());
        QVERIFY(QApplication::focusWidget() && QApplication::focusWidget()->isVisible());
        QCOMPARE(anello->widget(), QApplication::focusWidget());
    }

    void cornici_data()
    {
        righe({
            {"predefinita", Tavolozza::predefinita, progetto()},
            {"scura", Tavolozza::scura, progetto()},
            {"contrasto alto", Tavolozza::contrastoAlto, progetto()},
            {"predefinita a schermo intero", Tavolozza::predefinita, schermoIntero},
            {"contrasto alto a schermo intero", Tavolozza::contrastoAlto, schermoIntero},
        });
    }
    void cornici()
    {
        // Each side of every framed field, against the window just outside,
        // across a band 1 pixel wide at the design size that grows with the
        // layout.
        QFETCH(Tavolozza, colori);
        QFETCH(QSize, misura);
        Aperta w;
        w.f.resize(misura);
        // Changed while the program runs, as a desktop theme changes.
        QApplication::setPalette(tavolozza(colori, predefinita));
        for (const auto c : {Controllo::Text2, Controllo::Text7})
            w.f.mostra(c, true);
        const auto vista = foto(w.f);
        const int spessore = std::max(1, int(std::floor(w.f.scala())));
        for (const char *nome : {"Text2", "Text3", "Text5", "Text6", "Text7"}) {
            const QRect r = w.f.findChild<QLineEdit *>(nome)->geometry();
            const QPoint c = r.center();
            double minimo = 21;
            for (int k = 0; k < spessore; ++k) {
                const std::pair<QPoint, QPoint> lati[] = {
                    {{r.left() + k, c.y()}, {r.left() - 1, c.y()}},
                    {{r.right() - k, c.y()}, {r.right() + 1, c.y()}},
                    {{c.x(), r.top() + k}, {c.x(), r.top() - 1}},
                    {{c.x(), r.bottom() - k}, {c.x(), r.bottom() + 1}},
                };
                for (const auto &[cornice, finestra] : lati)
                    minimo = std::min(minimo, contrasto(punto(vista, cornice), punto(vista, finestra)));
            }
            qInfo("%s: frame %d px at scale %.2f, %.2f : 1 against the window", nome, spessore, w.f.scala(),
                  minimo);
            QVERIFY2(minimo >= contorni::contrastoMinimo, nome);
        }
    }

    void icona()
    {
        // The window's sizes of the icon the package installs, pixel for
        // pixel, and the name of the desktop entry that goes with the window.
        Form1 f;
        const auto icona = f.windowIcon();
        QList<QSize> attese;
        for (const int lato : fatti::latiIconaFinestra) {
            const QSize misura(lato, lato);
            attese << misura;
            const QImage file(
                QStringLiteral(SOLDELLE_ASSETS "/icons/hicolor/%1x%1/apps/soldelle.png").arg(lato));
            QVERIFY2(!file.isNull(), qPrintable(QStringLiteral("no icon of %1 px in assets").arg(lato)));
            QCOMPARE(icona.pixmap(misura).toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied),
                     file.convertToFormat(QImage::Format_ARGB32_Premultiplied));
        }
        QCOMPARE(icona.availableSizes(), attese);
        QCOMPARE(QGuiApplication::desktopFileName(), QString::fromLatin1(fatti::idApplicazione));
        const auto voce = QStringLiteral(SOLDELLE_PACKAGING "/%1.desktop").arg(fatti::idApplicazione);
        QVERIFY2(QFileInfo::exists(voce), qPrintable(voce + QStringLiteral(" is missing")));
    }

private:
    QPalette predefinita;
};

QTEST_MAIN(TestVista)
#include "tst_vista.moc"
