#include "FogliContatto.h"

#include "SchedePubblicate.h"

#include "ControlliPubblica.h"

#include "desktop/DialoghiFile.h"
#include "desktop/FinestraAvanzamento.h"
#include "desktop/Messaggi.h"
#include "report/AnteprimaReport.h"
#include "report/DisegnoReport.h"
#include "report/StampaReport.h"
#include "store/Archivio.h"
#include "store/CatalogoAperto.h"
#include "store/Formati.h"
#include "store/Foto.h"
#include "store/MessaggiArchivio.h"
#include "widgets/Controlli.h"
#include "widgets/IconaGuida.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QGridLayout>
#include <QLabel>
#include <QPdfWriter>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

const AspettoFinestra kAspetto{
    .titolo = QStringLiteral(" Fogli di contatto"),
    .area = QSize(420, 230),
};

} // namespace

TfrmFogliContatto::TfrmFogliContatto(CatalogoAperto &catalogo, QWidget *padre)
    : FinestraDialogo(kAspetto, padre)
    , catalogo_(catalogo)
{
    setObjectName(QStringLiteral("TfrmFogliContatto"));
    lblConteggio = creaControllo<QLabel>(this, "lblConteggio");
    cmbImpaginazione = creaControllo<QComboBox>(this, "cmbImpaginazione");
    for (const ImpaginazioneFogli::Griglia &g : ImpaginazioneFogli::kGriglie)
        cmbImpaginazione->addItem(QStringLiteral("%1 x %2 cartoline per pagina").arg(g.colonne).arg(g.righe));
    cmbImpaginazione->setCurrentIndex(int(std::size(ImpaginazioneFogli::kGriglie)) - 1);
    chkRetro = creaControllo<QCheckBox>(this, "chkRetro");
    chkRetro->setText(QStringLiteral("Fronte e retro affiancati"));
    chkValore = creaControllo<QCheckBox>(this, "chkValore");
    chkValore->setText(QStringLiteral("Valore stimato sotto ogni cartolina"));
    btnAnteprima = pulsantePubblica(this, "btnAnteprima", QStringLiteral("Anteprima"));
    btnStampa = pulsantePubblica(this, "btnStampa", QStringLiteral("Stampa"));
    btnPdf = pulsantePubblica(this, "btnPdf", QStringLiteral("Salva PDF..."));
    btnChiudi = pulsantePubblica(this, "btnChiudi", QStringLiteral("Chiudi"));

    auto *scelte = new QGridLayout;
    scelte->addWidget(new QLabel(QStringLiteral("Impaginazione:"), this), 0, 0);
    scelte->addWidget(cmbImpaginazione, 0, 1);
    scelte->addWidget(chkRetro, 1, 1);
    scelte->addWidget(chkValore, 2, 1);
    scelte->setColumnStretch(1, 1);
    auto *pulsanti = new QHBoxLayout;
    pulsanti->addWidget(creaIconaGuida(this)); // at the left of the buttons
    for (QPushButton *p : {btnAnteprima, btnStampa, btnPdf})
        pulsanti->addWidget(p);
    pulsanti->addStretch(1);
    pulsanti->addWidget(btnChiudi);
    auto *colonna = new QVBoxLayout(this);
    colonna->setContentsMargins(16, 16, 16, 16);
    colonna->addWidget(lblConteggio);
    colonna->addLayout(scelte);
    colonna->addStretch(1);
    colonna->addLayout(pulsanti);

    connect(cmbImpaginazione, &QComboBox::currentIndexChanged, this, &TfrmFogliContatto::aggiornaConteggio);
    connect(btnAnteprima, &QPushButton::clicked, this, &TfrmFogliContatto::btnAnteprimaClick);
    connect(btnStampa, &QPushButton::clicked, this, &TfrmFogliContatto::btnStampaClick);
    connect(btnPdf, &QPushButton::clicked, this, &TfrmFogliContatto::btnPdfClick);
    connect(btnChiudi, &QPushButton::clicked, this, &QDialog::close);
    aggiornaConteggio();
}

void TfrmFogliContatto::impostaSchede(const QList<qint64> &posizioni, const QString &elenco)
{
    const QString nome = catalogo_.nome();
    intestazione_ = elenco.isEmpty() || nome.isEmpty() ? nome + elenco : nome + QStringLiteral(" - ") + elenco;
    carte_.clear();
    try {
        const auto schede = leggiSchedePubblicate(catalogo_.percorso(), nome, Foto::preparaCartellaFoto(), posizioni);
        for (const SchedaPubblicata &s : schede) {
            carte_.push_back({QString::number(s.posizione), s.scheda.campo(Campo::Titolo),
                              importoInEuro(s.scheda.campo(Campo::Valore)), s.fotoFronte, s.fotoRetro});
        }
    } catch (const ErroreIO &) {
        Messaggi::errore(this, messaggioErroreIO());
    }
    aggiornaConteggio();
}

ImpaginazioneFogli::Opzioni TfrmFogliContatto::opzioni() const
{
    const int scelta = std::max(0, cmbImpaginazione->currentIndex());
    return {ImpaginazioneFogli::kGriglie[scelta], chkRetro->isChecked(), chkValore->isChecked(), intestazione_};
}

Report TfrmFogliContatto::prepara() const
{
    return ImpaginazioneFogli::prepara(carte_, opzioni());
}

void TfrmFogliContatto::aggiornaConteggio()
{
    const int pagine = ImpaginazioneFogli::numeroPagine(int(carte_.size()), opzioni().griglia);
    lblConteggio->setText(QStringLiteral("%1 %2, %3 %4")
                              .arg(carte_.size())
                              .arg(carte_.size() == 1 ? QStringLiteral("cartolina") : QStringLiteral("cartoline"))
                              .arg(pagine)
                              .arg(pagine == 1 ? QStringLiteral("pagina") : QStringLiteral("pagine")));
    for (QPushButton *p : {btnAnteprima, btnStampa, btnPdf})
        p->setEnabled(!carte_.empty());
}

void TfrmFogliContatto::btnAnteprimaClick()
{
    AnteprimaReport::mostra(prepara(), this);
}

void TfrmFogliContatto::btnStampaClick()
{
    StampaReport::stampa(prepara(), this);
}

void TfrmFogliContatto::btnPdfClick()
{
    const QString percorso = DialoghiFile::salva(this, {.titolo = QStringLiteral("Salva i fogli di contatto"),
                                                        .filtro = QStringLiteral("Documenti PDF (*.pdf)"),
                                                        .nomeProposto = QStringLiteral("Fogli di contatto.pdf"),
                                                        .estensione = QStringLiteral("pdf")});
    if (percorso.isEmpty())
        return;
    const Report report = prepara();
    const ReportPreparato &preparato = report.uscita();
    bool completo = false;
    try {
        QPdfWriter pdf(percorso);
        pdf.setCreator(QStringLiteral("Vestaluria Pro"));
        pdf.setTitle(preparato.modello.nome);
        pdf.setResolution(600);
        pdf.setPageLayout(preparato.paginaReport(0).impaginazione());
        eseguiSulFiloFinestre(
            this, windowTitle(), QStringLiteral("Salvataggio in corso..."), preparato.numeroPagine(), 500,
            [](qint64 fatte, qint64 tutte) {
                return QStringLiteral("Salvataggio: pagina %1 di %2").arg(fatte).arg(tutte);
            },
            [&](const Avanzamento &avanzamento, const Interruzione &interruzione) {
                completo = dipingiSu(pdf, preparato, {}, avanzamento, interruzione);
            });
    } catch (const ErroreReport &) {
        Messaggi::avviso(this, avvisoScrittura(percorso, false));
        return;
    }
    if (!completo) {
        QFile::remove(percorso); // cancelled: no half document left behind
        return;
    }
    Messaggi::informazione(this, QStringLiteral("I fogli di contatto sono stati salvati nel file:\r\n%1")
                                     .arg(QDir::toNativeSeparators(percorso)));
}
