// The early reading of the font configuration: it reads under a locale of
// its own, never the process locale the application's construction sets,
// on its thread and in line alike; and the program's start sets the process
// locale before that thread starts. The C library's localeconv, which
// fontconfig's number parser calls, is taken over here to see who asks and
// under which locale; the configuration read holds a number to parse.
// pthread_create is taken over too, to see the process locale each thread
// starts under.
#include "anticipo.h"
#include "avvio.h"

#include <QtTest>

#include <dlfcn.h>
#include <fontconfig/fontconfig.h>
#include <locale.h>
#include <pthread.h>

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
std::atomic<bool> osservaThread = false;
std::vector<std::string> localiDeiThread; // the process locale as each thread started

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

extern "C" int pthread_create(pthread_t *thread, const pthread_attr_t *attr, void *(*routine)(void *),
                              void *arg) noexcept
{
    using Originale = int (*)(pthread_t *, const pthread_attr_t *, void *(*)(void *), void *);
    static const auto originale = reinterpret_cast<Originale>(::dlsym(RTLD_NEXT, "pthread_create"));
    if (osservaThread) {
        const std::lock_guard blocco(mutex);
        localiDeiThread.emplace_back(::setlocale(LC_ALL, nullptr));
    }
    return originale(thread, attr, routine, arg);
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

    void localeDelProcessoPrima()
    {
        // The program's start: the process locale comes from the environment
        // before the reading's thread starts, not while it runs.
        qputenv("LC_ALL", "C.UTF-8");
        qputenv("QT_QPA_PLATFORM", "offscreen");
        int argc = 1;
        char nome[] = "tst_anticipo";
        char *argv[] = {nome, nullptr};
        osservaThread = true;
        const auto app = soldelle::avvia(argc, argv);
        osservaThread = false;
        QVERIFY(app);
        const std::string locale = ::setlocale(LC_ALL, nullptr);
        QVERIFY2(locale != "C", "the environment's locale is the C locale: the case shows nothing");
        const std::lock_guard blocco(mutex);
        QVERIFY2(!localiDeiThread.empty(), "no thread started");
        for (const auto &l : localiDeiThread)
            QVERIFY2(l == locale, ("a thread started under the locale " + l + ", not " + locale).c_str());
    }

private:
    QTemporaryFile configurazione;
};

QTEST_APPLESS_MAIN(TestAnticipo)
#include "tst_anticipo.moc"
