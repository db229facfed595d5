/*
 * Saves a copy of a shown photo where the user chooses. The dialog's path gets ".jpg" when it is
 * typed without an extension, then scriviImmagine writes it in the format the extension names, and
 * a failed write shows a warning.
 */
#include "SalvaCopiaFoto.h"

#include "ScriviImmagine.h"

#include "desktop/DialoghiFile.h"
#include "desktop/Messaggi.h"

namespace {

const DialoghiFile::Richiesta kSalvaFoto{
    .titolo = QStringLiteral("Selezionare la cartella in cui si desidera salvare il file Jpeg."),
    .filtro = QStringLiteral("File Jpeg (*.jpg)"),
    .nomeProposto = QStringLiteral("Foto.jpg"),
    .estensione = QStringLiteral("jpg"),
};

const QString kCopiaNonScritta =
    QStringLiteral("Attenzione: non è stato possibile salvare la foto nel file selezionato.\r\n\r\n"
                   "Accertarsi di possedere i privilegi di scrittura nella cartella scelta e che il nome del file "
                   "termini con un'estensione di immagine, ad esempio .jpg.");

} // namespace

void salvaCopiaFoto(QWidget *padre, const Foto::FotoCartolina &foto)
{
    const QString percorso = conEstensione(DialoghiFile::salva(padre, kSalvaFoto), kSalvaFoto.estensione);
    // An empty path means the dialog was cancelled; conEstensione leaves it empty.
    if (percorso.isEmpty())
        return;
    if (!scriviImmagine(foto, percorso))
        Messaggi::avviso(padre, kCopiaNonScritta);
}
