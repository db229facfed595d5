#include "FotoScheda.h"

#include "Cartoline.h"
#include "RiquadroFoto.h"

#include "store/Foto.h"

#include <QLabel>

#include <future>

void subCaricaFoto(TfrmCartoline &editor)
{
    Foto::CoppiaFoto foto = Foto::caricaFotoScheda(editor.lblNome->text(), editor.lblPosizione->text());
    // The back is decoded on another core while this one decodes the front.
    auto retro = std::async(std::launch::async, &FotoPronta::prepara, Foto::FotoCartolina{std::move(foto.retro), {}},
                            editor.imgFoto02->pixelMostrati());
    if (!editor.imgFoto->mostra(FotoPronta::prepara({std::move(foto.fronte), {}}, editor.imgFoto->pixelMostrati())))
        editor.imgFoto->setImmagine(editor.imgBianco->immagine());
    if (!editor.imgFoto02->mostra(retro.get()))
        editor.imgFoto02->setImmagine(editor.imgBianco02->immagine());
}

bool subSalvaFoto(TfrmCartoline &editor)
{
    return Foto::salvaFotoScheda(editor.lblNome->text(), editor.lblPosizione->text(), editor.imgFoto->foto(),
                                 editor.imgFoto02->foto());
}
