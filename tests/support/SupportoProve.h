#pragma once

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

// Points the application folder at a fresh temporary folder for the lifetime of
// the object, and back to the executable's folder afterwards.
class CartellaProva
{
public:
    CartellaProva();
    ~CartellaProva();
    QString percorso(const QString &relativo = {}) const;

private:
    QTemporaryDir dir_;
};

// Writes bytes to a file, creating it; false on failure.
bool scriviFile(const QString &percorso, const QByteArray &byte);
QByteArray leggiFile(const QString &percorso);

// Lets every warning through but the two that the offscreen platform and a
// machine without a sound server print for every window.
void installaFiltroAvvisi();
