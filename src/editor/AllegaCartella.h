#pragma once

#include "widgets/FinestraDialogo.h"

#include <array>

class EtichettaCliccabile;
class QLabel;
class QLineEdit;
class QPushButton;
class TfrmCartoline;

// The attachments window: edits the names and descriptions of the three files
// attached to the record shown in the editor. A chosen file is copied into the
// attachments folder at once; the six values reach the editor only through
// "Applica e chiudi", and the record only when the editor saves it.
class TfrmAllegaCartella : public FinestraDialogo
{
    Q_OBJECT

public:
    explicit TfrmAllegaCartella(TfrmCartoline &editor, QWidget *padre = nullptr);

    QLineEdit *txtFile01 = nullptr;
    QLineEdit *txtFile02 = nullptr;
    QLineEdit *txtFile03 = nullptr;
    EtichettaCliccabile *imgCancella01 = nullptr;
    EtichettaCliccabile *imgCancella02 = nullptr;
    EtichettaCliccabile *imgCancella03 = nullptr;
    QPushButton *btnSfoglia01 = nullptr;
    QPushButton *btnSfoglia02 = nullptr;
    QPushButton *btnSfoglia03 = nullptr;
    QPushButton *btnApri01 = nullptr;
    QPushButton *btnApri02 = nullptr;
    QPushButton *btnApri03 = nullptr;
    QLineEdit *txtDesc01 = nullptr;
    QLineEdit *txtDesc02 = nullptr;
    QLineEdit *txtDesc03 = nullptr;

    QPushButton *btnAnnulla = nullptr;
    QPushButton *btnApplica = nullptr;
    QLabel *lblMemory = nullptr; // hidden: the opener's tag

    // The handlers of one slot, 0 to 2.
    void btnSfogliaClick(int slot);
    void btnApriClick(int slot);
    void imgCancellaClick(int slot);
    void txtFileChange(int slot);

    void btnApplicaClick();
    void btnAnnullaClick();

private:
    TfrmCartoline &editor_;

    struct Slot {
        QLineEdit *txtFile;
        EtichettaCliccabile *imgCancella;
        QPushButton *btnSfoglia;
        QPushButton *btnApri;
        QLineEdit *txtDesc;
    };

    Slot creaSlot(QWidget *finestra, int slot);
    std::array<Slot, 3> slot_{};
};
