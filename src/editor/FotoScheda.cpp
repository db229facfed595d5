#include "FotoScheda.h"

#include "Cartoline.h"
#include "RiquadroFoto.h"

#include "store/Foto.h"

#include <QLabel>

void subCaricaFoto(TfrmCartoline &editor)
{
    const Foto::CoppiaFoto foto = Foto::caricaFotoScheda(editor.lblNome->text(), editor.lblPosizione->text());
    if (!editor.imgFoto->setFoto({foto.fronte, {}}))
        editor.imgFoto->setImmagine(editor.imgBianco->immagine());
    if (!editor.imgFoto02->setFoto({foto.retro, {}}))
        editor.imgFoto02->setImmagine(editor.imgBianco02->immagine());
}

bool subSalvaFoto(TfrmCartoline &editor)
{
    return Foto::salvaFotoScheda(editor.lblNome->text(), editor.lblPosizione->text(), editor.imgFoto->foto(),
                                 editor.imgFoto02->foto());
}
