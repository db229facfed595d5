/*
 * Shows a prepared report in a modal print preview, with toolbar buttons chosen by the report
 * model's options. The preview widget draws on a printer that StampaReport sets up, and it asks
 * for pages through paintRequested. dipingiPagine answers that request by painting every page
 * under a progress window. The zoom buttons and list step through the fixed kZoom factors, and
 * aggiornaZoom keeps the list showing the current one.
 */
#include "AnteprimaReport.h"

#include "DisegnoReport.h"
#include "Report.h"
#include "StampaReport.h"

#include "desktop/FinestraAvanzamento.h"

#include <QAction>
#include <QComboBox>
#include <QGuiApplication>
#include <QPrintPreviewWidget>
#include <QScreen>
#include <QStyle>
#include <QTimer>
#include <QToolBar>
#include <QVBoxLayout>

namespace {

// Kept in ascending order: impostaZoom clamps to the first and last values, and zoomScelto reads
// list index 9, just past these nine, as fit-to-width and index 10 as whole page.
constexpr double kZoom[] = {0.25, 0.5, 0.75, 1.0, 1.25, 1.5, 2.0, 3.0, 4.0};

QIcon iconaAnteprima(const char *nome)
{
    // The toolkit's own preview pictures, shipped with its printing library.
    return QIcon(
        QStringLiteral(":/qt-project.org/dialogs/qprintpreviewdialog/images/%1-24.png").arg(QLatin1String(nome)));
}

} // namespace

AnteprimaReport::AnteprimaReport(const ReportPreparato &report, QWidget *padre)
    : QDialog(padre)
    , barra(new QToolBar(this))
    , pagine(nullptr)
    , report_(report)
    , stampante_(QPrinter::HighResolution)
{
    setObjectName(QStringLiteral("AnteprimaReport"));
    setWindowTitle(QStringLiteral("Anteprima di stampa - %1").arg(report_.modello.nome));
    setModal(true);
    // The printer must be set up for the report before the preview widget is built on it.
    StampaReport::preparaStampante(stampante_, report_);
    pagine = new QPrintPreviewWidget(&stampante_, this);
    pagine->setObjectName(QStringLiteral("pagine"));
    connect(pagine, &QPrintPreviewWidget::paintRequested, this, &AnteprimaReport::dipingiPagine);

    barra->setObjectName(QStringLiteral("barraAnteprima"));
    barra->setMovable(false);
    barra->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    // Each group of buttons is created only when its flag is set, so sceltaZoom may be missing,
    // which aggiornaZoom checks for.
    const PulsantiAnteprima pulsanti = report_.modello.opzioni.pulsantiAnteprima;
    if (pulsanti & PulsanteAnteprima::Stampa) {
        azioneStampa =
            barra->addAction(iconaAnteprima("printer"), QStringLiteral("Stampa"), this, &AnteprimaReport::stampa);
        azioneStampa->setObjectName(QStringLiteral("azioneStampa"));
        barra->addSeparator();
    }
    if (pulsanti & PulsanteAnteprima::Zoom) {
        azioneRiduci =
            barra->addAction(iconaAnteprima("zoom-out"), QStringLiteral("Riduci"), this, [this] { passoZoom(-1); });
        azioneRiduci->setObjectName(QStringLiteral("azioneRiduci"));
        sceltaZoom = new QComboBox(barra);
        sceltaZoom->setObjectName(QStringLiteral("sceltaZoom"));
        for (const double fattore : kZoom)
            sceltaZoom->addItem(QStringLiteral("%1 %").arg(qRound(fattore * 100)), fattore);
        sceltaZoom->addItem(QStringLiteral("Adatta alla larghezza"));
        sceltaZoom->addItem(QStringLiteral("Pagina intera"));
        barra->addWidget(sceltaZoom);
        // activated fires only on the user's choice, not when aggiornaZoom sets the index, so the
        // two never call each other.
        connect(sceltaZoom, &QComboBox::activated, this, &AnteprimaReport::zoomScelto);
        azioneIngrandisci =
            barra->addAction(iconaAnteprima("zoom-in"), QStringLiteral("Ingrandisci"), this, [this] { passoZoom(+1); });
        azioneIngrandisci->setObjectName(QStringLiteral("azioneIngrandisci"));
        barra->addSeparator();
    }
    if (pulsanti & PulsanteAnteprima::SchermoIntero) {
        azioneSchermoIntero = barra->addAction(iconaAnteprima("zoom-fit-page"), QStringLiteral("Schermo intero"));
        azioneSchermoIntero->setObjectName(QStringLiteral("azioneSchermoIntero"));
        azioneSchermoIntero->setCheckable(true);
        connect(azioneSchermoIntero, &QAction::toggled, this, &AnteprimaReport::schermoIntero);
    }
    if (pulsanti & PulsanteAnteprima::Chiudi) {
        azioneChiudi = barra->addAction(style()->standardIcon(QStyle::SP_DialogCloseButton), QStringLiteral("Chiudi"),
                                        this, &QDialog::reject);
        azioneChiudi->setObjectName(QStringLiteral("azioneChiudi"));
    }

    auto *disposizione = new QVBoxLayout(this);
    disposizione->setContentsMargins(0, 0, 0, 0);
    disposizione->setSpacing(0);
    disposizione->addWidget(barra);
    disposizione->addWidget(pagine, 1);

    // Sized to 85% of the available area of the parent's screen, or of the primary screen; with no
    // screen, the default size stays.
    if (const QScreen *schermo = padre ? padre->screen() : QGuiApplication::primaryScreen())
        resize(schermo->availableGeometry().size() * 0.85);
    impostaZoom(report_.modello.opzioni.zoomIniziale);
}

void AnteprimaReport::mostra(const Report &report, QWidget *padre)
{
    // exec blocks until the preview closes, so the dialog can live on the stack.
    AnteprimaReport anteprima(report.uscita(), padre);
    anteprima.exec();
}

void AnteprimaReport::dipingiPagine(QPrinter *stampante)
{
    // The preview paints every page before it shows any: a long report (contact
    // sheets with their pictures) does so under a progress window, and its
    // "Annulla" closes the preview rather than show part of the report.
    bool completa = true;
    eseguiSulFiloFinestre(
        this, windowTitle(), QStringLiteral("Preparazione dell'anteprima..."), report_.numeroPagine(), 500,
        [](qint64 fatte, qint64 tutte) { return QStringLiteral("Anteprima: pagina %1 di %2").arg(fatte).arg(tutte); },
        [&](const Avanzamento &avanzamento, const Interruzione &interruzione) {
            completa = dipingiSu(*stampante, report_, {}, avanzamento, interruzione);
        });
    if (!completa)
        QTimer::singleShot(0, this, &QDialog::reject);
}

void AnteprimaReport::stampa()
{
    StampaReport::stampa(stampante_, report_, this);
}

void AnteprimaReport::impostaZoom(double fattore)
{
    pagine->setZoomMode(QPrintPreviewWidget::CustomZoom);
    // For example, 5.0 becomes 4.0 and 0.1 becomes 0.25.
    pagine->setZoomFactor(std::clamp(fattore, kZoom[0], kZoom[std::size(kZoom) - 1]));
    aggiornaZoom();
}

void AnteprimaReport::passoZoom(int verso)
{
    // To the next step of the list, so that the list always shows the zoom.
    const double attuale = pagine->zoomFactor();
    // Starts at the far end and keeps the nearest step beyond the current zoom, with the 0.1%
    // tolerance skipping a step equal to it. From 1.1, going up gives 1.25 and going down gives
    // 1.0; at 4.0, going up stays at 4.0.
    double scelto = verso > 0 ? kZoom[std::size(kZoom) - 1] : kZoom[0];
    for (const double fattore : kZoom)
        if (verso > 0 ? fattore > attuale * 1.001 && fattore < scelto : fattore < attuale * 0.999 && fattore > scelto)
            scelto = fattore;
    impostaZoom(scelto);
}

void AnteprimaReport::zoomScelto(int indice)
{
    const QVariant fattore = sceltaZoom->itemData(indice);
    // Only the nine factor entries carry data; index 9 means fit to width, and any other index
    // means whole page.
    if (fattore.isValid())
        impostaZoom(fattore.toDouble());
    else
        pagine->setZoomMode(indice == int(std::size(kZoom)) ? QPrintPreviewWidget::FitToWidth
                                                            : QPrintPreviewWidget::FitInView);
}

void AnteprimaReport::aggiornaZoom()
{
    if (!sceltaZoom)
        return;
    // A zoom that matches no step, such as a starting zoom off the list, leaves the list's
    // previous selection in place.
    for (int i = 0; i < int(std::size(kZoom)); ++i)
        if (qFuzzyCompare(kZoom[i], pagine->zoomFactor()))
            sceltaZoom->setCurrentIndex(i);
}

void AnteprimaReport::schermoIntero(bool attivo)
{
    // Driven by the checkable action's toggled signal, so unchecking the action returns the dialog
    // to its normal window.
    if (attivo)
        showFullScreen();
    else
        showNormal();
}
