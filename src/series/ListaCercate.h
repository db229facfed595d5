#pragma once

#include "SerieCollezione.h"

#include <QByteArray>
#include <QList>
#include <QString>

// The want list of a catalogue: the cards the collector looks for, kept beside
// it ("<catalogue>.cercate", one card a line, UTF-8).
struct Cercata {
    QString editore;
    QString serie;  // the series' prefix or letter, "Serie A", "Tav."; empty for plain numbers
    QString numero; // as written: "12", "N. 2572", "12/A"
    QString titolo;
    QString prezzoMassimo; // the most the collector will pay, as written
    QString nota;
    qint64 trovata = 0; // the record that matched when it was saved; 0 while still wanted

    bool operator==(const Cercata &) const = default;
};

namespace ListaCercate {

// A missing file is an empty list; a line that is not a card is skipped.
QList<Cercata> leggi(const QString &percorsoCatalogo);
// Replaces the whole file, on the disk before it returns. False on failure.
bool salva(const QString &percorsoCatalogo, const QList<Cercata> &cercate);

QByteArray testo(const QList<Cercata> &cercate);
QList<Cercata> daTesto(const QByteArray &testo);

// Whether a card answers a wanted one: the same publisher (chiaveNome()),
// series and number, or the same title (chiaveNome()) when the wanted card has one.
bool corrisponde(const Cercata &cercata, const QString &editore, const QString &campoSerie, const QString &titolo);

// The indices of the cards still wanted that the record answers.
QList<qsizetype> corrispondenti(const QList<Cercata> &cercate, const QString &editore, const QString &campoSerie,
                                const QString &titolo);

// Puts each missing number of the series on the list, after the cards already
// there, unless the list already holds it (found or not). Gives how many were added.
qsizetype aggiungiMancanti(QList<Cercata> &cercate, const SerieTrovata &serie, const Completezza &completezza);

// "Traldi, Serie A n. 12" or the title: how a wanted card is named in messages.
QString descrizione(const Cercata &cercata);

} // namespace ListaCercate
