// What a screen reader says for the drill, as words and as sounds: the coin
// lists, the pictures' names, the entry read back after a correction, and
// the phonemes an Italian synthesizer (espeak-ng) makes of them. No window.
#include "disposizione.h"
#include "elenco.h"
#include "finestrafinta.h"

#include <QProcess>
#include <QtTest>

using namespace soldelle;
using namespace soldelle::prova;

namespace {

// A drill over a fake window whose every set is the given one.
struct Banco {
    explicit Banco(Serie serie = {1, 1, 0, 0, 0, 0, 0, 0})
        : esercizio(finestra, ",", std::make_unique<CasoFisso>(std::vector<Serie>{serie}))
    {
        esercizio.nuovoTurno();
    }
    void batti(const std::string &tasti)
    {
        for (const char c : tasti)
            esercizio.digita(c);
    }
    FinestraFinta finestra;
    Esercizio esercizio;
};

// The phonemes espeak-ng makes of a text in Italian, its clauses on one line.
QString fonemi(const QString &testo)
{
    QProcess espeak;
    espeak.start(QStringLiteral("espeak-ng"), {"-v", "it", "-q", "-x", testo});
    if (!espeak.waitForFinished(10000) || espeak.exitStatus() != QProcess::NormalExit ||
        espeak.exitCode() != 0)
        return QStringLiteral("(espeak-ng failed: %1)").arg(espeak.errorString());
    return QString::fromUtf8(espeak.readAllStandardOutput()).simplified();
}

QString daUna(std::size_t posto)
{
    Serie serie{};
    serie[posto] = 1;
    return QString::fromStdString(elencoMonete(pezziDi(serie)));
}

} // namespace

class TestParlato : public QObject {
    Q_OBJECT

private slots:
    void elenco_data()
    {
        QTest::addColumn<Serie>("serie");
        QTest::addColumn<QString>("detto");
        // One of each coin: "una" and "un", never the digit 1, and whole words.
        QTest::newRow("una da 2 euro") << Serie{1, 0, 0, 0, 0, 0, 0, 0} << "Una moneta da 2 euro";
        QTest::newRow("una da un euro") << Serie{0, 1, 0, 0, 0, 0, 0, 0} << "Una moneta da un euro";
        QTest::newRow("una da 50 centesimi") << Serie{0, 0, 1, 0, 0, 0, 0, 0} << "Una moneta da 50 centesimi";
        QTest::newRow("una da 20 centesimi") << Serie{0, 0, 0, 1, 0, 0, 0, 0} << "Una moneta da 20 centesimi";
        QTest::newRow("una da 10 centesimi") << Serie{0, 0, 0, 0, 1, 0, 0, 0} << "Una moneta da 10 centesimi";
        QTest::newRow("una da 5 centesimi") << Serie{0, 0, 0, 0, 0, 1, 0, 0} << "Una moneta da 5 centesimi";
        QTest::newRow("una da 2 centesimi") << Serie{0, 0, 0, 0, 0, 0, 1, 0} << "Una moneta da 2 centesimi";
        QTest::newRow("una da un centesimo") << Serie{0, 0, 0, 0, 0, 0, 0, 1} << "Una moneta da un centesimo";
        QTest::newRow("due da un euro") << Serie{0, 2, 0, 0, 0, 0, 0, 0} << "2 monete da un euro";
        QTest::newRow("due da un centesimo") << Serie{0, 0, 0, 0, 0, 0, 0, 2} << "2 monete da un centesimo";
        // Only the first word of the list takes the capital.
        QTest::newRow("una dopo due")
            << Serie{0, 0, 2, 0, 0, 0, 0, 1} << "2 monete da 50 centesimi, una moneta da un centesimo";
        QTest::newRow("una dopo una")
            << Serie{0, 1, 0, 0, 0, 0, 1, 0} << "Una moneta da un euro, una moneta da 2 centesimi";
        QTest::newRow("nessuna") << Serie{} << "Nessuna moneta";
        // Every coin, in the table's order.
        QTest::newRow("tutte")
            << Serie{2, 2, 2, 2, 2, 2, 2, 2}
            << "2 monete da 2 euro, 2 monete da un euro, 2 monete da 50 centesimi, "
               "2 monete da 20 centesimi, 2 monete da 10 centesimi, 2 monete da 5 centesimi, "
               "2 monete da 2 centesimi, 2 monete da un centesimo";
    }
    void elenco()
    {
        QFETCH(Serie, serie);
        QFETCH(QString, detto);
        QCOMPARE(QString::fromStdString(elencoMonete(pezziDi(serie))), detto);
    }

    void nomiDelleImmagini_data()
    {
        QTest::addColumn<QString>("controllo");
        QTest::addColumn<QString>("detto");
        QTest::newRow("2 euro, first slot") << "Image9"
                                            << "Moneta da 2 euro";
        QTest::newRow("2 euro, second slot") << "Image10"
                                             << "Moneta da 2 euro";
        QTest::newRow("un euro") << "Image11"
                                 << "Moneta da un euro";
        QTest::newRow("50 centesimi") << "Image14"
                                      << "Moneta da 50 centesimi";
        QTest::newRow("un centesimo") << "Image23"
                                      << "Moneta da un centesimo";
    }
    void nomiDelleImmagini()
    {
        // A picture is named by the coin its slot holds, as the coin is
        // said in the lists; the table itself writes no coin's name.
        QFETCH(QString, controllo);
        QFETCH(QString, detto);
        const auto voce = std::find_if(disposizione::voci.begin(), disposizione::voci.end(),
                                       [&](const auto &v) { return controllo == QLatin1String(v.nome); });
        QVERIFY2(voce != disposizione::voci.end(), qPrintable(controllo + " is not in the layout table"));
        QCOMPARE(QString::fromStdString(nomeDetto(*voce)), detto);
    }

    void lettura_data()
    {
        QTest::addColumn<QString>("risposta");
        QTest::addColumn<QString>("detto");
        QTest::newRow("vuota") << ""
                               << "Risposta vuota";
        QTest::newRow("numero intero") << "12"
                                       << "Risposta 12";
        QTest::newRow("decimali") << "2,5"
                                  << "Risposta 2 virgola 5";
        // A synthesizer is silent for a comma at either end of a number.
        QTest::newRow("virgola in fondo") << "2,"
                                          << "Risposta 2 virgola";
        QTest::newRow("virgola in testa") << ",5"
                                          << "Risposta virgola 5";
        QTest::newRow("solo la virgola") << ","
                                         << "Risposta virgola";
        QTest::newRow("due virgole") << "1,,5"
                                     << "Risposta 1 virgola virgola 5";
        // Zeros in front count for the drill, so they stay in the digits.
        QTest::newRow("zeri in testa") << "0,07"
                                       << "Risposta 0 virgola 07";
    }
    void lettura()
    {
        QFETCH(QString, risposta);
        QFETCH(QString, detto);
        QCOMPARE(QString::fromStdString(letturaRisposta(risposta.toStdString())), detto);
    }

    void giudizio_data()
    {
        QTest::addColumn<int>("esatte");
        QTest::addColumn<QString>("detto");
        QTest::newRow("tutte") << 10 << "OTTIMO, 10 esatte su 10";
        QTest::newRow("nove") << 9 << "DISTINTO, 9 esatte su 10";
        QTest::newRow("una") << 1 << "NON SUFFICIENTE, una esatta su 10";
        QTest::newRow("nessuna") << 0 << "NON SUFFICIENTE, nessuna esatta su 10";
    }
    void giudizio()
    {
        QFETCH(int, esatte);
        QFETCH(QString, detto);
        QCOMPARE(QString::fromStdString(letturaGiudizio(esatte, 10)), detto);
    }

    void rilettura()
    {
        // Each correction is read back once with what the entry now holds;
        // typing, answering and restarting are not.
        Banco banco;
        banco.batti("12,");
        QVERIFY(banco.finestra.letture.empty());
        banco.esercizio.cancella();
        banco.esercizio.cancella();
        QCOMPARE(banco.finestra.letture, (std::vector<std::string>{"Risposta 12", "Risposta 1"}));
        banco.esercizio.svuota();
        QCOMPARE(banco.finestra.letture.back(), "Risposta vuota");
        // Nothing left to take back: the learner still hears that.
        banco.esercizio.cancella();
        QCOMPARE(banco.finestra.letture.size(), std::size_t(4));
        QCOMPARE(banco.finestra.letture.back(), "Risposta vuota");

        banco.finestra.letture.clear();
        banco.finestra.durantePausa = [&] {
            banco.esercizio.cancella();
            banco.esercizio.svuota();
        };
        banco.batti("3");
        banco.esercizio.verifica();
        banco.finestra.durantePausa = nullptr;
        banco.esercizio.ricomincia();
        QVERIFY(banco.finestra.letture.empty());
    }

    void pronuncia_data()
    {
        // Phonemes in espeak-ng's notation: ' stresses the next syllable,
        // tS is the c of "centesimo". The coin's "una" and "un" must not come
        // out as the masculine numeral 'uno, nor "cent" as a clipped tS'ent.
        QTest::addColumn<QString>("testo");
        QTest::addColumn<QStringList>("suoni");
        QTest::newRow("una da un euro") << daUna(1) << QStringList{"Una mon'eta", "Un 'EURo"};
        QTest::newRow("una da un centesimo") << daUna(7) << QStringList{"Una mon'eta", "Un tSent'Ezimo"};
        QTest::newRow("due da 50 centesimi")
            << QString::fromStdString(elencoMonete(pezziDi({0, 0, 2, 0, 0, 0, 0, 0})))
            << QStringList{"d'ue mon'ete", "tSinkw'anta tSent'EzimI"};
        QTest::newRow("nessuna") << QString::fromStdString(elencoMonete(Pezzi{}))
                                 << QStringList{"ness,Una mon'eta"};
        for (std::size_t posto = 0; posto < tagli.size(); ++posto)
            for (const auto &voce : disposizione::voci)
                if (voce.tipo == disposizione::immagine && nome(tagli[posto].primo) == voce.nome)
                    QTest::addRow("immagine %s", voce.nome)
                        << QString::fromStdString(nomeDetto(voce))
                        << QStringList{"mon'eta da", tagli[posto].centesimi < 100 ? "tSent'Ezim" : "'EURo"};
        QTest::newRow("virgola in fondo")
            << QString::fromStdString(letturaRisposta("2,")) << QStringList{"d'ue v'i;@-*gola"};
        QTest::newRow("risposta vuota")
            << QString::fromStdString(letturaRisposta("")) << QStringList{"isp'osta vU'Ota"};
        QTest::newRow("una esatta") << QString::fromStdString(letturaGiudizio(1, 10))
                                    << QStringList{"Una_| ez'at:a"};
    }
    void pronuncia()
    {
        QFETCH(QString, testo);
        QFETCH(QStringList, suoni);
        const auto detto = fonemi(testo);
        for (const auto &suono : suoni)
            QVERIFY2(detto.contains(suono), qPrintable(testo + " -> " + detto));
        for (const auto sbagliato : {"'uno", "tS'ent"})
            QVERIFY2(!detto.contains(QLatin1String(sbagliato)), qPrintable(testo + " -> " + detto));
    }
};

QTEST_GUILESS_MAIN(TestParlato)
#include "tst_parlato.moc"
