#pragma once

#include <QByteArray>
#include <QImage>

// The picture of a scan assembled from the bytes a scanner sends: one frame
// (grey or RGB) or three single-colour frames, 1, 8 or 16 bits a sample, with
// a number of lines known before or only at the end (hand-held scanners).
// Needs no scanner library, so that any bytes and parameters can be fed to it.
struct ParametriFotogramma {
    enum class Formato { Grigio, Rgb, Rosso, Verde, Blu };
    Formato formato = Formato::Grigio;
    bool ultimo = true;
    int bytePerRiga = 0;
    int pixelPerRiga = 0;
    int righe = -1; // -1: not known until the frame ends
    int profondita = 8;
};

class ComposizioneScansione
{
public:
    // Starts a frame; false, and the scan is refused, for parameters that do
    // not describe a picture, one over the pixel cap, or a colour frame of
    // another size than the ones before it.
    bool iniziaFotogramma(const ParametriFotogramma &parametri);
    // The frame's bytes in any pieces; bytes beyond the declared lines are dropped.
    void aggiungi(const char *dati, qsizetype quanti);
    // Bytes expected for the current frame; 0 when not known.
    qint64 attesi() const;
    qint64 ricevuti() const { return dati_.size(); }
    // Closes the frame: true once the last frame of the scan has ended.
    bool chiudiFotogramma();
    // The picture in Format_RGB32 from the complete lines received; null when
    // no line was complete.
    QImage immagine() const { return immagine_; }

private:
    void componi();

    ParametriFotogramma parametri_;
    QByteArray dati_;
    QImage immagine_;
    bool aperto_ = false;
};
