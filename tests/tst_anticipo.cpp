// The early reading of the font configuration: it reads under a locale of
// its own, never the process locale the application's construction sets,
// on its thread and in line alike. The C library's localeconv, which
// fontconfig's number parser calls, is taken over here to see who asks and
// under which locale; the configuration read holds a number to parse.
#include "anticipo.h"

#include <QtTest>

#include <dlfcn.h>
#include <fontconfig/fontconfig.h>
#include <locale.h>

#include <atomic>
#include <cstring>
#include <mutex>
#include <thread>
#include <vector>

namespace {

struct Chiamata {
    std::thread::id thread;
    bool localeProprio;
    std::string separatore;
};

std::mutex mutex;
std::vector<Chiamata> chiamate;

} // namespace

// Found before the C library's by every library of the process.
extern "C" struct lconv *localeconv()
{
    using Originale = struct lconv *(*)();
    static const auto originale = reinterpret_cast<Originale>(::dlsym(RTLD_NEXT, "localeconv"));
    struct lconv *const valori = originale();
    const std::lock_guard blocco(mutex);
    chiamate.push_back({std::this_thread::get_id(), ::uselocale(locale_t(nullptr)) != LC_GLOBAL_LOCALE,
                        valori->decimal_point});
    return valori;
}

class TestAnticipo : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QVERIFY(configurazione.open());
        configurazione.write(R"(<?xml version="1.0"?>
<!DOCTYPE fontconfig SYSTEM "urn:fontconfig:fonts.dtd">
<fontconfig>
  <match target="pattern"><edit name="pixelsize" mode="assign"><double>12.5</double></edit></match>
</fontconfig>
)");
        configurazione.close();
        qputenv("FONTCONFIG_FILE", QFile::encodeName(configurazione.fileName()));
    }
    void cleanup()
    {
        qunsetenv("DESKTOP_STARTUP_ID");
        FcFini(); // the next reading starts from nothing again
    }

    void localeProprio_data()
    {
        QTest::addColumn<bool>("inLinea");
        QTest::newRow("sul suo thread") << false;
        QTest::newRow("in linea, avviato con la notifica d'avvio") << true;
    }
    void localeProprio()
    {
        QFETCH(bool, inLinea);
        if (inLinea)
            qputenv("DESKTOP_STARTUP_ID", "prova_TIME0");
        {
            const std::lock_guard blocco(mutex);
            chiamate.clear();
        }
        soldelle::CaratteriInAnticipo lettura;
        QCOMPARE(lettura.aParte(), !inLinea);
        lettura.attendi();

        const std::lock_guard blocco(mutex);
        QVERIFY2(!chiamate.empty(), "the reading parsed no number: the case shows nothing");
        for (const auto &c : chiamate) {
            QCOMPARE(c.thread == std::this_thread::get_id(), inLinea);
            QVERIFY(c.localeProprio);
            QCOMPARE(c.separatore, ".");
        }
    }

private:
    QTemporaryFile configurazione;
};

QTEST_APPLESS_MAIN(TestAnticipo)
#include "tst_anticipo.moc"
