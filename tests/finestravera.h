// Helpers for the tests that drive the real window: opening it, typing on
// its keypad, and reading which coin pictures it shows against the drill's
// counts. What each test then checks is its own.
#pragma once

#include "disposizione.h"
#include "elenco.h"
#include "fatti.h"
#include "finestrafinta.h"
#include "form1.h"

#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QtTest>

#include <algorithm>
#include <chrono>
#include <memory>
#include <optional>
#include <vector>

namespace soldelle::prova {

inline QString nomeDi(Controllo c)
{
    const auto n = nome(c);
    return QString::fromLatin1(n.data(), qsizetype(n.size()));
}

// The keypad key that types c, found through the layout rather than by its
// label; nullptr when the keypad has none.
inline QPushButton *tastoPer(const Form1 &f, QChar c)
{
    namespace d = disposizione;
    const auto voce = std::find_if(d::voci.begin(), d::voci.end(), [c](const d::Voce &v) {
        return v.azione == d::Azione::tasto && QChar::fromLatin1(v.tasto) == c;
    });
    return voce == d::voci.end() ? nullptr : f.findChild<QPushButton *>(voce->nome);
}

// The keypad's keys as they stand in their row, left to right, found
// through the layout.
inline QList<QPushButton *> tastiera(const Form1 &f)
{
    namespace d = disposizione;
    std::vector<const d::Voce *> tasti;
    for (const auto &voce : d::voci)
        if (voce.azione == d::Azione::tasto)
            tasti.push_back(&voce);
    std::sort(tasti.begin(), tasti.end(), [](auto *a, auto *b) { return a->sinistra < b->sinistra; });
    QList<QPushButton *> pulsanti;
    for (const auto *voce : tasti)
        pulsanti << f.findChild<QPushButton *>(voce->nome);
    return pulsanti;
}

// A rectangle for a failure's message: "47x47+10+20".
inline QString rettangolo(const QRect &r)
{
    return QStringLiteral("%1x%2+%3+%4").arg(r.width()).arg(r.height()).arg(r.x()).arg(r.y());
}

// The helpers that can fail return false and say why in the log; the test
// checks them with QVERIFY where it calls them, so that a failure stops the
// test there rather than only the helper.

// Types a text on the keypad, key by key.
[[nodiscard]] inline bool digita(const Form1 &f, const QString &tasti)
{
    for (const QChar c : tasti) {
        auto *tasto = tastoPer(f, c);
        if (!tasto || !tasto->isVisible()) {
            qWarning("no key on show types '%s' of \"%s\"", qPrintable(QString(c)), qPrintable(tasti));
            return false;
        }
        QTest::mouseClick(tasto, Qt::LeftButton);
    }
    return true;
}

// The text a field of the window shows.
inline QString testo(const Form1 &f, const char *nome)
{
    const auto *campo = f.findChild<QLineEdit *>(nome);
    return campo ? campo->text() : QStringLiteral("(no field %1)").arg(QLatin1String(nome));
}

// The amount in Text1 as the learner types it, with the keypad's comma.
inline QString conVirgola(const Form1 &f)
{
    return f.findChild<QLineEdit *>("Text1")->text().replace(QLocale().decimalPoint(), QStringLiteral(","));
}

// Names of the coin pictures on show, sorted.
inline QStringList moneteVisibili(const Form1 &f)
{
    QStringList nomi;
    for (const auto *immagine : f.findChildren<QLabel *>(QRegularExpression("^Image")))
        if (immagine->isVisible())
            nomi << immagine->objectName();
    nomi.sort();
    return nomi;
}

// Names of the picture slots the drill's counts call for, sorted.
inline QStringList moneteAttese(const Esercizio &e)
{
    QStringList nomi;
    for (int indice = 1; const auto &taglio : tagli) {
        const int quanti = e.pezzi()[indice++];
        if (quanti >= 1)
            nomi << nomeDi(taglio.primo);
        if (quanti >= 2)
            nomi << nomeDi(taglio.secondo);
    }
    nomi.sort();
    return nomi;
}

// What the coins in the named slots are worth together.
inline int centesimiDi(const QStringList &immagini)
{
    int centesimi = 0;
    for (const auto &taglio : tagli)
        for (const auto posto : {taglio.primo, taglio.secondo})
            if (immagini.contains(nomeDi(posto)))
                centesimi += taglio.centesimi;
    return centesimi;
}

// The embedded pictures of the coin at that place in the coin table: its
// GIF, then its larger drawings.
inline QList<QImage> figureDi(std::size_t posto)
{
    QStringList nomi{QString::fromLatin1(fatti::risorseMonete[posto])};
    for (const char *grande : fatti::risorseGrandi[posto])
        nomi << QString::fromLatin1(grande);
    QList<QImage> figure;
    for (const auto &nome : nomi)
        figure << QImage(nome).convertToFormat(QImage::Format_ARGB32_Premultiplied);
    return figure;
}

// What is wrong with the pictures on show: each visible slot must show one
// of its own coin's embedded pictures, or its GIF scaled to the picture's
// size as a label scales it. Empty when all is well.
inline QString immaginiSbagliate(const Form1 &f)
{
    QStringList errori;
    for (std::size_t k = 0; k < tagli.size(); ++k) {
        const auto figure = figureDi(k);
        for (const auto posto : {tagli[k].primo, tagli[k].secondo}) {
            const auto *immagine = f.findChild<QLabel *>(nomeDi(posto));
            if (!immagine) {
                errori << nomeDi(posto) + QStringLiteral(" missing");
                continue;
            }
            if (!immagine->isVisible())
                continue;
            const QImage vista =
                immagine->pixmap().toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
            if (vista.isNull())
                errori << nomeDi(posto) + QStringLiteral(" shows no picture");
            else if (const auto uguale =
                         [&](const QImage &figura) { return !figura.isNull() && figura == vista; };
                     std::none_of(figure.begin(), figure.end(), uguale) &&
                     !uguale(figure.front().scaled(vista.size(), Qt::IgnoreAspectRatio,
                                                   Qt::SmoothTransformation)))
                errori << nomeDi(posto) + QStringLiteral(" does not show a picture of ") +
                              QString::fromLatin1(fatti::risorseMonete[k]);
        }
    }
    return errori.join(QStringLiteral("; "));
}

// Waits for the running feedback pause to end: the window's timer calls the
// drill back from the event loop, after "Ok" has returned.
[[nodiscard]] inline bool finePausa(const Form1 &f, int entro = 5000)
{
    if (QTest::qWaitFor([&f] { return !f.esercizio().inPausa(); }, entro))
        return true;
    qWarning("the feedback pause did not end within %d ms", entro);
    return false;
}

// The window as the verdict leaves it, set through the window operations
// the drill makes then, in the drill's order; reaching it by a game, and
// when, is tst_esercizio's and tst_form1's. The drill's own state stays
// where it was.
inline void alGiudizio(Form1 &f, int esatte = 1)
{
    f.annunciaGiudizio(letturaGiudizio(esatte, 10));
    f.scrivi(Controllo::Text7, std::string(giudizioPer(esatte)));
    f.mostra(Controllo::Command13, true);
    f.daiFuoco(Controllo::Command13);
    f.mostra(Controllo::Text7, true);
}

// The window shown on screen, with its pause shortened unless asked (none
// keeps the window's own), and its coins drawn from the clock unless given.
// A test checks esposta before it relies on the window being on screen.
struct Aperta {
    explicit Aperta(std::optional<std::chrono::milliseconds> pausa = std::chrono::milliseconds(1),
                    std::unique_ptr<Caso> caso = std::make_unique<CasoOrologio>())
        : f(std::move(caso))
    {
        if (pausa)
            f.impostaDurataPausa(*pausa);
        f.show();
        esposta = QTest::qWaitForWindowExposed(&f);
        if (!esposta)
            qWarning("the window was not exposed within 5 s");
    }
    Form1 f;
    bool esposta = false;
};

} // namespace soldelle::prova
