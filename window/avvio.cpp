#include "avvio.h"

#include "destinazione.h"
#include "esecuzione.h"

#include <QEvent>

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

// What differs on Windows, here and nowhere else below: how a failure is
// told, which platforms are looked for first, and the deadline.
#ifdef Q_OS_WIN
#include <QJsonArray>
#include <QJsonObject>
#include <QPluginLoader>

#include <windows.h>
#else
#include "provaschermo.h"

#include <csignal>
#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#endif

namespace soldelle {

std::string leggibile(std::string_view testo)
{
    QString fatto;
    for (const char32_t c : QString::fromUtf8(testo.data(), qsizetype(testo.size())).toUcs4()) {
        const bool direzione = (c >= 0x202A && c <= 0x202E) || (c >= 0x2066 && c <= 0x2069);
        if (direzione || QChar::category(c) == QChar::Other_Control)
            fatto += QLatin1Char('?');
        else
            fatto += QString::fromUcs4(&c, 1);
    }
    return fatto.toStdString();
}

namespace {

// How a start fails once the toolkit has been handed it.
enum class Guasto {
    assente,     // no platform asked for is there (Windows: looked for first)
    piattaforma, // none started (or one ended the program as it started)
    schermo,     // one started with no screen to show the window on
};

#ifdef Q_OS_WIN
std::string nomi(const Destinazione &destinazione)
{
    std::string testo;
    for (const auto &p : destinazione.piattaforme)
        testo += (testo.empty() ? "\"" : ", \"") + nomePiattaforma(p) + "\"";
    return testo;
}

std::string chiesta(const Destinazione &destinazione)
{
    if (destinazione.origine.empty())
        return {};
    return destinazione.origine == "-platform" ? " chiesta con -platform" : " chiesta in QT_QPA_PLATFORM";
}

// A program without a console says it in a box, in the learner's language.
void fallito(Guasto guasto, const Destinazione &destinazione, const std::string &)
{
    const auto testo = QString::fromStdString("Soldelle non può partire: la piattaforma grafica " +
                                              nomi(destinazione) + chiesta(destinazione) +
                                              (guasto == Guasto::assente   ? " non esiste."
                                               : guasto == Guasto::schermo ? " non trova nessuno schermo."
                                                                           : " non si avvia."));
    MessageBoxW(nullptr, reinterpret_cast<LPCWSTR>(testo.utf16()), L"Soldelle", MB_OK | MB_ICONERROR);
}

bool incorporata(const std::string &piattaforma)
{
    const auto nome = QString::fromStdString(nomePiattaforma(piattaforma));
    for (const auto &plugin : QPluginLoader::staticPlugins()) {
        const auto dati = plugin.metaData();
        if (!dati.value(QLatin1String("IID"))
                 .toString()
                 .contains(QLatin1String("QPlatformIntegrationFactory")))
            continue;
        for (const auto chiave :
             dati.value(QLatin1String("MetaData")).toObject().value(QLatin1String("Keys")).toArray())
            if (chiave.toString().compare(nome, Qt::CaseInsensitive) == 0)
                return true;
    }
    return false;
}

// Windows always has its desktop. But a platform asked for that is not
// built in makes the toolkit show its own page, in English, in a box of its
// own before any message reaches this program: looked for here first.
bool pronto(Destinazione &destinazione, std::shared_ptr<void> &)
{
    if (destinazione.origine.empty()) {
        destinazione.piattaforme = {"windows"};
        return true;
    }
    for (const auto &p : destinazione.piattaforme)
        if (incorporata(p))
            return true;
    fallito(Guasto::assente, destinazione, {});
    return false;
}

// No deadline: the desktop is there, and the toolkit's one platform for it.
void arma() {}
void inAttesa(const std::string &) {}
void spiega(const std::string &) {}
void disarma() {}
#else
// The whole start, from main's first line to the first frame. A healthy
// one takes a fraction of a second, a few under the sanitizers on a busy
// machine; a display, an authority file or a platform that has not
// answered by then is not going to.
constexpr int limite = 5;

void stampa(const std::string &riga)
{
    const auto testo = "soldelle: " + leggibile(riga) + "\n";
    std::fputs(testo.c_str(), stderr);
}

void fallito(Guasto guasto, const Destinazione &destinazione, const std::string &motivo)
{
    if (guasto == Guasto::schermo)
        stampa("the window system " + elenco(destinazione) + " has no screen to show the window on" +
               (motivo.empty() ? "" : ": " + motivo));
    else
        stampa("cannot start the window system " + elenco(destinazione) + ": " + motivo);
}

// The deadline's line, for what is being waited for and with what the
// toolkit has said meanwhile, made ahead: the signal handler can only write
// it. A deque keeps the lines published before in place as new ones are
// added, from any thread the toolkit's messages come on.
std::mutex mutexRighe;
std::deque<std::string> righe;
std::string attesa, detto;
std::atomic<const std::string *> rigaScaduta = nullptr;
// Standard error as it was at the start: the check may have it in a pipe
// when the deadline comes.
int erroriScaduta = STDERR_FILENO;

void pubblica()
{
    auto riga = attesa + " within " + std::to_string(limite) + " s" + (detto.empty() ? "" : ": " + detto);
    righe.push_back("soldelle: " + leggibile(riga.substr(0, 400)) + "\n");
    rigaScaduta = &righe.back();
}

void inAttesa(const std::string &cosa)
{
    const std::lock_guard blocco(mutexRighe);
    attesa = cosa;
    pubblica();
}

void spiega(const std::string &motivi)
{
    const std::lock_guard blocco(mutexRighe);
    detto = motivi;
    pubblica();
}

void scaduto(int)
{
    static const char generica[] = "soldelle: the window did not open in time\n";
    const auto *riga = rigaScaduta.load();
    if (riga)
        (void)!::write(erroriScaduta, riga->data(), riga->size());
    else
        (void)!::write(erroriScaduta, generica, sizeof generica - 1);
    ::_exit(1);
}

void arma()
{
    if (const int copia = ::fcntl(STDERR_FILENO, F_DUPFD_CLOEXEC, 3); copia >= 0)
        erroriScaduta = copia;
    struct sigaction azione {};
    azione.sa_handler = &scaduto;
    sigemptyset(&azione.sa_mask);
    ::sigaction(SIGALRM, &azione, nullptr);
    ::alarm(limite);
}

void disarma()
{
    ::alarm(0);
    ::signal(SIGALRM, SIG_DFL);
}

// tenuto: the X connection, for the caller to hold until the toolkit has
// its own (see Esame).
bool pronto(Destinazione &destinazione, std::shared_ptr<void> &tenuto)
{
    auto esame = esamina(destinazione, &inAttesa);
    if (!esame.ostacolo.empty()) {
        stampa(esame.ostacolo);
        return false;
    }
    tenuto = std::move(esame.collegamento);
    return true;
}
#endif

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
    Destinazione destinazione;
    std::vector<Messaggio> messaggi;
};

// Holds back the toolkit's messages while the application starts, up to
// its first frame. A fatal one (a platform that would not start) ends the
// program with one line made of the platform's own warnings and status 1,
// where the toolkit would abort after a page of advice; so does a platform
// that calls exit meanwhile; and the deadline's line says what they were.
// Otherwise they are passed on with the first frame. The state is static:
// the handler may still be running on another thread of the toolkit's when
// it is taken back.
class Trattenuti {
public:
    static void inizia(Destinazione destinazione)
    {
        const std::lock_guard blocco(stato.mutex);
        stato.destinazione = std::move(destinazione);
        stato.trattiene = true;
        stato.precedente = qInstallMessageHandler(&ricevi);
        std::atexit(&uscita);
    }
    // Ends the program, with the reasons the platform gave.
    [[noreturn]] static void termina(Guasto guasto)
    {
        {
            const std::lock_guard blocco(stato.mutex);
            fallito(guasto, stato.destinazione, motiviBloccati(false));
            stato.trattiene = false;
        }
        // As on the toolkit's fatal path: a platform that failed is not one
        // it tears down cleanly.
        std::fflush(nullptr);
        std::_Exit(1);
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
        // A handler installed since (a test's) stays, with this one, now
        // passing everything on, after it.
        if (stato.trattiene && qInstallMessageHandler(stato.precedente) != &ricevi)
            qInstallMessageHandler(&ricevi);
        stato.trattiene = false;
        return std::exchange(stato.messaggi, {});
    }

    // The platform's own warnings, or every warning.
    static std::string motiviBloccati(bool tutti)
    {
        std::string testo;
        for (const auto &m : stato.messaggi)
            if (tutti ? m.tipo != QtDebugMsg && m.tipo != QtInfoMsg : m.categoria.starts_with("qt.qpa"))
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
            spiega(motiviBloccati(true));
            return;
        }
        // The toolkit's fatal message is a generic page when no platform
        // plugin started; the platform's warnings before it say what failed.
        auto motivo = motiviBloccati(false);
        if (motivo.empty())
            motivo = testo.section(QLatin1Char('\n'), 0, 0).toStdString();
        fallito(Guasto::piattaforma, stato.destinazione, motivo);
        std::_Exit(1);
    }

    // A platform that calls exit while the application is constructed.
    static void uscita()
    {
        const std::unique_lock blocco(stato.mutex, std::try_to_lock);
        if (blocco.owns_lock() && stato.trattiene) {
            const auto motivo = motiviBloccati(false);
            fallito(Guasto::piattaforma, stato.destinazione,
                    motivo.empty() ? std::string("it ended the program as it started") : motivo);
            stato.trattiene = false;
        }
    }

    static inline StatoTrattenuti stato;
};

// Ends the start at its first frame, as the first widget paints: the
// deadline is over, the messages held back are passed on. (A program that
// renders without showing, as the rendering test does, starts there too.)
class PrimoFrame : public QObject {
public:
    explicit PrimoFrame(QObject *genitore) : QObject(genitore) { qApp->installEventFilter(this); }

protected:
    bool eventFilter(QObject *oggetto, QEvent *evento) override
    {
        if (evento->type() == QEvent::Paint && oggetto->isWidgetType()) {
            qApp->removeEventFilter(this);
            disarma();
            Trattenuti::rilascia();
            deleteLater();
        }
        return false;
    }
};

} // namespace

std::unique_ptr<QApplication> avvia(int &argc, char **argv)
{
    arma();
    segnalaEsecuzione();
    // The application's construction sets the process locale from the
    // environment just the same; set here, it is in place from the start.
    std::setlocale(LC_ALL, "");
    auto scelta = destinazione(argc, argv);
    std::shared_ptr<void> tenuto;
    if (!pronto(scelta, tenuto))
        return nullptr;
    inAttesa("the window system " + elenco(scelta) + " did not start");
    Trattenuti::inizia(scelta);
    auto app = std::make_unique<QApplication>(argc, argv);
    // A platform may start with no screen at all (a framebuffer that is not
    // there); the first window would then abort.
    if (!QGuiApplication::primaryScreen())
        Trattenuti::termina(Guasto::schermo);
    tenuto.reset();
    inAttesa("the window system \"" + QGuiApplication::platformName().toStdString() + "\" showed no window");
    new PrimoFrame(app.get());
    return app;
}

} // namespace soldelle
