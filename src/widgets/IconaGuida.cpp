#include "IconaGuida.h"

#include "Controlli.h"
#include "Disegno.h"
#include "EtichettaCliccabile.h"

#include <QShortcut>

namespace {

std::function<void(QWidget *)> &apriGuida()
{
    static std::function<void(QWidget *)> apri;
    return apri;
}

void mostraGuidaFinestra(QWidget *finestra)
{
    if (apriGuida())
        apriGuida()(finestra);
}

} // namespace

void impostaApriGuida(std::function<void(QWidget *finestra)> apri)
{
    apriGuida() = std::move(apri);
}

EtichettaCliccabile *creaIconaGuida(QWidget *contenitore)
{
    auto *icona = creaControllo<EtichettaCliccabile>(contenitore, "imgGuida");
    const QSize misura(29, 28);
    icona->setFixedSize(misura);
    icona->setPixmap(pixmapDaSvg(QStringLiteral(":/immagini/avvio_guida.svg"), misura));
    icona->setToolTip(QStringLiteral("Visualizza la pagina della guida di questa finestra."));
    QObject::connect(icona, &EtichettaCliccabile::clic, icona, [icona] { mostraGuidaFinestra(icona->window()); });
    return icona;
}

void collegaTastoGuida(QWidget *finestra)
{
    auto *tasto = new QShortcut(QKeySequence(Qt::Key_F1), finestra);
    tasto->setContext(Qt::WindowShortcut);
    QObject::connect(tasto, &QShortcut::activated, finestra, [finestra] { mostraGuidaFinestra(finestra); });
}
