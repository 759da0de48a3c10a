// The display check before the toolkit starts: which environments name a
// display at all, when X is the window system to check, and whether an X
// server answers at a display name, against sockets the test opens itself.
#include "schermo.h"

#include <QtTest>

#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstddef>
#include <cstring>
#include <memory>
#include <vector>

namespace {

constexpr const char *variabili[] = {"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY"};

// A null value unsets the variable.
void imposta(const char *nome, const QByteArray &valore)
{
    if (valore.isNull())
        qunsetenv(nome);
    else
        qputenv(nome, valore);
}

// A listening socket standing in for an X server at a display number;
// closed when it goes.
class ServerFinto {
public:
    ServerFinto(const ServerFinto &) = delete;
    ServerFinto &operator=(const ServerFinto &) = delete;
    ~ServerFinto() { ::close(presa); }

    // On a local display whose number no real server uses: the abstract
    // socket of the X libraries, which needs no file.
    static std::unique_ptr<ServerFinto> locale()
    {
        for (int numero = 4000 + ::getpid() % 1000; numero < 6000; ++numero) {
            const QByteArray percorso = "/tmp/.X11-unix/X" + QByteArray::number(numero);
            if (QFile::exists(QString::fromLatin1(percorso)))
                continue;
            sockaddr_un indirizzo{};
            indirizzo.sun_family = AF_UNIX;
            std::memcpy(indirizzo.sun_path + 1, percorso.constData(), std::size_t(percorso.size()));
            const auto lunghezza =
                socklen_t(offsetof(sockaddr_un, sun_path) + 1 + std::size_t(percorso.size()));
            if (auto server =
                    apri(AF_UNIX, reinterpret_cast<const sockaddr *>(&indirizzo), lunghezza, numero))
                return server;
        }
        return nullptr;
    }

    // On 127.0.0.1, at the port of a display number.
    static std::unique_ptr<ServerFinto> rete()
    {
        for (int numero = 1000 + ::getpid() % 1000; numero < 3000; ++numero) {
            sockaddr_in indirizzo{};
            indirizzo.sin_family = AF_INET;
            indirizzo.sin_port = htons(static_cast<std::uint16_t>(6000 + numero));
            indirizzo.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
            if (auto server =
                    apri(AF_INET, reinterpret_cast<const sockaddr *>(&indirizzo), sizeof indirizzo, numero))
                return server;
        }
        return nullptr;
    }

    const int numero;

private:
    ServerFinto(int presa, int numero) : numero(numero), presa(presa) {}
    static std::unique_ptr<ServerFinto> apri(int dominio, const sockaddr *indirizzo, socklen_t lunghezza,
                                             int numero)
    {
        const int presa = ::socket(dominio, SOCK_STREAM | SOCK_CLOEXEC, 0);
        if (presa < 0)
            return nullptr;
        if (::bind(presa, indirizzo, lunghezza) != 0 || ::listen(presa, 4) != 0) {
            ::close(presa);
            return nullptr;
        }
        return std::unique_ptr<ServerFinto>(new ServerFinto(presa, numero));
    }
    const int presa;
};

} // namespace

class TestSchermo : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        for (const char *nome : variabili)
            prima.push_back(qEnvironmentVariableIsSet(nome) ? qgetenv(nome) : QByteArray());
    }
    void cleanup()
    {
        for (std::size_t i = 0; i < std::size(variabili); ++i)
            imposta(variabili[i], prima[i]);
    }

    void disponibile_data() { ambienti(); }
    void disponibile()
    {
        QFETCH(bool, disponibile);
        impostaAmbiente();
        QCOMPARE(soldelle::schermoDisponibile(), disponibile);
    }

    void schermoX_data() { ambienti(); }
    void schermoX()
    {
        QFETCH(QByteArray, x);
        impostaAmbiente();
        QCOMPARE(QByteArray::fromStdString(soldelle::schermoX()), x);
    }

    void risponde_data()
    {
        QTest::addColumn<bool>("rete");
        QTest::addColumn<QString>("forma");
        QTest::newRow("numero") << false << ":%1";
        QTest::newRow("con lo schermo") << false << ":%1.0";
        QTest::newRow("unix") << false << "unix:%1";
        QTest::newRow("protocollo unix") << false << "unix/:%1";
        QTest::newRow("indirizzo") << true << "127.0.0.1:%1";
        QTest::newRow("protocollo tcp") << true << "tcp/127.0.0.1:%1.0";
    }
    void risponde()
    {
        // Answers while the server listens, and no longer once it is gone.
        QFETCH(bool, rete);
        QFETCH(QString, forma);
        auto server = rete ? ServerFinto::rete() : ServerFinto::locale();
        QVERIFY(server);
        const auto nome = forma.arg(server->numero).toStdString();
        QVERIFY2(soldelle::rispondeX(nome), nome.c_str());
        server.reset();
        QVERIFY2(!soldelle::rispondeX(nome), nome.c_str());
    }

    void illeggibili_data()
    {
        QTest::addColumn<QString>("nome");
        QTest::newRow("senza due punti") << "foo";
        QTest::newRow("senza numero") << ":";
        QTest::newRow("numero non numero") << ":x";
        QTest::newRow("coda dopo il numero") << ":0x";
        QTest::newRow("decnet") << "host::0";
        QTest::newRow("protocollo ignoto") << "ipx/host:0";
    }
    void illeggibili()
    {
        QFETCH(QString, nome);
        QVERIFY(!soldelle::rispondeX(nome.toStdString()));
    }

    void ostacolo()
    {
        // The user is told which name failed; a usable platform says nothing.
        auto server = ServerFinto::locale();
        QVERIFY(server);
        const QByteArray nome = ":" + QByteArray::number(server->numero);
        imposta("QT_QPA_PLATFORM", "xcb");
        imposta("WAYLAND_DISPLAY", {});
        imposta("DISPLAY", nome);
        QCOMPARE(soldelle::ostacoloSchermo(), "");
        server.reset();
        const auto testo = QByteArray::fromStdString(soldelle::ostacoloSchermo());
        QVERIFY2(testo.contains("\"" + nome + "\""), testo.constData());
        imposta("DISPLAY", {});
        QVERIFY(QByteArray::fromStdString(soldelle::ostacoloSchermo()).startsWith("no display"));
        imposta("QT_QPA_PLATFORM", "offscreen");
        QCOMPARE(soldelle::ostacoloSchermo(), "");
    }

private:
    // The three variables, a null value for unset, and what each check says.
    static void ambienti()
    {
        QTest::addColumn<QByteArray>("piattaforma");
        QTest::addColumn<QByteArray>("display");
        QTest::addColumn<QByteArray>("wayland");
        QTest::addColumn<bool>("disponibile");
        QTest::addColumn<QByteArray>("x");
        const QByteArray no;
        QTest::newRow("niente") << no << no << no << false << QByteArray("");
        QTest::newRow("vuote come non impostate")
            << QByteArray("") << QByteArray("") << QByteArray("") << false << QByteArray("");
        QTest::newRow("solo X") << no << QByteArray(":1") << no << true << QByteArray(":1");
        QTest::newRow("solo Wayland") << no << no << QByteArray("wayland-0") << true << QByteArray("");
        QTest::newRow("X e Wayland") << no << QByteArray(":1") << QByteArray("wayland-0") << true
                                     << QByteArray("");
        QTest::newRow("xcb con X") << QByteArray("xcb") << QByteArray(":1") << QByteArray("wayland-0") << true
                                   << QByteArray(":1");
        QTest::newRow("xcb senza X") << QByteArray("xcb") << no << QByteArray("wayland-0") << false
                                     << QByteArray("");
        QTest::newRow("xcb con opzioni")
            << QByteArray("xcb:nograb") << QByteArray(":1") << no << true << QByteArray(":1");
        QTest::newRow("wayland con Wayland")
            << QByteArray("wayland") << QByteArray(":1") << QByteArray("wayland-0") << true << QByteArray("");
        QTest::newRow("wayland senza Wayland")
            << QByteArray("wayland") << QByteArray(":1") << no << false << QByteArray("");
        QTest::newRow("wayland-egl") << QByteArray("wayland-egl") << no << QByteArray("wayland-0") << true
                                     << QByteArray("");
        QTest::newRow("offscreen") << QByteArray("offscreen") << no << no << true << QByteArray("");
        QTest::newRow("offscreen con X")
            << QByteArray("offscreen") << QByteArray(":1") << no << true << QByteArray("");
    }
    static void impostaAmbiente()
    {
        QFETCH(QByteArray, piattaforma);
        QFETCH(QByteArray, display);
        QFETCH(QByteArray, wayland);
        imposta("QT_QPA_PLATFORM", piattaforma);
        imposta("DISPLAY", display);
        imposta("WAYLAND_DISPLAY", wayland);
    }

    std::vector<QByteArray> prima;
};

QTEST_APPLESS_MAIN(TestSchermo)
#include "tst_schermo.moc"
