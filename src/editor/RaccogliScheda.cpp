/*
 * Reads the editor's controls into a ContenutoScheda, index by index through kCampiTesto, and
 * turns that into a stored record with schedaDaContenuto.
 */
#include "RaccogliScheda.h"

#include "Cartoline.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>

ContenutoScheda contenutoEditor(const TfrmCartoline &editor)
{
    ContenutoScheda contenuto;
    for (std::size_t i = 0; i < kCampiTesto.size(); ++i)
        contenuto.testi[i] = editor.edit(kCampiTesto[i].campo)->text();
    // The box's state is always recorded, so inVendita is never empty here.
    contenuto.inVendita = editor.chkInVendita->isChecked();
    contenuto.file = {editor.lblFile01->text(), editor.lblFile02->text(), editor.lblFile03->text()};
    contenuto.descrizioni = {editor.lblDesc01->text(), editor.lblDesc02->text(), editor.lblDesc03->text()};
    return contenuto;
}

TSchedaCartolina RaccogliScheda(const TfrmCartoline &editor)
{
    return schedaDaContenuto(contenutoEditor(editor));
}
