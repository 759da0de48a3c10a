// Benchmark harness over the real window. One mode per run:
//   vuota     an empty window of the window's size and title: shown, first
//             frame, exit;
//   testo     the plainest window that shows text: one label in the
//             instruction's bold italic face and one button, same size;
//   soldelle  the real window: shown, first frame, exit;
//   costi     the real window's start-up split into its first-use costs;
//   pausa     the CPU time of real 1.5 s feedback pauses after a wrong answer;
//   tasto     the time from a keypad click to the end of the entry
//             display's repaint;
//   tasti     the time a key costs, first into an empty entry, the one
//             that fills the entry, and the last of a few thousand typed,
//             measured in turn on three windows;
//   ingrandisci  the time from a resize to 1920x1080 (and back to the
//             design size) to the end of the window's repainted frame, for
//             the real window and, interleaved, for an empty one;
//   versione  the Qt version it runs on.
// It prints its figures as "key=value" lines, one a line, times in ms.
// Starting it many times, timing whole processes, the statistics and the
// page are left to scripts/bench.sh, cronometro and scripts/bench-report.py.
#include "avvio.h"
#include "disposizione.h"
#include "form1.h"

#include <QApplication>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPixmap>
#include <QPushButton>
#include <QTimer>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

namespace {

using Orologio = std::chrono::steady_clock;

double ms(Orologio::duration d)
{
    return std::chrono::duration<double, std::milli>(d).count();
}

void riga(const char *chiave, double valore)
{
    std::printf("%s=%.3f\n", chiave, valore);
}

// The monotonic clock as cronometro reads it before it starts the process,
// so that the two together give the time from exec to the first frame.
double assoluto(Orologio::time_point t)
{
    return ms(t.time_since_epoch());
}

// Every thread's CPU time, Qt's X event reader included.
std::chrono::nanoseconds tempoCpu()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return std::chrono::seconds(t.tv_sec) + std::chrono::nanoseconds(t.tv_nsec);
}

// Runs the event loop until one window has painted its first frame. The
// first paint event only starts the pass: the instant is read in a queued
// call, once the rest of that pass (every child, with the text it lays out
// and the faces it loads) and the flush to the X server are done.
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
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint && !visto && watched->isWidgetType() &&
            static_cast<QWidget *>(watched)->window() == &finestra) {
            visto = true;
            QMetaObject::invokeMethod(
                &ciclo,
                [this] {
                    istante = Orologio::now();
                    ciclo.quit();
                },
                Qt::QueuedConnection);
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

// Runs the event loop until fatto() holds or two seconds have passed.
// processEvents returns once the whole pass has been
// painted and sent to the X server, so the instant after it is the frame as
// it leaves the program.
template <class Fatto> void finche(Fatto fatto)
{
    bool scaduto = false;
    QTimer limite;
    limite.setSingleShot(true);
    QObject::connect(&limite, &QTimer::timeout, &limite, [&scaduto] { scaduto = true; });
    limite.start(std::chrono::seconds(2));
    while (!fatto() && !scaduto)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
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

namespace d = soldelle::disposizione;

using d::pixel;

const d::Voce &voce(std::string_view nome)
{
    if (const auto *v = d::voce(nome))
        return *v;
    std::fprintf(stderr, "banco: no row %.*s in the layout\n", int(nome.size()), nome.data());
    std::exit(1);
}

void colloca(QWidget &w, const d::Voce &v)
{
    w.setGeometry(pixel(v.sinistra), pixel(v.alto), pixel(v.larghezza), pixel(v.altezza));
}

// The floor for any window that shows text: the instruction in its face
// (the family the real window ends up with, asked for directly) and one
// button in the default font, nothing else.
std::unique_ptr<QWidget> finestraDiTesto()
{
    auto finestra = std::make_unique<QWidget>();
    const auto &istruzione = voce("Label1");
    QFont carattere(QStringLiteral("Liberation Sans"));
    carattere.setPixelSize(qRound(istruzione.carattere.punti * 96 / 72));
    carattere.setBold(true);
    carattere.setItalic(true);
    auto *etichetta = new QLabel(QString::fromUtf8(istruzione.testo), finestra.get());
    etichetta->setFont(carattere);
    etichetta->setAlignment(Qt::AlignCenter);
    colloca(*etichetta, istruzione);
    const auto &ok = voce("Command1");
    colloca(*new QPushButton(QString::fromUtf8(ok.testo), finestra.get()), ok);
    return finestra;
}

// Start-up: the phases are from main's start; what happens before main
// (loading the libraries) only the process timer sees, and "frame" on
// cronometro's clock is the figure from exec to the first frame.
int avvio(std::string_view modo, Orologio::time_point inizio, int argc, char *argv[])
{
    // The real window starts as the program does; the others as any Qt program.
    const auto app =
        modo == "soldelle" ? soldelle::avvia(argc, argv) : std::make_unique<QApplication>(argc, argv);
    if (!app)
        return 1;
    const auto pronta = Orologio::now();
    std::unique_ptr<QWidget> finestra;
    if (modo == "soldelle") {
        finestra = std::make_unique<Form1>();
    } else if (modo == "testo") {
        finestra = finestraDiTesto();
    } else {
        finestra = std::make_unique<QWidget>();
    }
    finestra->setWindowTitle(QStringLiteral("Soldelle"));
    finestra->resize(pixel(d::larghezzaFinestra), pixel(d::altezzaFinestra));
    const auto costruita = Orologio::now();
    PrimoFrame frame(*finestra);
    finestra->show();
    const auto dipinta = frame.aspetta();
    riga("main", assoluto(inizio));
    riga("frame", assoluto(dipinta));
    riga("fase.app", ms(pronta - inizio));
    riga("fase.finestra", ms(costruita - pronta));
    riga("fase.frame", ms(dipinta - costruita));
    std::fflush(stdout);
    // The window and the application are torn down as in the program.
    return 0;
}

// What the real window pays for at start-up that the empty one does not,
// one cost at a time, each warming up what the next would otherwise pay.
int costi(int argc, char *argv[])
{
    QApplication app(argc, argv);
    const auto t0 = Orologio::now();
    // The toolkit's font database reads the font configuration first.
    QFontDatabase::families();
    const auto t1 = Orologio::now();
    // The empty window draws no text, so it never starts the font database.
    QFontMetrics(QApplication::font()).horizontalAdvance(QStringLiteral("Soldelle"));
    const auto t2 = Orologio::now();
    auto prima = std::make_unique<Form1>();
    const auto t3 = Orologio::now();
    // Everything is warm now: a second window costs only its widgets.
    auto seconda = std::make_unique<Form1>();
    const auto t4 = Orologio::now();
    riga("costo.configurazione", ms(t1 - t0));
    riga("costo.caratteri", ms(t2 - t1));
    riga("costo.finestra", ms(t3 - t2));
    riga("costo.widget", ms(t4 - t3));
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
        clic(ok);
        // The pause ends from the event loop, which sleeps meanwhile.
        finche([&] { return !finestra.esercizio().inPausa(); });
        const auto t1 = Orologio::now();
        const auto cpu1 = tempoCpu();
        riga("pausa.cpu", ms(cpu1 - cpu0));
        riga("pausa.durata", ms(t1 - t0));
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
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::Paint)
            return false;
        watched->event(event);
        istante = Orologio::now();
        dipinto = true;
        return true;
    }
};

// Clears the entry as the Escape key does.
void svuota(QWidget &finestra)
{
    QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(&finestra, &esc);
}

int tasto(int argc, char *argv[], int volte)
{
    QApplication app(argc, argv);
    Form1 finestra;
    PrimoFrame frame(finestra);
    finestra.show();
    frame.aspetta();
    lascia(std::chrono::milliseconds(200));

    // The digit keys, as the layout names them.
    std::vector<QWidget *> cifre;
    for (const auto &v : d::voci)
        if (v.azione == d::Azione::tasto && v.tasto >= '0' && v.tasto <= '9')
            cifre.push_back(&figlio(finestra, v.nome));
    auto &display = figlio(finestra, "Text3");
    FineDisegno fine;
    display.installEventFilter(&fine);
    for (int i = 0; i < volte; ++i) {
        auto &pulsante = *cifre[std::size_t(i) % cifre.size()];
        fine.dipinto = false;
        const auto t0 = Orologio::now();
        clic(pulsante);
        finche([&fine] { return fine.dipinto; });
        const auto inviato = Orologio::now();
        if (!fine.dipinto) {
            std::fprintf(stderr, "banco: click %d: the display was not repainted\n", i);
            return 1;
        }
        riga("tasto.disegno", ms(fine.istante - t0));
        riga("tasto.frame", ms(inviato - t0));
        // A full entry takes no more keys: it starts again empty.
        if (static_cast<QLineEdit &>(display).text().size() >= qsizetype(soldelle::lunghezzaMassima)) {
            svuota(finestra);
            lascia(std::chrono::milliseconds(20));
        }
    }
    return 0;
}

// What one key cost: the time from the click to the end of its work, and
// the program's CPU time in it. The first also holds whatever the program
// waited for (the X server, shared by every window measured), the second
// only the program's own work.
struct Costo {
    double ms;
    double cpuMs;
};

// A keypad click on a shown window, timed until the window has done all the
// key's work: the events the click queued handled and, when the key went
// into the entry, the display repainted and the frame sent. A key that went
// in is taken back, so that every round finds the same entry.
class Battitura {
public:
    explicit Battitura(QWidget &finestra)
        : tasto(figlio(finestra, "Command7")), correzione(figlio(finestra, "Command14")),
          display(static_cast<QLineEdit &>(figlio(finestra, "Text3")))
    {
        display.installEventFilter(&fine);
    }

    std::optional<Costo> misura()
    {
        const QString prima = display.text();
        fine.dipinto = false;
        const auto cpu0 = tempoCpu();
        const auto t0 = Orologio::now();
        clic(tasto);
        const bool entrato = display.text() != prima;
        QCoreApplication::processEvents();
        if (entrato)
            finche([this] { return fine.dipinto; });
        const auto t1 = Orologio::now();
        const auto cpu1 = tempoCpu();
        if (entrato && !fine.dipinto)
            return std::nullopt;
        if (entrato)
            clic(correzione);
        // Every key, taken back or not, is followed by the same short idle,
        // so that each starts from the same state of the machine.
        lascia(std::chrono::milliseconds(2));
        return Costo{ms(t1 - t0), ms(cpu1 - cpu0)};
    }

    void battiSenzaMisura() { clic(tasto); }

private:
    QWidget &tasto, &correzione;
    QLineEdit &display;
    FineDisegno fine;
};

// Keys typed into three windows side by side, measured in turn so that the
// three share the machine's load of each moment: the first key into an
// empty entry, the key that fills the entry to its limit, and the last of
// `quanti` keys typed.
int tasti(int argc, char *argv[], int quanti, int giri)
{
    QApplication app(argc, argv);
    const int prima[] = {0, int(soldelle::lunghezzaMassima) - 1, quanti - 1};
    const char *chiavi[] = {"tasti.primo", "tasti.pieno", "tasti.ultimo"};
    // The report weighs the last key's CPU time against the first's; the
    // full entry's it never reads.
    const char *chiaviCpu[] = {"tasti.primo.cpu", nullptr, "tasti.ultimo.cpu"};
    std::vector<std::unique_ptr<Form1>> finestre;
    std::vector<std::unique_ptr<Battitura>> battiture;
    for (const int battuti : prima) {
        auto &f = *finestre.emplace_back(std::make_unique<Form1>());
        f.move(int(finestre.size() - 1) * (f.width() + 50), 0); // all exposed
        PrimoFrame frame(f);
        f.show();
        frame.aspetta();
        auto &b = *battiture.emplace_back(std::make_unique<Battitura>(f));
        for (int i = 0; i < battuti; ++i) {
            b.battiSenzaMisura();
            if (i % 64 == 0)
                QCoreApplication::processEvents();
        }
    }
    lascia(std::chrono::milliseconds(200));
    for (int i = 0; i < giri; ++i)
        for (std::size_t k = 0; k < battiture.size(); ++k) {
            const auto durata = battiture[k]->misura();
            if (!durata) {
                std::fprintf(stderr, "banco: round %d: the display was not repainted\n", i);
                return 1;
            }
            riga(chiavi[k], durata->ms);
            if (chiaviCpu[k])
                riga(chiaviCpu[k], durata->cpuMs);
        }
    riga("tasti.battuti", quanti);
    return 0;
}

// Resizes a shown window and waits until the frame of its new size has been
// painted and sent: the resize goes through the window system, whose answer
// starts the layout and the paint.
double ridimensiona(QWidget &finestra, QSize misura)
{
    FineDisegno fine;
    finestra.installEventFilter(&fine);
    const auto t0 = Orologio::now();
    finestra.resize(misura);
    finche([&] { return fine.dipinto && finestra.size() == misura; });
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
    riga("ingrandisci.prima", ridimensiona(finestra, grande));
    ridimensiona(finestra, piccola);
    for (int i = 0; i < volte; ++i) {
        riga("ingrandisci.vuota.su", ridimensiona(vuota, grande));
        riga("ingrandisci.soldelle.su", ridimensiona(finestra, grande));
        riga("ingrandisci.vuota.giu", ridimensiona(vuota, piccola));
        riga("ingrandisci.soldelle.giu", ridimensiona(finestra, piccola));
    }
    return 0;
}

} // namespace

int main(int argc, char *argv[])
{
    const auto inizio = Orologio::now();
    const std::string_view modo = argc > 1 ? argv[1] : "";
    const int volte = argc > 2 ? std::atoi(argv[2]) : 0;
    if (modo == "vuota" || modo == "testo" || modo == "soldelle")
        return avvio(modo, inizio, argc, argv);
    if (modo == "costi")
        return costi(argc, argv);
    if (modo == "pausa")
        return pausa(argc, argv, volte > 0 ? volte : 5);
    if (modo == "tasto")
        return tasto(argc, argv, volte > 0 ? volte : 200);
    if (modo == "tasti")
        return tasti(argc, argv, volte > 0 ? volte : 3000, 300);
    if (modo == "ingrandisci")
        return ingrandisci(argc, argv, volte > 0 ? volte : 50);
    if (modo == "versione") {
        std::printf("versione=%s\n", qVersion());
        return 0;
    }
    std::fputs(
        "usage: banco vuota|testo|soldelle|costi|pausa [N]|tasto [N]|tasti [N]|ingrandisci [N]|versione\n",
        stderr);
    return 2;
}
