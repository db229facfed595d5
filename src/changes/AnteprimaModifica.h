#pragma once

#include "RegoleModifica.h"

#include <QList>
#include <QString>

#include <vector>

// What a change of many records would do, read without writing: how many of
// the chosen records it changes, and the first few as they would become.
struct AnteprimaModifica {
    qint64 cambiate = 0;
    struct Esempio {
        qint64 posizione = 0;
        QString titolo;
        QStringList campi; // "Editore: Ed. Alterocca, Terni"
    };
    QList<Esempio> esempi;
    QString errore; // the first record the rules refuse, with the reason
};

// Reads the catalogue once in order, decoding only the chosen records. Throws ErroreIO.
AnteprimaModifica anteprimaModifica(const QString &percorsoCatalogo, const std::vector<qint64> &posizioni,
                                    const QList<RegolaCampo> &regole, int esempi = 5);
