/*
 * Loads and saves the two photos of the record shown in the editor, naming them from the open
 * catalogue's name and its current position. Loading reads both files, decodes front and back in
 * parallel at each frame's pixel size, then hands each result to its frame; a side that does not
 * decode shows the blank placeholder. Saving passes both frames' photos to Foto::salvaFotoScheda
 * and returns its result.
 */
#include "FotoScheda.h"

#include "Cartoline.h"
#include "FotoPronta.h"
#include "RiquadroFoto.h"

#include "store/Foto.h"
#include "store/InParallelo.h"

#include "store/CatalogoAperto.h"

#include <array>

namespace {

// The position as the photos' file names hold it; empty for a new record.
QString posizioneFoto(const CatalogoAperto &catalogo)
{
    return catalogo.posizione() ? QString::number(*catalogo.posizione()) : QString();
}

} // namespace

void subCaricaFoto(TfrmCartoline &editor)
{
    Foto::CoppiaFoto foto = Foto::caricaFotoScheda(editor.catalogo().nome(), posizioneFoto(editor.catalogo()));
    // The back is decoded on another core while this one decodes the front.
    std::array<Foto::FotoCartolina, 2> lati{Foto::FotoCartolina{std::move(foto.fronte), {}},
                                            Foto::FotoCartolina{std::move(foto.retro), {}}};
    // The frames' pixel sizes are read here, before the parallel step, so the workers touch no
    // widget.
    const std::array<QSize, 2> pixel{editor.imgFoto->pixelMostrati(), editor.imgFoto02->pixelMostrati()};
    std::array<FotoPronta, 2> pronte;
    inParallelo(2, [&](int lato) {
        const auto i = std::size_t(lato);
        pronte[i] = FotoPronta::prepara(std::move(lati[i]), pixel[i]);
    });
    if (!editor.imgFoto->mostra(std::move(pronte[0])))
        editor.imgFoto->setImmagine(editor.imgBianco->immagine());
    if (!editor.imgFoto02->mostra(std::move(pronte[1])))
        editor.imgFoto02->setImmagine(editor.imgBianco02->immagine());
}

bool subSalvaFoto(TfrmCartoline &editor)
{
    return Foto::salvaFotoScheda(editor.catalogo().nome(), posizioneFoto(editor.catalogo()), editor.imgFoto->foto(),
                                 editor.imgFoto02->foto());
}
