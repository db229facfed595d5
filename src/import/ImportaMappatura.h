#pragma once

#include "store/SchedaCartolina.h"

#include <QList>
#include <QString>
#include <QStringList>

// Where a column of the imported file goes: one of the 22 fields Titolo to
// InVendita (their index in the record), a photo, or nowhere.
namespace ImportaMappatura {

inline constexpr int kNessuno = -1;
inline constexpr int kCampiTesto = 22; // Titolo to InVendita
inline constexpr int kFotoFronte = kCampiTesto;
inline constexpr int kFotoRetro = kCampiTesto + 1;
inline constexpr int kDestinazioni = kCampiTesto + 2;

// The name shown for a destination: the field's header in our export, or
// "Foto fronte", "Foto retro"; "(nessuno)" for kNessuno.
QString nomeDestinazione(int destinazione);

// Texts compared without blanks around them, without case and without accents.
QString piega(const QString &testo);

// The destination whose export header, editor caption or record name equals
// the header, both without a colon or euro sign; kNessuno when none does.
int destinazionePerIntestazione(const QString &intestazione);

// The destination of each header cell; a destination already taken by an
// earlier column leaves the later one with none.
QList<int> automatica(const QStringList &intestazione);

// Gives the column the destination. A field takes one column: the column that
// had it before goes to none.
void assegna(QList<int> &mappatura, int colonna, int destinazione);

} // namespace ImportaMappatura
