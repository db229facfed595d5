#include "AllegaCartella.h"

#include "Cartoline.h"
#include "Allegati.h"
#include "NomeAllegato.h"
#include "StileDialoghiEditor.h"

#include "desktop/DialoghiFile.h"
#include "desktop/Messaggi.h"
#include "desktop/TMisc.h"
#include "store/Codifica1252.h"
#include "widgets/Controlli.h"
#include "widgets/Disegno.h"
#include "widgets/EtichettaCliccabile.h"

#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

const AspettoFinestra kAspetto{
    .titolo = QStringLiteral(" Allega file"),
    .area = QSize(634, 534),
    .alto = Qt::white,
    .basso = QColor(0xA1, 0xC0, 0xD9),
};

const DialoghiFile::Richiesta kScegliFile{
    .titolo = QStringLiteral("Selezionare il file da allegare:"),
    .filtro = QStringLiteral("Tutti i file (*)"),
    .nomeProposto = {},
    .estensione = {},
};

const QString kSostituire =
    QStringLiteral("Attenzione: nella cartella dei documenti allegati è presente un file con lo stesso nome.\r\n\r\n"
                   "Si vuole sovrascrivere il file esistente?");

const QString kCopiaFallita =
    QStringLiteral("Attenzione: non è stato possibile copiare il file nella cartella dei documenti allegati.\r\n\r\n"
                   "Accertarsi che il file esista ancora, che la cartella dell'applicazione sia scrivibile e che ci "
                   "sia spazio sufficiente sul disco.");

const QString kApertura = QStringLiteral("cartoline");

const QString kNumeri[] = {QStringLiteral("1°"), QStringLiteral("2°"), QStringLiteral("3°")};
const char *const kNomiFile[] = {"txtFile01", "txtFile02", "txtFile03"};
const char *const kNomiCancella[] = {"imgCancella01", "imgCancella02", "imgCancella03"};
const char *const kNomiSfoglia[] = {"btnSfoglia01", "btnSfoglia02", "btnSfoglia03"};
const char *const kNomiApri[] = {"btnApri01", "btnApri02", "btnApri03"};
const char *const kNomiDesc[] = {"txtDesc01", "txtDesc02", "txtDesc03"};
const char *const kNomiRiquadro[] = {"shpFile01", "shpFile02", "shpFile03"};
const char *const kNomiTitoloNome[] = {"lblNome01", "lblNome02", "lblNome03"};
const char *const kNomiTitoloDesc[] = {"lblDescrizione01", "lblDescrizione02", "lblDescrizione03"};

} // namespace

TfrmAllegaCartella::TfrmAllegaCartella(TfrmCartoline &editor, QWidget *padre)
    : FinestraDialogo(kAspetto, padre)
    , editor_(editor)
{
    setObjectName(QStringLiteral("TfrmAllegaCartella"));
    applicaStileDialoghiEditor(this);

    auto *shpSfondo = creaControllo<QFrame>(this, "shpSfondo");
    shpSfondo->setGeometry(8, 8, 593, 433);
    auto *icoBanner = creaControllo<QLabel>(this, "icoBanner");
    icoBanner->setGeometry(20, 20, 543, 49);
    icoBanner->setPixmap(pixmapDaSvg(QStringLiteral(":/immagini/allegati_banner.svg"), icoBanner->size()));

    for (int slot = 0; slot < 3; ++slot)
        slot_[size_t(slot)] = creaSlot(this, slot);
    txtFile01 = slot_[0].txtFile;
    txtFile02 = slot_[1].txtFile;
    txtFile03 = slot_[2].txtFile;
    imgCancella01 = slot_[0].imgCancella;
    imgCancella02 = slot_[1].imgCancella;
    imgCancella03 = slot_[2].imgCancella;
    btnSfoglia01 = slot_[0].btnSfoglia;
    btnSfoglia02 = slot_[1].btnSfoglia;
    btnSfoglia03 = slot_[2].btnSfoglia;
    btnApri01 = slot_[0].btnApri;
    btnApri02 = slot_[1].btnApri;
    btnApri03 = slot_[2].btnApri;
    txtDesc01 = slot_[0].txtDesc;
    txtDesc02 = slot_[1].txtDesc;
    txtDesc03 = slot_[2].txtDesc;

    btnAnnulla = creaPulsanteDialogo(this, "btnAnnulla", QStringLiteral("Annulla"), QRect(312, 456, 126, 32));
    btnApplica = creaPulsanteDialogo(this, "btnApplica", QStringLiteral("Applica e chiudi"), QRect(447, 456, 154, 32));
    lblMemory = creaControllo<QLabel>(this, "lblMemory");
    lblMemory->hide();

    connect(btnAnnulla, &QPushButton::clicked, this, &TfrmAllegaCartella::btnAnnullaClick);
    connect(btnApplica, &QPushButton::clicked, this, &TfrmAllegaCartella::btnApplicaClick);
}

TfrmAllegaCartella::Slot TfrmAllegaCartella::creaSlot(QWidget *finestra, int slot)
{
    const int y = 80 + 120 * slot;
    const auto indice = size_t(slot);
    auto *riquadro = creaControllo<QFrame>(finestra, kNomiRiquadro[indice]);
    riquadro->setGeometry(16, y, 577, 113);
    riquadro->setProperty("riquadroAllegato", true);

    creaDidascalia(finestra, kNomiTitoloNome[indice], QStringLiteral("Nome %1 file allegato:").arg(kNumeri[indice]),
                   QPoint(28, y + 10));
    creaDidascalia(finestra, kNomiTitoloDesc[indice],
                   QStringLiteral("Descrizione %1 file allegato:").arg(kNumeri[indice]), QPoint(28, y + 60));

    Slot controlli{};
    controlli.txtFile = creaControllo<QLineEdit>(finestra, kNomiFile[indice]);
    controlli.txtFile->setGeometry(28, y + 28, 338, 22);
    controlli.txtFile->setReadOnly(true);
    controlli.txtFile->setFocusPolicy(Qt::NoFocus);
    controlli.txtFile->setProperty("nomeAllegato", true);

    controlli.imgCancella = creaControllo<EtichettaCliccabile>(finestra, kNomiCancella[indice]);
    controlli.imgCancella->setGeometry(370, y + 28, 22, 22);
    controlli.imgCancella->setPixmap(
        pixmapDaSvg(QStringLiteral(":/immagini/allegati_cancella.svg"), controlli.imgCancella->size()));

    controlli.btnSfoglia =
        creaPulsanteDialogo(finestra, kNomiSfoglia[indice], QStringLiteral("Sfoglia..."), QRect(400, y + 24, 86, 28));
    controlli.btnApri =
        creaPulsanteDialogo(finestra, kNomiApri[indice], QStringLiteral("Apri"), QRect(494, y + 24, 86, 28));
    controlli.btnApri->setEnabled(false);

    controlli.txtDesc = creaControllo<QLineEdit>(finestra, kNomiDesc[indice]);
    controlli.txtDesc->setGeometry(28, y + 78, 552, 22);
    controlli.txtDesc->setProperty("descrizioneAllegato", true);

    connect(controlli.txtFile, &QLineEdit::textChanged, this, [this, slot] { txtFileChange(slot); });
    connect(controlli.imgCancella, &EtichettaCliccabile::clic, this, [this, slot] { imgCancellaClick(slot); });
    connect(controlli.btnSfoglia, &QPushButton::clicked, this, [this, slot] { btnSfogliaClick(slot); });
    connect(controlli.btnApri, &QPushButton::clicked, this, [this, slot] { btnApriClick(slot); });
    return controlli;
}

void TfrmAllegaCartella::btnSfogliaClick(int slot)
{
    const QString scelto = DialoghiFile::apri(this, kScegliFile);
    if (scelto.isEmpty())
        return;
    const Allegati::Allegato allegato =
        Allegati::allega(scelto, [this] { return Messaggi::domanda(this, kSostituire); });
    // A failed copy keeps the slot as it was: the record never names a file that is not there.
    if (allegato.esito == Allegati::Esito::Fallito) {
        Messaggi::avviso(this, kCopiaFallita);
        return;
    }
    slot_[size_t(slot)].txtFile->setText(allegato.nome);
}

void TfrmAllegaCartella::btnApriClick(int slot)
{
    const QString percorso = Allegati::percorso(slot_[size_t(slot)].txtFile->text());
    if (!percorso.isEmpty())
        TMisc::Open(QLatin1Char('"') + percorso + QLatin1Char('"'));
}

void TfrmAllegaCartella::imgCancellaClick(int slot)
{
    slot_[size_t(slot)].txtFile->clear();
}

void TfrmAllegaCartella::txtFileChange(int slot)
{
    const Slot &controlli = slot_[size_t(slot)];
    controlli.btnApri->setEnabled(!taglia(controlli.txtFile->text()).isEmpty());
}

void TfrmAllegaCartella::btnApplicaClick()
{
    if (taglia(lblMemory->text()) != kApertura)
        return;
    const std::array<QLabel *, 3> file{editor_.lblFile01, editor_.lblFile02, editor_.lblFile03};
    const std::array<QLabel *, 3> descrizioni{editor_.lblDesc01, editor_.lblDesc02, editor_.lblDesc03};
    for (size_t i = 0; i < slot_.size(); ++i) {
        file[i]->setText(nomeAllegato(slot_[i].txtFile->text()));
        descrizioni[i]->setText(taglia(slot_[i].txtDesc->text()));
    }
    close();
}

void TfrmAllegaCartella::btnAnnullaClick()
{
    close();
}
