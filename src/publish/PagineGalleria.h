#pragma once

#include "ScritturaGalleria.h"

#include <QSize>

// The HTML, the style sheet and the script of the web gallery.
namespace PagineGalleria {

// What a card's page and its index entry show of its pictures: the sizes of
// the files written, empty when a side has none.
struct Immagini {
    QSize fronte;
    QSize retro;
    QSize miniatura;
};

struct Vicine {
    qint64 precedente = 0; // 0: none
    qint64 seguente = 0;
};

QString titoloScheda(const TSchedaCartolina &scheda);
QByteArray pagina(const SchedaPubblicata &scheda, const Immagini &immagini, const Vicine &vicine,
                  const ScritturaGalleria::Opzioni &opzioni);

struct VoceIndice {
    qint64 posizione = 0;
    QString titolo;
    QSize miniatura;
};
QByteArray indice(const std::vector<VoceIndice> &voci, const ScritturaGalleria::Opzioni &opzioni);

QByteArray stile();
QByteArray script();

} // namespace PagineGalleria
