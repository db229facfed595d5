/*
 * Keeps one background reading per editor. leggi snapshots the JPEG bytes of both photos, cancels
 * any earlier job and queues one that gathers publisher spellings and reads the decoded photos. On
 * finishing, it stores the proposals, updates the hint strip and emits pronte. proposte() hands
 * them out only while the editor shows the very bytes that were read.
 */
#include "ProposteInAttesa.h"

#include "LetturaCartolina.h"

#include "desktop/PrioritaThread.h"
#include "editor/Cartoline.h"
#include "editor/RiquadroFoto.h"
#include "store/Archivio.h"
#include "store/CatalogoAperto.h"
#include "store/Foto.h"

#include <QLabel>

ProposteInAttesa::ProposteInAttesa(TfrmCartoline &editor)
    : QObject(&editor)
    , editor_(editor)
    , lavoro_(1, cediPrecedenzaAllInterfaccia)
{
    setObjectName(QStringLiteral("ProposteInAttesa"));
}

ProposteInAttesa &ProposteInAttesa::di(TfrmCartoline &editor)
{
    // As a child of the editor, the object is found again on later calls and is deleted with the
    // editor.
    if (auto *esistente = editor.findChild<ProposteInAttesa *>(QString(), Qt::FindDirectChildrenOnly))
        return *esistente;
    return *new ProposteInAttesa(editor);
}

void ProposteInAttesa::leggi(const QString &nota)
{
    lavoro_.annulla();
    // Cleared first, so proposte() gives nothing until the new reading ends, even when the photos
    // are unchanged.
    proposte_.reset();
    fronte_ = editor_.imgFoto->foto().jpeg;
    retro_ = editor_.imgFoto02->foto().jpeg;
    if (fronte_.isEmpty() && retro_.isEmpty())
        return;
    const QString percorso = editor_.catalogo().percorso();
    lavoro_.accoda(
        this,
        [fronte = fronte_, retro = retro_, percorso](const Interruzione &interruzione) {
            QStringList editori;
            try {
                if (!percorso.isEmpty())
                    editori = editoriDelCatalogo(percorso, interruzione);
            } catch (const ErroreIO &) {
                // The well-known publishers are still matched.
            }
            return proposteDellaCartolina(
                leggiCartolina(Foto::decodificaDati(fronte), Foto::decodificaDati(retro), interruzione), editori);
        },
        [this, nota](std::vector<Proposta> lette) {
            proposte_ = std::move(lette);
            // The photos may have changed while the job ran. A result for photos no longer shown
            // is stored but neither announced nor signalled.
            if (!proposte())
                return;
            const QString avviso =
                proposte_->empty()
                    ? QStringLiteral("Nessuna proposta dal testo stampato della cartolina.")
                    : QStringLiteral("Proposte lette dal testo stampato: %1; \"Leggi la cartolina\" per vederle.")
                          .arg(proposte_->size());
            // After the note of the pair while it is shown, or alone.
            editor_.panInfo->setText(editor_.panInfo->text() == nota && !nota.isEmpty() ? nota + u' ' + avviso
                                                                                        : avviso);
            Q_EMIT pronte();
        });
}

std::optional<std::vector<Proposta>> ProposteInAttesa::proposte() const
{
    if (!proposte_ || editor_.imgFoto->foto().jpeg != fronte_ || editor_.imgFoto02->foto().jpeg != retro_)
        return std::nullopt;
    return proposte_;
}
