#include "elementi.h"

#include "accessibile.h"
#include "disposizione.h"
#include "elenco.h"
#include "figure.h"
#include "iconapronta.h"

#include <QFontInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QStyleOptionButton>
#include <QStylePainter>

#include <algorithm>
#include <cmath>

namespace soldelle::elementi {

namespace d = disposizione;

namespace {

// The correction key draws its arrow instead of writing "←": not every font
// has that glyph (Windows' "MS Sans Serif" has none), and a missing one
// shows as a box or a dash. The text stays the
// button's, for the fitting of its font and for whoever reads it; the arrow
// is sized by that font and drawn in its colour.
class TastoFreccia : public QPushButton {
public:
    using QPushButton::QPushButton;

protected:
    void paintEvent(QPaintEvent *) override
    {
        QStylePainter pittore(this);
        QStyleOptionButton opzione;
        initStyleOption(&opzione);
        opzione.text.clear();
        pittore.drawControl(QStyle::CE_PushButton, opzione);

        QRectF spazio = style()->subElementRect(QStyle::SE_PushButtonContents, &opzione, this);
        if (opzione.state & (QStyle::State_Sunken | QStyle::State_On))
            spazio.translate(style()->pixelMetric(QStyle::PM_ButtonShiftHorizontal, &opzione, this),
                             style()->pixelMetric(QStyle::PM_ButtonShiftVertical, &opzione, this));
        // As wide as the glyph of a usual sans-serif font at this size,
        // centred where the text would be.
        const double em = QFontInfo(font()).pixelSize();
        const double lunghezza = std::round(em * 0.7);
        const double punta = std::max(2.0, std::round(em * 0.25));
        const double spessore = std::max(1.0, std::round(em / 10));
        const QPointF centro(std::round(spazio.center().x()), std::floor(spazio.center().y()) + 0.5);
        const double sinistra = centro.x() - std::round(lunghezza / 2);

        pittore.setRenderHint(QPainter::Antialiasing);
        pittore.setPen(Qt::NoPen);
        pittore.setBrush(palette().color(QPalette::ButtonText));
        pittore.drawRect(
            QRectF(sinistra + punta / 2, centro.y() - spessore / 2, lunghezza - punta / 2, spessore));
        QPainterPath testa;
        testa.moveTo(sinistra, centro.y());
        testa.lineTo(sinistra + punta, centro.y() - punta);
        testa.lineTo(sinistra + punta, centro.y() + punta);
        testa.closeSubpath();
        pittore.drawPath(testa);
    }
};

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
    return QString::fromLatin1(nome.data(), qsizetype(nome.size()));
}

QWidget *crea(const d::Voce &voce, QWidget *padre)
{
    QWidget *w = nullptr;
    switch (voce.tipo) {
    case d::pulsante:
        if (voce.azione == d::Azione::cancella)
            w = new TastoFreccia(QString::fromUtf8(voce.testo), padre);
        else
            w = new QPushButton(QString::fromUtf8(voce.testo), padre);
        break;
    case d::campo: w = creaCampo(voce, padre); break;
    case d::etichetta: w = creaEtichetta(voce, padre); break;
    case d::immagine: w = creaImmagine(padre); break;
    }
    w->setObjectName(nomeDi(voce.nome));
    w->setAccessibleName(QString::fromStdString(nomeDetto(voce)));
    if (voce.opzioni & d::nascosto)
        w->hide();
    return w;
}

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
    for (std::size_t i = 0; i + 1 < d::ordineFocus.size(); ++i)
        QWidget::setTabOrder(perNome.at(nomeDi(d::ordineFocus[i])),
                             perNome.at(nomeDi(d::ordineFocus[i + 1])));
    perNome.at(nomeDi(d::focusIniziale))->setFocus();
}

QIcon icona()
{
    QIcon icona;
    for (const auto &pronta : iconePronte())
        icona.addPixmap(figuraPronta(pronta.pixel, pronta.lato));
    return icona;
}

} // namespace soldelle::elementi
