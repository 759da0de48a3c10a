// The program's one window. It builds every control from the layout table,
// owns the drill for its whole life, routes the clicks to it and carries out
// the drill's window operations, including the feedback pause. Judging,
// counting and the turn cycle are the drill's; where its coin sets come from
// is the caller's choice.
#pragma once

#include "esercizio.h"

#include <QWidget>

#include <array>
#include <chrono>
#include <memory>

namespace soldelle::disposizione {
struct Voce;
}

class QEventLoop;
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
    bool attesa() override;

    const soldelle::Esercizio &esercizio() const { return esercizio_; }

    // Lets tests and benchmarks shorten the feedback pause.
    void setDurataPausa(std::chrono::milliseconds durata) { durataPausa = durata; }

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void costruisci();
    QWidget *creaPulsante(const soldelle::disposizione::Voce &voce);
    QLineEdit *campo(soldelle::Controllo c) const;

    std::array<QWidget *, soldelle::nomiControlli.size()> controlli{};
    soldelle::Esercizio esercizio_;
    std::chrono::milliseconds durataPausa{1500};
    QEventLoop *pausa = nullptr; // the running feedback pause, if any
    bool chiusa = false;         // closed during the running pause
};
