#include "Slideshow_Euro_01.h"

#include "widgets/AperturaFinestre.h"

namespace {
const AspettoFinestra kAspetto{
    .titolo = QStringLiteral(" Slide Show Cartoline"),
    .area = QSize(1016, 713),
    .massimizzata = true,
    .formatiProcesso = true,
};
} // namespace

TfrmSlideshow_Euro_01::TfrmSlideshow_Euro_01(QWidget *padre)
    : FinestraDialogo(kAspetto, padre)
{
    setObjectName(QStringLiteral("TfrmSlideshow_Euro_01"));
}

void AperturaFinestre::slideshow(QWidget *proprietario)
{
    eseguiDialogo<TfrmSlideshow_Euro_01>(proprietario);
}
