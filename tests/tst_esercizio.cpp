// The turn cycle, the judging of answers and what each key does, driven
// through a recording fake of the window.
#include "comandi.h"
#include "disposizione.h"
#include "elenco.h"
#include "finestrafinta.h"

#include <QtTest>

using namespace soldelle;
using namespace soldelle::prova;
using C = Controllo;
using N = tasti::Nome;

namespace {

// Each place counts the coins of one kind, from 2 euro down to 1 cent: 2 euro, 1 euro, 50, 20, 10,
// 5, 2 and 1 cent. So {1, 1, ...} is 2 + 1 = 3 euro.
const Serie treEuro{1, 1, 0, 0, 0, 0, 0, 0};       // 3
const Serie dueECinquanta{1, 0, 1, 0, 0, 0, 0, 0}; // 2,5
// Two of each of the eight kinds: 2 x 3,88 = 7,76, the highest amount among the sets used here.
const Serie tutte{2, 2, 2, 2, 2, 2, 2, 2};         // 7,76
const Serie nessuna{};                             // 0

// One drill over a fake window, with the draws it will make.
struct Banco {
    explicit Banco(std::vector<Serie> serie = {treEuro, dueECinquanta}, std::string separatore = ",")
    {
        auto fisso = std::make_unique<CasoFisso>(std::move(serie));
        caso = fisso.get();
        esercizio = std::make_unique<Esercizio>(finestra, std::move(separatore), std::move(fisso));
        esercizio->nuovoTurno();
    }
    // A key press as a window hands it over.
    Mossa premi(N nome, char32_t carattere = 0) { return soldelle::premi(*esercizio, {nome, carattere}); }
    // Types on the keyboard, and answers with Enter.
    void batti(const std::string &tasti)
    {
        for (const char c : tasti)
            premi(N::altro, static_cast<unsigned char>(c));
    }
    void rispondi(const std::string &tasti)
    {
        batti(tasti);
        premi(N::invio);
    }
    void rispondiGiusto() { rispondi(finestra.leggi(C::Text1)); }
    void rispondiSbagliato() { rispondi("99"); }
    std::string testo(C c) const { return finestra.leggi(c); }
    // A click on the button of the layout's row of that name.
    void clic(std::string_view nome)
    {
        esegui(*esercizio, disposizione::voci[disposizione::posizione(nome)]);
    }

    // Declared before the drill, which writes to this very object: members are destroyed in
    // reverse order, so the window outlives the drill.
    FinestraFinta finestra;
    // Not owned; it points into the drill and is valid only as long as esercizio is.
    CasoFisso *caso = nullptr;
    std::unique_ptr<Esercizio> esercizio;
};

std::set<Controllo> immaginiPer(const Serie &serie)
{
    std::set<Controllo> attese;
    for (std::size_t posto = 0; const auto &taglio : tagli) {
        const int quanti = serie[posto++];
        if (quanti >= 1)
            attese.insert(taglio.primo);
        if (quanti >= 2)
            attese.insert(taglio.secondo);
    }
    return attese;
}

// Keeps only the coin pictures among the visible controls, for comparison with immaginiPer.
std::set<Controllo> immaginiVisibili(const FinestraFinta &finestra)
{
    std::set<Controllo> visibili;
    // Relies on the order of the Controllo enumerators, with the coin pictures running from Image9
    // on. A control of another sort placed after Image9 would be counted as a coin as soon as it
    // was visible.
    for (const auto c : finestra.visibili)
        if (c >= C::Image9)
            visibili.insert(c);
    return visibili;
}

} // namespace

class TestEsercizio : public QObject {
    Q_OBJECT

private slots:
    void avvio()
    {
        Banco banco;
        QCOMPARE(banco.esercizio->turno(), 1);
        QCOMPARE(banco.testo(C::Text4), "1");
        QCOMPARE(banco.testo(C::Text1), "3");
        QCOMPARE(immaginiVisibili(banco.finestra), immaginiPer(treEuro));
        // Both counts are blank until their first answer, whereas a restarted game shows "0" for
        // them (see ancora).
        QCOMPARE(banco.testo(C::Text5), "");
        QCOMPARE(banco.testo(C::Text6), "");
        QVERIFY(!banco.finestra.visibile(C::Text2) && !banco.finestra.visibile(C::Text7));
    }

    void immaginiDellaSerie()
    {
        // All coins, then none after a correct answer: nothing of the first
        // heap may stay behind.
        Banco banco({tutte, nessuna});
        QCOMPARE(banco.testo(C::Text1), "7,76");
        QCOMPARE(immaginiVisibili(banco.finestra).size(), std::size_t(16));
        banco.rispondiGiusto();
        QCOMPARE(banco.testo(C::Text1), "0");
        QCOMPARE(immaginiVisibili(banco.finestra).size(), std::size_t(0));
    }

    void tasti()
    {
        Banco banco;
        banco.batti("2,5");
        QCOMPARE(banco.testo(C::Text3), "2,5");
        QCOMPARE(banco.esercizio->risposta(), "2,5");
        banco.batti(",,0");
        QCOMPARE(banco.testo(C::Text3), "2,5,,0");
    }

    // The entry takes lunghezzaMassima characters; a key beyond them is
    // ignored, so "Ok" judges the kept ones. '<' stands for the correction
    // key in the keys column.
    void lunghezza_data()
    {
        QTest::addColumn<QString>("tasti");
        QTest::addColumn<QString>("mostrato");
        QTest::addColumn<int>("esatte");
        // Copies both texts into QStrings at once, so a row may pass a pointer into a temporary,
        // as the thousand-key row does.
        const auto riga = [](const char *nome, const char *tasti, const char *mostrato, int esatte) {
            QTest::newRow(nome) << QString::fromLatin1(tasti) << QString::fromLatin1(mostrato) << esatte;
        };
        // "3", the comma and ten zeros make exactly 12 characters, and trailing zero decimals do
        // not change the amount, so the answer is right.
        riga("fino al limite", "3,0000000000", "3,0000000000", 1);
        // The 7 is the 13th key. Were it kept, the amount would no longer be 3 and the answer
        // would be wrong.
        riga("la cifra oltre il limite non conta", "3,00000000007", "3,0000000000", 1);
        riga("mille tasti", QByteArray(1000, '3').constData(), "333333333333", 0);
        // Twelve threes remain out of the thousand, and that number is not 3.
        riga("al limite, corretto e riscritto", "3,0000000000<<77", "3,0000000077", 0);
        // One correction leaves 11 characters, so the first 7 fits as the 12th and the second is
        // dropped.
        riga("al limite, corretto: uno solo riprende", "3,0000000000<77", "3,0000000007", 0);
    }
    void lunghezza()
    {
        QFETCH(QString, tasti);
        QFETCH(QString, mostrato);
        QFETCH(int, esatte);
        QCOMPARE(lunghezzaMassima, std::size_t(12)); // the README gives the number
        Banco banco;
        // Goes through the drill directly instead of Banco::scrivi, because '<' must call cancella
        // and not be typed.
        for (const QChar c : tasti)
            c == '<' ? banco.esercizio->cancella() : banco.esercizio->digita(c.toLatin1());
        QCOMPARE(QString::fromStdString(banco.testo(C::Text3)), mostrato);
        banco.esercizio->verifica();
        QCOMPARE(banco.esercizio->esatte(), esatte);
        // Exactly one answer was judged, so whatever is not right must be counted as wrong.
        QCOMPARE(banco.esercizio->errate(), 1 - esatte);
    }

    void correzione()
    {
        // A slip taken back leaves exactly what "Ok" then judges.
        Banco banco;
        banco.esercizio->cancella(); // nothing typed: nothing to take back
        QCOMPARE(banco.testo(C::Text3), "");
        banco.batti("37");
        banco.esercizio->cancella();
        QCOMPARE(banco.testo(C::Text3), "3");
        QCOMPARE(banco.esercizio->risposta(), "3");
        banco.esercizio->verifica();
        QCOMPARE(banco.esercizio->esatte(), 1);

        banco.batti("2,");
        banco.esercizio->svuota();
        QCOMPARE(banco.testo(C::Text3), "");
        banco.esercizio->verifica(); // an emptied entry is no answer
        QCOMPARE(banco.finestra.pause, 1);
        banco.rispondi("2,5");
        QCOMPARE(banco.esercizio->esatte(), 2);
    }

    void monetePerOgniSerie()
    {
        // Spoken once per set: a wrong answer keeps the set and says nothing
        // new; a right one, and a new game, bring a new list.
        Banco banco({treEuro, nessuna});
        const std::vector<std::string> prima{"Una moneta da 2 euro, una moneta da un euro"};
        QCOMPARE(banco.finestra.annunci, prima);
        banco.rispondiSbagliato();
        QCOMPARE(banco.finestra.annunci, prima);
        banco.rispondiGiusto();
        QCOMPARE(banco.finestra.annunci.size(), std::size_t(2));
        QCOMPARE(banco.finestra.annunci.back(), "Nessuna moneta");
        banco.clic("Command13");
        QCOMPARE(banco.finestra.annunci.size(), std::size_t(3));
    }

    // Entries the keypad can produce and how they are judged, under the
    // comma of an Italian locale and the point of an English one.
    void confronto_data();
    // Only declared here; the table and the check are defined after the class. They must still be
    // slots of it, or QtTest would not run them.
    void confronto();

    void attesoRiscrittoUnaVolta()
    {
        // Under "." the expected text is rewritten with the comma and kept so
        // for the retries on the same set.
        Banco banco({dueECinquanta}, ".");
        QCOMPARE(banco.testo(C::Text1), "2.5");
        // A wrong answer is needed first: it makes judging rewrite "2.5" as "2,5" while the set
        // stays. The retry then has to be judged correctly against the rewritten text.
        banco.rispondi("25");
        QCOMPARE(banco.esercizio->errate(), 1);
        QCOMPARE(banco.testo(C::Text1), "2,5");
        banco.rispondi("2,50");
        QCOMPARE(banco.esercizio->esatte(), 1);
    }

    void separatoreCambiato()
    {
        // Drawn under the comma, then told the point: the set's amount is
        // written and judged under the point, on this set and the next.
        Banco banco({dueECinquanta, dueECinquanta}, ",");
        QCOMPARE(banco.testo(C::Text1), "2,5");
        // Takes effect at once on the amount already shown, without waiting for the next draw.
        banco.esercizio->cambiaSeparatore(".");
        QCOMPARE(banco.testo(C::Text1), "2.5");
        // The learner's key is still the comma: the separator changes how the amount is written,
        // not how it is typed.
        banco.rispondi("2,5");
        QCOMPARE(banco.esercizio->esatte(), 1);
        QCOMPARE(banco.testo(C::Text1), "2.5");
    }

    void rispostaEsatta()
    {
        Banco banco;
        int pauseViste = 0;
        bool esitoVisibile = false;
        std::string esito, esatte, voce;
        // Runs inside rispondi, while the feedback is on. The values are copied here because by
        // the time rispondi returns the entry is empty, the feedback is hidden and the next turn
        // has begun.
        banco.finestra.durantePausa = [&] {
            ++pauseViste;
            esitoVisibile = banco.finestra.visibile(C::Text2);
            esito = banco.testo(C::Text2);
            // The count goes up before the pause, while the turn number changes only after it.
            esatte = banco.testo(C::Text5);
            voce = banco.testo(C::Text3);
        };
        banco.rispondi("3");
        QCOMPARE(pauseViste, 1);
        QVERIFY(esitoVisibile);
        QCOMPARE(esito, "ESATTO!!");
        QCOMPARE(esatte, "1");
        QCOMPARE(voce, "3"); // the judged entry stays visible
        QCOMPARE(banco.esercizio->turno(), 2);
        QCOMPARE(banco.testo(C::Text4), "2");
        QCOMPARE(banco.testo(C::Text3), "");
        QCOMPARE(banco.esercizio->risposta(), "");
        QVERIFY(!banco.finestra.visibile(C::Text2));
        QCOMPARE(banco.testo(C::Text1), "2,5");
        QCOMPARE(immaginiVisibili(banco.finestra), immaginiPer(dueECinquanta));
    }

    void sbagliataPoiEsatta()
    {
        Banco banco;
        std::string esito, voce;
        banco.finestra.durantePausa = [&] {
            esito = banco.testo(C::Text2);
            voce = banco.testo(C::Text3);
        };
        banco.rispondi("4");
        // Removed so that the second answer does not overwrite the texts recorded for the first.
        banco.finestra.durantePausa = nullptr;
        QCOMPARE(esito, "ERRATO!!");
        QCOMPARE(voce, "4");
        QCOMPARE(banco.testo(C::Text3), ""); // the retry starts from an empty entry
        QCOMPARE(banco.esercizio->risposta(), "");
        // A wrong answer uses up a turn too; only the set stays the same.
        QCOMPARE(banco.esercizio->turno(), 2);
        QCOMPARE(banco.testo(C::Text6), "1");
        QCOMPARE(banco.testo(C::Text5), "");
        QCOMPARE(banco.testo(C::Text1), "3"); // same set again
        // semine counts the sets drawn: the retry draws none, and the right answer below brings
        // the second.
        QCOMPARE(banco.caso->semine, std::size_t(1));
        banco.rispondi("3");
        QCOMPARE(banco.esercizio->turno(), 3);
        QCOMPARE(banco.testo(C::Text5), "1");
        QCOMPARE(banco.testo(C::Text6), "1");
        QCOMPARE(banco.caso->semine, std::size_t(2));
    }

    void giudizio_data()
    {
        QTest::addColumn<int>("esatte");
        QTest::addColumn<QString>("giudizio");
        const char *giudizi[] = {"NON SUFFICIENTE", "NON SUFFICIENTE", "NON SUFFICIENTE", "NON SUFFICIENTE",
                                 "NON SUFFICIENTE", "SCARSO",          "SUFFICIENTE",     "DISCRETO",
                                 "BUONO",           "DISTINTO",        "OTTIMO"};
        for (int n = 0; n <= 10; ++n)
            QTest::addRow("%d esatte", n) << n << giudizi[n];
    }
    void giudizio()
    {
        QFETCH(int, esatte);
        QFETCH(QString, giudizio);
        QCOMPARE(QString::fromUtf8(giudizioPer(esatte)), giudizio);
    }

    void partita()
    {
        // One whole game by the keys, every rule on the way: a right answer
        // draws a new set, a wrong one keeps it; the tenth answer brings the
        // verdict, heard with its score before it shows, and "Ancora" with
        // the focus; play goes on against the last set with no second
        // verdict; "Ancora" starts afresh, keys typed at the verdict gone.
        Banco banco;
        const int esatte = 6;
        for (int n = 0; n < 10; ++n) {
            const auto turno = std::to_string(n + 1);
            QVERIFY2(banco.testo(C::Text4) == turno, banco.testo(C::Text4).c_str());
            QVERIFY2(!banco.finestra.visibile(C::Text7) && !banco.finestra.visibile(C::Command13),
                     turno.c_str());
            QVERIFY2(!banco.finestra.fuoco, turno.c_str());
            const auto serie = banco.testo(C::Text1);
            const auto semine = banco.caso->semine;
            const bool giusta = n % 2 == 0 || n == 9;
            if (n == 0) {
                // A slip taken back, and Enter on nothing, cost no turn.
                banco.batti("37");
                banco.premi(N::indietro);
                banco.premi(N::esci);
                banco.premi(N::invio);
                QCOMPARE(banco.esercizio->turno(), 1);
            }
            giusta ? banco.rispondiGiusto() : banco.rispondiSbagliato();
            QCOMPARE(banco.caso->semine, semine + (giusta && n < 9 ? 1 : 0));
            if (!giusta)
                QCOMPARE(banco.testo(C::Text1), serie);
            QCOMPARE(banco.testo(C::Text3), "");
        }
        QCOMPARE(banco.esercizio->esatte(), esatte);
        QCOMPARE(banco.testo(C::Text5), std::to_string(esatte));
        QCOMPARE(banco.testo(C::Text6), std::to_string(10 - esatte));
        QCOMPARE(banco.testo(C::Text4), "10");
        QCOMPARE(banco.testo(C::Text7), std::string(giudizioPer(esatte)));
        QVERIFY(banco.finestra.visibile(C::Text7) && banco.finestra.visibile(C::Command13));
        QCOMPARE(banco.finestra.giudizi, std::vector{letturaGiudizio(esatte, 10)});
        QVERIFY2(banco.finestra.fuoco == C::Command13, "the focus is not on \"Ancora\"");

        // A typed answer is judged against the last set, even with the focus
        // on "Ancora".
        const auto atteso = banco.testo(C::Text1);
        banco.rispondiSbagliato();
        QCOMPARE(banco.esercizio->errate(), 10 - esatte + 1);
        QCOMPARE(banco.testo(C::Text4), "12");
        QCOMPARE(banco.testo(C::Text1), atteso);
        QCOMPARE(banco.testo(C::Text7), std::string(giudizioPer(esatte)));
        QCOMPARE(banco.finestra.giudizi.size(), std::size_t(1));
        QVERIFY(banco.finestra.visibile(C::Text7) && banco.finestra.visibile(C::Command13));

        const auto semine = banco.caso->semine;
        banco.batti("12");
        banco.clic("Command13");
        QCOMPARE(banco.esercizio->turno(), 1);
        QCOMPARE(banco.testo(C::Text4), "1");
        QCOMPARE(banco.testo(C::Text5), "0");
        QCOMPARE(banco.testo(C::Text6), "0");
        QCOMPARE(banco.esercizio->esatte() + banco.esercizio->errate(), 0);
        QCOMPARE(banco.testo(C::Text3), "");
        QCOMPARE(banco.esercizio->risposta(), "");
        QCOMPARE(banco.caso->semine, semine + 1);
        QVERIFY(!banco.finestra.visibile(C::Text7) && !banco.finestra.visibile(C::Command13));
        QVERIFY(!banco.finestra.visibile(C::Text2));
        banco.premi(N::invio); // nothing stale left to judge
        QCOMPARE(banco.esercizio->turno(), 1);
    }

    // Each key of the game, after what the entry held: what it leaves there,
    // whether it was judged, and which button shows pressed ("" for none).
    // A key the drill does not take leaves all to the toolkit.
    void tasto_data()
    {
        QTest::addColumn<QString>("prima");
        QTest::addColumn<int>("nome");
        QTest::addColumn<uint>("carattere");
        QTest::addColumn<QString>("modificatore");
        QTest::addColumn<bool>("presa");
        QTest::addColumn<QString>("premuto");
        QTest::addColumn<QString>("dopo");
        QTest::addColumn<int>("giudicate");
        const auto riga = [](const char *nome, const char *prima, N n, char32_t c, const char *premuto,
                             const char *dopo, int giudicate = 0, bool presa = true, const char *mod = "") {
            QTest::newRow(nome) << prima << int(n) << uint(c) << mod << presa << premuto << dopo << giudicate;
        };
        riga("cifra", "", N::altro, U'7', "Command8", "7");
        riga("zero", "1", N::altro, U'0', "Command11", "10");
        riga("cifra di un'altra scrittura", "", N::altro, U'\u0663', "Command4", "3");
        riga("virgola", "2", N::altro, U',', "Command12", "2,");
        riga("punto", "2", N::altro, U'.', "Command12", "2,");
        riga("decimale del tastierino", "2", N::decimale, U'\u066B', "Command12", "2,");
        riga("correzione", "12", N::indietro, 0, "Command14", "1");
        riga("correzione su vuota", "", N::indietro, 0, "Command14", "");
        riga("escape, che non ha un tasto", "12", N::esci, 0, "", "");
        riga("invio", "99", N::invio, 0, "Command1", "", 1);
        riga("invio su vuota", "", N::invio, 0, "Command1", "");
        riga("lettera", "1", N::altro, U'a', "", "1", 0, false);
        riga("spazio", "1", N::altro, U' ', "", "1", 0, false);
        riga("nessun carattere", "1", N::altro, 0, "", "1", 0, false);
        for (const char *mod : {"ctrl", "alt", "meta"}) {
            riga(qPrintable(QStringLiteral("cifra con %1").arg(mod)), "1", N::altro, U'2', "", "1", 0, false,
                 mod);
            riga(qPrintable(QStringLiteral("invio con %1").arg(mod)), "99", N::invio, 0, "", "99", 0, false,
                 mod);
        }
    }
    void tasto()
    {
        QFETCH(QString, prima);
        QFETCH(int, nome);
        QFETCH(uint, carattere);
        QFETCH(QString, modificatore);
        QFETCH(bool, presa);
        QFETCH(QString, premuto);
        QFETCH(QString, dopo);
        QFETCH(int, giudicate);
        Banco banco;
        banco.batti(prima.toStdString());
        QCOMPARE(QString::fromStdString(banco.testo(C::Text3)), prima);
        tasti::Pressione pressione{N(nome), char32_t(carattere)};
        pressione.ctrl = modificatore == "ctrl";
        pressione.alt = modificatore == "alt";
        pressione.meta = modificatore == "meta";
        const auto mossa = soldelle::premi(*banco.esercizio, pressione);
        QCOMPARE(mossa.presa, presa);
        QCOMPARE(QString::fromLatin1(mossa.premuto ? mossa.premuto->nome : ""), premuto);
        QCOMPARE(QString::fromStdString(banco.testo(C::Text3)), dopo);
        QCOMPARE(banco.esercizio->esatte() + banco.esercizio->errate(), giudicate);
    }

    // Enter stands for "Ancora" with the focus on it and nothing typed;
    // else it is "Ok", and a typed answer is judged.
    void invioSuAncora_data()
    {
        QTest::addColumn<bool>("suAncora");
        QTest::addColumn<QString>("scritto");
        QTest::addColumn<QString>("premuto");
        QTest::addColumn<int>("giudicate");
        QTest::newRow("su ancora") << true << ""
                                   << "Command13" << 0;
        QTest::newRow("su ancora con una risposta") << true << "99"
                                                    << "Command1" << 2;
        QTest::newRow("altrove") << false << ""
                                 << "Command1" << 1;
        QTest::newRow("altrove con una risposta") << false << "99"
                                                  << "Command1" << 2;
    }
    void invioSuAncora()
    {
        QFETCH(bool, suAncora);
        QFETCH(QString, scritto);
        QFETCH(QString, premuto);
        QFETCH(int, giudicate);
        Banco banco;
        banco.rispondiSbagliato();
        banco.finestra.mostra(C::Command13, true);
        if (suAncora)
            banco.finestra.daiFuoco(C::Command13);
        banco.batti(scritto.toStdString());
        const auto mossa = banco.premi(N::invio);
        QVERIFY(mossa.presa && mossa.premuto);
        QCOMPARE(QString::fromLatin1(mossa.premuto->nome), premuto);
        QCOMPARE(banco.esercizio->esatte() + banco.esercizio->errate(), giudicate);
        // A new game, or the one going on.
        QCOMPARE(banco.esercizio->turno(), giudicate == 0 ? 1 : giudicate + 1);
        QCOMPARE(banco.finestra.visibile(C::Command13), giudicate != 0);
    }

    // "Ok" on an empty entry does nothing at all: no feedback, no pause, no count and no turn used
    // up.
    void okSenzaRisposta()
    {
        Banco banco;
        banco.esercizio->verifica();
        QCOMPARE(banco.finestra.pause, 0);
        QCOMPARE(banco.esercizio->turno(), 1);
        QCOMPARE(banco.testo(C::Text5), "");
        QCOMPARE(banco.testo(C::Text6), "");
        QVERIFY(!banco.finestra.visibile(C::Text2));
    }

    void tastiDuranteLaPausa()
    {
        // Everything the learner presses while the feedback shows comes back
        // into the drill from inside the pause, and is ignored.
        // The keys are taken, so the toolkit does nothing else with them, and
        // no button shows pressed: none did anything.
        Banco banco;
        std::string voce;
        QStringList mosse;
        banco.finestra.durantePausa = [&] {
            for (const auto &[nome, c] : {std::pair{N::altro, U'7'}, std::pair{N::indietro, U'\0'},
                                          std::pair{N::esci, U'\0'}, std::pair{N::invio, U'\0'}}) {
                const auto mossa = banco.premi(nome, c);
                if (!mossa.presa || mossa.premuto)
                    mosse << QStringLiteral("key %1 %2")
                                 .arg(int(nome))
                                 .arg(mossa.presa ? mossa.premuto->nome : "not taken");
            }
            for (const char *pulsante : {"Command8", "Command14", "Command1", "Command13"})
                banco.clic(pulsante);
            voce = banco.testo(C::Text3);
        };
        banco.rispondi("3");
        QVERIFY2(mosse.isEmpty(), qPrintable(mosse.join("; ")));
        QCOMPARE(voce, "3");
        QCOMPARE(banco.finestra.pause, 1);
        QCOMPARE(banco.esercizio->esatte(), 1);
        QCOMPARE(banco.esercizio->errate(), 0);
        QCOMPARE(banco.esercizio->turno(), 2);
        QCOMPARE(banco.testo(C::Text3), "");
        QCOMPARE(banco.caso->semine, std::size_t(2));
    }

    void pausaCheFinisceDopo()
    {
        // The window calls back later, from its own event loop or a browser
        // timer: "Ok" returns with the feedback on, and keys pressed between
        // then and the call back are ignored too.
        Banco banco;
        banco.finestra.trattieni = true;
        banco.rispondi("3");
        QVERIFY(banco.esercizio->inPausa());
        QCOMPARE(banco.esercizio->turno(), 1);
        QCOMPARE(banco.testo(C::Text3), "3");
        banco.rispondi("9");
        banco.esercizio->cancella();
        banco.esercizio->svuota();
        banco.esercizio->ricomincia();
        QCOMPARE(banco.finestra.pause, 1);
        QCOMPARE(banco.esercizio->esatte(), 1);
        QCOMPARE(banco.testo(C::Text3), "3");
        banco.finestra.finePausa();
        QVERIFY(!banco.esercizio->inPausa());
        QCOMPARE(banco.esercizio->turno(), 2);
        QCOMPARE(banco.testo(C::Text3), "");
        QVERIFY(!banco.finestra.visibile(C::Text2));
        banco.batti("2");
        QCOMPARE(banco.testo(C::Text3), "2");
    }

    void chiusaDuranteLaPausa()
    {
        Banco banco;
        // Stands for a window closed during the feedback: the answer is judged, but the steps that
        // follow the pause are left out.
        banco.finestra.chiusa = true;
        banco.rispondi("3");
        // Nothing more is done to the window: no next turn, the feedback stays.
        QCOMPARE(banco.esercizio->turno(), 1);
        QCOMPARE(banco.testo(C::Text4), "1");
        QVERIFY(banco.finestra.visibile(C::Text2));
    }
};

// The whole euros must match exactly and at most one comma may follow them. Trailing zero decimals
// may be added, so 2,5 also accepts 2,50 and 2,500. The comma is the typed separator under every
// locale.
void TestEsercizio::confronto_data()
{
    QTest::addColumn<QString>("separatore");
    QTest::addColumn<Serie>("serie");
    QTest::addColumn<QString>("tasti");
    QTest::addColumn<bool>("accettata");
    // Text1 as judging finds it, when not the drawn amount: the drill writes
    // at most two decimals, but judging must not rely on it.
    QTest::addColumn<QString>("atteso");
    // 5 + 2 cents, for an amount whose first decimal is zero: 0,07 must not be confused with 0,7.
    const Serie settecent{0, 0, 0, 0, 0, 1, 1, 0};
    const Serie mezzo{0, 0, 1, 0, 0, 0, 0, 0};
    const Serie cinquecent{0, 0, 0, 0, 0, 1, 0, 0};
    struct Riga {
        const char *nome;
        const char *separatore;
        Serie serie;
        const char *tasti;
        bool accettata;
        const char *atteso = "";
    };
    const Riga righe[] = {
        {"2,5 come 2,5", ",", dueECinquanta, "2,5", true},
        {"2,5 con uno zero", ",", dueECinquanta, "2,50", true},
        {"2,5 con due zeri", ",", dueECinquanta, "2,500", true},
        {"3 intero", ",", treEuro, "3", true},
        {"3 con la virgola", ",", treEuro, "3,", true},
        {"3 con un decimale zero", ",", treEuro, "3,0", true},
        {"3 con due decimali zero", ",", treEuro, "3,00", true},
        {"0,07", ",", settecent, "0,07", true},
        {"0,07 con uno zero", ",", settecent, "0,070", true},
        {"zero", ",", nessuna, "0", true},
        {"zero con decimali", ",", nessuna, "0,00", true},
        {"punto: 2,5 con la virgola", ".", dueECinquanta, "2,5", true},
        {"punto: 0,05", ".", cinquecent, "0,05", true},
        {"punto: 3", ".", treEuro, "3", true},
        {"arabo: 2,5", "\u066B", dueECinquanta, "2,5", true},
        {"punto: tre decimali tagliati a due", ".", dueECinquanta, "2,56", true, "2.567"},
        {"virgola: tre decimali tagliati a due", ",", dueECinquanta, "0,12", true, "0,123"},
        {"arabo: tre decimali tagliati a due", "\u066B", dueECinquanta, "1,23", true, "1\u066B234"},

        {"3 non e 30", ",", treEuro, "30", false},
        {"zero non e 00", ",", nessuna, "00", false},
        {"senza zero iniziale", ",", mezzo, ",5", false},
        {"due virgole", ",", mezzo, ",,5", false},
        {"due virgole davanti allo zero", ",", mezzo, "0,,5", false},
        {"solo la virgola", ",", nessuna, ",", false},
        // Only one comma, and only after the whole euros, may go unanswered
        // by a decimal: a second one is a slip, wherever it falls.
        {"3 con due virgole", ",", treEuro, "3,,", false},
        {"3 con tre virgole", ",", treEuro, "3,,,", false},
        {"zero con due virgole", ",", nessuna, "0,,", false},
        {"2,5 con la virgola in fondo", ",", dueECinquanta, "2,5,", false},
        {"2,5 con uno zero e la virgola in fondo", ",", dueECinquanta, "2,50,", false},
        {"3,0 con la virgola in fondo", ",", treEuro, "3,0,", false},
        {"punto: 3 con due virgole", ".", treEuro, "3,,", false},
        {"importo sbagliato", ",", dueECinquanta, "2,4", false},
        {"cifre senza virgola", ",", dueECinquanta, "25", false},
        {"zero dopo uno zero centesimo", ",", settecent, "0,7", false},
        {"punto: cifre senza virgola", ".", dueECinquanta, "25", false},
        {"punto: 0,05 senza virgola", ".", cinquecent, "005", false},
        {"punto: il terzo decimale non conta", ".", dueECinquanta, "2,567", false, "2.567"},
        {"punto: tagliato, non arrotondato", ".", dueECinquanta, "2,57", false, "2.567"},
    };
    // The separators are read as UTF-8 because U+066B does not exist in Latin-1.
    for (const auto &riga : righe)
        QTest::newRow(riga.nome) << QString::fromUtf8(riga.separatore) << riga.serie << riga.tasti
                                 << riga.accettata << QString::fromUtf8(riga.atteso);
}

void TestEsercizio::confronto()
{
    QFETCH(QString, separatore);
    QFETCH(Serie, serie);
    QFETCH(QString, tasti);
    QFETCH(bool, accettata);
    QFETCH(QString, atteso);
    Banco banco({serie}, separatore.toStdString());
    // Replaces the amount after the draw and before the answer, so judging must take it from Text1
    // as it stands there and not from the coins.
    if (!atteso.isEmpty())
        banco.finestra.scrivi(C::Text1, atteso.toStdString());
    banco.rispondi(tasti.toStdString());
    QCOMPARE(banco.esercizio->esatte(), accettata ? 1 : 0);
    QCOMPARE(banco.esercizio->errate(), accettata ? 0 : 1);
    // Text2 is hidden once the pause ends but keeps its text, so the outcome can still be read
    // here.
    QCOMPARE(banco.testo(C::Text2), accettata ? "ESATTO!!" : "ERRATO!!");
}

// Runs without an application object or event loop, which is enough because the fake window ends
// the pauses itself. The moc file is included below since the Q_OBJECT class is defined in this
// source and not in a header.
QTEST_APPLESS_MAIN(TestEsercizio)
#include "tst_esercizio.moc"
