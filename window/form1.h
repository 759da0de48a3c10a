// The program's one window. It builds every control from the layout table,
// owns the drill for its whole life, routes the clicks and the keys to it and
// carries out the drill's window operations, including the feedback pause
// and the announcements for screen readers. Judging, counting and the turn
// cycle are the drill's.
#pragma once

#include "esercizio.h"

#include <QWidget>

#include <array>
#include <chrono>
#include <map>
#include <memory>

namespace soldelle::disposizione {
struct Voce;
}

class QEventLoop;
class QKeyEvent;
class QLineEdit;
class QPushButton;

class Form1 : public QWidget, public soldelle::Finestra {
    Q_OBJECT

public:
    explicit Form1(QWidget *parent = nullptr);
    ~Form1() override;

    void scrivi(soldelle::Controllo campo, const std::string &testo) override;
    std::string leggi(soldelle::Controllo campo) const override;
    void mostra(soldelle::Controllo controllo, bool visibile) override;
    bool attesa() override;
    void annunciaMonete(const std::string &elenco) override;

    const soldelle::Esercizio &esercizio() const { return esercizio_; }

    // Lets tests and benchmarks shorten the feedback pause.
    void setDurataPausa(std::chrono::milliseconds durata) { durataPausa = durata; }

protected:
    void closeEvent(QCloseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    bool eventFilter(QObject *oggetto, QEvent *event) override;

private:
    void costruisci();
    QWidget *creaPulsante(const soldelle::disposizione::Voce &voce);
    QLineEdit *campo(soldelle::Controllo c) const;
    bool tasto(const QKeyEvent &event);
    void premuto(QPushButton *pulsante);

    std::array<QWidget *, 24> controlli{};
    QWidget *annuncio = nullptr;         // speaks the coins to a screen reader
    std::map<char, QPushButton *> tasti; // the key for each typed character
    QPushButton *ok = nullptr, *correzione = nullptr;
    soldelle::Esercizio esercizio_;
    std::chrono::milliseconds durataPausa{1500};
    QEventLoop *pausa = nullptr; // the running feedback pause, if any
    bool chiusa = false;         // closed during the running pause
};
