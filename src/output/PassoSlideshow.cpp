#include "PassoSlideshow.h"

#include "store/Archivio.h"
#include "store/Codifica1252.h"

PassoSlideshow passoSlideshow(const QString &percorsoCatalogo, const QString &posizioneMostrata)
{
    Archivio archivio = ApriArchivio(percorsoCatalogo);
    // The counter is this window's own label; anything but a number counts as the start.
    const qint64 mostrata = std::max<qint64>(0, taglia(posizioneMostrata).toLongLong());
    const qint64 numero = archivio.NumeroSchede();
    if (numero == 0)
        return {PassoSlideshow::Tipo::ArchivioVuoto, QString()};
    if (mostrata < numero) {
        archivio.LeggiScheda(mostrata + 1);
        return {PassoSlideshow::Tipo::MostraFoto, QString::number(mostrata + 1)};
    }
    return {PassoSlideshow::Tipo::Ricomincia, QStringLiteral("0")};
}
