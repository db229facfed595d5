#include "ApriCatalogo.h"

#include "Cartelle.h"
#include "Codifica1252.h"

#include "app/Avvio.h"
#include "app/Controlli.h"
#include "app/Finestre.h"
#include "editor/Cartoline.h"

#include <QLabel>
#include <QListWidget>

namespace {
const AspettoFinestra kAspetto{
    .titolo = QStringLiteral(" Vestaluria Pro - Apertura archivio cartoline"),
    .area = QSize(1016, 713),
    .massimizzata = true,
    .formatiProcesso = true,
};
} // namespace

TfrmApriCatalogo::TfrmApriCatalogo(QWidget *padre)
    : FinestraShell(kAspetto, padre)
    , lstFiles(creaControllo<QListWidget>(this, "lstFiles"))
    , lblFile(creaControllo<QLabel>(this, "lblFile"))
    , lblMemory(creaControllo<QLabel>(this, "lblMemory"))
{
    setObjectName(QStringLiteral("TfrmApriCatalogo"));
    lblFile->hide();
    lblMemory->hide();
}

void TfrmApriCatalogo::FormShow()
{
    lblMemory->setText(kMarcatoreAvvio);
}

void TfrmApriCatalogo::FormClose()
{
    const QString marcatore = taglia(lblMemory->text());
    const QListWidgetItem *voce = lstFiles->currentItem();
    if (marcatore == kMarcatoreAvvio || (marcatore == kMarcatoreCartoline && !voce)) {
        Finestre::frmAvvio->mostra();
        return;
    }
    if (marcatore != kMarcatoreCartoline)
        return;
    // Hand the catalogue over to the editor, which starts on a blank new record.
    const QString nomeFile = voce->text();
    lblFile->setText(cartellaApplicazione() + taglia(nomeFile));
    TfrmCartoline *editor = Finestre::frmCartoline;
    editor->lblFile->setText(taglia(lblFile->text()));
    editor->lblNome->setText(Cartelle::nomeDaFileCatalogo(nomeFile));
    editor->mostra();
}
