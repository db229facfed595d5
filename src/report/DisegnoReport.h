#pragma once

#include "Impaginazione.h"

#include "store/Interruzione.h"

#include <vector>

class QFont;
class QPainter;

// The font a text object is painted with.
QFont carattereTesto(const OggettoTesto &testo);

// Paints one page (0-based) of a prepared report. The painter's origin is the
// top-left corner of the printable area, and its device's resolution gives the
// scale, so the printer, a PDF file, the preview and the tests all get the
// same drawing.
void dipingiPagina(QPainter &pittore, const ReportPreparato &report, int pagina);

class QPagedPaintDevice;

// Which pages to paint, 0-based and inclusive (-1: up to the last), how many
// copies, and whether copies are collated (1,2,3,1,2,3) or not (1,1,2,2,3,3).
struct SceltaPagine {
    int prima = 0;
    int ultima = -1;
    int copie = 1;
    bool fascicola = true;
};

// The report pages to send, in order, copies included.
std::vector<int> sequenzaPagine(const ReportPreparato &report, const SceltaPagine &scelta);

// Paints the chosen pages of a prepared report on a printer or a PDF writer,
// each on the paper and in the orientation of its report page, telling
// `avanzamento` the pages sent after each. Once `interruzione` is raised the
// job stops after the page being sent, and false tells that not every page
// went. Throws ErroreReport when the device cannot be painted on.
bool dipingiSu(QPagedPaintDevice &dispositivo, const ReportPreparato &report, const SceltaPagine &scelta = {},
               const Avanzamento &avanzamento = {}, const Interruzione &interruzione = {});
