#include "CaricaScheda.h"

#include "Cartoline.h"
#include "FotoScheda.h"
#include "MostraScheda.h"

#include "desktop/Messaggi.h"
#include "store/Archivio.h"
#include "store/Codifica1252.h"
#include "store/MessaggiArchivio.h"
#include "widgets/Finestre.h"

#include <QLabel>

#include <algorithm>

void caricaSchedaInPosizione(TfrmCartoline &editor, qint64 posizione)
{
    TSchedaCartolina scheda;
    {
        Archivio archivio = ApriArchivio(taglia(editor.lblFile->text()));
        if (posizione < 1 || posizione > archivio.NumeroSchede())
            throw ErroreIO(QStringLiteral("posizione fuori dall'archivio: %1").arg(posizione));
        scheda = archivio.LeggiScheda(posizione);
    }
    MostraScheda(editor, scheda);
    editor.lblPosizione->setText(QString::number(posizione));
    subCaricaFoto(editor);
}

void ricaricaSeCambiata(TfrmCartoline &editor, const std::vector<qint64> &cambiate)
{
    const std::optional<qint64> posizione = editor.posizioneCorrente();
    if (posizione && std::find(cambiate.cbegin(), cambiate.cend(), *posizione) != cambiate.cend())
        caricaSchedaInPosizione(editor, *posizione);
}

void mostraNellEditor(qint64 posizione)
{
    try {
        caricaSchedaInPosizione(*Finestre::frmCartoline, posizione);
    } catch (const ErroreIO &) {
        Messaggi::errore(Finestre::frmCartoline, messaggioErroreIO());
    }
}
