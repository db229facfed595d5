#pragma once

#include "widgets/FinestraDialogo.h"

class QLabel;
class QPushButton;
class QStandardItemModel;
class QTreeView;

// The backup window: the backup folder and its change, a backup of every
// catalogue now, the versions of each catalogue, and the restore of one as a
// new catalogue.
class TfrmBackup : public FinestraDialogo
{
    Q_OBJECT

public:
    explicit TfrmBackup(QWidget *padre = nullptr);

    QLabel *lblCartella = nullptr;
    QPushButton *btnCambiaCartella = nullptr;
    QPushButton *btnBackupOra = nullptr;
    QLabel *lblStato = nullptr; // the progress of the backup under way
    QTreeView *lstVersioni = nullptr;
    QPushButton *btnRipristina = nullptr;
    QPushButton *btnChiudi = nullptr;

    void btnCambiaCartellaClick();
    void btnBackupOraClick();
    void btnRipristinaClick();
    void btnChiudiClick();

    // Reads the backup folder again: its path and its versions.
    void aggiorna();

private:
    QStandardItemModel *versioni_ = nullptr;
};
