#pragma once

#include "DocumentoEsportazione.h"

#include "store/SchedaCartolina.h"

#include <QAbstractTableModel>
#include <QByteArray>
#include <QHash>

#include <array>
#include <optional>
#include <vector>

// One column of the export grid.
struct ColonnaEsportazione {
    const char *nome;
    const char16_t *intestazione;
    int larghezza;
    bool solaLettura;
    std::optional<Campo> campo; // none for the record position
};

inline constexpr int kColonneEsportazione = 23;
extern const std::array<ColonnaEsportazione, kColonneEsportazione> kColonne;

// The rows of the export grid: the record position and the 22 fields Titolo to
// InVendita of every record. A row is kept as the trimmed stored bytes of its
// fields, decoded only when shown, so that a large catalogue costs about its
// own text; the cells the user has changed are kept beside them as text.
class ModelloEsportazione : public QAbstractTableModel
{
    Q_OBJECT

public:
    // Rows of a grid without records.
    static constexpr int kRigheVuote = 10;

    explicit ModelloEsportazione(QObject *padre = nullptr);

    // Replaces the rows with the records of a catalogue file, which is created
    // empty when missing. An empty catalogue leaves 10 empty rows. Any failure
    // ends the filling silently: the rows read so far stay, the rest are empty.
    void riempi(const QString &percorsoCatalogo);

    int rowCount(const QModelIndex &padre = {}) const override;
    int columnCount(const QModelIndex &padre = {}) const override;
    QVariant data(const QModelIndex &indice, int ruolo = Qt::DisplayRole) const override;
    QVariant headerData(int sezione, Qt::Orientation orientamento, int ruolo = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &indice) const override;
    bool setData(const QModelIndex &indice, const QVariant &valore, int ruolo = Qt::EditRole) override;

    // The bytes to export for the fields Titolo to InVendita of a row: trimmed,
    // in the code page, '?' for typed characters outside it. The views stay
    // valid until the rows or a cell change.
    void celleRiga(qint64 riga, DocumentoEsportazione::CelleRiga &celle) const;

private:
    // A cell the user typed into: its text as typed and the bytes it exports.
    struct Modifica {
        QString testo;
        QByteArray byte;
    };

    void aggiungiRiga(const char *record);
    static quint64 chiave(int riga, int colonna) { return (quint64(riga) << 5) | quint64(colonna); }

    qint64 righe_ = kRigheVuote;
    qint64 righeNumerate_ = 0;       // rows filled from a record, numbered from 1
    QByteArray testi_;               // the fields of the filled rows, back to back
    std::vector<qint64> inizioRiga_; // where each filled row starts in testi_
    std::vector<quint8> lunghezze_;  // 22 lengths per filled row; a field holds at most 250
    QHash<quint64, Modifica> modifiche_;
};
