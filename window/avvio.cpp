#include "avvio.h"

#include "anticipo.h"

// The display check speaks POSIX sockets; Windows has its desktop always.
#ifndef Q_OS_WIN
#include "schermo.h"
#else
#include "esecuzione.h"
#endif

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

namespace soldelle {

namespace {

void stampa(const std::string &riga)
{
    std::fprintf(stderr, "soldelle: %s\n", riga.c_str());
}

struct Messaggio {
    QtMsgType tipo;
    bool conCategoria; // a message with none is printed without one
    std::string categoria;
    QString testo;
};

struct StatoTrattenuti {
    std::mutex mutex;
    bool trattiene = false;
    QtMessageHandler precedente = nullptr;
    std::string piattaforme;
    std::vector<Messaggio> messaggi;
};

// Holds back the toolkit's messages while the application is constructed.
// A fatal one (a platform that would not start) ends the program with one
// line made of the platform's own warnings and status 1, where the toolkit
// would abort after a page of advice; otherwise the messages are passed on
// once construction is over. The state is static: the handler may still be
// running on another thread of the toolkit's when it is taken back.
class Trattenuti {
public:
    // piattaforme: the platforms the toolkit will try, for the user.
    explicit Trattenuti(std::string piattaforme)
    {
        const std::lock_guard blocco(stato.mutex);
        stato.piattaforme = std::move(piattaforme);
        stato.trattiene = true;
        stato.precedente = qInstallMessageHandler(&ricevi);
    }
    Trattenuti(const Trattenuti &) = delete;
    Trattenuti &operator=(const Trattenuti &) = delete;
    // Messages not passed on by then are dropped: the program has said in
    // its one line why it ends.
    ~Trattenuti() { fine(); }

    // The reasons the platform gave, for a line of their own.
    static std::string motivi()
    {
        const std::lock_guard blocco(stato.mutex);
        return motiviBloccati();
    }

    static std::string piattaforme()
    {
        const std::lock_guard blocco(stato.mutex);
        return stato.piattaforme;
    }

    // Hands the messages held back to the handler before.
    static void rilascia()
    {
        const auto messaggi = fine();
        for (const auto &m : messaggi) {
            const QMessageLogContext contesto(nullptr, 0, nullptr,
                                              m.conCategoria ? m.categoria.c_str() : nullptr);
            stato.precedente(m.tipo, contesto, m.testo);
        }
    }

private:
    static std::vector<Messaggio> fine()
    {
        const std::lock_guard blocco(stato.mutex);
        if (stato.trattiene)
            qInstallMessageHandler(stato.precedente);
        stato.trattiene = false;
        return std::exchange(stato.messaggi, {});
    }

    static std::string motiviBloccati()
    {
        std::string testo;
        for (const auto &m : stato.messaggi)
            if (m.categoria.starts_with("qt.qpa"))
                testo += (testo.empty() ? "" : "; ") + m.testo.toStdString();
        return testo;
    }

    static void ricevi(QtMsgType tipo, const QMessageLogContext &contesto, const QString &testo)
    {
        std::unique_lock blocco(stato.mutex);
        if (!stato.trattiene) {
            blocco.unlock();
            stato.precedente(tipo, contesto, testo);
            return;
        }
        if (tipo != QtFatalMsg) {
            stato.messaggi.push_back(
                {tipo, contesto.category != nullptr, contesto.category ? contesto.category : "", testo});
            return;
        }
        // The toolkit's fatal message is a generic page when no platform
        // plugin started; the platform's warnings before it say what failed.
        auto motivo = motiviBloccati();
        if (motivo.empty())
            motivo = testo.section(QLatin1Char('\n'), 0, 0).toStdString();
        stampa("cannot start the window system " + stato.piattaforme + ": " + motivo);
        std::_Exit(1);
    }

    static inline StatoTrattenuti stato;
};

#ifndef Q_OS_WIN
// A display that has not answered by then is not going to be usable.
constexpr std::chrono::seconds limiteSchermo{5};

std::string elenco(const Destinazione &destinazione)
{
    std::string nomi;
    for (const auto &p : destinazione.piattaforme)
        nomi += (nomi.empty() ? "\"" : ", \"") + p + "\"";
    return nomi + (destinazione.origine.empty() ? "" : " (from " + destinazione.origine + ")");
}
#endif

} // namespace

std::unique_ptr<QApplication> avvia(int &argc, char **argv)
{
    // The application's construction sets the process locale from the
    // environment just the same; set here, before the font reading starts,
    // it is already in place while that thread runs.
    std::setlocale(LC_ALL, "");
    // Started before the display check, the reading also fills the check's
    // waits: an X server whose last client has just gone answers only once
    // it has reset itself, some 50 ms later.
    CaratteriInAnticipo caratteri;
#ifdef Q_OS_WIN
    segnalaEsecuzione();
    // Windows always has its desktop, and the toolkit one platform for it.
    Trattenuti trattenuti("\"windows\"");
#else
    const auto scelta = destinazione(argc, argv);
    const auto esame = esamina(scelta, limiteSchermo);
    if (!esame.ostacolo.empty()) {
        stampa(esame.ostacolo);
        return nullptr;
    }
    Trattenuti trattenuti(elenco(scelta));
#endif
    auto app = std::make_unique<QApplication>(argc, argv);
    // A platform may start with no screen at all (a framebuffer that is not
    // there); the first window would then abort.
    if (!QGuiApplication::primaryScreen()) {
        const auto motivo = trattenuti.motivi();
        stampa("the window system " + trattenuti.piattaforme() + " has no screen to show the window on" +
               (motivo.empty() ? "" : ": " + motivo));
        // As on the toolkit's fatal path: a platform without a screen is not
        // one it tears down cleanly.
        std::fflush(nullptr);
        std::_Exit(1);
    }
    trattenuti.rilascia();
    caratteri.attendi();
    return app;
}

} // namespace soldelle
