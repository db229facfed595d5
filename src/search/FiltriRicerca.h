#pragma once

#include "store/SchedaCartolina.h"

#include <QByteArray>
#include <QList>
#include <QString>

// One partial-text filter of the search: the field it tests and what the user typed.
struct FiltroRicerca {
    Campo campo;
    QString testo;
};

// The filters of one search. A filter is in use when its trimmed text is not
// empty; a record passes when the trimmed, lower-cased text of every filter in
// use occurs in its field, lower-cased (A to Z only). With no filter in use
// every record passes.
class FiltriRicerca
{
public:
    explicit FiltriRicerca(const QList<FiltroRicerca> &filtri);

    int inUso() const { return int(inUso_.size()); }

    bool corrisponde(const char *record) const;
    bool corrisponde(const TSchedaCartolina &scheda) const { return corrisponde(scheda.dati()); }

private:
    struct Chiave {
        Campo campo;
        QByteArray testo; // trimmed and lower-cased, in code-page bytes
    };
    QList<Chiave> inUso_;
};

// The for-sale rule: every record whose mark, trimmed, is not exactly "No".
bool schedaInVendita(const char *record);
inline bool schedaInVendita(const TSchedaCartolina &scheda)
{
    return schedaInVendita(scheda.dati());
}
