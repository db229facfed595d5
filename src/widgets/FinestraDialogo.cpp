#include "FinestraDialogo.h"

#include "IconaGuida.h"

FinestraDialogo::FinestraDialogo(const AspettoFinestra &aspetto, QWidget *padre)
    : QDialog(padre)
    , aspetto_(aspetto)
{
    applicaAspetto(this, aspetto_);
    collegaTastoGuida(this);
    setModal(true);
}

int FinestraDialogo::mostraModale()
{
    preparaMostra(this, aspetto_);
    return exec();
}

void FinestraDialogo::mostraAccanto()
{
    setModal(false);
    setAttribute(Qt::WA_DeleteOnClose);
    preparaMostra(this, aspetto_);
    show();
}

void FinestraDialogo::paintEvent(QPaintEvent *)
{
    dipingiSfondo(this, aspetto_);
}
