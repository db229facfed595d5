#pragma once

#include "support/SupportoProve.h"

#include <QString>
#include <QStringList>

class ModelloRighe;

// The application running for one window test: a fresh application folder, the
// windows made, message boxes recorded instead of shown and, when asked, file
// dialogs and text requests answered by the test. The destructor first closes any modal window
// left open, then undoes the rest in reverse order.
class ApplicazioneDiProva
{
public:
    enum class Dialoghi { Veri, DiProva };

    explicit ApplicazioneDiProva(Dialoghi dialoghi = Dialoghi::Veri);
    ~ApplicazioneDiProva();
    ApplicazioneDiProva(const ApplicazioneDiProva &) = delete;
    ApplicazioneDiProva &operator=(const ApplicazioneDiProva &) = delete;

    // A path inside the application folder.
    QString percorso(const QString &relativo = {}) const;
    // The catalogue <nome>.dbc of the application folder made the editor's,
    // as opening it does: its path and name in the open catalogue. Its path.
    QString catalogoNellEditor(const QString &nome) const;

private:
    CartellaProva cartella_;
    Dialoghi dialoghi_;
};

// The titles at the start of a summary list's lines, blanks trimmed.
QStringList titoliElencati(const ModelloRighe &modello);

class QTableWidget;

// The rows of a grid: the texts of its first `colonne` columns and whether
// column `spunta` is ticked ("sì" or "no"), joined by "|".
QStringList righeGriglia(const QTableWidget *griglia, int colonne, int spunta);

class TfrmSfoglia;

// Shows the thumbnail wall and, once its thumbnails are laid out, clicks those
// of `righe` with Ctrl held, in that order, as a user picks several cards.
// False when the wall was not shown or a thumbnail was not laid out in time.
bool selezionaMiniature(TfrmSfoglia &sfoglia, const QList<int> &righe);
