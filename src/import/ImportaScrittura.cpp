#include "ImportaScrittura.h"

#include "ImportaFoglio.h"
#include "ImportaRegole.h"

#include "store/Archivio.h"
#include "store/FileStorico.h"
#include "store/Foto.h"

#include <QFile>
#include <QStringList>

namespace {

// The photo files written by one import; removed again unless the import is kept.
class FotoScritte
{
public:
    ~FotoScritte()
    {
        if (tenere_)
            return;
        for (const QString &percorso : std::as_const(percorsi_))
            QFile::remove(percorso);
    }
    void aggiungi(const QString &percorso) { percorsi_.append(percorso); }
    void tieni() { tenere_ = true; }

private:
    QStringList percorsi_;
    bool tenere_ = false;
};

// Copies one photo: a JPEG byte for byte, another picture encoded once. A file
// that cannot be read any more is left out, as when it was missing; a file that
// cannot be written fails the import.
void copiaFoto(const QString &origine, const QString &cartellaFoto, const QString &nomeCatalogo, qint64 posizione,
               LatoFoto lato, FotoScritte &scritte)
{
    if (origine.isEmpty())
        return;
    Foto::FotoCartolina foto = Foto::fotoDaFile(origine);
    if (foto.vuota())
        return;
    if (cartellaFoto.isEmpty())
        throw ErroreIO(QStringLiteral("cartella delle foto"));
    const QString destinazione = Foto::percorsoFoto(cartellaFoto, nomeCatalogo, QString::number(posizione), lato);
    scritte.aggiungi(destinazione);
    if (!Foto::scriviFoto(foto, destinazione))
        throw ErroreIO(QStringLiteral("scrittura di %1").arg(destinazione));
}

} // namespace

namespace ImportaScrittura {

Esito scrivi(const QString &percorsoCatalogo, const QString &nomeCatalogo, const Foglio &foglio,
             const QList<int> &mappatura, const QString &cartellaFile, const Avanzamento &avanzamento,
             const Interruzione &interruzione)
{
    Esito esito;
    try {
        Archivio archivio = ApriArchivio(percorsoCatalogo);
        AccodamentoUnico accodamento(archivio);
        FotoScritte fotoScritte;
        QString cartellaFoto;
        bool cartellaPronta = false;
        const auto accoda = [&](int, ImportaRegole::SchedaImportata &&importata) {
            const qint64 posizione = accodamento.accoda(importata.scheda);
            if (!importata.foto[0].isEmpty() || !importata.foto[1].isEmpty()) {
                if (!cartellaPronta) {
                    cartellaFoto = Foto::preparaCartellaFoto();
                    cartellaPronta = true;
                }
                copiaFoto(importata.foto[0], cartellaFoto, nomeCatalogo, posizione, LatoFoto::Fronte, fotoScritte);
                copiaFoto(importata.foto[1], cartellaFoto, nomeCatalogo, posizione, LatoFoto::Retro, fotoScritte);
            }
            ++esito.aggiunte;
        };
        if (!ImportaRegole::convertiRighe(foglio, mappatura, cartellaFile, nullptr, accoda, avanzamento, interruzione)
            || interruzione.richiesta()) {
            esito = {Stato::Annullata, 0, 0};
            return esito;
        }
        accodamento.conferma();
        fotoScritte.tieni();
        esito.primaPosizione = accodamento.primaPosizione();
        if (esito.aggiunte > 0) {
            QList<qint64> aggiunte;
            aggiunte.reserve(esito.aggiunte);
            for (qint64 p = esito.primaPosizione; p < esito.primaPosizione + esito.aggiunte; ++p)
                aggiunte.append(p);
            // The records are in: a history that cannot be written does not undo the import.
            try {
                FileStorico::accoda(percorsoCatalogo, FileStorico::Tipo::Importazione, aggiunte);
            } catch (const ErroreIO &) {
            }
        }
        esito.stato = Stato::Completata;
    } catch (const ErroreIO &) {
        esito = {};
    }
    return esito;
}

} // namespace ImportaScrittura
