// The program's one window. It builds every control from the layout table,
// lays the table out at the scale the window's size allows (fonts fitted to
// their boxes, coin pictures as sharp as the screen needs), owns the drill
// for its whole life, routes the clicks and the keys to it and carries out
// the drill's window operations, including the feedback pause and the
// announcements for screen readers, and keeps the focus ring on the control
// the keys go to. Judging, counting and the turn cycle are
// the drill's; where its coin sets come from is the caller's choice.
#pragma once

#include "esercizio.h"
#include "figure.h"
#include "pausa.h"

#include <QWidget>

#include <array>
#include <chrono>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace soldelle::disposizione {
struct Voce;
}
namespace soldelle::contorni {
class Anello;
class Cornici;
} // namespace soldelle::contorni

class QKeyEvent;
class QLineEdit;

class Form1 : public QWidget, public soldelle::Finestra {
    Q_OBJECT

public:
    // caso is where the coin sets come from; tests pass a fixed or seeded one.
    explicit Form1(std::unique_ptr<soldelle::Caso> caso = std::make_unique<soldelle::CasoOrologio>(),
                   QWidget *parent = nullptr);
    ~Form1() override;

    void scrivi(soldelle::Controllo campo, const std::string &testo) override;
    std::string leggi(soldelle::Controllo campo) const override;
    void mostra(soldelle::Controllo controllo, bool visibile) override;
    void attesa(std::function<void()> poi) override;
    void annunciaMonete(const std::string &elenco) override;
    void annunciaRisposta(const std::string &lettura) override;
    void annunciaGiudizio(const std::string &lettura) override;
    void daiFuoco(soldelle::Controllo controllo) override;
    bool conFuoco(soldelle::Controllo controllo) const override;

    const soldelle::Esercizio &esercizio() const { return esercizio_; }

    // Lets tests and benchmarks shorten the feedback pause.
    void impostaDurataPausa(std::chrono::milliseconds durata) { durataPausa = durata; }

    // How many times the design size the layout is drawn at: 1 up to the
    // point where the window is larger than the design size both ways.
    double scala() const { return scala_; }

protected:
    void closeEvent(QCloseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void costruisci();
    void disponi();
    QLineEdit *campo(soldelle::Controllo c) const;
    bool tasto(const QKeyEvent &event);
    void premuto(const soldelle::disposizione::Voce &voce);
    void segnaFocus();

    std::array<QWidget *, soldelle::nomiControlli.size()> perControllo{}; // each drill control's widget
    QWidget *annuncio = nullptr;                    // speaks the coins to a screen reader
    soldelle::contorni::Cornici *cornici = nullptr; // the fields' frames and the ring's width
    soldelle::contorni::Anello *anello = nullptr;   // around the control with the focus
    QMetaObject::Connection seguiFocus;             // moves the ring with the focus
    std::vector<std::pair<QWidget *, const soldelle::disposizione::Voce *>> posti; // every control's row
    soldelle::Figure figure; // the coin pictures shown so far
    double scala_ = 1;
    // What the controls were last laid out for: the layout depends on
    // nothing else, so the same size on the same screen is not laid out again.
    QSize dispostaPer;
    double rapportoDisposto = 0;
    bool seguoSchermo = false; // following the window's moves between screens
    soldelle::Esercizio esercizio_;
    std::chrono::milliseconds durataPausa{soldelle::millisecondiPausa};
    soldelle::Pausa pausa; // the feedback pause
};
