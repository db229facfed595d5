// The editor's commands that open another window: each makes a fresh instance
// owned by the editor, fills it, shows it modally and discards it.
#include "Cartoline.h"

#include "AllegaCartella.h"

#include "help/Guida.h"
#include "help/TestiGuida.h"
#include "store/Codifica1252.h"
#include "widgets/AperturaFinestre.h"

#include <QLabel>
#include <QLineEdit>

namespace {

// Tells a window that serves several openers who opened it. A window whose
// opener tag is not built yet is simply opened.
template <typename Finestra>
void scriviMemoria(Finestra &finestra, const QString &apertura)
{
    if constexpr (requires { finestra.lblMemory->setText(apertura); })
        finestra.lblMemory->setText(apertura);
}

const QString kApertura = QStringLiteral("cartoline");

} // namespace

void TfrmCartoline::cmdTrovaClick()
{
    AperturaFinestre::trovaCartoline(this, kApertura);
}

void TfrmCartoline::cmdCercaDisponibiliClick()
{
    AperturaFinestre::inVendita(this);
}

void TfrmCartoline::cmdFileClick()
{
    eseguiDialogo<TfrmAllegaCartella>(this, [this](auto &finestra) {
        scriviMemoria(finestra, kApertura);
        if constexpr (requires { finestra.txtFile01->setText(QString()); }) {
            finestra.txtFile01->setText(taglia(lblFile01->text()));
            finestra.txtFile02->setText(taglia(lblFile02->text()));
            finestra.txtFile03->setText(taglia(lblFile03->text()));
            finestra.txtDesc01->setText(taglia(lblDesc01->text()));
            finestra.txtDesc02->setText(taglia(lblDesc02->text()));
            finestra.txtDesc03->setText(taglia(lblDesc03->text()));
        }
    });
}

void TfrmCartoline::cmdAnteprimaClick()
{
    AperturaFinestre::anteprimaCartolina(this);
}

void TfrmCartoline::cmdStampaClick()
{
    AperturaFinestre::stampaCartolina(this);
}

void TfrmCartoline::cmdEsportaClick()
{
    AperturaFinestre::expCartoline(this);
}

void TfrmCartoline::cmdSlideShowClick()
{
    AperturaFinestre::slideshow(this);
}

void TfrmCartoline::cmdGuidaClick()
{
    mostraArgomentoGuida(this, argomentoEditor());
}
