/*
 * Turns one row of the layout table into a Qt widget, then settles what holds between finished
 * widgets: which lies above which, and the order Tab follows. crea picks a builder by the row's
 * kind and adds what all kinds share. ordinaFocus looks widgets up under names converted by
 * nomeDi, so its map must be filled before it runs.
 */
#include "controlli.h"

#include "accessibile.h"
#include "disposizione.h"
#include "iconapronta.h"

#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace soldelle::controlli {

namespace d = disposizione;

namespace {

QWidget *creaCampo(const d::Voce &voce, QWidget *padre)
{
    // Named before anything sends an accessibility event: Qt keeps the
    // interface it makes then, and the right one depends on the name.
    auto *campo = new QLineEdit(padre);
    campo->setObjectName(nomeDi(voce.nome));
    campo->setText(QString::fromUtf8(voce.testo));
    campo->setAlignment(voce.opzioni & d::centrato ? Qt::AlignCenter : Qt::AlignLeft | Qt::AlignVCenter);
    campo->setFrame(!(voce.opzioni & d::senzaBordo));
    campo->setReadOnly(voce.opzioni & d::soloLettura);
    campo->setEnabled(!(voce.opzioni & d::disabilitato));
    if (voce.opzioni & d::sfondoBarre) {
        auto tavolozza = campo->palette();
        // darker(110) divides the colour's brightness by 1.1, so a button grey of 220 gives a
        // field of 200.
        tavolozza.setColor(QPalette::Base, tavolozza.color(QPalette::Button).darker(110));
        campo->setPalette(tavolozza);
    }
    if (voce.opzioni & d::disabilitato)
        accessibile::testoLeggibile(campo);
    return campo;
}

QWidget *creaEtichetta(const d::Voce &voce, QWidget *padre)
{
    auto *etichetta = new QLabel(QString::fromUtf8(voce.testo), padre);
    etichetta->setAlignment(voce.opzioni & d::centrato ? Qt::AlignCenter : Qt::AlignLeft | Qt::AlignTop);
    return etichetta;
}

QWidget *creaImmagine(QWidget *padre)
{
    auto *immagine = new QLabel(padre);
    // Stretched to the slot, so every coin shows at one size; the picture
    // is chosen by the layout, for the slot's size in device pixels.
    immagine->setScaledContents(true);
    return immagine;
}

} // namespace

QString nomeDi(std::string_view nome)
{
    // The length is passed because a string_view need not end in a null character.
    return QString::fromLatin1(nome.data(), qsizetype(nome.size()));
}

QWidget *crea(const d::Voce &voce, QWidget *padre)
{
    QWidget *w = nullptr;
    switch (voce.tipo) {
    case d::pulsante: w = new QPushButton(QString::fromUtf8(voce.testo), padre); break;
    case d::campo: w = creaCampo(voce, padre); break;
    case d::etichetta: w = creaEtichetta(voce, padre); break;
    case d::immagine: w = creaImmagine(padre); break;
    }
    w->setObjectName(nomeDi(voce.nome));
    w->setAccessibleName(QString::fromUtf8(voce.accessibile));
    // An explicit hide() keeps the control hidden when its parent is shown.
    if (voce.opzioni & d::nascosto)
        w->hide();
    return w;
}

// Each raise() puts a widget on top of its siblings, so the last one raised wins. Labels and
// pictures go first, buttons and fields second; walking backwards leaves the earliest entry of
// each group highest. Label A, button B, label C, field D are raised as C, A, D, B.
void impila(const std::vector<std::pair<QWidget *, const d::Voce *>> &posti)
{
    const auto sopraLeImmagini = [](d::Tipo tipo) { return tipo == d::pulsante || tipo == d::campo; };
    for (const bool sopra : {false, true})
        for (auto it = posti.rbegin(); it != posti.rend(); ++it)
            if (sopraLeImmagini(it->second->tipo) == sopra)
                it->first->raise();
}

void ordinaFocus(const std::map<QString, QWidget *> &perNome)
{
    // Writing i + 1 < size() keeps an empty list from wrapping below zero. Three names link as
    // 0-1, then 1-2; at() throws for a name missing from the map.
    for (std::size_t i = 0; i + 1 < d::ordineFocus.size(); ++i)
        QWidget::setTabOrder(perNome.at(nomeDi(d::ordineFocus[i])),
                             perNome.at(nomeDi(d::ordineFocus[i + 1])));
    perNome.at(nomeDi(d::focusIniziale))->setFocus();
}

QIcon icona()
{
    QIcon icona;
    // QImage wraps the pixel data without copying it, at four bytes a pixel with unpadded rows: a
    // side of 16 gives 64 bytes a row.
    for (const auto &pronta : iconePronte())
        icona.addPixmap(
            QPixmap::fromImage(QImage(reinterpret_cast<const uchar *>(pronta.pixel), pronta.lato, pronta.lato,
                                      pronta.lato * 4, QImage::Format_ARGB32_Premultiplied)));
    return icona;
}

} // namespace soldelle::controlli
