#pragma once

#include "Impaginazione.h"

#include <QDialog>
#include <QPrinter>

class QAction;
class QComboBox;
class QPrintPreviewWidget;
class QToolBar;
class Report;

// The engine's modal preview of a prepared report: the pages in the toolkit's
// page preview, and a toolbar with print, zoom, full screen and close. The
// report cannot be edited here.
class AnteprimaReport : public QDialog
{
    Q_OBJECT

public:
    AnteprimaReport(const ReportPreparato &report, QWidget *padre = nullptr);

    QToolBar *barra;
    QAction *azioneStampa = nullptr;
    QAction *azioneRiduci = nullptr;
    QAction *azioneIngrandisci = nullptr;
    QComboBox *sceltaZoom = nullptr;
    QAction *azioneSchermoIntero = nullptr;
    QAction *azioneChiudi = nullptr;
    QPrintPreviewWidget *pagine;

    // Shows a prepared report modally; returns when the preview is closed.
    static void mostra(const Report &report, QWidget *padre);

private:
    void dipingiPagine(QPrinter *stampante);
    void stampa();
    void impostaZoom(double fattore);
    void passoZoom(int verso);
    void zoomScelto(int indice);
    void aggiornaZoom();
    void schermoIntero(bool attivo);

    ReportPreparato report_;
    QPrinter stampante_;
};
