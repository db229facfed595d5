#include "Cartoline.h"

#include "CampiEditor.h"
#include "EtichettaNome.h"
#include "RiquadroFoto.h"
#include "Segnaposti.h"
#include "Suggerimenti.h"

#include "store/CatalogoAperto.h"
#include "widgets/AperturaFinestre.h"
#include "widgets/Controlli.h"
#include "widgets/Disegno.h"
#include "widgets/EtichettaCliccabile.h"
#include "widgets/EvidenziaCampo.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>

#include <vector>

namespace {
const AspettoFinestra kAspetto{
    .titolo = QStringLiteral(" Vestaluria Pro - Archivio Cartoline"),
    .area = QSize(1016, 713),
    .massimizzata = true,
    .formatiProcesso = true,
};

const QSize kPannello(995, 692);
const QSize kComando(37, 39);
const QSize kComandoLargo(148, 32);
const QSize kPulsanteFoto(42, 40);

// The edit members in the order of kCampiTesto.
constexpr std::array<QLineEdit * TfrmCartoline::*, kNumeroCampiTesto> kMembriEdit = {
    &TfrmCartoline::txtTitolo,       &TfrmCartoline::txtTipologia,    &TfrmCartoline::txtEditore,
    &TfrmCartoline::txtSerie,        &TfrmCartoline::txtDescrizione,  &TfrmCartoline::txtAnno,
    &TfrmCartoline::txtValore,       &TfrmCartoline::txtDimensioni,   &TfrmCartoline::txtCarta,
    &TfrmCartoline::txtRarita,       &TfrmCartoline::txtMittente,     &TfrmCartoline::txtIndirizzoMit,
    &TfrmCartoline::txtDestinatario, &TfrmCartoline::txtIndirizzoDes, &TfrmCartoline::txtTesto,
    &TfrmCartoline::txtData,         &TfrmCartoline::txtFrancobollo,  &TfrmCartoline::txtTimbro,
    &TfrmCartoline::txtStato,        &TfrmCartoline::txtLuogo,        &TfrmCartoline::txtNote,
};

// Rows of fields: each field with its caption and width, left to right.
struct Posto {
    Campo campo;
    const char *didascalia;
    int larghezza;
    Qt::Alignment allineamento = Qt::AlignLeft;
};
const std::array<std::vector<Posto>, 10> kRighe = {{
    {{Campo::Titolo, "Titolo cartolina:", 300}, {Campo::Tipologia, "Tipologia:", 192}},
    {{Campo::Editore, "Editore:", 300}, {Campo::Serie, "Serie:", 192}},
    {{Campo::Descrizione, "Descrizione immagine:", 500}},
    {{Campo::Anno, "Anno emissione:", 144, Qt::AlignHCenter},
     {Campo::Valore, "Valore stimato: €", 148, Qt::AlignRight},
     {Campo::Dimensioni, "Dimensioni:", 192}},
    {{Campo::Carta, "Carta e colori:", 300}, {Campo::Rarita, "Rarità:", 192}},
    {{Campo::Mittente, "Nome mittente:", 212}, {Campo::IndirizzoMit, "Indirizzo mittente:", 280}},
    {{Campo::Destinatario, "Nome destinatario:", 212}, {Campo::IndirizzoDes, "Indirizzo destinatario:", 280}},
    {{Campo::Testo, "Testo messaggio:", 500}},
    {{Campo::Data, "Data spedizione:", 144, Qt::AlignHCenter},
     {Campo::Francobollo, "Francobollo:", 148},
     {Campo::Timbro, "Timbro postale:", 192}},
    {{Campo::Stato, "Stato conservazione:", 212}, {Campo::Luogo, "Luogo conservazione:", 280}},
}};

QFont carattere(int pixel, bool grassetto, const QString &famiglia = QStringLiteral("Verdana"))
{
    QFont font(famiglia);
    font.setPixelSize(pixel);
    font.setBold(grassetto);
    return font;
}

QWidget *creaGruppo(QWidget *padre, const QRect &area, const char *nome)
{
    auto *gruppo = creaControllo<QWidget>(padre, nome);
    gruppo->setAttribute(Qt::WA_StyledBackground);
    gruppo->setProperty("gruppo", true);
    gruppo->setGeometry(area);
    return gruppo;
}

EtichettaCliccabile *creaComando(QWidget *padre, const char *nome, const QString &icona, const QRect &area)
{
    auto *comando = creaControllo<EtichettaCliccabile>(padre, nome);
    comando->setProperty("comando", true);
    comando->setGeometry(area);
    comando->setAlignment(Qt::AlignCenter);
    const int lato = std::min(area.width(), area.height()) - 6;
    comando->setPixmap(pixmapDaSvg(QStringLiteral(":/immagini/%1.svg").arg(icona), QSize(lato, lato)));
    return comando;
}

// A wide command: its icon and a short caption side by side.
EtichettaCliccabile *creaComandoLargo(QWidget *padre, const char *nome, const QString &icona, const QString &testo,
                                      const QRect &area)
{
    auto *comando = creaControllo<EtichettaCliccabile>(padre, nome);
    comando->setProperty("comando", true);
    comando->setGeometry(area);
    QPixmap disegno(area.size());
    disegno.fill(Qt::transparent);
    QPainter pittore(&disegno);
    pittore.setRenderHint(QPainter::Antialiasing);
    const int lato = area.height() - 4;
    pittore.drawPixmap(4, 2, pixmapDaSvg(QStringLiteral(":/immagini/%1.svg").arg(icona), QSize(lato, lato)));
    pittore.setFont(carattere(12, true));
    pittore.setPen(QColor(0x1F, 0x3A, 0x5F));
    pittore.drawText(QRect(lato + 8, 0, area.width() - lato - 10, area.height()), Qt::AlignVCenter | Qt::AlignLeft,
                     testo);
    pittore.end();
    comando->setPixmap(disegno);
    return comando;
}

const QString kStile = QStringLiteral(R"(
    QWidget[gruppo="true"] { background: white; border: 1px solid #9DB8D4; border-radius: 7px; }
    QLabel[comando="true"] { border-radius: 5px; }
    QLabel[comando="true"]:hover { background: #DCEAF7; }
    QWidget#panCampi { background: white; border: 1px solid #9DB8D4; border-radius: 9px; }
    QWidget#panNome { background: #24507F; border-radius: 5px; }
    QLabel#lblNome { color: #FFFF00; }
    QLabel#lblPosizione { color: #1F3A5F; background: #EEF4FA; border: 1px solid #C5D6E8; border-radius: 4px; }
    QLabel[didascalia="true"] { color: #1F3A5F; }
    QLineEdit { border-radius: 2px; selection-background-color: #3D7CC9; }
    QWidget[cornice="true"] { background: white; border: 1px solid #9DB8D4; border-radius: 3px; }
    QLabel#panInfo { background: #24507F; color: white; border-radius: 5px; padding-left: 12px; }
    QCheckBox#chkInVendita { color: #1F3A5F; }
)");

} // namespace

TfrmCartoline::TfrmCartoline(CatalogoAperto &catalogo, AperturaFinestre &aperture, QWidget *padre)
    : FinestraShell(kAspetto, padre)
    , catalogo_(catalogo)
    , aperture_(aperture)
{
    setObjectName(QStringLiteral("TfrmCartoline"));
    setStyleSheet(kStile);

    lblFile = creaControllo<QLabel>(this, "lblFile");
    lblFile->hide();
    lblFile01 = creaControllo<QLabel>(this, "lblFile01");
    lblFile02 = creaControllo<QLabel>(this, "lblFile02");
    lblFile03 = creaControllo<QLabel>(this, "lblFile03");
    lblDesc01 = creaControllo<QLabel>(this, "lblDesc01");
    lblDesc02 = creaControllo<QLabel>(this, "lblDesc02");
    lblDesc03 = creaControllo<QLabel>(this, "lblDesc03");
    for (QLabel *nascosta : {lblFile01, lblFile02, lblFile03, lblDesc01, lblDesc02, lblDesc03})
        nascosta->hide();

    imgBianco = creaControllo<RiquadroFoto>(this, "imgBianco");
    imgBianco02 = creaControllo<RiquadroFoto>(this, "imgBianco02");
    imgBianco->setImmagine(segnapostoFronte());
    imgBianco02->setImmagine(segnapostoRetro());
    imgBianco->hide();
    imgBianco02->hide();

    pannello_ = creaControllo<QWidget>(this, "panContenuto");
    pannello_->setFixedSize(kPannello);
    creaComandi(pannello_);
    creaColonnaFoto(pannello_);
    creaCampi(pannello_);

    // The hint strip leaves the bottom right corner to the tools group.
    panInfo = creaControllo<QLabel>(pannello_, "panInfo");
    panInfo->setGeometry(8, 648, 512, 34); // ends before the tools group
    panInfo->setFont(carattere(12, false, QStringLiteral("Tahoma")));
    panInfo->setText(suggerimentoIniziale());

    // Takes the focus away from the fields before a save: shown, so that it
    // can hold the focus, but without size and outside the tab chain.
    btnFocus = creaControllo<QPushButton>(pannello_, "btnFocus");
    btnFocus->setGeometry(0, 0, 0, 0);
    btnFocus->setFocusPolicy(Qt::ClickFocus);

    collegaComandi();
    preparaSuggerimenti();

    connect(&catalogo_, &CatalogoAperto::catalogoCambiato, this, &TfrmCartoline::mostraCatalogo);
    connect(&catalogo_, &CatalogoAperto::posizioneCambiata, this, &TfrmCartoline::mostraPosizione);
    if (!catalogo_.percorso().isEmpty())
        mostraCatalogo();
    mostraPosizione();
}

void TfrmCartoline::mostraCatalogo()
{
    lblFile->setText(catalogo_.percorso());
    lblNome->setText(catalogo_.nome());
}

void TfrmCartoline::mostraPosizione()
{
    const CatalogoAperto::Posizione posizione = catalogo_.posizione();
    lblPosizione->setText(posizione ? QString::number(*posizione) : QString());
}

void TfrmCartoline::creaComandi(QWidget *pannello)
{
    const auto posto = [](int x) { return QRect(QPoint(x, 5), kComando); };
    const auto icona = [](const char *nome) { return QStringLiteral("editor_%1").arg(QLatin1String(nome)); };

    QWidget *gruppo = creaGruppo(pannello, QRect(6, 10, 170, 49), "grpArchivio");
    cmdNuovo = creaComando(gruppo, "cmdNuovo", icona("nuovo"), posto(5));
    cmdSalva = creaComando(gruppo, "cmdSalva", icona("salva"), posto(46));
    cmdTrova = creaComando(gruppo, "cmdTrova", icona("trova"), posto(87));
    cmdCercaDisponibili = creaComando(gruppo, "cmdCercaDisponibili", icona("in_vendita"), posto(128));

    gruppo = creaGruppo(pannello, QRect(184, 10, 47, 49), "grpAllegati");
    cmdFile = creaComando(gruppo, "cmdFile", icona("allegati"), posto(5));

    gruppo = creaGruppo(pannello, QRect(239, 10, 88, 49), "grpStampa");
    cmdAnteprima = creaComando(gruppo, "cmdAnteprima", icona("anteprima"), posto(5));
    cmdStampa = creaComando(gruppo, "cmdStampa", icona("stampa"), posto(46));

    gruppo = creaGruppo(pannello, QRect(335, 10, 238, 49), "grpNavigazione");
    cmdPrimo = creaComando(gruppo, "cmdPrimo", icona("primo"), posto(5));
    cmdIndietro = creaComando(gruppo, "cmdIndietro", icona("indietro"), posto(46));
    lblPosizione = creaControllo<QLabel>(gruppo, "lblPosizione");
    lblPosizione->setGeometry(87, 9, 64, 31);
    lblPosizione->setAlignment(Qt::AlignCenter);
    lblPosizione->setFont(carattere(14, true));
    cmdAvanti = creaComando(gruppo, "cmdAvanti", icona("avanti"), posto(155));
    cmdUltimo = creaComando(gruppo, "cmdUltimo", icona("ultimo"), posto(196));

    gruppo = creaGruppo(pannello, QRect(581, 10, 312, 49), "grpUscite");
    cmdEsporta = creaComandoLargo(gruppo, "cmdEsporta", icona("esporta"), QStringLiteral("Esporta in Excel"),
                                  QRect(QPoint(5, 8), kComandoLargo));
    cmdSlideShow = creaComandoLargo(gruppo, "cmdSlideShow", icona("slideshow"), QStringLiteral("Slide Show"),
                                    QRect(QPoint(159, 8), kComandoLargo));

    gruppo = creaGruppo(pannello, QRect(901, 10, 88, 49), "grpFinestra");
    cmdGuida = creaComando(gruppo, "cmdGuida", icona("guida"), posto(5));
    cmdEsci = creaComando(gruppo, "cmdEsci", icona("esci"), posto(46));

    // The top strip is full: the tools that work on the whole collection sit
    // beside the hint strip, eleven slots of 41 pixels from x = 5.
    gruppo = creaGruppo(pannello, QRect(528, 643, 461, 44), "grpStrumenti");
    const auto strumento = [](int x) { return QRect(QPoint(x, 4), QSize(37, 36)); };
    cmdImporta = creaComando(gruppo, "cmdImporta", icona("importa"), strumento(5));
    cmdSfoglia = creaComando(gruppo, "cmdSfoglia", icona("sfoglia"), strumento(46));
    cmdDoppioni = creaComando(gruppo, "cmdDoppioni", icona("doppioni"), strumento(87));
    cmdStatistiche = creaComando(gruppo, "cmdStatistiche", icona("statistiche"), strumento(128));
    cmdStorico = creaComando(gruppo, "cmdStorico", icona("storico"), strumento(169));
    cmdAnnullaModifica = creaComando(gruppo, "cmdAnnullaModifica", icona("annulla"), strumento(210));
    cmdGalleriaWeb = creaComando(gruppo, "cmdGalleriaWeb", icona("galleria_web"), strumento(251));
    cmdMappa = creaComando(gruppo, "cmdMappa", icona("mappa"), strumento(292));
    cmdSerie = creaComando(gruppo, "cmdSerie", icona("serie"), strumento(333));
    cmdCercate = creaComando(gruppo, "cmdCercate", icona("cercate"), strumento(374));
    cmdLeggi = creaComando(gruppo, "cmdLeggi", icona("leggi"), strumento(415));
}

void TfrmCartoline::creaColonnaFoto(QWidget *pannello)
{
    struct Lato {
        int y;
        const char *nomi[5];
        const char *gruppo;
        const char *cornice;
        const char *immagine;
    };
    const Lato lati[2] = {
        {70,
         {"btnCaricaFoto", "btnAcquisisciFoto", "btnSalvaFoto", "btnCancFoto", "btnZoomFoto"},
         "grpFoto",
         "shpFoto",
         "imgFoto"},
        {367,
         {"btnCaricaFoto02", "btnAcquisisciFoto02", "btnSalvaFoto02", "btnCancFoto02", "btnZoomFoto02"},
         "grpFoto02",
         "shpFoto02",
         "imgFoto02"},
    };
    const char *icone[5] = {"foto_carica", "foto_webcam", "foto_salva", "foto_cancella", "foto_zoom"};
    std::array<EtichettaCliccabile * TfrmCartoline::*, 10> membri = {
        &TfrmCartoline::btnCaricaFoto,       &TfrmCartoline::btnAcquisisciFoto, &TfrmCartoline::btnSalvaFoto,
        &TfrmCartoline::btnCancFoto,         &TfrmCartoline::btnZoomFoto,       &TfrmCartoline::btnCaricaFoto02,
        &TfrmCartoline::btnAcquisisciFoto02, &TfrmCartoline::btnSalvaFoto02,    &TfrmCartoline::btnCancFoto02,
        &TfrmCartoline::btnZoomFoto02,
    };
    // Six slots of 42 pixels: load, webcam, (slot 2: the scanner), save, clear, zoom.
    const int kSlot[5] = {0, 1, 3, 4, 5};
    for (int l = 0; l < 2; ++l) {
        QWidget *gruppo = creaGruppo(pannello, QRect(6, lati[l].y, 52, 268), lati[l].gruppo);
        for (int i = 0; i < 5; ++i) {
            this->*membri[std::size_t(l * 5 + i)] =
                creaComando(gruppo, lati[l].nomi[i], QStringLiteral("editor_%1").arg(QLatin1String(icone[i])),
                            QRect(QPoint(5, 9 + kSlot[i] * 42), kPulsanteFoto));
        }
        (l == 0 ? cmdScannerFronte : cmdScannerRetro) =
            creaComando(gruppo, l == 0 ? "cmdScannerFronte" : "cmdScannerRetro", QStringLiteral("editor_foto_scanner"),
                        QRect(QPoint(5, 9 + 2 * 42), kPulsanteFoto));
        auto *cornice = creaControllo<QWidget>(pannello, lati[l].cornice);
        cornice->setAttribute(Qt::WA_StyledBackground);
        cornice->setProperty("cornice", true);
        cornice->setGeometry(64, lati[l].y, 374, 268);
        auto *immagine = creaControllo<RiquadroFoto>(cornice, lati[l].immagine);
        immagine->setGeometry(4, 4, 366, 260);
        (l == 0 ? imgFoto : imgFoto02) = immagine;
    }
    imgFoto->setImmagine(imgBianco->immagine());
    imgFoto02->setImmagine(imgBianco02->immagine());
}

void TfrmCartoline::creaCampi(QWidget *pannello)
{
    QWidget *campi = creaControllo<QWidget>(pannello, "panCampi");
    campi->setAttribute(Qt::WA_StyledBackground);
    campi->setGeometry(448, 70, 541, 565);

    QWidget *barra = creaControllo<QWidget>(campi, "panNome");
    barra->setAttribute(Qt::WA_StyledBackground);
    barra->setGeometry(10, 10, 521, 32);
    lblNome = creaControllo<EtichettaNome>(barra, "lblNome");
    lblNome->setGeometry(0, 0, 521, 32);
    lblNome->setAlignment(Qt::AlignCenter);
    lblNome->setContentsMargins(8, 0, 8, 0);
    lblNome->setFont(carattere(15, true));
    lblNome->setText(QStringLiteral("NOME ARCHIVIO CARTOLINE"));

    for (std::size_t i = 0; i < kCampiTesto.size(); ++i) {
        QLineEdit *campo = creaControllo<QLineEdit>(campi, kCampiTesto[i].nomeEdit);
        campo->setMaxLength(definizione(kCampiTesto[i].campo).capacita);
        campo->setFont(carattere(13, false));
        campo->installEventFilter(this);
        evidenziaCampo(campo);
        this->*kMembriEdit[i] = campo;
        edit_[i] = campo;
    }

    const auto didascalia = [campi](const QString &testo, const QRect &area) {
        auto *etichetta = new QLabel(testo, campi);
        etichetta->setProperty("didascalia", true);
        etichetta->setFont(carattere(12, true));
        etichetta->setGeometry(area);
        return etichetta;
    };
    constexpr int kSinistra = 20;
    constexpr int kSpazio = 8;
    constexpr int kPasso = 46;
    int y = 52;
    for (const auto &riga : kRighe) {
        int x = kSinistra;
        for (const Posto &posto : riga) {
            didascalia(QString::fromUtf8(posto.didascalia), QRect(x, y, posto.larghezza, 17));
            QLineEdit *campo = edit(posto.campo);
            campo->setGeometry(x, y + 18, posto.larghezza, 25);
            campo->setAlignment(posto.allineamento | Qt::AlignVCenter);
            x += posto.larghezza + kSpazio;
        }
        y += kPasso;
    }
    // Last row: the notes with their caption on the same line, then the for-sale mark.
    QLabel *note = didascalia(QStringLiteral("Note:"), QRect(kSinistra, y + 18, 46, 25));
    note->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    txtNote->setGeometry(kSinistra + 50, y + 18, 290, 25);
    auto *icona = creaControllo<QLabel>(campi, "icoInVendita");
    icona->setGeometry(kSinistra + 352, y + 17, 27, 27);
    icona->setPixmap(pixmapDaSvg(QStringLiteral(":/immagini/editor_cartellino.svg"), QSize(27, 27)));
    chkInVendita = creaControllo<QCheckBox>(campi, "chkInVendita");
    chkInVendita->setText(QStringLiteral("In vendita"));
    chkInVendita->setFont(carattere(12, true));
    chkInVendita->setGeometry(kSinistra + 384, y + 18, 118, 25);
    chkInVendita->setCursor(Qt::PointingHandCursor);

    // Tab runs through the fields in their order and then the for-sale mark.
    for (std::size_t i = 1; i < edit_.size(); ++i)
        setTabOrder(edit_[i - 1], edit_[i]);
    setTabOrder(txtNote, chkInVendita);
}

void TfrmCartoline::resizeEvent(QResizeEvent *evento)
{
    FinestraShell::resizeEvent(evento);
    pannello_->move(std::max(0, (width() - pannello_->width()) / 2), std::max(0, (height() - pannello_->height()) / 2));
}

QLineEdit *TfrmCartoline::edit(Campo campo) const
{
    const int indice = indiceCampoTesto(campo);
    return indice < 0 ? nullptr : edit_[std::size_t(indice)];
}

RiquadroFoto *TfrmCartoline::riquadro(LatoFoto lato) const
{
    return lato == LatoFoto::Fronte ? imgFoto : imgFoto02;
}

RiquadroFoto *TfrmCartoline::segnaposto(LatoFoto lato) const
{
    return lato == LatoFoto::Fronte ? imgBianco : imgBianco02;
}

void TfrmCartoline::subNuovaScheda()
{
    azioneAlSalvataggio = {};
    for (QLineEdit *campo : edit_)
        campo->clear();
    txtValore->setText(QStringLiteral("0,00"));
    chkInVendita->setChecked(false);
    for (QLabel *allegato : {lblFile01, lblFile02, lblFile03, lblDesc01, lblDesc02, lblDesc03})
        allegato->clear();
    imgFoto->setImmagine(imgBianco->immagine());
    imgFoto02->setImmagine(imgBianco02->immagine());
    catalogo_.mostra(std::nullopt);
    txtTitolo->setFocus();
}

void TfrmCartoline::FormShow()
{
    subNuovaScheda();
}

void TfrmCartoline::FormClose()
{
    emit catalogoLasciato();
    aperture_.shell(AperturaFinestre::Shell::Avvio)->mostra();
}

void TfrmCartoline::cmdNuovoClick()
{
    subNuovaScheda();
    aperture_.offriCoppiaAcquisita();
}

void TfrmCartoline::cmdEsciClick()
{
    close();
}
