#pragma once

#include <QObject>
#include <QString>

#include <optional>
#include <vector>

// The catalogue open in the editor: its file, its name, the record shown (none
// while a new one is typed) and the records picked in a list. The application
// owns one; every window that works on the catalogue is handed it and reads it
// here. Each signal fires only when its value really changes.
class CatalogoAperto : public QObject
{
    Q_OBJECT

public:
    using Posizione = std::optional<qint64>;

    QString percorso() const { return percorso_; }
    QString nome() const { return nome_; }
    Posizione posizione() const { return posizione_; }
    const std::vector<qint64> &selezione() const { return selezione_; }

    // Another catalogue: path and name with their outer blanks cut. A different
    // file shows no record yet and has nothing picked.
    void apri(const QString &percorso, const QString &nome);
    // No catalogue open.
    void chiudi();
    // The 1-based position of the record shown, or none for a new record.
    void mostra(Posizione posizione);
    void seleziona(std::vector<qint64> posizioni);

signals:
    void catalogoCambiato();
    void posizioneCambiata();
    void selezioneCambiata();

private:
    QString percorso_;
    QString nome_;
    Posizione posizione_;
    std::vector<qint64> selezione_;
};
