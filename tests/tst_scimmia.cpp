// The live window under 20,000 random clicks and key presses: after every
// one the fields, the coin pictures and the drill's counts must still tell
// one story, and the process must stop growing once warm. What a press
// inside the feedback pause does is tst_tastiera's duranteLaPausa (the
// window) and tst_esercizio's (the drill).
#include "finestravera.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QtTest>

#include <unistd.h>

#include <algorithm>
#include <array>
#include <deque>
#include <functional>
#include <random>
#include <vector>

#if defined(__SANITIZE_ADDRESS__)
#define SCIMMIA_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define SCIMMIA_ASAN 1
#endif
#endif
#ifdef SCIMMIA_ASAN
// GCC ships no header for it, though its libasan has it like Clang's.
extern "C" std::size_t __sanitizer_get_current_allocated_bytes();
#endif

using namespace soldelle;
using namespace soldelle::prova;
using namespace std::chrono_literals;

namespace {

constexpr int numeroClic = 20000;
constexpr int fineRiscaldamento = 5000;
constexpr qint64 crescitaTollerata = 1024 * 1024; // some 40 times what a sound build shows

// One seed drives the monkey's choices and the window's coin sets, so it
// replays a whole run.
std::uint32_t seme()
{
    bool ok = false;
    const auto scelto = qEnvironmentVariable("SOLDELLE_SEME").toUInt(&ok);
    return ok ? scelto : 20240611u;
}

// Under AddressSanitizer the resident size is mostly the quarantine of freed
// blocks, which keeps filling for a long while by design, so the live heap
// stands in for it there.
qint64 memoria()
{
#ifdef SCIMMIA_ASAN
    return static_cast<qint64>(__sanitizer_get_current_allocated_bytes());
#else
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly))
        return -1;
    const auto campi = statm.readAll().split(' ');
    return campi.size() > 1 ? campi[1].toLongLong() * sysconf(_SC_PAGESIZE) : -1;
#endif
}

// An amount typed with the keypad's comma, in cents; the amount text never
// has more than two decimals.
int centesimi(const QString &importo)
{
    const auto parti = importo.split(QLatin1Char(','));
    const int decimali = parti.size() > 1 ? parti[1].leftJustified(2, QLatin1Char('0')).toInt() : 0;
    return parti[0].toInt() * 100 + decimali;
}

// Whether an entry of digits and commas is worth the coins, by a rule of the
// monkey's own rather than the drill's: at most one comma, the whole euros
// written as numbers are (a lone 0 for none), and after the comma the cents
// as two digits, a final 0 left out at will and further zeros added at will.
bool valeLeMonete(const QString &voce, int centesimi)
{
    const auto parti = voce.split(QLatin1Char(','));
    if (parti.size() > 2 || parti[0] != QString::number(centesimi / 100))
        return false;
    const QString cent = QStringLiteral("%1").arg(centesimi % 100, 2, 10, QLatin1Char('0'));
    const QString decimali = (parti.size() == 2 ? parti[1] : QString()).leftJustified(2, QLatin1Char('0'));
    return decimali.startsWith(cent) && decimali.mid(2).count(QLatin1Char('0')) == decimali.size() - 2;
}

// The verdict on so many correct answers out of ten.
QString giudizioAtteso(int esatte)
{
    static const QStringList giudizi{"NON SUFFICIENTE", "NON SUFFICIENTE", "NON SUFFICIENTE",
                                     "NON SUFFICIENTE", "NON SUFFICIENTE", "SCARSO",
                                     "SUFFICIENTE",     "DISCRETO",        "BUONO",
                                     "DISTINTO",        "OTTIMO"};
    return giudizi.value(esatte, QStringLiteral("(no verdict for %1)").arg(esatte));
}

// The drill just before an "Ok".
struct PrimaDellOk {
    int esatte = 0, errate = 0;
    QStringList monete;
    QString voce;
    bool giusta = false; // by valeLeMonete
};

} // namespace

class TestScimmia : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void clicCasuali();
    void cleanupTestCase();

private:
    bool probabile(double p) { return std::bernoulli_distribution(p)(caso); }
    template <typename T> T *uno(const std::vector<T *> &tra)
    {
        return tra[std::uniform_int_distribution<std::size_t>(0, tra.size() - 1)(caso)];
    }

    void passo();
    void pianifica();
    void premi(QPushButton *p, const std::function<void()> &come = {});
    void tastoCasuale();
    void clicAltrove();
    void segnala(const QString &errore);
    QString incoerenza() const;
    void annota(const QString &clic);

    std::unique_ptr<Form1> f;
    std::mt19937 caso;

    std::vector<QPushButton *> tasti; // "0" to "9" and ","
    std::vector<QPushButton *> pulsanti;
    std::vector<QWidget *> altri; // every control but the buttons
    QPushButton *ok = nullptr, *ancora = nullptr, *correzione = nullptr;
    std::array<QLineEdit *, 8> text{}; // text[1] is Text1

    // What the clicks so far should have led to.
    QString voce;               // typed since the last judged answer
    int giudicate = 0;          // answers judged since the start or the last "Ancora"
    int esatte = 0, errate = 0; // of those, by valeLeMonete
    bool ricominciata = false;
    int esatteAlGiudizio = -1;
    PrimaDellOk ultimoOk;
    std::deque<QPushButton *> coda; // the keys of a correct answer, then "Ok"
    QString guasto;                 // the first inconsistency seen between two checks

    std::deque<QString> registro;
    int giudizi = 0, ripartenze = 0, corrette = 0, sbagliate = 0, altrove = 0, tastiPremuti = 0;
};

void TestScimmia::initTestCase()
{
    const auto s = seme();
    qInfo("seed %u (SOLDELLE_SEME=<n> replays the run)", s);
    caso.seed(s);

    f = std::make_unique<Form1>(std::make_unique<CasoSeme>(s));
    // Short enough for thousands of answers.
    f->impostaDurataPausa(1ms);
    f->show();
    QVERIFY2(QTest::qWaitForWindowExposed(f.get()), "the window was not exposed");
    // Key presses go to the focus, which only an active window has.
    f->activateWindow();
    QVERIFY2(QTest::qWaitForWindowActive(f.get()), "the window did not become active");

    for (auto *tasto : tastiera(*f))
        tasti.push_back(tasto);
    ok = f->findChild<QPushButton *>("Command1");
    ancora = f->findChild<QPushButton *>("Command13");
    correzione = f->findChild<QPushButton *>("Command14");
    pulsanti = tasti;
    pulsanti.push_back(ok);
    pulsanti.push_back(ancora);
    pulsanti.push_back(correzione);
    for (std::size_t i = 0; i < pulsanti.size(); ++i)
        QVERIFY2(pulsanti[i], qPrintable(QStringLiteral("button %1 of the monkey's list missing").arg(i)));
    for (int i = 1; i <= 7; ++i) {
        text[i] = f->findChild<QLineEdit *>(QStringLiteral("Text%1").arg(i));
        QVERIFY2(text[i], qPrintable(QStringLiteral("no field Text%1").arg(i)));
    }
    for (auto *w : f->findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
        if (!qobject_cast<QPushButton *>(w))
            altri.push_back(w);
}

void TestScimmia::cleanupTestCase()
{
    f.reset();
}

void TestScimmia::clicCasuali()
{
    QVERIFY2(incoerenza().isEmpty(), qPrintable(incoerenza()));
    QElapsedTimer orologio;
    orologio.start();
    qint64 dopoRiscaldamento = 0;
    for (int n = 1; n <= numeroClic; ++n) {
        passo();
        if (guasto.isEmpty())
            segnala(incoerenza());
        if (!guasto.isEmpty())
            QFAIL(qPrintable(QStringLiteral("click %1 (seed %2): %3\nlast clicks: %4")
                                 .arg(n)
                                 .arg(seme())
                                 .arg(guasto, QStringList(registro.begin(), registro.end()).join(' '))));
        if (n == fineRiscaldamento) {
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            dopoRiscaldamento = memoria();
        }
    }
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    const auto allaFine = memoria();
    qInfo("%d clicks in %lld ms: %d verdicts, %d restarts, %d correct and %d wrong answers, "
          "%d off the buttons, %d keys; memory %lld then %lld bytes",
          numeroClic, orologio.elapsed(), giudizi, ripartenze, corrette, sbagliate, altrove, tastiPremuti,
          dopoRiscaldamento, allaFine);

    // A monkey that never got anywhere would prove nothing.
    QVERIFY2(giudizi >= 100 && ripartenze >= 100, "too few games played to the verdict");
    QVERIFY2(corrette >= 500, "too few correct answers");
    QVERIFY2(sbagliate >= 500, "too few wrong answers");
    QVERIFY2(altrove >= 500, "too few clicks off the buttons");
    QVERIFY2(tastiPremuti >= 2000, "too few keys pressed");

    QVERIFY2(dopoRiscaldamento > 0 && allaFine > 0, "the memory in use could not be read");
    QVERIFY2(allaFine - dopoRiscaldamento <= crescitaTollerata,
             qPrintable(QStringLiteral("grew by %1 bytes").arg(allaFine - dopoRiscaldamento)));
}

void TestScimmia::passo()
{
    if (probabile(0.05))
        return clicAltrove();
    if (coda.empty() && probabile(0.2))
        return tastoCasuale();
    if (coda.empty() && probabile(0.04))
        return premi(correzione);
    if (ancora->isVisible() && probabile(0.15))
        return premi(ancora);
    if (coda.empty() && voce.isEmpty() && probabile(0.5))
        pianifica();
    if (!coda.empty()) {
        if (!probabile(0.03)) {
            auto *p = coda.front();
            coda.pop_front();
            if (!probabile(0.3))
                return premi(p);
            // The same answer typed on the keyboard.
            const auto testo = p == ok ? QStringLiteral("\r") : p->text();
            const auto codice = p == ok            ? Qt::Key_Return
                                : p->text() == "," ? Qt::Key_Comma
                                                   : Qt::Key(Qt::Key_0 + p->text().toInt());
            return premi(p, [this, codice, testo] {
                QTest::sendKeyEvent(QTest::Press, f->windowHandle(), codice, testo, {});
                QTest::sendKeyEvent(QTest::Release, f->windowHandle(), codice, testo, {});
            });
        }
        coda.clear(); // a slip of the finger, and the answer goes astray
    }
    if (probabile(voce.isEmpty() ? 0.03 : 0.2))
        return premi(ok);
    premi(uno(tasti));
}

void TestScimmia::pianifica()
{
    for (const QChar c : conVirgola(*f)) {
        const auto tasto = std::find_if(tasti.begin(), tasti.end(), [c](auto *t) { return t->text() == c; });
        if (tasto == tasti.end())
            return segnala(QStringLiteral("no key types '%1' of %2").arg(c).arg(conVirgola(*f)));
        coda.push_back(*tasto);
    }
    coda.push_back(ok);
}

void TestScimmia::premi(QPushButton *p, const std::function<void()> &come)
{
    const auto &e = f->esercizio();
    const bool giudicata = p == ok && !voce.isEmpty();
    if (giudicata) {
        // Counted before the click, as the pause already shows the count.
        ++giudicate;
        const auto monete = moneteVisibili(*f);
        ultimoOk = {e.esatte(), e.errate(), monete, voce, valeLeMonete(voce, centesimiDi(monete))};
        ++(ultimoOk.giusta ? esatte : errate);
    }
    annota(p->text());
    if (come)
        come();
    else
        QTest::mouseClick(p, Qt::LeftButton);
    // The pause ends from the event loop.
    while (e.inPausa())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);

    if (p == ancora) {
        ++ripartenze;
        giudicate = 0;
        ricominciata = true;
        esatte = errate = 0;
        esatteAlGiudizio = -1;
        voce.clear();
        coda.clear();
    } else if (giudicata) {
        voce.clear();
        const auto detta = QStringLiteral("\"%1\" for %2").arg(ultimoOk.voce, ultimoOk.monete.join(' '));
        if (ultimoOk.giusta) {
            ++corrette;
            if (e.esatte() != ultimoOk.esatte + 1 || e.errate() != ultimoOk.errate)
                segnala(QStringLiteral("the correct answer %1 was not counted as correct").arg(detta));
        } else {
            ++sbagliate;
            if (e.errate() != ultimoOk.errate + 1 || e.esatte() != ultimoOk.esatte)
                segnala(QStringLiteral("the wrong answer %1 was not counted as wrong").arg(detta));
            if (moneteVisibili(*f) != ultimoOk.monete)
                segnala(QStringLiteral("the wrong answer %1 changed the coins").arg(detta));
        }
        if (giudicate == 10) {
            ++giudizi;
            esatteAlGiudizio = esatte;
        }
    } else if (p == correzione) {
        voce.chop(1);
    } else if (p != ok && voce.size() < qsizetype(lunghezzaMassima)) {
        voce += p->text(); // a key beyond the entry's limit is ignored
    }
}

namespace {

// A key stroke as the toolkit delivers it (tasti::Tasto is what it means to the drill).
struct Battuta {
    Qt::Key codice;
    Qt::KeyboardModifiers modificatori;
    QString testo;
};

Battuta tastoA(std::mt19937 &caso)
{
    static const std::vector<Battuta> tutti = [] {
        std::vector<Battuta> t;
        for (int c = 0; c <= 9; ++c) {
            t.push_back({Qt::Key(Qt::Key_0 + c), {}, QString::number(c)});
            t.push_back({Qt::Key(Qt::Key_0 + c), Qt::KeypadModifier, QString::number(c)});
        }
        t.push_back({Qt::Key_Comma, {}, ","});
        t.push_back({Qt::Key_Period, {}, "."});
        t.push_back({Qt::Key_Period, Qt::KeypadModifier, "."});
        t.push_back({Qt::Key_Return, {}, "\r"});
        t.push_back({Qt::Key_Enter, Qt::KeypadModifier, "\r"});
        t.push_back({Qt::Key_Backspace, {}, "\b"});
        t.push_back({Qt::Key_Escape, {}, "\x1b"});
        t.push_back({Qt::Key_Tab, {}, "\t"});
        t.push_back({Qt::Key_Backtab, Qt::ShiftModifier, ""});
        t.push_back({Qt::Key_Space, {}, " "});
        t.push_back({Qt::Key_A, {}, "a"});
        t.push_back({Qt::Key_X, {}, "x"});
        return t;
    }();
    return tutti[std::uniform_int_distribution<std::size_t>(0, tutti.size() - 1)(caso)];
}

} // namespace

// A random key, through the window as a real one: the keys that stand for a
// button count as that button, Space as the button with the focus.
void TestScimmia::tastoCasuale()
{
    ++tastiPremuti;
    const auto t = tastoA(caso);
    const auto sola = [this, t] {
        QTest::sendKeyEvent(QTest::Press, f->windowHandle(), t.codice, t.testo, t.modificatori);
        QTest::sendKeyEvent(QTest::Release, f->windowHandle(), t.codice, t.testo, t.modificatori);
    };
    QPushButton *come = nullptr;
    if (t.testo.size() == 1 && t.testo[0].isDigit())
        come = tastoPer(*f, t.testo[0]);
    else if (t.testo == "," || t.testo == ".")
        come = tastoPer(*f, QLatin1Char(','));
    else if (t.codice == Qt::Key_Return || t.codice == Qt::Key_Enter)
        // On "Ancora", with nothing typed, Enter is that button's.
        come = QApplication::focusWidget() == ancora && text[3]->text().isEmpty() ? ancora : ok;
    else if (t.codice == Qt::Key_Backspace)
        come = correzione;
    else if (t.codice == Qt::Key_Space)
        come = qobject_cast<QPushButton *>(QApplication::focusWidget());
    if (come && t.codice == Qt::Key_Space)
        // Space is Qt's own, sent to the button as Qt's tests do: through
        // the window it is sometimes lost after a click off the buttons.
        return premi(come, [come] { QTest::keyClick(come, Qt::Key_Space); });
    if (come)
        return premi(come, sola);
    annota(QLatin1Char('<') + t.testo.toHtmlEscaped() + QLatin1Char('>'));
    if (t.codice == Qt::Key_Escape)
        voce.clear();
    sola();
}

void TestScimmia::clicAltrove()
{
    std::vector<QWidget *> visibili;
    for (auto *w : altri)
        if (w->isVisible() && !w->geometry().isEmpty())
            visibili.push_back(w);
    const auto r = uno(visibili)->geometry();
    const QPoint punto(std::uniform_int_distribution(r.left(), r.right())(caso),
                       std::uniform_int_distribution(r.top(), r.bottom())(caso));
    // Through the window, as a real click: it reaches whatever lies on top
    // there, and a disabled field takes it without a warning.
    auto *colpito = f->childAt(punto);
    if (auto *p = qobject_cast<QPushButton *>(colpito))
        return premi(p, [this, punto] { QTest::mouseClick(f->windowHandle(), Qt::LeftButton, {}, punto); });
    ++altrove;
    annota(QLatin1Char('@') + (colpito ? colpito->objectName() : QStringLiteral("Form1")));
    QTest::mouseClick(f->windowHandle(), Qt::LeftButton, {}, punto);
}

void TestScimmia::segnala(const QString &errore)
{
    if (guasto.isEmpty())
        guasto = errore;
}

QString TestScimmia::incoerenza() const
{
    const auto &e = f->esercizio();
    const int turno = giudicate + 1;
    const bool giudizio = turno > 10;
    const auto conto = [&](int n) { return n > 0 || ricominciata ? QString::number(n) : QString(); };
    QStringList errori;
    const auto verifica = [&](const QString &cosa, const auto &visto, const auto &atteso) {
        if (visto != atteso)
            errori << QStringLiteral("%1 is \"%2\", expected \"%3\"").arg(cosa).arg(visto).arg(atteso);
    };

    verifica(QStringLiteral("inPausa()"), e.inPausa(), false);
    verifica(QStringLiteral("esatte()"), e.esatte(), esatte);
    verifica(QStringLiteral("errate()"), e.errate(), errate);
    verifica(QStringLiteral("turno()"), e.turno(), turno);
    verifica(QStringLiteral("Text4"), text[4]->text(), QString::number(turno == 11 ? 10 : turno));
    verifica(QStringLiteral("Text5"), text[5]->text(), conto(esatte));
    verifica(QStringLiteral("Text6"), text[6]->text(), conto(errate));
    verifica(QStringLiteral("Text3"), text[3]->text(), voce);
    verifica(QStringLiteral("risposta()"), QString::fromStdString(e.risposta()), voce);
    const auto visibili = moneteVisibili(*f);
    verifica(QStringLiteral("visible pictures"), visibili.join(' '), moneteAttese(e).join(' '));
    verifica(QStringLiteral("cents on show"), centesimiDi(visibili), centesimi(conVirgola(*f)));
    verifica(QStringLiteral("Text1 visible"), text[1]->isVisible(), false);
    verifica(QStringLiteral("Text2 visible"), text[2]->isVisible(), false);
    verifica(QStringLiteral("Text7 visible"), text[7]->isVisible(), giudizio);
    verifica(QStringLiteral("Command13 visible"), ancora->isVisible(), giudizio);
    if (giudizio)
        verifica(QStringLiteral("Text7"), text[7]->text(), giudizioAtteso(esatteAlGiudizio));
    return errori.join(QStringLiteral("; "));
}

void TestScimmia::annota(const QString &clic)
{
    registro.push_back(clic);
    if (registro.size() > 40)
        registro.pop_front();
}

QTEST_MAIN(TestScimmia)
#include "tst_scimmia.moc"
