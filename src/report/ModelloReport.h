#pragma once

#include <QColor>
#include <QImage>
#include <QMarginsF>
#include <QPageLayout>
#include <QPageSize>
#include <QRectF>
#include <QString>
#include <QStringList>

class QPainter;

#include <functional>
#include <stdexcept>
#include <variant>
#include <vector>

// A report template: options, pages (the data page first, at index 0), bands on
// the report pages and objects on the bands. Lengths are in the engine's unit,
// 1/96 inch; the template files give them in millimetres.
namespace Unita {
inline constexpr double kPerMillimetro = 96.0 / 25.4; // 3.77953
inline constexpr double kPerPunto = 96.0 / 72.0;
inline constexpr double daMillimetri(double mm)
{
    return mm * kPerMillimetro;
}
inline constexpr double inMillimetri(double unita)
{
    return unita / kPerMillimetro;
}
} // namespace Unita

// A template that cannot be loaded, an object looked up under a name it does
// not have, or a report that cannot be printed.
class ErroreReport : public std::runtime_error
{
public:
    explicit ErroreReport(const QString &messaggio);
};

struct OggettoTesto {
    QString nome;
    QRectF area;
    QString famiglia;
    double punti = 10;
    bool grassetto = false;
    QColor colore = Qt::black;
    QColor sfondo; // invalid: transparent
    Qt::Alignment allineamento = Qt::AlignLeft | Qt::AlignTop;
    bool aCapo = false;
    // Texts are always printed literally: square brackets are no expression.
    // The loader refuses a template that asks for expressions.
    bool espressioni = false;
    QStringList righe;

    // Inner margin left and right of the text, and the pitch of its lines:
    // 12.822 units for an 8 point font, the height that the templates give
    // each line, so that a text as tall as its lines holds them exactly.
    static constexpr double kRientro = 2;
    static constexpr double kInterlineaPerPunto = 12.822 / 8;
    double interlinea() const { return punti * kInterlineaPerPunto; }

    QString testo() const { return righe.join(QLatin1Char('\n')); }
    void impostaTesto(const QString &testo);
    void svuota() { righe.clear(); }
    void aggiungiRiga(const QString &riga) { righe.append(riga); }
    qsizetype numeroRighe() const { return righe.size(); }
    double altezza() const { return area.height(); }
    void impostaAltezza(double altezza) { area.setHeight(altezza); }
};

// A picture centred in its frame and scaled to fit, proportions kept.
struct OggettoImmagine {
    QString nome;
    QRectF area;
    QImage immagine;

    void impostaImmagine(const QImage &nuova) { immagine = nuova; }
};

// A rectangle, filled, outlined or both.
struct OggettoRettangolo {
    QString nome;
    QRectF area;
    QColor riempimento; // invalid: not filled
    QColor bordo;       // invalid: no border
    double spessore = 1;
};

// A drawing that its owner makes when the page is painted, in the engine's
// units with the area's top-left corner as origin: on a printer or in a PDF
// file it stays vectors, sharp at any zoom. Its fonts are sized in pixels
// (engine units): a size in points would follow the device's resolution.
struct OggettoDisegno {
    QString nome;
    QRectF area;
    std::function<void(QPainter &pittore, const QSizeF &dimensione)> disegna;
};

using OggettoReport = std::variant<OggettoTesto, OggettoImmagine, OggettoRettangolo, OggettoDisegno>;

enum class TipoBanda { TitoloReport, DatiPrincipali, PiePagina };

struct Banda {
    QString nome;
    TipoBanda tipo = TipoBanda::DatiPrincipali;
    double altezza = 0;
    int numeroRighe = 1;     // master data: how many times it is printed
    bool divisibile = false; // may continue on the next page
    std::vector<OggettoReport> oggetti;

    void impostaAltezza(double nuova) { altezza = nuova; }
};

struct PaginaReport {
    QString nome;
    bool dati = false; // the data page: holds nothing and is never printed
    QPageSize::PageSizeId carta = QPageSize::A4;
    QPageLayout::Orientation orientamento = QPageLayout::Portrait;
    QMarginsF margini; // millimetres
    std::vector<Banda> bande;

    void impostaOrientamento(QPageLayout::Orientation nuovo) { orientamento = nuovo; }
    QPageLayout impaginazione() const;
    // The printable area inside the margins, in units.
    QSizeF areaUtile() const;
};

enum class PulsanteAnteprima { Stampa = 0x1, Zoom = 0x2, SchermoIntero = 0x4, Chiudi = 0x8 };
Q_DECLARE_FLAGS(PulsantiAnteprima, PulsanteAnteprima)
Q_DECLARE_OPERATORS_FOR_FLAGS(PulsantiAnteprima)

struct OpzioniReport {
    bool stampantePredefinita = true;
    bool dialogoStampa = true;
    bool avanzamento = false; // the engine never shows a progress window
    PulsantiAnteprima pulsantiAnteprima = PulsanteAnteprima::Stampa | PulsanteAnteprima::Zoom
                                          | PulsanteAnteprima::SchermoIntero | PulsanteAnteprima::Chiudi;
    bool anteprimaModificabile = false; // the engine offers no editing
    double zoomIniziale = 1.0;
};

class ModelloReport
{
public:
    QString nome;
    OpzioniReport opzioni;
    std::vector<PaginaReport> pagine;

    // Objects and bands by name and kind; ErroreReport when the template has
    // no such name with that kind.
    OggettoTesto &testo(const QString &nomeOggetto);
    OggettoImmagine &immagine(const QString &nomeOggetto);
    OggettoDisegno &disegno(const QString &nomeOggetto);
    Banda &banda(const QString &nomeBanda);
    // A report page by index, the data page counting as 0.
    PaginaReport &pagina(int indice);

    const OggettoTesto &testo(const QString &n) const { return const_cast<ModelloReport *>(this)->testo(n); }
    const OggettoImmagine &immagine(const QString &n) const { return const_cast<ModelloReport *>(this)->immagine(n); }
    const Banda &banda(const QString &n) const { return const_cast<ModelloReport *>(this)->banda(n); }

private:
    template <typename Oggetto>
    Oggetto &oggetto(const QString &nomeOggetto, const char *tipo);
};
