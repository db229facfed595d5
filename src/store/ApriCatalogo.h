#pragma once

#include "app/Finestra.h"

class QLabel;
class QListWidget;

// The open-catalogue window: lists the catalogues and hands the chosen one to
// the editor when it closes.
class TfrmApriCatalogo : public FinestraShell
{
    Q_OBJECT

public:
    explicit TfrmApriCatalogo(QWidget *padre = nullptr);

    QListWidget *lstFiles;
    QLabel *lblFile;   // hidden: full path of the selected catalogue file
    QLabel *lblMemory; // hidden close marker: "avvio" or "cartoline"

protected:
    void FormShow() override;
    void FormClose() override;
};

inline const QString kMarcatoreAvvio = QStringLiteral("avvio");
inline const QString kMarcatoreCartoline = QStringLiteral("cartoline");
