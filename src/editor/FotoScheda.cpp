#include "FotoScheda.h"

#include "Cartoline.h"
#include "RiquadroFoto.h"

#include "store/Foto.h"

#include <QLabel>

void subCaricaFoto(TfrmCartoline &editor)
{
    const Foto::CoppiaFoto foto = Foto::caricaFotoScheda(editor.lblNome->text(), editor.lblPosizione->text(),
                                                         editor.imgBianco->immagine(), editor.imgBianco02->immagine());
    editor.imgFoto->setImmagine(foto.fronte);
    editor.imgFoto02->setImmagine(foto.retro);
}

bool subSalvaFoto(TfrmCartoline &editor)
{
    return Foto::salvaFotoScheda(editor.lblNome->text(), editor.lblPosizione->text(), editor.imgFoto->immagine(),
                                 editor.imgFoto02->immagine());
}
