#include "CreaCatalogo.h"

#include "NomeCatalogo.h"
#include "store/Cartelle.h"
#include "store/Codifica1252.h"
#include "store/FileCatalogo.h"

#include "desktop/Messaggi.h"
#include "help/Guida.h"
#include "help/TestiGuida.h"
#include "widgets/AperturaFinestre.h"
#include "widgets/Controlli.h"
#include "widgets/Disegno.h"
#include "widgets/EtichettaCliccabile.h"
#include "widgets/EventiCampo.h"
#include "widgets/EvidenziaCampo.h"
#include "widgets/PannelloCentrato.h"
#include "widgets/PulsanteImmagine.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <algorithm>

namespace {
const AspettoFinestra kAspetto{
    .titolo = QStringLiteral(" Vestaluria Pro - Creazione archivio cartoline"),
    .area = QSize(1016, 713),
    .massimizzata = true,
    .formatiProcesso = true,
};

constexpr int kLunghezzaNome = 250;

const QString kNomeUsato = QStringLiteral(
    "Attenzione: il nome dell'archivio di cartoline indicato è già stato utilizzato in precedenza.\r\n\r\n"
    "Inserire un nome diverso oppure, se si desidera aprire un archivio di cartoline già creato, premere il "
    "pulsante Apri archivio esistente.");
const QString kErroreCreazione =
    QStringLiteral("Attenzione: non è stato possibile creare il file dell'archivio di cartoline.\r\n\r\n"
                   "Il nome potrebbe essere troppo lungo o non ammesso dal sistema, oppure la cartella del programma "
                   "potrebbe essere protetta da scrittura.");
const QString kCreato =
    QStringLiteral("Il file relativo al nuovo archivio di cartoline è stato creato con successo.\r\n\r\n"
                   "E' ora possibile visualizzarlo nell'elenco degli archivi esistenti.");
} // namespace

TfrmCreaCatalogo::TfrmCreaCatalogo(AperturaFinestre &aperture, QWidget *padre)
    : FinestraShell(kAspetto, padre)
    , aperture_(aperture)
{
    setObjectName(QStringLiteral("TfrmCreaCatalogo"));
    auto *pannello = new PannelloCentrato(this, QSize(995, 692));
    pannello->setObjectName(QStringLiteral("panCrea"));
    imgTitolo = creaControllo<QLabel>(pannello, "imgTitolo");
    icoArchivio = creaControllo<QLabel>(pannello, "icoArchivio");
    imgGuida = creaControllo<EtichettaCliccabile>(pannello, "imgGuida");
    txtFile = creaControllo<QLineEdit>(pannello, "txtFile");
    btnAnnulla = creaControllo<QPushButton>(pannello, "btnAnnulla");
    btnApplica = creaControllo<QPushButton>(pannello, "btnApplica");
    lblFile = creaControllo<QLabel>(pannello, "lblFile");

    imgTitolo->setGeometry(40, 28, 900, 200);
    imgTitolo->setPixmap(pixmapDaSvg(QStringLiteral(":/immagini/catalogo_crea_titolo.svg"), imgTitolo->size()));
    imgGuida->setGeometry(956, 20, 29, 28);
    imgGuida->setPixmap(pixmapDaSvg(QStringLiteral(":/immagini/avvio_guida.svg"), imgGuida->size()));
    icoArchivio->setGeometry(390, 268, 200, 150);
    icoArchivio->setPixmap(pixmapDaSvg(QStringLiteral(":/immagini/catalogo_decoro.svg"), icoArchivio->size()));

    txtFile->setGeometry(113, 452, 755, 44);
    QFont font(QStringLiteral("Verdana"), 16);
    font.setBold(true);
    txtFile->setFont(font);
    txtFile->setMaxLength(kLunghezzaNome);
    evidenziaCampo(txtFile);
    collegaEventiCampo(txtFile, {
                                    .entrata = {},
                                    .uscita = {},
                                    .tastoPremuto = [this](QKeyEvent *e) { return txtFileKeyDown(e->text()); },
                                    .tastoRilasciato = {},
                                });

    btnAnnulla->setGeometry(113, 548, 300, 52);
    btnAnnulla->setText(QStringLiteral("ANNULLA"));
    stilePulsanteImmagine(btnAnnulla, kPulsanteGrigio);
    btnApplica->setGeometry(568, 548, 300, 52);
    btnApplica->setText(QStringLiteral("APPLICA E CHIUDI"));
    stilePulsanteImmagine(btnApplica, kPulsanteVerde);

    lblFile->hide();

    connect(btnApplica, &QPushButton::clicked, this, &TfrmCreaCatalogo::btnApplicaClick);
    connect(btnAnnulla, &QPushButton::clicked, this, &TfrmCreaCatalogo::btnAnnullaClick);
    connect(imgGuida, &EtichettaCliccabile::clic, this, &TfrmCreaCatalogo::imgGuidaClick);
}

void TfrmCreaCatalogo::FormShow()
{
    txtFile->clear();
    txtFile->setFocus();
}

bool TfrmCreaCatalogo::txtFileKeyDown(const QString &carattere)
{
    return std::any_of(carattere.cbegin(), carattere.cend(), NomeCatalogo::carattereEscluso);
}

void TfrmCreaCatalogo::btnApplicaClick()
{
    lblFile->clear();
    const QString nome = taglia(txtFile->text());
    switch (NomeCatalogo::verifica(nome)) {
    case NomeCatalogo::Verifica::Vuoto:
        Messaggi::avviso(this, NomeCatalogo::kAvvisoVuoto);
        txtFile->setFocus();
        return;
    case NomeCatalogo::Verifica::NonValido:
        Messaggi::avviso(this, NomeCatalogo::kAvvisoNonValido);
        txtFile->setFocus();
        return;
    case NomeCatalogo::Verifica::Valido:
        break;
    }
    lblFile->setText(Cartelle::percorsoCatalogo(nome));
    switch (FileCatalogo::creaVuoto(lblFile->text())) {
    case FileCatalogo::Creazione::Esistente:
        Messaggi::avviso(this, kNomeUsato);
        return;
    case FileCatalogo::Creazione::Errore:
        Messaggi::errore(this, kErroreCreazione);
        return;
    case FileCatalogo::Creazione::Creato:
        break;
    }
    Messaggi::informazione(this, kCreato);
    close();
}

void TfrmCreaCatalogo::btnAnnullaClick()
{
    close();
}

void TfrmCreaCatalogo::imgGuidaClick()
{
    mostraArgomentoGuida(this, argomentoCatalogo());
}

void TfrmCreaCatalogo::FormClose()
{
    aperture_.shell(AperturaFinestre::Shell::Avvio)->mostra();
}
