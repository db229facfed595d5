#include "ExpCartoline.h"

#include "DocumentoEsportazione.h"
#include "GrigliaRecords.h"
#include "ModelloEsportazione.h"

#include "desktop/FinestraAvanzamento.h"
#include "desktop/Messaggi.h"
#include "desktop/TMisc.h"
#include "help/Guida.h"
#include "help/TestiGuida.h"
#include "store/Cartelle.h"
#include "store/CatalogoAperto.h"
#include "store/Codifica1252.h"
#include "widgets/Controlli.h"
#include "widgets/Disegno.h"
#include "widgets/EtichettaCliccabile.h"
#include "widgets/StrisciaSuggerimenti.h"

#include <QFrame>
#include <QLabel>
#include <QShowEvent>

namespace {

const AspettoFinestra kAspetto{
    .titolo = QStringLiteral(" Esporta archivio cartoline in Excel"),
    .area = QSize(862, 560),
    .alto = QColor(0x75, 0xA3, 0xC9),
    .basso = Qt::white,
};

const QString kDomandaEsporta =
    QStringLiteral("L'esportazione dei dati in Excel può richiedere diversi minuti a seconda del numero di schede "
                   "presenti in archivio.\r\n\r\nSi vuole esportare i dati adesso?");
const QString kDomandaApri =
    QStringLiteral("Le schede in archivio sono state esportate con successo.\r\n\r\nSi vuole aprire il file di Excel?");
const QString kErroreEsportazione = QStringLiteral(
    "Attenzione: il sistema non permette di esportare i dati.\n\r\n\rAccertarsi che il file di Excel non sia già aperto.");
const QString kInfoIniziale = QStringLiteral("Esportazione archivio in Microsoft Excel.");

const QString kStile = QStringLiteral(R"(
    QFrame#shpSfondo { background: white; border: 1px solid #71A1C9; }
    QFrame#shpInfo { background: #6A5ACD; border: 1px solid #4169E1; }
    QLabel#panInfo { color: white; background: transparent; }
    QLabel[comando="true"] { border-radius: 5px; }
    QLabel[comando="true"]:hover { background: #DCEAF7; }
    QTableView#grdRecords { background: white; alternate-background-color: #EAF2FA; gridline-color: #C5D6E8;
                            border: 1px solid #71A1C9; selection-background-color: #3D7CC9; color: black; }
    QHeaderView::section { background: #DCE8F4; color: #1F3A5F; border: 0; border-right: 1px solid #B5CBE1;
                           border-bottom: 1px solid #B5CBE1; padding: 2px 4px; font-weight: bold; }
)");

QLabel *creaFigura(QWidget *padre, const char *nome, const QString &risorsa, const QRect &area)
{
    auto *figura = creaControllo<QLabel>(padre, nome);
    figura->setGeometry(area);
    figura->setAlignment(Qt::AlignCenter);
    figura->setPixmap(pixmapDaSvg(risorsa, area.size()));
    return figura;
}

EtichettaCliccabile *creaComando(QWidget *padre, const char *nome, const QString &risorsa, const QRect &area)
{
    auto *comando = creaControllo<EtichettaCliccabile>(padre, nome);
    comando->setProperty("comando", true);
    comando->setGeometry(area);
    comando->setAlignment(Qt::AlignCenter);
    const int lato = std::min(area.width(), area.height()) - 4;
    comando->setPixmap(pixmapDaSvg(risorsa, QSize(lato, lato)));
    return comando;
}

QFrame *creaRettangolo(QWidget *padre, const char *nome, const QRect &area)
{
    auto *rettangolo = creaControllo<QFrame>(padre, nome);
    rettangolo->setGeometry(area);
    return rettangolo;
}

} // namespace

TfrmExpCartoline::TfrmExpCartoline(CatalogoAperto &catalogo, QWidget *padre)
    : FinestraDialogo(kAspetto, padre)
    , panContainer(creaControllo<QWidget>(this, "panContainer"))
    , shpSfondo(creaRettangolo(panContainer, "shpSfondo", QRect(8, 8, 821, 65)))
    , imgLogo(
          creaFigura(panContainer, "imgLogo", QStringLiteral(":/immagini/esporta_banner.svg"), QRect(13, 13, 505, 55)))
    , icoHand(
          creaFigura(panContainer, "icoHand", QStringLiteral(":/immagini/esporta_mano.svg"), QRect(528, 32, 31, 25)))
    , cmdEsporta(creaComando(panContainer, "cmdEsporta", QStringLiteral(":/immagini/editor_esporta.svg"),
                             QRect(566, 15, 49, 50)))
    , cmdGuida(
          creaComando(panContainer, "cmdGuida", QStringLiteral(":/immagini/editor_guida.svg"), QRect(670, 13, 50, 55)))
    , cmdEsci(
          creaComando(panContainer, "cmdEsci", QStringLiteral(":/immagini/editor_esci.svg"), QRect(766, 15, 40, 50)))
    , modello(new ModelloEsportazione(this))
    , catalogo_(catalogo)
{
    setObjectName(QStringLiteral("TfrmExpCartoline"));
    setStyleSheet(kStile);
    panContainer->setGeometry(QRect(QPoint(0, 0), QSize(837, 533)).translated((862 - 837) / 2, (560 - 533) / 2));

    grdRecords = new GrigliaRecords(panContainer, modello);
    grdRecords->setObjectName(QStringLiteral("grdRecords"));
    grdRecords->setGeometry(8, 80, 821, 409);

    shpInfo = creaRettangolo(panContainer, "shpInfo", QRect(8, 493, 821, 32));
    panInfo = creaControllo<QLabel>(panContainer, "panInfo");
    panInfo->setGeometry(14, 499, 809, 20);
    panInfo->setFont(QFont(QStringLiteral("Tahoma"), 12));
    panInfo->setWordWrap(false);
    panInfo->setText(kInfoIniziale);

    connect(cmdEsporta, &EtichettaCliccabile::clic, this, &TfrmExpCartoline::cmdEsportaClick);
    connect(cmdGuida, &EtichettaCliccabile::clic, this, &TfrmExpCartoline::cmdGuidaClick);
    connect(cmdEsci, &EtichettaCliccabile::clic, this, &TfrmExpCartoline::cmdEsciClick);
    preparaSuggerimenti();
}

void TfrmExpCartoline::preparaSuggerimenti()
{
    new StrisciaSuggerimenti(panInfo,
                             {
                                 {cmdEsporta, QStringLiteral("Esporta l'archivio in formato Microsoft Excel.")},
                                 {cmdGuida, QStringLiteral("Visualizza la pagina della guida sensibile al contesto.")},
                                 {cmdEsci, QStringLiteral("Esci da questo ambiente di lavoro.")},
                                 {this, QString()},
                                 {panContainer, QString()},
                                 {grdRecords->viewport(), QString()},
                                 {shpInfo, QString()},
                                 {shpSfondo, QString()},
                             },
                             this);
}

void TfrmExpCartoline::showEvent(QShowEvent *evento)
{
    FinestraDialogo::showEvent(evento);
    if (!evento->spontaneous())
        FormShow();
}

void TfrmExpCartoline::FormShow()
{
    modello->riempi(catalogo_.percorso());
}

void TfrmExpCartoline::cmdEsportaClick()
{
    grdRecords->confermaModifica();
    if (!Messaggi::domanda(this, kDomandaEsporta))
        return;
    const QString percorso = Cartelle::percorsoInCartella(Cartelle::kFileEsportazione);
    const qint64 righe = modello->rowCount();

    // A long export shows how far it has come and can be stopped; a short one
    // ends before the progress window would appear.
    auto esito = DocumentoEsportazione::Esito::Annullata;
    eseguiConAvanzamento(
        this, kAspetto.titolo, QStringLiteral("Esportazione delle schede in corso..."), int(righe), 1000,
        [](qint64 scritte, qint64 tutte) {
            return QStringLiteral("Schede esportate: %1 di %2").arg(scritte).arg(tutte);
        },
        [&](const Avanzamento &avanzamento, const Interruzione &interruzione) {
            // The model only reads here: its data stay as they are while the window waits.
            const auto riga = [this](qint64 n, DocumentoEsportazione::CelleRiga &celle) {
                modello->celleRiga(n, celle);
            };
            esito = DocumentoEsportazione::esportaInFile(percorso, righe, riga, avanzamento, interruzione);
        });

    switch (esito) {
    case DocumentoEsportazione::Esito::Annullata:
        return;
    case DocumentoEsportazione::Esito::Fallita:
        Messaggi::semplice(this, kErroreEsportazione);
        return;
    case DocumentoEsportazione::Esito::Completata:
        if (Messaggi::domanda(this, kDomandaApri))
            TMisc::Open(QLatin1Char('"') + percorso + QLatin1Char('"'));
        return;
    }
}

void TfrmExpCartoline::cmdGuidaClick()
{
    mostraArgomentoGuida(this, argomentoEsportazione());
}

void TfrmExpCartoline::cmdEsciClick()
{
    close();
}
