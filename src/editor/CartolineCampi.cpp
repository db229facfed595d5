// The editor's field behaviour: Return through the fields, the value field's
// key filter and normalisation, and the hint strip.
#include "Cartoline.h"

#include "CampiEditor.h"
#include "RiquadroFoto.h"
#include "Suggerimenti.h"
#include "Valore.h"

#include "widgets/EtichettaCliccabile.h"

#include <QCheckBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>

#include <algorithm>

void TfrmCartoline::collegaComandi()
{
    const std::pair<EtichettaCliccabile *, void (TfrmCartoline::*)()> comandi[] = {
        {cmdNuovo, &TfrmCartoline::cmdNuovoClick},
        {cmdSalva, &TfrmCartoline::cmdSalvaClick},
        {cmdTrova, &TfrmCartoline::cmdTrovaClick},
        {cmdCercaDisponibili, &TfrmCartoline::cmdCercaDisponibiliClick},
        {cmdFile, &TfrmCartoline::cmdFileClick},
        {cmdAnteprima, &TfrmCartoline::cmdAnteprimaClick},
        {cmdStampa, &TfrmCartoline::cmdStampaClick},
        {cmdPrimo, &TfrmCartoline::cmdPrimoClick},
        {cmdIndietro, &TfrmCartoline::cmdIndietroClick},
        {cmdAvanti, &TfrmCartoline::cmdAvantiClick},
        {cmdUltimo, &TfrmCartoline::cmdUltimoClick},
        {cmdEsporta, &TfrmCartoline::cmdEsportaClick},
        {cmdImporta, &TfrmCartoline::cmdImportaClick},
        {cmdSlideShow, &TfrmCartoline::cmdSlideShowClick},
        {cmdGuida, &TfrmCartoline::cmdGuidaClick},
        {cmdEsci, &TfrmCartoline::cmdEsciClick},
        {cmdSfoglia, &TfrmCartoline::cmdSfogliaClick},
        {cmdDoppioni, &TfrmCartoline::cmdDoppioniClick},
        {cmdStatistiche, &TfrmCartoline::cmdStatisticheClick},
        {cmdStorico, &TfrmCartoline::cmdStoricoClick},
        {cmdAnnullaModifica, &TfrmCartoline::cmdAnnullaModificaClick},
        {cmdGalleriaWeb, &TfrmCartoline::cmdGalleriaWebClick},
        {cmdMappa, &TfrmCartoline::cmdMappaClick},
        {cmdSerie, &TfrmCartoline::cmdSerieClick},
        {cmdCercate, &TfrmCartoline::cmdCercateClick},
        {cmdLeggi, &TfrmCartoline::cmdLeggiClick},
    };
    for (const auto &[comando, gestore] : comandi)
        connect(comando, &EtichettaCliccabile::clic, this, gestore);

    const std::pair<EtichettaCliccabile *, void (TfrmCartoline::*)(LatoFoto)> foto[] = {
        {btnCaricaFoto, &TfrmCartoline::btnCaricaFotoClick},
        {btnAcquisisciFoto, &TfrmCartoline::btnAcquisisciFotoClick},
        {btnSalvaFoto, &TfrmCartoline::btnSalvaFotoClick},
        {btnCancFoto, &TfrmCartoline::btnCancFotoClick},
        {btnZoomFoto, &TfrmCartoline::btnZoomFotoClick},
    };
    const EtichettaCliccabile *retro[] = {btnCaricaFoto02, btnAcquisisciFoto02, btnSalvaFoto02, btnCancFoto02,
                                          btnZoomFoto02};
    for (std::size_t i = 0; i < std::size(foto); ++i) {
        const auto gestore = foto[i].second;
        connect(foto[i].first, &EtichettaCliccabile::clic, this,
                [this, gestore] { (this->*gestore)(LatoFoto::Fronte); });
        connect(retro[i], &EtichettaCliccabile::clic, this, [this, gestore] { (this->*gestore)(LatoFoto::Retro); });
    }
    connect(cmdScannerFronte, &EtichettaCliccabile::clic, this, [this] { cmdScannerClick(LatoFoto::Fronte); });
    connect(cmdScannerRetro, &EtichettaCliccabile::clic, this, [this] { cmdScannerClick(LatoFoto::Retro); });
}

void TfrmCartoline::preparaSuggerimenti()
{
    // Every control with a hint shows it when the mouse enters it.
    for (QWidget *controllo : findChildren<QWidget *>()) {
        const QString suggerimento = suggerimentoEditor(controllo->objectName());
        if (suggerimento.isEmpty())
            continue;
        suggerimenti_.insert(controllo, suggerimento);
        controllo->setMouseTracking(true);
        controllo->installEventFilter(this);
    }
    // Moving over the background empties the strip; edits, captions and the
    // photo frames' borders leave it as it is.
    const QStringList nomiSfondo = {
        QStringLiteral("panContenuto"), QStringLiteral("grpArchivio"),    QStringLiteral("grpAllegati"),
        QStringLiteral("grpStampa"),    QStringLiteral("grpNavigazione"), QStringLiteral("grpUscite"),
        QStringLiteral("grpFinestra"),  QStringLiteral("grpFoto"),        QStringLiteral("grpFoto02"),
        QStringLiteral("grpStrumenti"), QStringLiteral("panInfo"),        QStringLiteral("panCampi"),
        QStringLiteral("panNome"),      QStringLiteral("lblNome"),        QStringLiteral("imgFoto"),
        QStringLiteral("imgFoto02"),
    };
    sfondo_.append(this);
    for (const QString &nome : nomiSfondo)
        sfondo_.append(findChild<QWidget *>(nome));
    for (QObject *oggetto : sfondo_) {
        auto *widget = static_cast<QWidget *>(oggetto);
        widget->setMouseTracking(true);
        widget->installEventFilter(this);
    }
}

bool TfrmCartoline::eventFilter(QObject *oggetto, QEvent *evento)
{
    switch (evento->type()) {
    case QEvent::KeyPress:
        if (auto *campo = qobject_cast<QLineEdit *>(oggetto); campo && std::ranges::find(edit_, campo) != edit_.end())
            return tastoCampo(campo, static_cast<QKeyEvent *>(evento));
        break;
    case QEvent::FocusOut:
        // A context menu or another window taking over does not leave the
        // field: normalising then would turn "12" into "12,00" under a paste
        // from the menu.
        if (oggetto == txtValore) {
            const Qt::FocusReason motivo = static_cast<QFocusEvent *>(evento)->reason();
            if (motivo != Qt::PopupFocusReason && motivo != Qt::ActiveWindowFocusReason)
                txtValoreExit();
        }
        break;
    case QEvent::Enter:
        if (const auto trovato = suggerimenti_.constFind(oggetto); trovato != suggerimenti_.cend())
            panInfo->setText(*trovato);
        break;
    case QEvent::MouseMove:
        // A control with a hint keeps its own moves, which would otherwise
        // reach the panel behind it and empty the strip again.
        if (const auto trovato = suggerimenti_.constFind(oggetto);
            trovato != suggerimenti_.cend() && static_cast<QMouseEvent *>(evento)->buttons() == Qt::NoButton) {
            panInfo->setText(*trovato);
            return true;
        }
        if (sfondo_.contains(oggetto))
            panInfo->clear();
        break;
    default:
        break;
    }
    return FinestraShell::eventFilter(oggetto, evento);
}

bool TfrmCartoline::tastoCampo(QLineEdit *campo, QKeyEvent *evento)
{
    const int tasto = evento->key();
    if (tasto == Qt::Key_Return || tasto == Qt::Key_Enter) {
        const auto indice = std::size_t(std::find(edit_.begin(), edit_.end(), campo) - edit_.begin());
        // As with Tab, the next field's text is selected, so that typing replaces
        // it (the value field's "0,00" above all).
        edit(campoSuccessivo(kCampiTesto[indice].campo))->setFocus(Qt::TabFocusReason);
        return true;
    }
    if (campo != txtValore)
        return false;
    // The value field takes only digits, the comma, and the keys that edit or
    // move within it; everything else (Tab included) is swallowed.
    if (tasto == Qt::Key_Backspace || tasto == Qt::Key_Delete || tasto == Qt::Key_Left || tasto == Qt::Key_Right)
        return false;
    const QString testo = evento->text();
    return !(testo.size() == 1 && carattereAmmessoNelValore(testo.front()));
}

void TfrmCartoline::txtValoreExit()
{
    const QString normalizzato = normalizzaValore(txtValore->text());
    if (normalizzato != txtValore->text())
        txtValore->setText(normalizzato);
}
