// The display check before the toolkit starts: which platforms and which X
// display the toolkit is going to use, read from the options and the
// environment as it reads them; what an X server's answer means, against
// stand-in servers the test runs itself (one that answers as X does, one
// that refuses, one that never answers...); and the one line the user gets.
#include "schermo.h"

#include <QtTest>

#include <X11/Xauth.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <atomic>
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <memory>
#include <thread>
#include <vector>

using namespace std::chrono_literals;
using soldelle::RispostaX;

namespace {

// Checks three functions in turn: destinazione, which picks the platforms and the X display,
// provaX, which asks an X server, and esamina, which turns the outcome into one line of text. The
// cases that need a server start a ServerFinto, whose own thread answers on a real socket while
// the test thread calls provaX or esamina. The environment is the state they share: initTestCase
// saves these variables, init resets them before each case, and cleanupTestCase puts them back. A
// case must therefore set what it needs before it calls destinazione, which reads the variables at
// that moment.
constexpr const char *variabili[] = {"QT_QPA_PLATFORM",  "DISPLAY",         "WAYLAND_DISPLAY",
                                     "XDG_SESSION_TYPE", "XDG_RUNTIME_DIR", "XAUTHORITY"};

// A null value unsets the variable.
void imposta(const char *nome, const QByteArray &valore)
{
    // Null and empty are different here: QByteArray() unsets the variable, while QByteArray("")
    // leaves it set to an empty string. The rows of destinazione_data depend on this difference.
    if (valore.isNull())
        qunsetenv(nome);
    else
        qputenv(nome, valore);
}

// How a stand-in server treats the one client it takes.
enum class Modo {
    unoSchermo,  // answers as an X server with one screen
    dueSchermi,  // the same with two
    rifiuta,     // refuses, with a reason, as a server with access control does
    rifiutaMale, // refuses with a reason that would command the terminal
    chiedeAltro, // asks for more authentication
    chiave,      // answers only a client that sends the cookie below
    muto,        // accepts and never answers
    chiude,      // hangs up at once
    nonX,        // answers, but not in X
};

// The array is 17 bytes long with its terminator, but the cookie is the 16 characters before it.
// scriviAutorita writes the same 16 bytes that servi looks for.
constexpr char biscotto[] = "0123456789abcdef";

// The answer of an X server: the 8-byte head and the data after it.
QByteArray risposta(int stato, const QByteArray &dati, int primoByte = 0)
{
    // Byte 0 is the status (0 refused, 1 accepted, 2 more authentication wanted), byte 2 the low
    // half of protocol version 11, and bytes 6 and 7 the length of what follows, low byte first.
    QByteArray testa(8, '\0');
    testa[0] = char(stato);
    testa[1] = char(primoByte);
    testa[2] = 11;
    // The length is counted in 4-byte words, rounded up, and zeros fill the last word. The 22
    // bytes of "No protocol specified\n" give (22 + 3) / 4 = 6 words, so 24 bytes are sent, 2 of
    // them padding.
    const auto parole = (dati.size() + 3) / 4;
    testa[6] = char(parole & 0xff);
    testa[7] = char(parole >> 8);
    return testa + dati + QByteArray(parole * 4 - dati.size(), '\0');
}

QByteArray successo(int schermi)
{
    // Offset 20 here is byte 28 of the whole reply, after the 8-byte head, where the X protocol
    // keeps the number of screens. The 32 bytes make 8 words; no screen records follow them, so a
    // client can learn the count but no details of a screen.
    QByteArray dati(32, '\0'); // the fixed part of the set-up data, no vendor, no formats
    dati[20] = char(schermi);
    return risposta(1, dati);
}

QByteArray rifiuto(const QByteArray &motivo)
{
    // The head counts padded words, so the exact length of the reason goes in byte 1. That is a
    // single byte, so a reason must stay within 255 characters.
    return risposta(0, motivo, int(motivo.size()));
}

// A listening socket standing in for an X server at a display number, with
// a thread that treats each client as its mode says; closed when it goes.
class ServerFinto {
public:
    // The object owns a socket and a thread that holds its this pointer, so it can be neither
    // copied nor moved.
    ServerFinto(const ServerFinto &) = delete;
    ServerFinto &operator=(const ServerFinto &) = delete;
    ~ServerFinto()
    {
        // The order matters: the thread sees the flag at its next poll, at most about 20 ms later,
        // and is joined before the socket is closed. Closing first would leave the thread polling
        // a descriptor number that might already belong to something else. Once the destructor
        // returns nobody listens at that number, which provaX() relies on.
        basta = true;
        if (lavoro.joinable())
            lavoro.join();
        ::close(presa);
    }

    // On a local display whose number no real server uses: the abstract
    // socket of the X libraries, which needs no file.
    static std::unique_ptr<ServerFinto> locale(Modo modo)
    {
        // Starting from the process number makes it less likely that two runs at once try the same
        // displays: process 12345 starts at 4345. A number that is taken just moves the search to
        // the next one.
        for (int numero = 4000 + ::getpid() % 1000; numero < 6000; ++numero) {
            // A file at this path means that a server uses, or has used, the number on its
            // ordinary socket, so the number is left alone.
            const QByteArray percorso = "/tmp/.X11-unix/X" + QByteArray::number(numero);
            if (QFile::exists(QString::fromLatin1(percorso)))
                continue;
            // The zeroed structure leaves sun_path[0] at '\0', which on Linux marks an abstract
            // name; the path is therefore copied from the second byte on.
            sockaddr_un indirizzo{};
            indirizzo.sun_family = AF_UNIX;
            std::memcpy(indirizzo.sun_path + 1, percorso.constData(), std::size_t(percorso.size()));
            // An abstract name is as long as the length says, and trailing zeros would become part
            // of it. For "/tmp/.X11-unix/X4345" the length is the offset of sun_path, plus 1 for
            // the leading zero, plus 20.
            const auto lunghezza =
                socklen_t(offsetof(sockaddr_un, sun_path) + 1 + std::size_t(percorso.size()));
            if (auto server =
                    apri(AF_UNIX, reinterpret_cast<const sockaddr *>(&indirizzo), lunghezza, numero, modo))
                return server;
        }
        // Callers get null when the whole range is used up, so each test checks the pointer before
        // using it.
        return nullptr;
    }

    // On 127.0.0.1, at the port of a display number.
    static std::unique_ptr<ServerFinto> rete(Modo modo)
    {
        // TCP displays start from a lower range than the local ones, 1000 to 2999. X adds 6000 to
        // the display number to get the port, so display 1345 listens on 7345 and the highest
        // possible port is 8999.
        for (int numero = 1000 + ::getpid() % 1000; numero < 3000; ++numero) {
            sockaddr_in indirizzo{};
            indirizzo.sin_family = AF_INET;
            indirizzo.sin_port = htons(static_cast<std::uint16_t>(6000 + numero));
            indirizzo.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
            if (auto server = apri(AF_INET, reinterpret_cast<const sockaddr *>(&indirizzo), sizeof indirizzo,
                                   numero, modo))
                return server;
        }
        return nullptr;
    }

    // On 127.0.0.1 or on a local display.
    static std::unique_ptr<ServerFinto> nuovo(bool inRete, Modo modo)
    {
        return inRete ? rete(modo) : locale(modo);
    }

    // The display name that reaches it.
    std::string nome() const { return (inRete ? "127.0.0.1:" : ":") + std::to_string(numero); }

    // Public so that a test can write the display name in any form it wants, or make an authority
    // entry for this number or for another.
    const int numero;

private:
    // Takes over a socket that is already listening. The thread starts in the body, after the
    // members have been initialised, because servi() uses presa, modo and basta straight away.
    ServerFinto(int presa, int numero, Modo modo, bool inRete)
        : numero(numero), inRete(inRete), presa(presa), modo(modo)
    {
        lavoro = std::thread([this] { servi(); });
    }
    // Opens, binds and listens, and builds the server only when all three succeed. Since listening
    // begins before the object is returned, a client that connects at once waits in the queue
    // instead of being refused, even if the thread has not run yet.
    static std::unique_ptr<ServerFinto> apri(int dominio, const sockaddr *indirizzo, socklen_t lunghezza,
                                             int numero, Modo modo)
    {
        const int presa = ::socket(dominio, SOCK_STREAM | SOCK_CLOEXEC, 0);
        if (presa < 0)
            return nullptr;
        // Binding fails when the address is in use. The socket is closed here because no object
        // owns it yet, and the caller goes on to the next number.
        if (::bind(presa, indirizzo, lunghezza) != 0 || ::listen(presa, 4) != 0) {
            ::close(presa);
            return nullptr;
        }
        // A plain new, since std::make_unique cannot reach the private constructor.
        return std::unique_ptr<ServerFinto>(new ServerFinto(presa, numero, modo, dominio == AF_INET));
    }

    // Waits for the socket to be readable, or for the end.
    bool pronto(int fd)
    {
        // The short timeout lets the loop look at basta again; a wait without limit would hang the
        // destructor's join when no client comes. A hang-up also counts as readable, and the read
        // that follows then reports the end.
        while (!basta) {
            pollfd attesa{fd, POLLIN, 0};
            if (::poll(&attesa, 1, 20) > 0)
                return true;
        }
        return false;
    }

    // Serves clients one after another on the server's thread. Those it has answered stay open
    // until the server stops, so a client that was accepted does not lose its connection while the
    // test still looks at it.
    void servi()
    {
        std::vector<int> clienti;
        while (pronto(presa)) {
            const int cliente = ::accept4(presa, nullptr, nullptr, SOCK_CLOEXEC);
            if (cliente < 0)
                continue;
            clienti.push_back(cliente);
            // The closed descriptor leaves the list at once, otherwise the loop at the end would
            // close that number a second time, when it may already stand for another file.
            if (modo == Modo::chiude) {
                ::close(clienti.back());
                clienti.pop_back();
                continue;
            }
            if (modo == Modo::muto)
                continue; // held open, never read, never answered
            // The modes that answer first read the request, as a real server does, and the chiave
            // mode needs its bytes to decide.
            const QByteArray richiesta = leggiRichiesta(cliente);
            QByteArray detto;
            switch (modo) {
            case Modo::unoSchermo: detto = successo(1); break;
            case Modo::dueSchermi: detto = successo(2); break;
            case Modo::rifiuta: detto = rifiuto("No protocol specified\n"); break;
            case Modo::rifiutaMale: detto = rifiuto("Go away\x1b]2;owned\x07\n"); break;
            case Modo::chiedeAltro: detto = risposta(2, "Try again"); break;
            case Modo::chiave:
                // The name and the cookie are searched for anywhere in the request instead of
                // being parsed out. The search takes biscotto as a C string, so its terminator is
                // not part of the match.
                detto = richiesta.contains(QByteArray("MIT-MAGIC-COOKIE-1")) && richiesta.contains(biscotto)
                            ? successo(1)
                            : rifiuto("Invalid MIT-MAGIC-COOKIE-1 key");
                break;
            // The first byte, 'H', is none of the three statuses an X reply can begin with.
            case Modo::nonX: detto = "HTTP/1.0 400 Bad Request\r\n\r\n"; break;
            default: break;
            }
            (void)!::write(cliente, detto.constData(), std::size_t(detto.size()));
        }
        for (const int cliente : clienti)
            ::close(cliente);
    }

    // The set-up request: 12 bytes, then the name and the data of the
    // authorisation, each padded to 4.
    QByteArray leggiRichiesta(int cliente)
    {
        QByteArray letto;
        // The argument is the total that letto should reach, not a number of further bytes, so the
        // second call continues where the first stopped. It gives up early when the client closes
        // or the server is stopping, and letto may then be shorter than asked.
        const auto leggi = [&](qsizetype quanti) {
            while (letto.size() < quanti && pronto(cliente)) {
                char pezzo[256];
                const auto n =
                    ::read(cliente, pezzo, std::min<std::size_t>(sizeof pezzo, quanti - letto.size()));
                if (n <= 0)
                    return;
                letto.append(pezzo, n);
            }
        };
        leggi(12);
        if (letto.size() < 12)
            return letto;
        // An 18-byte name takes 20 bytes and a 16-byte cookie stays at 16, so a request with
        // "MIT-MAGIC-COOKIE-1" and its key is 12 + 20 + 16 = 48 bytes long.
        const auto allineato = [](int n) { return (n + 3) / 4 * 4; };
        // Both lengths are read low byte first. The uchar conversion keeps a byte above 127 from
        // turning negative and spoiling the sum.
        const int nome = uchar(letto[6]) | uchar(letto[7]) << 8;
        const int dati = uchar(letto[8]) | uchar(letto[9]) << 8;
        leggi(12 + allineato(nome) + allineato(dati));
        return letto;
    }

    const bool inRete;
    const int presa;
    const Modo modo;
    // Written by the thread that destroys the server and read by the one that serves, hence
    // atomic.
    std::atomic<bool> basta = false;
    std::thread lavoro;
};

// An authority file holding the cookie for a display of this host.
bool scriviAutorita(const QString &file, int numero)
{
    // One byte less than the array is offered, so the name ends in a zero even when it fills the
    // space. A FamilyLocal entry is looked up by this host name.
    char host[256] = {};
    if (::gethostname(host, sizeof host - 1) != 0)
        return false;
    // An authority entry holds the display number as decimal text, not as a binary number.
    QByteArray schermo = QByteArray::number(numero);
    // The fields of Xauth are pointers to non-const char, so the name and the cookie are put in
    // writable local arrays. The entry merely points at them, and they must last until it is
    // written.
    char nome[] = "MIT-MAGIC-COOKIE-1";
    char dati[sizeof biscotto];
    std::memcpy(dati, biscotto, sizeof dati);
    Xauth voce{};
    voce.family = FamilyLocal;
    voce.address = host;
    voce.address_length = static_cast<unsigned short>(std::strlen(host));
    voce.number = schermo.data();
    voce.number_length = static_cast<unsigned short>(schermo.size());
    voce.name = nome;
    voce.name_length = static_cast<unsigned short>(std::strlen(nome));
    voce.data = dati;
    voce.data_length = static_cast<unsigned short>(std::strlen(biscotto));
    FILE *uscita = std::fopen(QFile::encodeName(file).constData(), "wb");
    if (!uscita)
        return false;
    // XauWriteAuth returns 1 on success. The file is closed first in the return below, whatever
    // the write gave, and a failed close counts as a failure because buffered data may be lost
    // there.
    const bool scritto = ::XauWriteAuth(uscita, &voce) == 1;
    return std::fclose(uscita) == 0 && scritto;
}

} // namespace

// Lets the two enumerations be columns of a test table. The macro has to stand outside any
// namespace and before the first addColumn that uses the type.
Q_DECLARE_METATYPE(Modo)
Q_DECLARE_METATYPE(RispostaX::Esito)

class TestSchermo : public QObject {
    Q_OBJECT

private slots:
    // Runs once, before the first init() clears the variables. A variable that was not set is
    // stored as null, which imposta later turns back into unset.
    void initTestCase()
    {
        for (const char *nome : variabili)
            prima.push_back(qEnvironmentVariableIsSet(nome) ? qgetenv(nome) : QByteArray());
    }
    void init()
    {
        // Each case starts from no display at all, with no authority file
        // of the user's in the way.
        for (const char *nome : variabili)
            qunsetenv(nome);
        // Left unset, the X libraries would fall back to .Xauthority in the home directory. With a
        // path that does not exist no cookie is sent, which is what the "senza chiave" row of
        // provaX_data expects.
        qputenv("XAUTHORITY", "/nonexistent/Xauthority");
    }
    void cleanupTestCase()
    {
        // prima was filled in the order of variabili, so the same index pairs a name with its old
        // value.
        for (std::size_t i = 0; i < std::size(variabili); ++i)
            imposta(variabili[i], prima[i]);
    }

    // Each row gives the arguments after the program's name and four variables, then the expected
    // choice: platforms joined by semicolons, what asked for them (empty when nobody did), the X
    // display, and whether that came from an option.
    void destinazione_data()
    {
        QTest::addColumn<QStringList>("argomenti");
        QTest::addColumn<QByteArray>("qpa");
        QTest::addColumn<QByteArray>("display");
        QTest::addColumn<QByteArray>("wayland");
        QTest::addColumn<QByteArray>("sessione");
        QTest::addColumn<QString>("piattaforme");
        QTest::addColumn<QString>("origine");
        QTest::addColumn<QString>("x"); // null: none
        QTest::addColumn<bool>("daOpzione");
        const QByteArray no;
        const QStringList niente;
        const QString nessuno;
        // The toolkit's own choice.
        QTest::newRow("niente") << niente << no << no << no << no << "xcb"
                                << "" << nessuno << false;
        QTest::newRow("vuote come non impostate")
            << niente << QByteArray("") << QByteArray("") << no << no << "xcb"
            << "" << nessuno << false;
        QTest::newRow("solo X") << niente << no << QByteArray(":1") << no << no << "xcb"
                                << ""
                                << ":1" << false;
        QTest::newRow("Wayland prima di X")
            << niente << no << QByteArray(":1") << QByteArray("wayland-0") << no << "wayland;xcb"
            << ""
            << ":1" << false;
        // Unlike DISPLAY and QT_QPA_PLATFORM, where empty means the same as unset, this variable
        // brings Wayland in merely by being set.
        QTest::newRow("WAYLAND_DISPLAY vuota conta")
            << niente << no << no << QByteArray("") << no << "wayland;xcb"
            << "" << nessuno << false;
        QTest::newRow("sessione Wayland")
            << niente << no << QByteArray(":1") << no << QByteArray("wayland") << "wayland;xcb"
            << ""
            << ":1" << false;
        QTest::newRow("sessione X11") << niente << no << QByteArray(":1") << no << QByteArray("x11") << "xcb"
                                      << ""
                                      << ":1" << false;
        // QT_QPA_PLATFORM replaces the choice, options and list included.
        QTest::newRow("xcb chiesto con Wayland")
            << niente << QByteArray("xcb") << QByteArray(":1") << QByteArray("wayland-0") << no << "xcb"
            << "QT_QPA_PLATFORM"
            << ":1" << false;
        QTest::newRow("piattaforma con opzioni") << niente << QByteArray("offscreen:configfile=a.json") << no
                                                 << no << no << "offscreen:configfile=a.json"
                                                 << "QT_QPA_PLATFORM" << nessuno << false;
        QTest::newRow("elenco") << niente << QByteArray("wayland;xcb") << no << no << no << "wayland;xcb"
                                << "QT_QPA_PLATFORM" << nessuno << false;
        // -platform replaces both; -display replaces DISPLAY.
        QTest::newRow("-platform") << QStringList{"-platform", "offscreen"} << no << no << no << no
                                   << "offscreen"
                                   << "-platform" << nessuno << false;
        // Two dashes work like one, and the origin is still reported as "-platform", so a message
        // names the option in a single form.
        QTest::newRow("--platform") << QStringList{"--platform", "offscreen"} << no << no << no << no
                                    << "offscreen"
                                    << "-platform" << nessuno << false;
        QTest::newRow("-platform prima di QT_QPA_PLATFORM")
            << QStringList{"-platform", "xcb"} << QByteArray("wayland") << QByteArray(":1") << no << no
            << "xcb"
            << "-platform"
            << ":1" << false;
        // With no value after it the option is ignored and the toolkit's own choice stands.
        QTest::newRow("-platform senza nome")
            << QStringList{"-platform"} << no << QByteArray(":1") << no << no << "xcb"
            << ""
            << ":1" << false;
        QTest::newRow("-display senza DISPLAY")
            << QStringList{"-display", ":3"} << no << no << no << no << "xcb"
            << ""
            << ":3" << true;
        QTest::newRow("-display prima di DISPLAY")
            << QStringList{"--display", ":3"} << no << QByteArray(":1") << no << no << "xcb"
            << ""
            << ":3" << true;
        QTest::newRow("l'ultimo -display")
            << QStringList{"-display", ":3", "x", "-display", ":4"} << no << no << no << no << "xcb"
            << ""
            << ":4" << true;
        // The last -display wins even when it is empty: it cancels the earlier ":3", and the
        // display then comes from DISPLAY, so daOpzione is false.
        QTest::newRow("-display vuoto lascia DISPLAY")
            << QStringList{"-display", ":3", "-display", ""} << no << QByteArray(":1") << no << no << "xcb"
            << ""
            << ":1" << false;
        // The toolkit takes out its own options, with their values, first.
        QTest::newRow("il valore di -title")
            << QStringList{"-title", "-display", ":3"} << no << no << no << no << "xcb"
            << "" << nessuno << false;
        // The same arguments with Wayland first: there -title is not an option that takes a value,
        // so "-display" is read as one and ":3" is its value.
        QTest::newRow("-title non è di Wayland") << QStringList{"-title", "-display", ":3"} << no << no
                                                 << QByteArray("wayland-0") << no << "wayland;xcb"
                                                 << ""
                                                 << ":3" << true;
        QTest::newRow("il valore di -qwindowtitle")
            << QStringList{"-qwindowtitle", "-display", ":3"} << no << QByteArray(":1") << no << no << "xcb"
            << ""
            << ":1" << false;
    }
    void destinazione()
    {
        QFETCH(QStringList, argomenti);
        QFETCH(QByteArray, qpa);
        QFETCH(QByteArray, display);
        QFETCH(QByteArray, wayland);
        QFETCH(QByteArray, sessione);
        imposta("QT_QPA_PLATFORM", qpa);
        imposta("DISPLAY", display);
        imposta("WAYLAND_DISPLAY", wayland);
        imposta("XDG_SESSION_TYPE", sessione);
        // testi owns the bytes that argv points into, so it is filled completely before any
        // pointer is taken; adding to it later could leave the pointers dangling.
        std::vector<QByteArray> testi{"soldelle"};
        for (const auto &a : argomenti)
            testi.push_back(a.toUtf8());
        std::vector<const char *> argv;
        for (const auto &t : testi)
            argv.push_back(t.constData());
        // Ends the array with a null as main's argv does; it is not counted in the size passed
        // below.
        argv.push_back(nullptr);

        const auto scelta = soldelle::destinazione(int(testi.size()), argv.data());
        QStringList piattaforme;
        for (const auto &p : scelta.piattaforme)
            piattaforme << QString::fromStdString(p);
        QTEST(piattaforme.join(';'), "piattaforme");
        QTEST(QString::fromStdString(scelta.origine), "origine");
        QTEST(scelta.schermoX ? QString::fromStdString(*scelta.schermoX) : QString(), "x");
        QTEST(scelta.schermoDaOpzione, "daOpzione");
    }

    // In forma, %1 stands for the display number, known only once the server is running. schermi
    // is the count the server declared, 0 when it did not accept the client.
    void provaX_data()
    {
        QTest::addColumn<bool>("rete");
        QTest::addColumn<QString>("forma");
        QTest::addColumn<Modo>("modo");
        QTest::addColumn<RispostaX::Esito>("esito");
        QTest::addColumn<QString>("dettaglio");
        QTest::addColumn<int>("schermi");
        const auto pronto = RispostaX::pronto;
        QTest::newRow("numero") << false << ":%1" << Modo::unoSchermo << pronto << "" << 1;
        QTest::newRow("con lo schermo") << false << ":%1.0" << Modo::unoSchermo << pronto << "" << 1;
        QTest::newRow("unix") << false << "unix:%1" << Modo::unoSchermo << pronto << "" << 1;
        QTest::newRow("protocollo unix") << false << "unix/:%1" << Modo::unoSchermo << pronto << "" << 1;
        QTest::newRow("indirizzo") << true << "127.0.0.1:%1" << Modo::unoSchermo << pronto << "" << 1;
        QTest::newRow("protocollo tcp")
            << true << "tcp/127.0.0.1:%1.0" << Modo::unoSchermo << pronto << "" << 1;
        QTest::newRow("secondo schermo") << false << ":%1.1" << Modo::dueSchermi << pronto << "" << 2;
        // Screens are numbered from 0, so ".1" asks for the second one. The server accepts the
        // client, yet the result is not pronto, and the count of 1 is still reported.
        QTest::newRow("schermo che non c'è")
            << false << ":%1.1" << Modo::unoSchermo << RispostaX::senzaSchermo << "" << 1;
        QTest::newRow("rifiuto") << false << ":%1" << Modo::rifiuta << RispostaX::rifiutato
                                 << "No protocol specified" << 0;
        // The escape and the bell each become a question mark and the newline at the end is
        // dropped, so the server's text can be shown without acting on the terminal.
        QTest::newRow("rifiuto con caratteri di controllo")
            << false << ":%1" << Modo::rifiutaMale << RispostaX::rifiutato << "Go away?]2;owned?" << 0;
        QTest::newRow("altra autenticazione")
            << true << "127.0.0.1:%1" << Modo::chiedeAltro << RispostaX::rifiutato << "Try again" << 0;
        QTest::newRow("senza chiave") << false << ":%1" << Modo::chiave << RispostaX::rifiutato
                                      << "Invalid MIT-MAGIC-COOKIE-1 key" << 0;
        QTest::newRow("riattacca") << false << ":%1" << Modo::chiude << RispostaX::chiuso << "" << 0;
        // An answer that is not X gives the same outcome as a server that hangs up.
        QTest::newRow("non parla X") << true << "127.0.0.1:%1" << Modo::nonX << RispostaX::chiuso << "" << 0;
    }
    void provaX()
    {
        // The answer while the server listens, and none once it is gone.
        QFETCH(bool, rete);
        QFETCH(QString, forma);
        QFETCH(Modo, modo);
        auto server = ServerFinto::nuovo(rete, modo);
        QVERIFY(server);
        const auto nome = forma.arg(server->numero).toStdString();
        const auto detto = soldelle::provaX(nome, 5s);
        QTEST(detto.esito, "esito");
        QTEST(QString::fromStdString(detto.dettaglio), "dettaglio");
        QTEST(detto.schermi, "schermi");
        // An open connection is handed back only with pronto; for the other outcomes the
        // descriptor is negative.
        QCOMPARE(detto.collegamento.descrittore() >= 0, detto.esito == RispostaX::pronto);
        // Destroying the server joins its thread and closes its socket before the second call, so
        // the same name now finds nobody.
        server.reset();
        QCOMPARE(soldelle::provaX(nome, 5s).esito, RispostaX::assente);
    }

    void chiave_data()
    {
        QTest::addColumn<bool>("rete");
        QTest::newRow("locale") << false;
        QTest::newRow("loopback") << true;
    }
    void chiave()
    {
        // The cookie for this host and display, from the file XAUTHORITY
        // names, as the X libraries would send it.
        QFETCH(bool, rete);
        auto server = ServerFinto::nuovo(rete, Modo::chiave);
        QVERIFY(server);
        QTemporaryDir cartella;
        const QString file = cartella.filePath(QStringLiteral("Xauthority"));
        QVERIFY(scriviAutorita(file, server->numero));
        qputenv("XAUTHORITY", QFile::encodeName(file));
        const auto nome = server->nome();
        QCOMPARE(soldelle::provaX(nome, 5s).esito, RispostaX::pronto);
        // The file is rewritten with the same cookie under the next display number. The entry no
        // longer matches, so the key is not sent and the server refuses.
        QVERIFY(scriviAutorita(file, server->numero + 1));
        QCOMPARE(soldelle::provaX(nome, 5s).esito, RispostaX::rifiutato);
    }

    void muto_data()
    {
        QTest::addColumn<bool>("rete");
        QTest::newRow("locale") << false;
        QTest::newRow("in rete") << true;
    }
    void muto()
    {
        // A server that takes the connection and never answers is given up
        // on at the limit, not waited for.
        QFETCH(bool, rete);
        auto server = ServerFinto::nuovo(rete, Modo::muto);
        QVERIFY(server);
        const auto nome = server->nome();
        QElapsedTimer tempo;
        tempo.start();
        QCOMPARE(soldelle::provaX(nome, 300ms).esito, RispostaX::muto);
        // The lower bound, 50 ms under the limit, allows for coarse timing while showing that the
        // wait took place; the upper one leaves room for a slow machine.
        QVERIFY2(tempo.elapsed() >= 250 && tempo.elapsed() < 3000, QByteArray::number(tempo.elapsed()));
    }

    // These names must be turned down as unreadable, a different outcome from assente, which means
    // a well-formed name where nobody answers. No server is started for them.
    void illeggibili_data()
    {
        QTest::addColumn<QString>("nome");
        QTest::newRow("senza due punti") << "foo";
        QTest::newRow("senza numero") << ":";
        QTest::newRow("numero non numero") << ":x";
        QTest::newRow("coda dopo il numero") << ":0x";
        QTest::newRow("schermo non numero") << ":0.x";
        QTest::newRow("punto senza schermo") << ":0.";
        QTest::newRow("decnet") << "host::0";
        QTest::newRow("protocollo ignoto") << "ipx/host:0";
    }
    void illeggibili()
    {
        QFETCH(QString, nome);
        QCOMPARE(soldelle::provaX(nome.toStdString(), 5s).esito, RispostaX::illeggibile);
    }

    void esame()
    {
        // One line naming what failed, for each platform the toolkit would
        // try; none for a usable one, or for a platform not judged here.
        auto server = ServerFinto::locale(Modo::unoSchermo);
        QVERIFY(server);
        // The environment is read anew at each call, so an imposta placed before a call decides
        // its result. Just the text is kept from the examination.
        const auto testo = [](const char *const *argv, int argc) {
            return QByteArray::fromStdString(
                soldelle::esamina(soldelle::destinazione(argc, argv), 5s).ostacolo);
        };
        const char *senzaNiente[] = {"soldelle", nullptr};
        const QByteArray nome = ":" + QByteArray::number(server->numero);
        imposta("DISPLAY", nome);
        auto esame = soldelle::esamina(soldelle::destinazione(1, senzaNiente), 5s);
        QCOMPARE(esame.ostacolo, "");
        QVERIFY(esame.collegamento.descrittore() >= 0);

        imposta("DISPLAY", nome + ".1");
        QCOMPARE(testo(senzaNiente, 1),
                 "cannot open the X display \"" + nome +
                     ".1\" named by DISPLAY: the X server has 1 screen, numbered from 0");
        // DISPLAY still names screen 1 here, so the message shows both that the option wins and
        // that it is named as the source. The byte array must outlive the argument list that
        // points into it.
        const QByteArray opzione = nome + ".3";
        const char *conOpzione[] = {"soldelle", "-display", opzione.constData(), nullptr};
        QVERIFY(testo(conOpzione, 3).contains("\"" + opzione + "\" named by -display"));
        // The empty braces make a null value, so DISPLAY is unset, not set to an empty string.
        imposta("DISPLAY", {});
        QVERIFY(testo(senzaNiente, 1).startsWith("no display"));

        // Wayland first, then X: both fail, both are named.
        QTemporaryDir cartella;
        // The directory is new and empty, so no compositor's socket can be there. DISPLAY is still
        // unset, which gives the second half of the message after the semicolon.
        imposta("XDG_RUNTIME_DIR", QFile::encodeName(cartella.path()));
        imposta("WAYLAND_DISPLAY", "wayland-9");
        const auto due = testo(senzaNiente, 1);
        QVERIFY2(due.startsWith("no Wayland compositor answers at \"" + QFile::encodeName(cartella.path()) +
                                "/wayland-9\"; no display"),
                 due.constData());
        // A platform not judged here, asked for in either way.
        const char *fuoriSchermo[] = {"soldelle", "-platform", "offscreen", nullptr};
        QCOMPARE(testo(fuoriSchermo, 3), "");
        imposta("QT_QPA_PLATFORM", "offscreen");
        QCOMPARE(testo(senzaNiente, 1), "");

        // A refusal hints at the two usual remedies.
        auto rifiuta = ServerFinto::locale(Modo::rifiuta);
        QVERIFY(rifiuta);
        // WAYLAND_DISPLAY is still set from above; asking for xcb keeps Wayland out, so the text
        // speaks of the X server alone.
        imposta("QT_QPA_PLATFORM", "xcb");
        imposta("DISPLAY", ":" + QByteArray::number(rifiuta->numero));
        const auto rifiutato = testo(senzaNiente, 1);
        QVERIFY2(rifiutato.contains("(\"No protocol specified\")") && rifiutato.contains("XAUTHORITY") &&
                     rifiutato.contains("xhost"),
                 rifiutato.constData());
        // And silence is reported with the time waited.
        auto muto = ServerFinto::locale(Modo::muto);
        QVERIFY(muto);
        // The limit passed is 200 ms, which the message must give as "0.2 s".
        imposta("DISPLAY", ":" + QByteArray::number(muto->numero));
        QVERIFY(QByteArray::fromStdString(
                    soldelle::esamina(soldelle::destinazione(1, senzaNiente), 200ms).ostacolo)
                    .endsWith("the X server did not answer within 0.2 s"));
    }

private:
    // Old values of the variables, at the same positions as in variabili; null marks one that was
    // not set.
    std::vector<QByteArray> prima;
};

// No application object is created, since the check is meant to run before the toolkit starts and
// the tests must work without a display.
QTEST_APPLESS_MAIN(TestSchermo)
#include "tst_schermo.moc"
