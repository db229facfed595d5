#include "Sfoglia.h"

#include "Conteggio.h"
#include "ModelloMiniature.h"
#include "SchedeGalleria.h"
#include "ServizioMiniature.h"

#include "changes/ModificaMultipla.h"
#include "desktop/Messaggi.h"
#include "editor/CaricaScheda.h"
#include "editor/Cartoline.h"
#include "store/Archivio.h"
#include "store/CatalogoAperto.h"
#include "store/Codifica1252.h"
#include "store/MessaggiArchivio.h"
#include "widgets/AperturaFinestre.h"
#include "widgets/Controlli.h"
#include "widgets/IconaGuida.h"

#include <QCheckBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

#include <algorithm>

namespace {

const AspettoFinestra kAspetto{
    .titolo = QStringLiteral(" Sfoglia le cartoline"),
    .area = QSize(1000, 700),
};

const QString kStile = QStringLiteral(R"(
    QListView#lstMiniature { background: white; border: 1px solid #9DB8D4; border-radius: 6px; }
    QLabel#lblStato { color: #1F3A5F; }
)");

} // namespace

TfrmSfoglia::TfrmSfoglia(CatalogoAperto &catalogo, TfrmCartoline &editor, AperturaFinestre &aperture, QWidget *padre)
    : FinestraDialogo(kAspetto, padre)
    , catalogo_(catalogo)
    , editor_(editor)
    , aperture_(aperture)
{
    setObjectName(QStringLiteral("TfrmSfoglia"));
    setStyleSheet(kStile);

    txtFiltro = creaControllo<QLineEdit>(this, "txtFiltro");
    txtFiltro->setPlaceholderText(QStringLiteral("Filtra per titolo"));
    txtFiltro->setClearButtonEnabled(true);
    chkRetro = creaControllo<QCheckBox>(this, "chkRetro");
    chkRetro->setText(QStringLiteral("Mostra il retro"));

    lstMiniature = creaControllo<QListView>(this, "lstMiniature");
    lstMiniature->setViewMode(QListView::IconMode);
    lstMiniature->setMovement(QListView::Static);
    lstMiniature->setResizeMode(QListView::Adjust);
    lstMiniature->setUniformItemSizes(true);
    lstMiniature->setIconSize(kMisuraMiniatura);
    // Room for the picture and a line of title under it.
    lstMiniature->setGridSize(QSize(kMisuraMiniatura.width() + 24, kMisuraMiniatura.height() + 44));
    lstMiniature->setTextElideMode(Qt::ElideRight);
    lstMiniature->setWordWrap(false);
    // Shift, Ctrl and Ctrl+A choose many cards; the context menu changes them at once.
    lstMiniature->setSelectionMode(QAbstractItemView::ExtendedSelection);
    lstMiniature->setContextMenuPolicy(Qt::CustomContextMenu);
    lstMiniature->setEditTriggers(QAbstractItemView::NoEditTriggers);
    lstMiniature->installEventFilter(this);

    lblStato = creaControllo<QLabel>(this, "lblStato");
    btnChiudi = creaControllo<QPushButton>(this, "btnChiudi");
    btnChiudi->setText(QStringLiteral("Chiudi"));
    btnChiudi->setAutoDefault(false);

    auto *alto = new QHBoxLayout;
    alto->addWidget(new QLabel(QStringLiteral("Titolo contiene:"), this));
    alto->addWidget(txtFiltro, 1);
    alto->addSpacing(16);
    alto->addWidget(chkRetro);
    alto->addWidget(creaIconaGuida(this));
    auto *basso = new QHBoxLayout;
    basso->addWidget(lblStato, 1);
    basso->addWidget(btnChiudi);
    auto *colonna = new QVBoxLayout(this);
    colonna->setContentsMargins(12, 12, 12, 12);
    colonna->addLayout(alto);
    colonna->addWidget(lstMiniature, 1);
    colonna->addLayout(basso);

    connect(txtFiltro, &QLineEdit::textChanged, this, &TfrmSfoglia::txtFiltroChange);
    connect(chkRetro, &QCheckBox::toggled, this, &TfrmSfoglia::chkRetroClick);
    connect(lstMiniature, &QListView::doubleClicked, this, &TfrmSfoglia::lstMiniatureDblClick);
    connect(lstMiniature, &QListView::customContextMenuRequested, this, &TfrmSfoglia::lstMiniatureMenu);
    connect(btnChiudi, &QPushButton::clicked, this, &QDialog::reject);
}

// The model goes before the service it reads from.
TfrmSfoglia::~TfrmSfoglia()
{
    lstMiniature->setModel(nullptr);
    modello_.reset();
}

void TfrmSfoglia::showEvent(QShowEvent *evento)
{
    FinestraDialogo::showEvent(evento);
    if (!evento->spontaneous() && !modello_)
        FormShow();
}

void TfrmSfoglia::FormShow()
{
    servizio_ = std::make_unique<ServizioMiniature>(catalogo_.nome());
    caricaModello();
    lstMiniature->setFocus(Qt::OtherFocusReason);
}

void TfrmSfoglia::impostaSchede(std::vector<qint64> posizioni, const QString &titolo)
{
    scelta_ = std::move(posizioni);
    if (!titolo.isEmpty())
        setWindowTitle(kAspetto.titolo + QStringLiteral(" - ") + titolo);
}

void TfrmSfoglia::caricaModello()
{
    const QString catalogo = catalogo_.percorso();
    lstMiniature->setModel(nullptr);
    try {
        modello_ = std::make_unique<ModelloMiniature>(*servizio_, catalogo);
    } catch (const ErroreIO &) {
        Messaggi::errore(this, messaggioErroreIO());
        // An empty window: the file that could not be read has no records.
        modello_ = std::make_unique<ModelloMiniature>(*servizio_, QString());
    }
    if (scelta_)
        modello_->restringi(*scelta_);
    lstMiniature->setModel(modello_.get());
    connect(servizio_.get(), &ServizioMiniature::pronta, this, &TfrmSfoglia::aggiornaStato, Qt::UniqueConnection);
    connect(modello_.get(), &QAbstractItemModel::modelReset, this, &TfrmSfoglia::aggiornaStato);
    connect(modello_.get(), &ModelloMiniature::titoliPronti, this, &TfrmSfoglia::aggiornaStato);
    connect(modello_.get(), &ModelloMiniature::letturaFallita, this, [this] {
        aggiornaStato();
        Messaggi::errore(this, messaggioErroreIO());
    });
    if (!txtFiltro->text().isEmpty())
        txtFiltroChange();
    aggiornaStato();
}

void TfrmSfoglia::lstMiniatureMenu(const QPoint &punto)
{
    QMenu menu(this);
    menu.setObjectName(QStringLiteral("mnuMiniature"));
    const bool selezione = lstMiniature->selectionModel() && lstMiniature->selectionModel()->hasSelection();
    QAction *modifica = menu.addAction(QStringLiteral("Modifica le schede selezionate..."));
    modifica->setObjectName(QStringLiteral("btnModificaSelezione"));
    modifica->setEnabled(selezione);
    QAction *fogli = menu.addAction(QStringLiteral("Fogli di contatto..."));
    fogli->setObjectName(QStringLiteral("btnFogliContatto"));
    fogli->setEnabled(selezione);
    QAction *leggi = menu.addAction(QStringLiteral("Leggi le cartoline selezionate"));
    leggi->setObjectName(QStringLiteral("btnLeggiSelezionate"));
    leggi->setEnabled(selezione);
    const QAction *scelta = menu.exec(lstMiniature->viewport()->mapToGlobal(punto));
    if (scelta == modifica)
        modificaSelezione();
    else if (scelta == fogli)
        fogliContatto();
    else if (scelta == leggi)
        leggiSelezione();
}

std::vector<qint64> TfrmSfoglia::posizioniSelezionate() const
{
    // In the order of the wall, whatever the order in which they were picked.
    QModelIndexList indici = lstMiniature->selectionModel()->selectedIndexes();
    std::sort(indici.begin(), indici.end(),
              [](const QModelIndex &a, const QModelIndex &b) { return a.row() < b.row(); });
    std::vector<qint64> posizioni;
    for (const QModelIndex &indice : indici)
        posizioni.push_back(indice.data(Qt::UserRole).toLongLong());
    return posizioni;
}

void TfrmSfoglia::fogliContatto()
{
    const std::vector<qint64> posizioni = posizioniSelezionate();
    aperture_.fogliContatto(this, QList<qint64>(posizioni.begin(), posizioni.end()), {});
}

void TfrmSfoglia::leggiSelezione()
{
    // The titles under the pictures may change with the proposals written.
    aperture_.leggiSchede(this, posizioniSelezionate(), [this](const std::vector<qint64> &) { caricaModello(); });
}

void TfrmSfoglia::modificaSelezione()
{
    std::vector<qint64> posizioni = posizioniSelezionate();
    // The titles under the pictures may have changed: they are read again.
    if (!apriModificaMultipla(this, catalogo_.percorso(), posizioni))
        return;
    caricaModello();
    try {
        ricaricaSeCambiata(editor_, posizioni);
    } catch (const ErroreIO &) {
        Messaggi::errore(this, messaggioErroreIO());
    }
}

void TfrmSfoglia::aggiornaStato()
{
    const qint64 totale = modello_->totale();
    if (modello_->titoliInArrivo() && !modello_->filtro().trimmed().isEmpty()) {
        lblStato->setText(QStringLiteral("Lettura dei titoli in corso…"));
        return;
    }
    const QString cartoline = conteggio(modello_->rowCount(), QStringLiteral("cartolina"), QStringLiteral("cartoline"));
    QString testo = modello_->rowCount() == totale ? cartoline : QStringLiteral("%1 di %2").arg(cartoline).arg(totale);
    if (servizio_->illeggibili() > 0)
        testo += QStringLiteral(" · ")
                 + conteggio(servizio_->illeggibili(), QStringLiteral("foto illeggibile saltata"),
                             QStringLiteral("foto illeggibili saltate"));
    lblStato->setText(testo);
}

void TfrmSfoglia::txtFiltroChange()
{
    if (!modello_)
        return;
    modello_->impostaFiltro(txtFiltro->text());
    aggiornaStato();
}

void TfrmSfoglia::chkRetroClick()
{
    if (modello_)
        modello_->impostaLato(chkRetro->isChecked() ? LatoFoto::Retro : LatoFoto::Fronte);
}

void TfrmSfoglia::lstMiniatureDblClick(const QModelIndex &indice)
{
    if (!indice.isValid())
        return;
    const qint64 posizione = indice.data(Qt::UserRole).toLongLong();
    accept();
    mostraNellEditor(editor_, posizione);
}

bool TfrmSfoglia::eventFilter(QObject *oggetto, QEvent *evento)
{
    if (oggetto == lstMiniature && evento->type() == QEvent::KeyPress) {
        const int tasto = static_cast<QKeyEvent *>(evento)->key();
        if (tasto == Qt::Key_Return || tasto == Qt::Key_Enter) {
            lstMiniatureDblClick(lstMiniature->currentIndex());
            return true;
        }
    }
    return FinestraDialogo::eventFilter(oggetto, evento);
}
