#pragma once

#include <QByteArray>
#include <QColor>
#include <QImage>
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

// A picture of one colour.
QImage tinta(QSize dimensione, QColor colore);

// Writes bytes to a file, creating it; false on failure.
bool scriviFile(const QString &percorso, const QByteArray &byte);
QByteArray leggiFile(const QString &percorso);

// Lets this process write no byte to any file while it lives, like a full
// disk; works for every user, root included.
class DiscoPieno
{
public:
    DiscoPieno();
    ~DiscoPieno();
    DiscoPieno(const DiscoPieno &) = delete;
    DiscoPieno &operator=(const DiscoPieno &) = delete;

private:
    unsigned long long limitePrecedente_ = 0;
};

// Lets every warning through but the two that the offscreen platform and a
// machine without a sound server print for every window.
void installaFiltroAvvisi();
