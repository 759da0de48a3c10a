#include "avvio.h"

#include <QEvent>
#include <QStringList>

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <optional>
#include <utility>
#include <vector>

#ifdef Q_OS_WIN
#include "fatti.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QPluginLoader>

#include <windows.h>
#else
#include <csignal>
#include <unistd.h>
#endif

namespace soldelle {

namespace {

#ifdef Q_OS_WIN
// The platforms asked for, and where, as the toolkit takes them: the last
// -platform, else QT_QPA_PLATFORM; none asked for, the desktop's own.
QString nomi = QStringLiteral("windows"), dove;

// A program without a console says it in a box, in the learner's language.
void dici(const QString &come)
{
    const auto testo = QStringLiteral("Soldelle non può partire: la piattaforma grafica \"") + nomi +
                       QLatin1Char('"') + dove + come;
    MessageBoxW(nullptr, reinterpret_cast<LPCWSTR>(testo.utf16()), L"Soldelle", MB_OK | MB_ICONERROR);
}

void fallito(const QString &)
{
    dici(QStringLiteral(" non si avvia."));
}

// The toolkit shows a box of its own, in English, for a platform that is
// not built in, before any message reaches the handler: looked for first.
bool incorporata(int argc, char **argv)
{
    if (!qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        nomi = qEnvironmentVariable("QT_QPA_PLATFORM");
        dove = QStringLiteral(" chiesta in QT_QPA_PLATFORM");
    }
    for (int i = 1; i + 1 < argc; ++i)
        if (qstrcmp(argv[i], "-platform") == 0 || qstrcmp(argv[i], "--platform") == 0) {
            nomi = QString::fromLocal8Bit(argv[++i]);
            dove = QStringLiteral(" chiesta con -platform");
        }
    const auto chieste = nomi.split(QLatin1Char(';'));
    for (const auto &plugin : QPluginLoader::staticPlugins()) {
        const auto dati = plugin.metaData();
        if (!dati.value(QLatin1String("IID"))
                 .toString()
                 .contains(QLatin1String("QPlatformIntegrationFactory")))
            continue;
        for (const auto chiave :
             dati.value(QLatin1String("MetaData")).toObject().value(QLatin1String("Keys")).toArray())
            for (const auto &p : chieste)
                if (p.section(QLatin1Char(':'), 0, 0).compare(chiave.toString(), Qt::CaseInsensitive) == 0)
                    return true;
    }
    return false;
}
#else
// A text from the environment or the toolkit as it reaches a terminal:
// control characters (C0, DEL, C1) and the bidirectional embeddings,
// overrides and isolates become "?", bytes that are not UTF-8 the
// replacement character.
std::string leggibile(const std::string &testo)
{
    QString fatto;
    for (const char32_t c : QString::fromStdString(testo).toUcs4()) {
        const bool direzione = (c >= 0x202A && c <= 0x202E) || (c >= 0x2066 && c <= 0x2069);
        fatto += direzione || QChar::category(c) == QChar::Other_Control ? QStringLiteral("?")
                                                                         : QString::fromUcs4(&c, 1);
    }
    return fatto.toStdString() + '\n';
}

// A healthy start takes a fraction of a second, a few under the sanitizers
// on a busy machine; a display or a platform that has not answered by then
// is not going to.
constexpr int limite = 5;

// The display the environment names, for the one line.
std::string dove()
{
    std::string testo;
    for (const char *nome : {"DISPLAY", "WAYLAND_DISPLAY"})
        if (const char *valore = std::getenv(nome))
            testo += (testo.empty() ? " (" : ", ") + std::string(nome) + "=\"" + valore + '"';
    return testo.empty() ? " (no display: neither DISPLAY nor WAYLAND_DISPLAY is set)" : testo + ')';
}

// Made ahead: the signal handler can only write it.
std::string scadenza;

void scaduto(int)
{
    (void)!::write(STDERR_FILENO, scadenza.data(), scadenza.size());
    ::_exit(1);
}

void fallito(const QString &motivo)
{
    std::fputs(leggibile("soldelle: cannot open the window" + dove() + ": " + motivo.toStdString()).c_str(),
               stderr);
}
#endif

// What the toolkit says until the first frame, held: a platform that does
// not start says it in a few messages before the fatal one, and they make
// the one line; one that starts and never shows a frame leaves the deadline
// its line alone.
struct Detto {
    QtMsgType tipo;
    std::optional<QByteArray> categoria;
    QString testo;
};
std::mutex mutexDetti;
std::vector<Detto> detti;
bool trattiene = true;
QtMessageHandler precedente = nullptr;

QString motivo(const QString &fatale)
{
    QStringList parti;
    for (const auto &d : detti)
        if (d.tipo != QtDebugMsg)
            parti << d.testo.simplified();
    return parti.isEmpty() ? fatale.section(QLatin1Char('\n'), 0, 0) : parti.join(QLatin1String("; "));
}

void ricevi(QtMsgType tipo, const QMessageLogContext &contesto, const QString &testo)
{
    std::unique_lock blocco(mutexDetti);
    if (trattiene && tipo == QtFatalMsg) {
        fallito(motivo(testo));
        // As on the toolkit's own fatal path: nothing is torn down.
        std::fflush(nullptr);
        std::_Exit(1);
    }
    if (trattiene) {
        detti.push_back(
            {tipo, contesto.category ? std::optional<QByteArray>(contesto.category) : std::nullopt, testo});
        return;
    }
    blocco.unlock();
    precedente(tipo, contesto, testo);
}

// The start is over: what was held goes on, as it would have.
void rilascia()
{
    std::vector<Detto> tenuti;
    {
        const std::lock_guard blocco(mutexDetti);
        trattiene = false;
        tenuti = std::exchange(detti, {});
    }
    for (const auto &d : tenuti)
        precedente(d.tipo,
                   QMessageLogContext(nullptr, 0, nullptr, d.categoria ? d.categoria->constData() : nullptr),
                   d.testo);
}

// The start ends as the first widget paints (a program that renders
// without showing, as the rendering test does, included).
class PrimoFrame : public QObject {
public:
    explicit PrimoFrame(QObject *genitore) : QObject(genitore) { qApp->installEventFilter(this); }

protected:
    bool eventFilter(QObject *oggetto, QEvent *evento) override
    {
        if (evento->type() == QEvent::Paint && oggetto->isWidgetType()) {
#ifndef Q_OS_WIN
            ::alarm(0);
#endif
            qApp->removeEventFilter(this);
            rilascia();
            deleteLater();
        }
        return false;
    }
};

} // namespace

std::unique_ptr<QApplication> avvia(int &argc, char **argv)
{
#ifdef Q_OS_WIN
    // Tells the installer the program runs; the system drops it with the
    // process. Should it fail, only the installer would not know.
    static_cast<void>(CreateMutexW(nullptr, FALSE, fatti::mutexEsecuzione));
    if (!incorporata(argc, argv)) {
        dici(QStringLiteral(" non esiste."));
        return nullptr;
    }
#else
    scadenza =
        leggibile("soldelle: the window did not open within " + std::to_string(limite) + " s" + dove());
    ::signal(SIGALRM, &scaduto);
    ::alarm(limite);
#endif
    // The application sets it too, off Windows; here it is set from the
    // start, on Windows as well (the drill writes amounts by it).
    std::setlocale(LC_ALL, "");
    precedente = qInstallMessageHandler(&ricevi);
    auto app = std::make_unique<QApplication>(argc, argv);
    new PrimoFrame(app.get());
    return app;
}

} // namespace soldelle
