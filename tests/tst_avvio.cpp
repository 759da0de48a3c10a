// Where start-up looks for a window system, read from the options and the
// environment as the toolkit reads them, and what of a text from outside
// (the environment, a server, the toolkit) reaches the terminal in the
// program's one line. Whether a real display answers, and every line the
// program prints, are tests/avvio.sh's, against real X servers.
#include "avvio.h"
#include "destinazione.h"

#include <QtTest>

#include <vector>

namespace {

constexpr const char *variabili[] = {"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY", "XDG_SESSION_TYPE"};

// A null value unsets the variable.
void imposta(const char *nome, const QByteArray &valore)
{
    if (valore.isNull())
        qunsetenv(nome);
    else
        qputenv(nome, valore);
}

} // namespace

class TestAvvio : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        for (const char *nome : variabili)
            prima.push_back(qEnvironmentVariableIsSet(nome) ? qgetenv(nome) : QByteArray());
    }
    void cleanupTestCase()
    {
        for (std::size_t i = 0; i < std::size(variabili); ++i)
            imposta(variabili[i], prima[i]);
    }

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
        QTest::newRow("--platform") << QStringList{"--platform", "offscreen"} << no << no << no << no
                                    << "offscreen"
                                    << "-platform" << nessuno << false;
        QTest::newRow("-platform prima di QT_QPA_PLATFORM")
            << QStringList{"-platform", "xcb"} << QByteArray("wayland") << QByteArray(":1") << no << no
            << "xcb"
            << "-platform"
            << ":1" << false;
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
        QTest::newRow("-display vuoto lascia DISPLAY")
            << QStringList{"-display", ":3", "-display", ""} << no << QByteArray(":1") << no << no << "xcb"
            << ""
            << ":1" << false;
        // The toolkit takes out its own options, with their values, first.
        QTest::newRow("il valore di -title")
            << QStringList{"-title", "-display", ":3"} << no << no << no << no << "xcb"
            << "" << nessuno << false;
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
        std::vector<QByteArray> testi{"soldelle"};
        for (const auto &a : argomenti)
            testi.push_back(a.toUtf8());
        std::vector<const char *> argv;
        for (const auto &t : testi)
            argv.push_back(t.constData());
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

    void leggibile_data()
    {
        QTest::addColumn<QByteArray>("testo");
        QTest::addColumn<QByteArray>("letto");
        QTest::newRow("testo semplice")
            << QByteArray("cannot open \":0\"") << QByteArray("cannot open \":0\"");
        QTest::newRow("lettere accentate restano") << QByteArray("città è") << QByteArray("città è");
        QTest::newRow("C0: escape e campanello")
            << QByteArray("Go away\x1b]2;owned\x07\n") << QByteArray("Go away?]2;owned??");
        QTest::newRow("DEL") << QByteArray("a\x7f"
                                           "b")
                             << QByteArray("a?b");
        QTest::newRow("C1 in UTF-8: CSI e OSC") << QByteArray("a\xc2\x9b"
                                                              "31m\xc2\x9d"
                                                              "0;x")
                                                << QByteArray("a?31m?0;x");
        QTest::newRow("C1 come byte soli") << QByteArray("a\x9b"
                                                         "31m")
                                           << QByteArray("a\xef\xbf\xbd"
                                                         "31m");
        QTest::newRow("override da destra a sinistra") << QByteArray("x\xe2\x80\xae"
                                                                     "fdp.exe")
                                                       << QByteArray("x?fdp.exe");
        QTest::newRow("incorporamento e isolamento") << QByteArray("\xe2\x80\xaa"
                                                                   "a\xe2\x81\xa6"
                                                                   "b\xe2\x81\xa9")
                                                     << QByteArray("?a?b?");
        QTest::newRow("sequenza troncata")
            << QByteArray("a\xe2\x80") << QByteArray("a\xef\xbf\xbd\xef\xbf\xbd");
    }
    void leggibile()
    {
        QFETCH(QByteArray, testo);
        QFETCH(QByteArray, letto);
        QCOMPARE(QByteArray::fromStdString(soldelle::leggibile(testo.toStdString())), letto);
    }

private:
    std::vector<QByteArray> prima;
};

QTEST_APPLESS_MAIN(TestAvvio)
#include "tst_avvio.moc"
