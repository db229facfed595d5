#pragma once

#include "store/SchedaCartolina.h"

#include <QList>
#include <QString>

// What a change of many records does to one field: replace its whole value,
// or, when `cerca` is not empty, every occurrence of `cerca` inside it.
struct RegolaCampo {
    Campo campo;
    QString cerca;
    QString valore;
};

// The rules made ready for many records: a whole value is checked and encoded
// once, so that each record only compares and copies bytes.
class RegolePreparate
{
public:
    explicit RegolePreparate(const QList<RegolaCampo> &regole);

    // Applies the rules to a record under the editor's rules for a saved value:
    // trimmed, the value as money, the for-sale mark "Sì" or "No", a text that fits
    // its field, a compulsory field never left empty. Returns the message that
    // refuses the change, or an empty text when the record took it.
    QString applica(TSchedaCartolina &scheda, qint64 posizione) const;

private:
    struct Preparata {
        RegolaCampo regola;
        QByteArray valore; // a whole value, encoded; unused when `regola.cerca` is not empty
        QString errore;    // why the whole value is refused
    };
    QList<Preparata> regole_;
};

// The same for one record.
QString applicaRegole(const QList<RegolaCampo> &regole, TSchedaCartolina &scheda, qint64 posizione);

// The rules of the change before any record is read: a value that breaks the
// rules on its own (too long, a compulsory field emptied) refuses them all.
QString controllaRegole(const QList<RegolaCampo> &regole);
