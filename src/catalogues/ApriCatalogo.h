#pragma once

#include "widgets/FinestraShell.h"

class AperturaFinestre;
class CatalogoAperto;
class EtichettaCliccabile;
class QLabel;
class QListWidget;
class QListWidgetItem;
class QPushButton;

// The open-catalogue window: lists the catalogues, deletes one, or hands the
// chosen one to the editor when it closes.
class TfrmApriCatalogo : public FinestraShell
{
    Q_OBJECT

public:
    TfrmApriCatalogo(CatalogoAperto &catalogo, AperturaFinestre &aperture, QWidget *padre = nullptr);

    QLabel *imgTitolo; // the window title and the three instruction lines
    EtichettaCliccabile *imgGuida;
    QListWidget *lstFiles;
    QPushButton *btnElimina;
    QLabel *lblCreati;
    QPushButton *btnAnnulla;
    QPushButton *btnApri;
    QLabel *lblFile;   // hidden: full path of the selected catalogue file
    QLabel *lblMemory; // hidden close marker: "avvio" or "cartoline"

    void btnApriClick();
    void btnEliminaClick();
    void btnAnnullaClick();
    void imgGuidaClick();

protected:
    void FormShow() override;
    void FormClose() override;

private:
    void subRiempiElenco();

    CatalogoAperto &catalogo_;
    AperturaFinestre &aperture_;
    QListWidgetItem *voceSelezionata() const;
    // The selected entry, or none after the warning that says why: an empty list
    // or no selection.
    QListWidgetItem *voceScelta(const QString &elencoVuoto, const QString &nessunaSelezione);
};

inline const QString kMarcatoreAvvio = QStringLiteral("avvio");
inline const QString kMarcatoreCartoline = QStringLiteral("cartoline");
