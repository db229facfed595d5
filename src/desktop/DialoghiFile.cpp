/*
 * Shows Qt file and folder dialogs and returns the chosen path, or an empty text on cancel. apri
 * and salva share esegui and differ only in its accept mode, while cartella builds its own
 * directory dialog. A process-wide test state, switched on by Prova::attiva, replaces every
 * dialog: the request is recorded and the next queued path is handed out.
 */
#include "DialoghiFile.h"

#include <QFileDialog>
#include <QQueue>

namespace {

struct StatoProva {
    bool attivo = false;
    QQueue<QString> percorsi;
    QList<DialoghiFile::Richiesta> richieste;
};

StatoProva &prova()
{
    static StatoProva stato;
    return stato;
}

QString esegui(QWidget *padre, const DialoghiFile::Richiesta &r, QFileDialog::AcceptMode modo)
{
    StatoProva &p = prova();
    if (p.attivo) {
        p.richieste.append(r);
        // An empty queue gives an empty path, which callers read as a cancel.
        return p.percorsi.isEmpty() ? QString() : p.percorsi.dequeue();
    }
    QFileDialog dialogo(padre, r.titolo, QString(), r.filtro);
    dialogo.setAcceptMode(modo);
    // Open accepts only a file that exists, while save also takes a name not yet on disk.
    dialogo.setFileMode(modo == QFileDialog::AcceptOpen ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
    if (!r.estensione.isEmpty())
        dialogo.setDefaultSuffix(r.estensione);
    if (!r.nomeProposto.isEmpty())
        dialogo.selectFile(r.nomeProposto);
    // A cancelled dialog, or one that returns no selection, gives an empty text.
    if (dialogo.exec() != QDialog::Accepted || dialogo.selectedFiles().isEmpty())
        return {};
    return dialogo.selectedFiles().constFirst();
}

} // namespace

namespace DialoghiFile {

QString apri(QWidget *padre, const Richiesta &richiesta)
{
    return esegui(padre, richiesta, QFileDialog::AcceptOpen);
}

QString salva(QWidget *padre, const Richiesta &richiesta)
{
    return esegui(padre, richiesta, QFileDialog::AcceptSave);
}

QString cartella(QWidget *padre, const QString &titolo, const QString &iniziale)
{
    StatoProva &p = prova();
    if (p.attivo) {
        // Recorded as a Richiesta holding the title, with the starting folder in nomeProposto and
        // filtro and estensione left empty.
        p.richieste.append({titolo, {}, iniziale, {}});
        return p.percorsi.isEmpty() ? QString() : p.percorsi.dequeue();
    }
    QFileDialog dialogo(padre, titolo, iniziale);
    dialogo.setFileMode(QFileDialog::Directory);
    dialogo.setOption(QFileDialog::ShowDirsOnly);
    if (dialogo.exec() != QDialog::Accepted || dialogo.selectedFiles().isEmpty())
        return {};
    return dialogo.selectedFiles().constFirst();
}

namespace Prova {
void attiva()
{
    prova().attivo = true;
}
void disattiva()
{
    // Resets everything: the hook goes off, and queued paths and recorded requests are dropped.
    prova() = StatoProva{};
}
void accodaPercorso(const QString &percorso)
{
    prova().percorsi.enqueue(percorso);
}
QList<Richiesta> richieste()
{
    return prova().richieste;
}
} // namespace Prova

} // namespace DialoghiFile
