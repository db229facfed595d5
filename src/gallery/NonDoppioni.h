#pragma once

#include <QSet>
#include <QString>
#include <QtGlobal>

#include <vector>

// The pairs of records the user said are not doubles, kept beside the
// catalogue ("<catalogue>.nondoppioni", one pair of positions a line) so that
// they are never proposed together again, after a restart too; a backup
// carries the file with each version.
class NonDoppioni
{
public:
    static QString percorso(const QString &percorsoCatalogo);

    // A missing file holds no pairs; a line that is not a pair is skipped.
    static NonDoppioni leggi(const QString &percorsoCatalogo);
    // Writes the whole file, on the disk before it returns. False on failure.
    bool salva(const QString &percorsoCatalogo) const;

    void aggiungi(qint64 a, qint64 b);
    // Every two of them.
    void aggiungiTutte(const std::vector<qint64> &posizioni);
    // One of them with each of the others.
    void aggiungiUnaConAltre(qint64 una, const std::vector<qint64> &altre);
    bool esclusa(qint64 a, qint64 b) const;
    bool vuota() const { return coppie_.isEmpty(); }
    qsizetype quante() const { return coppie_.size(); }

    static QByteArray testo(const NonDoppioni &nonDoppioni);
    static NonDoppioni daTesto(const QByteArray &testo);

private:
    static quint64 chiave(qint64 a, qint64 b);
    QSet<quint64> coppie_;
};
