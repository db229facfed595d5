/*
 * Fills the editor's controls from a record, going through contenutoDaScheda and the kCampiTesto
 * table, so each edit gets the text at its own index.
 */
#include "MostraScheda.h"

#include "CampiEditor.h"
#include "Cartoline.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>

void MostraScheda(TfrmCartoline &editor, const TSchedaCartolina &scheda)
{
    // Any action pending for the next save is cleared before the new record is shown.
    editor.azioneAlSalvataggio = {};
    const ContenutoScheda contenuto = contenutoDaScheda(scheda);
    for (std::size_t i = 0; i < kCampiTesto.size(); ++i) {
        QLineEdit *campo = editor.edit(kCampiTesto[i].campo);
        campo->setText(contenuto.testi[i]);
        // A text longer than its edit shows its beginning, not its end.
        campo->home(false);
    }
    // An empty optional leaves the box as it was.
    if (contenuto.inVendita)
        editor.chkInVendita->setChecked(*contenuto.inVendita);
    const std::array<QLabel *, 3> file = {editor.lblFile01, editor.lblFile02, editor.lblFile03};
    const std::array<QLabel *, 3> descrizioni = {editor.lblDesc01, editor.lblDesc02, editor.lblDesc03};
    for (std::size_t i = 0; i < 3; ++i) {
        file[i]->setText(contenuto.file[i]);
        descrizioni[i]->setText(contenuto.descrizioni[i]);
    }
}
