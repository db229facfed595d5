// Browsing the open catalogue: first, previous, next and last record.
#include "Cartoline.h"

#include "FotoScheda.h"
#include "MostraScheda.h"

#include "desktop/Messaggi.h"
#include "store/Archivio.h"
#include "store/Codifica1252.h"
#include "store/MessaggiArchivio.h"

#include <QLabel>

namespace {
const QString kArchivioVuoto = QStringLiteral("L'archivio non contiene nessuna scheda.");
}

void TfrmCartoline::cmdPrimoClick()
{
    naviga(Navigazione::Primo);
}

void TfrmCartoline::cmdIndietroClick()
{
    naviga(Navigazione::Indietro);
}

void TfrmCartoline::cmdAvantiClick()
{
    naviga(Navigazione::Avanti);
}

void TfrmCartoline::cmdUltimoClick()
{
    naviga(Navigazione::Ultimo);
}

std::optional<qint64> TfrmCartoline::posizioneCorrente() const
{
    const QString testo = taglia(lblPosizione->text());
    if (testo.isEmpty())
        return std::nullopt;
    bool numero = false;
    const qint64 posizione = testo.toLongLong(&numero);
    if (!numero || posizione < 1)
        throw ErroreIO(QStringLiteral("posizione non valida: %1").arg(testo));
    return posizione;
}

void TfrmCartoline::naviga(Navigazione comando)
{
    // One guard around the whole command: the display changes only once the
    // record has been read, and the file is closed before any message.
    EsitoNavigazione esito;
    try {
        const std::optional<qint64> posizione = posizioneCorrente();
        Archivio archivio = ApriArchivio(taglia(lblFile->text()));
        esito = destinazioneNavigazione(comando, posizione, archivio.NumeroSchede());
        if (esito.destinazione > 0) {
            const TSchedaCartolina scheda = archivio.LeggiScheda(esito.destinazione);
            MostraScheda(*this, scheda);
            lblPosizione->setText(QString::number(esito.destinazione));
        }
    } catch (const ErroreIO &) {
        Messaggi::errore(this, messaggioErroreIO());
        return;
    }
    if (esito.archivioVuoto) {
        if (comando == Navigazione::Avanti)
            lblPosizione->clear();
        Messaggi::informazione(this, kArchivioVuoto);
        return;
    }
    if (esito.destinazione > 0)
        subCaricaFoto(*this);
}
