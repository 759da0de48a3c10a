// The live window: clicks and taps on its real buttons, what its fields then
// show, the feedback pause, and the layout a person sees at every scale.
#include "elenco.h"
#include "finestravera.h"

#include <QAccessible>
#include <QApplication>
#include <QElapsedTimer>
#include <QImageReader>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QWindow>
#include <QtTest>

using namespace soldelle;
using namespace soldelle::prova;
namespace d = soldelle::disposizione;

namespace {

// The window's design size in pixels.
constexpr int larghezza = d::pixel(d::larghezzaFinestra), altezza = d::pixel(d::altezzaFinestra);

QPushButton *pulsante(const Form1 &f, const char *nome)
{
    return f.findChild<QPushButton *>(nome);
}
QLineEdit *campo(const Form1 &f, const char *nome)
{
    return f.findChild<QLineEdit *>(nome);
}
// A click on a button on show; false, said in the log, when there is none.
[[nodiscard]] bool clic(const Form1 &f, const char *nome)
{
    auto *p = pulsante(f, nome);
    if (!p || !p->isVisible()) {
        qWarning("no button %s on show", nome);
        return false;
    }
    QTest::mouseClick(p, Qt::LeftButton);
    return true;
}

// "Ok", and the feedback pause that follows it to its end.
[[nodiscard]] bool conferma(const Form1 &f)
{
    return clic(f, "Command1") && finePausa(f);
}

// A tap of one finger on a control's middle.
[[nodiscard]] bool tocca(const Form1 &f, const char *nome)
{
    static QPointingDevice *schermo = QTest::createTouchDevice();
    auto *p = pulsante(f, nome);
    if (!p || !p->isVisible()) {
        qWarning("no button %s on show to tap", nome);
        return false;
    }
    const QPoint centro = p->mapTo(&f, p->rect().center());
    auto *finestra = const_cast<Form1 *>(&f);
    QTest::touchEvent(finestra, schermo).press(0, centro, finestra);
    QTest::touchEvent(finestra, schermo).release(0, centro, finestra);
    return true;
}

// The text a label, a button or a field shows, and a way to change it.
QString testoMostrato(const QWidget *controllo)
{
    if (const auto *c = qobject_cast<const QLineEdit *>(controllo))
        return c->text();
    if (const auto *p = qobject_cast<const QPushButton *>(controllo))
        return p->text();
    return qobject_cast<const QLabel *>(controllo)->text();
}
void mostraTesto(QWidget *controllo, const QString &t)
{
    if (auto *c = qobject_cast<QLineEdit *>(controllo))
        c->setText(t);
    else if (auto *p = qobject_cast<QPushButton *>(controllo))
        p->setText(t);
    else
        qobject_cast<QLabel *>(controllo)->setText(t);
}

// The box of the pixels where two pictures of one size differ by more than
// half their largest difference: the strokes of a text, without the faint
// edge of its smoothing, whatever the colours it is drawn in.
QRect inchiostro(const QImage &a, const QImage &b)
{
    const auto differenza = [&](int x, int y) {
        const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
        return std::max({qAbs(qRed(p) - qRed(q)), qAbs(qGreen(p) - qGreen(q)), qAbs(qBlue(p) - qBlue(q))});
    };
    int massima = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            massima = std::max(massima, differenza(x, y));
    QRect box;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            if (massima > 0 && 2 * differenza(x, y) > massima)
                box |= QRect(x, y, 1, 1);
    return box;
}

// Whether a control's text is seen whole on screen, judged from the window's
// pixels: the strokes the text adds over the control, inside the part the
// window shows, must be as wide and as high as the same text drawn freely in
// the control's font, and must keep off a framed control's edge. The reason
// when not.
QString nonCiSta(QWidget *controllo)
{
    QWidget *finestra = controllo->window();
    const QRect visibile =
        QRect(controllo->mapTo(finestra, QPoint(0, 0)), controllo->size()) & finestra->rect();
    const QString t = testoMostrato(controllo);
    const QImage con = finestra->grab(visibile).toImage().convertToFormat(QImage::Format_RGB32);
    mostraTesto(controllo, QString());
    const QImage senza = finestra->grab(visibile).toImage().convertToFormat(QImage::Format_RGB32);
    mostraTesto(controllo, t);
    const QRect visto = inchiostro(con, senza);

    const qreal rapporto = con.devicePixelRatio();
    const QFontMetrics metriche(controllo->font());
    // A pixmap, so the font meets the screen's resolution as in the window.
    QPixmap libera(QSize(metriche.horizontalAdvance(t) + 4 * metriche.height(), 3 * metriche.height()) *
                   rapporto);
    libera.setDevicePixelRatio(rapporto);
    libera.fill(Qt::white);
    const QImage vuota = libera.toImage().convertToFormat(QImage::Format_RGB32);
    {
        // All of the control's font, also what it inherits from the window.
        QFont font = controllo->font();
        font.setResolveMask(QFont::AllPropertiesResolved);
        QPainter pittore(&libera);
        pittore.setFont(font);
        pittore.setPen(Qt::black);
        pittore.drawText(QPoint(2 * metriche.height(), metriche.height() + metriche.ascent()), t);
    }
    const QRect intero = inchiostro(libera.toImage().convertToFormat(QImage::Format_RGB32), vuota);

    const int tolleranza = qCeil(rapporto);
    const QRect dentro = con.rect().adjusted(1, 1, -1, -1);
    // A label has no edge of its own, nor has a field without a frame.
    const auto *campo = qobject_cast<const QLineEdit *>(controllo);
    const bool bordo = !qobject_cast<const QLabel *>(controllo) && (!campo || campo->hasFrame());
    if (intero.isEmpty() || visto.isEmpty() || qAbs(visto.width() - intero.width()) > tolleranza ||
        qAbs(visto.height() - intero.height()) > tolleranza || (bordo && !dentro.contains(visto)))
        return QStringLiteral("%1: strokes of %2x%3 px seen at %4,%5 in %6x%7, %8x%9 drawn freely")
            .arg(t)
            .arg(visto.width())
            .arg(visto.height())
            .arg(visto.x())
            .arg(visto.y())
            .arg(con.width())
            .arg(con.height())
            .arg(intero.width())
            .arg(intero.height());
    return {};
}

// The window's size at scale s, made wider or taller by the extra pixels.
QSize misuraA(double s, QSize oltre = QSize(0, 0))
{
    return QSize(qRound(larghezza * s), qRound(altezza * s)) + oltre;
}

} // namespace

class TestForm1 : public QObject {
    Q_OBJECT

private slots:
    void avvio()
    {
        Aperta w;
        QVERIFY(w.esposta);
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

    void tasti()
    {
        Aperta w;
        QVERIFY(w.esposta);
        QVERIFY(digita(w.f, "2,5"));
        QCOMPARE(testo(w.f, "Text3"), "2,5");
        QVERIFY(clic(w.f, "Command11"));
        QCOMPARE(testo(w.f, "Text3"), "2,50");
    }

    void rispostaEsatta()
    {
        // The window's own pause, as the learner sees it.
        Aperta w(std::nullopt);
        QVERIFY(w.esposta);
        const Form1 &f = w.f;
        QString durante;
        bool visibileDurante = false;
        // Started before "Ok", a zero timer fires in the pause "Ok" begins.
        QTimer::singleShot(0, &f, [&] {
            durante = testo(f, "Text2");
            visibileDurante = campo(f, "Text2")->isVisible();
        });
        QVERIFY(digita(f, conVirgola(f)));
        QElapsedTimer orologio;
        orologio.start();
        QVERIFY(clic(f, "Command1"));
        QVERIFY(f.esercizio().inPausa());
        QCOMPARE(f.esercizio().turno(), 1);
        QVERIFY(finePausa(f));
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

    void partita()
    {
        // The one whole game in the window, its smoke; the rules on the way
        // are tst_esercizio's. Clicks to the verdict, heard with its score,
        // the focus on "Ancora", and Enter there for a new game.
        Aperta w;
        QVERIFY(w.esposta);
        const Form1 &f = w.f;
        w.f.activateWindow();
        QVERIFY2(QTest::qWaitForWindowActive(&w.f), "the window did not become active");
        for (int n = 0; n < 10; ++n) {
            QVERIFY2(!pulsante(f, "Command13")->isVisible(),
                     qPrintable(QStringLiteral("answer %1").arg(n + 1)));
            QVERIFY(digita(f, n < 7 ? conVirgola(f) : QStringLiteral("9")));
            QVERIFY(conferma(f));
        }
        QCOMPARE(testo(f, "Text7"), QString::fromUtf8(giudizioPer(7)));
        QVERIFY(campo(f, "Text7")->isVisible());
        QCOMPARE(QAccessible::queryAccessibleInterface(campo(f, "Text7"))->text(QAccessible::Name),
                 QString::fromStdString(letturaGiudizio(7, 10)));
        QCOMPARE(testo(f, "Text4"), "10");
        QCOMPARE(QApplication::focusWidget(), pulsante(f, "Command13"));
        QTest::keyClick(w.f.windowHandle(), Qt::Key_Return);
        QCOMPARE(testo(f, "Text4"), "1");
        QCOMPARE(testo(f, "Text5"), "0");
        QCOMPARE(testo(f, "Text6"), "0");
        QVERIFY(!campo(f, "Text7")->isVisible());
        QVERIFY(!pulsante(f, "Command13")->isVisible());
        QCOMPARE(moneteVisibili(f), moneteAttese(f.esercizio()));
    }

    void chiusaDuranteLaPausa()
    {
        // Closing the window mid-pause ends the program at once, cleanly.
        Aperta w(std::chrono::milliseconds(1500));
        QVERIFY(w.esposta);
        Form1 &f = w.f;
        QElapsedTimer orologio;
        bool premuti = false, chiusaInPausa = false;
        QTimer::singleShot(0, &f, [&] {
            // Started before "Ok", a zero timer fires in the pause "Ok" begins.
            QTimer::singleShot(0, &f, [&] {
                chiusaInPausa = f.esercizio().inPausa();
                f.close();
            });
            orologio.start();
            premuti = digita(f, "9") && clic(f, "Command1");
        });
        QCOMPARE(QApplication::exec(), 0);
        QVERIFY(premuti);
        QVERIFY(chiusaInPausa);
        QVERIFY2(orologio.elapsed() < 1000, qPrintable(QString::number(orologio.elapsed())));
        QCOMPARE(f.esercizio().turno(), 1); // the answer's last steps were not run
        QVERIFY(!f.isVisible());
    }

    void disposizione()
    {
        Aperta w;
        QVERIFY(w.esposta);
        const Form1 &f = w.f;
        QCOMPARE(f.size(), QSize(larghezza, altezza));

        // One row of keys, evenly spaced, "0" to "9" and then ",".
        const auto tasti = tastiera(f);
        QStringList etichette;
        for (qsizetype i = 0; i < tasti.size(); ++i) {
            QVERIFY2(tasti[i], qPrintable(QStringLiteral("no button for the key at %1 of the row").arg(i)));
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
        const auto dove = QStringLiteral("keys %1, display %2, Ok %3")
                              .arg(rettangolo(riga), rettangolo(display), rettangolo(ok));
        QVERIFY2(display.top() > riga.bottom() && ok.top() > display.top(), qPrintable(dove));
        QVERIFY2(ok.left() > display.left() && ok.right() < display.right(), qPrintable(dove));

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
        QVERIFY(w.esposta);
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
        QVERIFY2(sovrapposte > 10, qPrintable(QStringLiteral("only %1 overlapping pairs").arg(sovrapposte)));
        for (const auto &voce : d::voci)
            if (voce.tipo == d::pulsante || voce.tipo == d::campo)
                for (const auto *sotto : w.f.findChildren<QLabel *>())
                    QVERIFY2(posto(voce.nome) > figli.indexOf(sotto),
                             qPrintable(QStringLiteral("%1 under %2").arg(voce.nome, sotto->objectName())));
    }

    void testiCheCiStanno_data()
    {
        QTest::addColumn<QString>("nome");
        QTest::addColumn<QStringList>("testi");
        QTest::addColumn<double>("scala");
        for (const double s : {1.0, 1.5, 2.0, 3.2}) {
            auto riga = [s](const char *nome) -> QTestData & { return QTest::addRow("%s a %.1f", nome, s); };
            riga("istruzione") << "Label1" << QStringList{} << s;
            riga("esatte") << "Label2" << QStringList{} << s;
            riga("errate") << "Label3" << QStringList{} << s;
            riga("firma") << "Label4" << QStringList{} << s;
            riga("esito") << "Text2" << QStringList{"ESATTO!!", "ERRATO!!"} << s;
            riga("risposta") << "Text3" << QStringList{"7,76", "00,00", "1234567,89"}
                             << s; // a long answer too
            riga("turno") << "Text4" << QStringList{"10", "99"} << s;
            riga("conto esatte") << "Text5" << QStringList{"10", "99"} << s;
            riga("conto errate") << "Text6" << QStringList{"10", "99"} << s;
            riga("giudizio") << "Text7"
                             << QStringList{"OTTIMO",      "DISTINTO", "BUONO",          "DISCRETO",
                                            "SUFFICIENTE", "SCARSO",   "NON SUFFICIENTE"}
                             << s;
            riga("ancora") << "Command13" << QStringList{} << s;
            riga("ok") << "Command1" << QStringList{} << s;
            riga("virgola") << "Command12" << QStringList{} << s;
            riga("zero") << "Command11" << QStringList{} << s;
        }
    }
    void testiCheCiStanno()
    {
        QFETCH(QString, nome);
        QFETCH(QStringList, testi);
        QFETCH(double, scala);
        Aperta w;
        QVERIFY(w.esposta);
        w.f.resize(misuraA(scala));
        auto *controllo = w.f.findChild<QWidget *>(nome);
        QVERIFY2(controllo, qPrintable(nome));
        // As the drill shows it; a control hidden through the resize is
        // fitted when it comes up.
        controllo->show();
        if (auto *c = qobject_cast<QLineEdit *>(controllo)) {
            // Each text the drill writes, in the font the window then gives the field.
            for (const auto &t : testi) {
                c->setText(t);
                const QString errore = nonCiSta(c);
                QVERIFY2(errore.isEmpty(), qPrintable(errore));
            }
        } else {
            const QString errore = nonCiSta(controllo);
            QVERIFY2(errore.isEmpty(), qPrintable(errore));
        }
    }

    // With the fonts the layout was made for, or their usual substitutes,
    // every control keeps the table's font size once it is on show, and a
    // field once it shows a text.
    void caratteriDelProgetto()
    {
        if (!QFontInfo(QFont("Liberation Sans")).exactMatch())
            QSKIP("Liberation Sans is not installed");
        Aperta w;
        QVERIFY(w.esposta);
        for (const auto &voce : d::voci)
            if (voce.tipo != d::immagine) {
                auto *controllo = w.f.findChild<QWidget *>(voce.nome);
                controllo->show();
                if (auto *campo = qobject_cast<QLineEdit *>(controllo))
                    campo->setText(QStringLiteral("0"));
                QCOMPARE(controllo->font().pixelSize(), qRound(voce.carattere.punti * 4 / 3));
            }
    }

    // Run with a font setup of its own: the window really draws with it.
    void caratteriSostituti()
    {
        const QString attesa = qEnvironmentVariable("SOLDELLE_FAMIGLIA_ATTESA");
        if (attesa.isEmpty())
            QSKIP("no substitute font setup");
        Aperta w;
        QVERIFY(w.esposta);
        QCOMPARE(QFontInfo(w.f.findChild<QWidget *>("Label1")->font()).family(), attesa);
    }

    void scale_data()
    {
        QTest::addColumn<QSize>("misura");
        QTest::addColumn<double>("scala");
        for (const double s : {1.0, 1.5, 2.0, 3.2}) {
            QTest::addRow("%.1f esatta", s) << misuraA(s) << s;
            QTest::addRow("%.1f più larga", s) << misuraA(s, {300, 0}) << s;
            QTest::addRow("%.1f più alta", s) << misuraA(s, {0, 211}) << s;
        }
    }
    void scale()
    {
        QFETCH(QSize, misura);
        QFETCH(double, scala);
        // Every coin on show, so every slot's picture is checked.
        Aperta w(std::chrono::milliseconds(1),
                 std::make_unique<CasoFisso>(std::vector<Serie>{{2, 2, 2, 2, 2, 2, 2, 2}}));
        QVERIFY(w.esposta);
        Form1 &f = w.f;
        f.resize(misura);
        QCOMPARE(f.size(), misura);
        QVERIFY2(qAbs(f.scala() - scala) < 0.01, qPrintable(QString::number(f.scala())));
        // The layout's box, centred in the window.
        const QPoint origine((misura.width() - qRound(larghezza * f.scala())) / 2,
                             (misura.height() - qRound(altezza * f.scala())) / 2);
        const double rapporto = f.devicePixelRatioF();
        for (const auto &voce : d::voci) {
            const auto *controllo = f.findChild<QWidget *>(voce.nome);
            const double t = d::twipsPerPixel;
            const QRectF atteso(origine.x() + voce.sinistra * f.scala() / t,
                                origine.y() + voce.alto * f.scala() / t, voce.larghezza * f.scala() / t,
                                voce.altezza * f.scala() / t);
            const QRect g = controllo->geometry();
            const QString dove = QStringLiteral("%1 at %2,%3 %4x%5")
                                     .arg(voce.nome)
                                     .arg(g.x())
                                     .arg(g.y())
                                     .arg(g.width())
                                     .arg(g.height());
            QVERIFY2(qAbs(g.x() - atteso.x()) <= 1 && qAbs(g.y() - atteso.y()) <= 1, qPrintable(dove));
            QVERIFY2(qAbs(g.width() - atteso.width()) <= 1 && qAbs(g.height() - atteso.height()) <= 1,
                     qPrintable(dove));
            if (misura == QSize(larghezza, altezza)) {
                QCOMPARE(g, QRect(d::pixel(voce.sinistra), d::pixel(voce.alto), d::pixel(voce.larghezza),
                                  d::pixel(voce.altezza)));
            }
            if (voce.tipo == d::immagine) {
                // Never blown up: at least as many pixels as the slot covers on the screen.
                const QSize figura = static_cast<const QLabel *>(controllo)->pixmap().size();
                const QSize gif = QImageReader(voce.testo).size();
                QVERIFY2(std::min(figura.width(), figura.height()) >= std::ceil(g.width() * rapporto),
                         qPrintable(dove));
                // At the design size on an ordinary screen, its GIF brought to
                // the slot's own size, so nothing is scaled when it is drawn;
                // a little larger, the GIF itself while it has the pixels.
                if (scala == 1 && rapporto == 1)
                    QCOMPARE(figura, g.size());
                else if (std::ceil(g.width() * rapporto) <= std::min(gif.width(), gif.height()))
                    QCOMPARE(figura, gif);
            }
        }
        const QString sbagliate = immaginiSbagliate(f);
        QVERIFY2(sbagliate.isEmpty(), qPrintable(sbagliate));
    }

    // Run on a screen of pixel ratio 2: the coins come from the larger
    // drawings, not from the GIFs stretched.
    void moneteNitide()
    {
        Aperta w;
        QVERIFY(w.esposta);
        const double rapporto = w.f.devicePixelRatioF();
        if (rapporto < 2)
            QSKIP("needs a screen of pixel ratio 2 (QT_SCALE_FACTOR=2)");
        for (const auto &voce : d::voci)
            if (voce.tipo == d::immagine) {
                const QPixmap figura = w.f.findChild<QLabel *>(voce.nome)->pixmap();
                QVERIFY2(figura.width() >= 94 && figura.height() >= 94, voce.nome);
                QVERIFY2(figura.toImage() != QImage(voce.testo), voce.nome);
                QVERIFY2(figura.hasAlphaChannel(), voce.nome);
            }
    }

    // Run on two screens of pixel ratios 1 and 2: moved from one to the
    // other, the window picks the pictures for the new ratio.
    void cambioDiSchermo()
    {
        const auto schermi = QGuiApplication::screens();
        if (schermi.size() < 2 || schermi[0]->devicePixelRatio() == schermi[1]->devicePixelRatio())
            QSKIP("needs two screens of different pixel ratios");
        Aperta w;
        QVERIFY(w.esposta);
        const auto *moneta = w.f.findChild<QLabel *>("Image9");
        auto figura = [&] { return moneta->pixmap().size(); };
        for (auto *schermo : {schermi[0], schermi[1], schermi[0]}) {
            w.f.windowHandle()->setScreen(schermo);
            QCOMPARE(w.f.devicePixelRatioF(), schermo->devicePixelRatio());
            // At ratio 1 the GIF brought to the slot, at 2 the smallest drawing.
            const QSize attesa = schermo->devicePixelRatio() == 1
                                     ? moneta->size()
                                     : QSize(fatti::latiGrandi.front(), fatti::latiGrandi.front());
            QCOMPARE(figura(), attesa);
        }
    }

    void piuGrandeMaiPiuPiccola()
    {
        Aperta w;
        QVERIFY(w.esposta);
        Form1 &f = w.f;
        QCOMPARE(f.minimumSize(), QSize(larghezza, altezza));
        f.resize(300, 200);
        QCOMPARE(f.size(), QSize(larghezza, altezza));
        QTest::keyClick(&f, Qt::Key_F11);
        QVERIFY(f.isFullScreen());
        QTest::keyClick(&f, Qt::Key_F11);
        QVERIFY(!f.isFullScreen());
    }

    void tocchi()
    {
        Aperta w;
        QVERIFY(w.esposta);
        const Form1 &f = w.f;
        QVERIFY(tocca(f, "Command10"));
        QVERIFY(tocca(f, "Command12"));
        QVERIFY(tocca(f, "Command11"));
        QCOMPARE(testo(f, "Text3"), "9,0");
        QVERIFY(tocca(f, "Command1"));
        QVERIFY(finePausa(f));
        QCOMPARE(f.esercizio().turno(), 2);
    }
};

QTEST_MAIN(TestForm1)
#include "tst_form1.moc"
