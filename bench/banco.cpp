// Benchmark harness over the real window. One mode per run:
//   vuota     an empty window of the same size and title: shown, first
//             frame, exit;
//   soldelle  the real window: shown, first frame, exit;
//   costi     the real window's start-up split into its first-use costs;
//   pausa     the CPU time of real 1.5 s feedback pauses after a wrong answer;
//   tasto     the time from a keypad click to the end of the entry
//             display's repaint;
//   ingrandisci  the time from a resize to 1920x1080 (and back to the
//             design size) to the end of the window's repainted frame, for
//             the real window and, interleaved, for an empty one;
//   versione  the Qt version it runs on.
// It prints its figures on lines starting with the mode's name. Starting it
// many times, timing whole processes, the statistics and the page are left
// to scripts/bench.sh and cronometro.
#include "form1.h"

#include <QApplication>
#include <QFontMetrics>
#include <QMouseEvent>
#include <QPixmap>
#include <QTimer>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <memory>
#include <string_view>

namespace {

using Orologio = std::chrono::steady_clock;

double ms(Orologio::duration d)
{
    return std::chrono::duration<double, std::milli>(d).count();
}

// Every thread's CPU time, Qt's X event reader included.
std::chrono::nanoseconds tempoCpu()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return std::chrono::seconds(t.tv_sec) + std::chrono::nanoseconds(t.tv_nsec);
}

// Runs the event loop until one window has painted its first frame. The
// loop ends through a queued call, so the rest of that paint pass (every
// child) and the flush to the X server come first.
class PrimoFrame : public QObject {
public:
    explicit PrimoFrame(QWidget &finestra) : finestra(finestra) { qApp->installEventFilter(this); }
    ~PrimoFrame() override { qApp->removeEventFilter(this); }

    Orologio::time_point aspetta()
    {
        ciclo.exec();
        return istante;
    }

protected:
    bool eventFilter(QObject *oggetto, QEvent *evento) override
    {
        if (evento->type() == QEvent::Paint && !visto && oggetto->isWidgetType() &&
            static_cast<QWidget *>(oggetto)->window() == &finestra) {
            visto = true;
            istante = Orologio::now();
            QMetaObject::invokeMethod(&ciclo, &QEventLoop::quit, Qt::QueuedConnection);
        }
        return false;
    }

private:
    QWidget &finestra;
    QEventLoop ciclo;
    bool visto = false;
    Orologio::time_point istante;
};

// Lets queued work (repaints, deferred deletes) run before a measurement.
void lascia(std::chrono::milliseconds durata)
{
    QEventLoop ciclo;
    QTimer::singleShot(durata, &ciclo, &QEventLoop::quit);
    ciclo.exec();
}

// A left click as the mouse makes it, without going through the X server,
// so the figure is the window's own and not the server's.
void clic(QWidget &pulsante)
{
    const QPointF centro = QRectF(pulsante.rect()).center();
    const QPointF globale = pulsante.mapToGlobal(centro);
    QMouseEvent premuto(QEvent::MouseButtonPress, centro, globale, Qt::LeftButton, Qt::LeftButton,
                        Qt::NoModifier);
    QApplication::sendEvent(&pulsante, &premuto);
    QMouseEvent rilasciato(QEvent::MouseButtonRelease, centro, globale, Qt::LeftButton, Qt::NoButton,
                           Qt::NoModifier);
    QApplication::sendEvent(&pulsante, &rilasciato);
}

QWidget &figlio(const QWidget &finestra, const char *nome)
{
    auto *w = finestra.findChild<QWidget *>(QString::fromLatin1(nome));
    if (!w) {
        std::fprintf(stderr, "banco: no control %s\n", nome);
        std::exit(1);
    }
    return *w;
}

// Start-up: the phases are from main's start; what happens before main
// (loading the libraries) and after it returns only the process timer sees.
int avvio(std::string_view modo, Orologio::time_point inizio, int argc, char *argv[])
{
    QApplication app(argc, argv);
    const auto pronta = Orologio::now();
    std::unique_ptr<QWidget> finestra;
    if (modo == "soldelle") {
        finestra = std::make_unique<Form1>();
    } else {
        finestra = std::make_unique<QWidget>();
        finestra->setWindowTitle(QStringLiteral("Soldelle"));
        finestra->resize(556, 397);
    }
    const auto costruita = Orologio::now();
    PrimoFrame frame(*finestra);
    finestra->show();
    const auto dipinta = frame.aspetta();
    std::printf("%.*s: app %.3f finestra %.3f frame %.3f ms\n", int(modo.size()), modo.data(),
                ms(pronta - inizio), ms(costruita - pronta), ms(dipinta - costruita));
    return 0;
}

// What the real window pays for at start-up that the empty one does not,
// one cost at a time, each warming up what the next would otherwise pay.
int costi(int argc, char *argv[])
{
    QApplication app(argc, argv);
    const auto t0 = Orologio::now();
    // The empty window draws no text, so it never starts the font database.
    QFontMetrics(QApplication::font()).horizontalAdvance(QStringLiteral("Soldelle"));
    const auto t1 = Orologio::now();
    for (const char *moneta : {"2euro", "1euro", "50cent", "20cent", "10cent", "5cent", "2cent", "1cent"})
        const QPixmap immagine(QStringLiteral(":/monete/%1.gif").arg(QLatin1String(moneta)));
    const auto t2 = Orologio::now();
    auto prima = std::make_unique<Form1>();
    const auto t3 = Orologio::now();
    // Everything is warm now: a second window costs only its widgets.
    auto seconda = std::make_unique<Form1>();
    const auto t4 = Orologio::now();
    std::printf("costi: caratteri %.3f immagini %.3f finestra %.3f widget %.3f ms\n", ms(t1 - t0),
                ms(t2 - t1), ms(t3 - t2), ms(t4 - t3));
    return 0;
}

int pausa(int argc, char *argv[], int volte)
{
    QApplication app(argc, argv);
    Form1 finestra; // the real 1500 ms pause
    PrimoFrame frame(finestra);
    finestra.show();
    frame.aspetta();
    lascia(std::chrono::milliseconds(200));
    auto &nove = figlio(finestra, "Command10");
    auto &ok = figlio(finestra, "Command1");
    for (int i = 0; i < volte; ++i) {
        clic(nove); // no set of coins is worth 9 euro
        lascia(std::chrono::milliseconds(50));
        const auto cpu0 = tempoCpu();
        const auto t0 = Orologio::now();
        clic(ok); // returns when the pause is over
        const auto t1 = Orologio::now();
        const auto cpu1 = tempoCpu();
        std::printf("pausa: cpu %.3f ms durata %.3f ms\n", ms(cpu1 - cpu0), ms(t1 - t0));
        lascia(std::chrono::milliseconds(100));
    }
    return 0;
}

// Marks when a widget's paint event has returned. Filters run before the
// widget sees its event, so this one delivers the event itself and stops
// it there.
class FineDisegno : public QObject {
public:
    bool dipinto = false;
    Orologio::time_point istante;

protected:
    bool eventFilter(QObject *oggetto, QEvent *evento) override
    {
        if (evento->type() != QEvent::Paint)
            return false;
        oggetto->event(evento);
        istante = Orologio::now();
        dipinto = true;
        return true;
    }
};

int tasto(int argc, char *argv[], int volte)
{
    QApplication app(argc, argv);
    Form1 finestra;
    PrimoFrame frame(finestra);
    finestra.show();
    frame.aspetta();
    lascia(std::chrono::milliseconds(200));

    const char *tasti[] = {"Command2", "Command3", "Command4", "Command5",  "Command6",
                           "Command7", "Command8", "Command9", "Command10", "Command11"};
    auto &display = figlio(finestra, "Text3");
    FineDisegno fine;
    display.installEventFilter(&fine);
    bool scaduto = false;
    QTimer limite;
    limite.setSingleShot(true);
    QObject::connect(&limite, &QTimer::timeout, &fine, [&scaduto] { scaduto = true; });
    for (int i = 0; i < volte; ++i) {
        auto &pulsante = figlio(finestra, tasti[i % 10]);
        fine.dipinto = false;
        scaduto = false;
        limite.start(std::chrono::seconds(2));
        const auto t0 = Orologio::now();
        clic(pulsante);
        while (!fine.dipinto && !scaduto)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        // processEvents returns once the whole pass has been painted and sent
        // to the X server: the frame as it leaves the program.
        const auto inviato = Orologio::now();
        if (!fine.dipinto) {
            std::fprintf(stderr, "banco: click %d: the display was not repainted\n", i);
            return 1;
        }
        std::printf("tasto: disegno %.3f frame %.3f ms\n", ms(fine.istante - t0), ms(inviato - t0));
    }
    return 0;
}

// Resizes a shown window and waits until the frame of its new size has been
// painted and sent: the resize goes through the window system, whose answer
// starts the layout and the paint.
double ridimensiona(QWidget &finestra, QSize misura)
{
    FineDisegno fine;
    finestra.installEventFilter(&fine);
    bool scaduto = false;
    QTimer limite;
    limite.setSingleShot(true);
    QObject::connect(&limite, &QTimer::timeout, &fine, [&scaduto] { scaduto = true; });
    limite.start(std::chrono::seconds(2));
    const auto t0 = Orologio::now();
    finestra.resize(misura);
    while ((!fine.dipinto || finestra.size() != misura) && !scaduto)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    const auto inviato = Orologio::now();
    finestra.removeEventFilter(&fine);
    if (!fine.dipinto) {
        std::fprintf(stderr, "banco: not repainted at %dx%d\n", misura.width(), misura.height());
        std::exit(1);
    }
    return ms(inviato - t0);
}

int ingrandisci(int argc, char *argv[], int volte)
{
    QApplication app(argc, argv);
    Form1 finestra;
    QWidget vuota;
    vuota.setWindowTitle(QStringLiteral("Vuota"));
    vuota.resize(finestra.size());
    for (QWidget *w : {static_cast<QWidget *>(&finestra), &vuota}) {
        PrimoFrame frame(*w);
        w->show();
        frame.aspetta();
    }
    lascia(std::chrono::milliseconds(200));
    const QSize piccola = finestra.size(), grande(1920, 1080);
    // The first growth decodes the larger coin pictures; later ones find them decoded.
    std::printf("ingrandisci: prima soldelle %.3f ms\n", ridimensiona(finestra, grande));
    ridimensiona(finestra, piccola);
    for (int i = 0; i < volte; ++i) {
        const double vuotaSu = ridimensiona(vuota, grande);
        const double soldelleSu = ridimensiona(finestra, grande);
        const double vuotaGiu = ridimensiona(vuota, piccola);
        const double soldelleGiu = ridimensiona(finestra, piccola);
        std::printf("ingrandisci: su vuota %.3f soldelle %.3f giu vuota %.3f soldelle %.3f ms\n", vuotaSu,
                    soldelleSu, vuotaGiu, soldelleGiu);
    }
    return 0;
}

} // namespace

int main(int argc, char *argv[])
{
    const auto inizio = Orologio::now();
    const std::string_view modo = argc > 1 ? argv[1] : "";
    const int volte = argc > 2 ? std::atoi(argv[2]) : 0;
    if (modo == "vuota" || modo == "soldelle")
        return avvio(modo, inizio, argc, argv);
    if (modo == "costi")
        return costi(argc, argv);
    if (modo == "pausa")
        return pausa(argc, argv, volte > 0 ? volte : 5);
    if (modo == "tasto")
        return tasto(argc, argv, volte > 0 ? volte : 200);
    if (modo == "ingrandisci")
        return ingrandisci(argc, argv, volte > 0 ? volte : 50);
    if (modo == "versione") {
        std::printf("versione: %s\n", qVersion());
        return 0;
    }
    std::fputs("usage: banco vuota|soldelle|costi|pausa [N]|tasto [N]|ingrandisci [N]|versione\n", stderr);
    return 2;
}
