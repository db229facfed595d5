#pragma once

#include "RegoleModifica.h"

#include "widgets/FinestraDialogo.h"

#include <QHash>
#include <QTimer>

#include <vector>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

// Changes the chosen records of a catalogue at once: each ticked field takes a
// new value, or has a text inside it replaced; the others stay as they are.
class TfrmModificaMultipla : public FinestraDialogo
{
    Q_OBJECT

public:
    explicit TfrmModificaMultipla(QWidget *padre = nullptr);

    // The catalogue and the 1-based positions of the chosen records.
    void impostaSchede(const QString &percorsoCatalogo, std::vector<qint64> posizioni);

    // One row per text field, by the editor's edit name ("txtEditore").
    QCheckBox *chk(const QString &nomeEdit) const { return spunte_.value(nomeEdit); }
    QLineEdit *txt(const QString &nomeEdit) const { return valori_.value(nomeEdit); }
    QLineEdit *txtCerca(const QString &nomeEdit) const { return cerche_.value(nomeEdit); }

    QCheckBox *chkInVendita = nullptr;
    QComboBox *cmbInVendita = nullptr;
    QLabel *lblRiepilogo = nullptr;
    QPushButton *btnApplica = nullptr;
    QPushButton *btnAnnulla = nullptr;

    // The rules of the ticked fields, as the window reads them.
    QList<RegolaCampo> regole() const;
    // Recomputes lblRiepilogo now (it follows every edit after a short pause).
    void aggiornaRiepilogo();
    void btnApplicaClick();

private:
    QString percorso_;
    std::vector<qint64> posizioni_;
    QHash<QString, QCheckBox *> spunte_;
    QHash<QString, QLineEdit *> valori_;
    QHash<QString, QLineEdit *> cerche_;
    QTimer attesa_;
};

// Opens the window for the chosen records; true once a change was written.
bool apriModificaMultipla(QWidget *proprietario, const QString &percorsoCatalogo, std::vector<qint64> posizioni);
