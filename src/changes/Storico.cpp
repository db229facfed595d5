#include "Storico.h"

#include "desktop/Messaggi.h"
#include "store/Archivio.h"
#include "store/FileStorico.h"
#include "store/MessaggiArchivio.h"
#include "widgets/Controlli.h"
#include "widgets/IconaGuida.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

const AspettoFinestra kAspetto{
    .titolo = QStringLiteral(" Storico della scheda"),
    .area = QSize(900, 520),
};

const QString kStile = QStringLiteral(R"(
    QTableWidget#grdStorico { background: white; border: 1px solid #9DB8D4; border-radius: 6px; }
    QLabel#lblScheda { color: #1F3A5F; font-weight: bold; }
)");

} // namespace

TfrmStorico::TfrmStorico(QWidget *padre)
    : FinestraDialogo(kAspetto, padre)
{
    setObjectName(QStringLiteral("TfrmStorico"));
    setStyleSheet(kStile);
    lblScheda = creaControllo<QLabel>(this, "lblScheda");
    grdStorico = creaControllo<QTableWidget>(this, "grdStorico");
    grdStorico->setColumnCount(6);
    grdStorico->setHorizontalHeaderLabels({QStringLiteral("Data e ora"), QStringLiteral("Modifica"),
                                           QStringLiteral("N."), QStringLiteral("Campo"),
                                           QStringLiteral("Valore precedente"), QStringLiteral("Nuovo valore")});
    grdStorico->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grdStorico->setSelectionBehavior(QAbstractItemView::SelectRows);
    grdStorico->verticalHeader()->hide();
    grdStorico->horizontalHeader()->setStretchLastSection(true);
    grdStorico->setColumnWidth(0, 150);
    grdStorico->setColumnWidth(1, 160);
    grdStorico->setColumnWidth(2, 45);
    grdStorico->setColumnWidth(3, 100);
    grdStorico->setColumnWidth(4, 220);
    btnChiudi = creaControllo<QPushButton>(this, "btnChiudi");
    btnChiudi->setText(QStringLiteral("Chiudi"));
    btnChiudi->setAutoDefault(false);

    auto *basso = new QHBoxLayout;
    basso->addWidget(creaIconaGuida(this)); // at the left of the buttons
    basso->addStretch(1);
    basso->addWidget(btnChiudi);
    auto *colonna = new QVBoxLayout(this);
    colonna->setContentsMargins(12, 12, 12, 12);
    colonna->addWidget(lblScheda);
    colonna->addWidget(grdStorico, 1);
    colonna->addLayout(basso);
    connect(btnChiudi, &QPushButton::clicked, this, &QDialog::reject);
}

bool TfrmStorico::carica(const QString &percorsoCatalogo, qint64 posizione)
{
    QList<FileStorico::Voce> voci;
    try {
        voci = FileStorico::vociDi(percorsoCatalogo, posizione);
    } catch (const ErroreIO &) {
        Messaggi::errore(this, messaggioErroreIO());
        return false;
    }
    if (voci.isEmpty())
        lblScheda->setText(QStringLiteral("Scheda n. %1: nessuna modifica registrata.").arg(posizione));
    else if (voci.size() == 1)
        lblScheda->setText(QStringLiteral("Scheda n. %1: 1 modifica registrata.").arg(posizione));
    else
        lblScheda->setText(QStringLiteral("Scheda n. %1: %2 modifiche registrate, dalla più recente.")
                               .arg(posizione)
                               .arg(voci.size()));
    const QLocale italiano(QLocale::Italian);
    grdStorico->setRowCount(int(voci.size()));
    for (int riga = 0; riga < voci.size(); ++riga) {
        const FileStorico::Voce &v = voci[riga];
        QString tipo = FileStorico::nomeTipo(v.tipo);
        if (v.tipo == FileStorico::Tipo::Annullamento)
            tipo += QStringLiteral(" della n. %1").arg(v.riferimento);
        const bool intera = v.campo < 0;
        const QString campo =
            intera ? QStringLiteral("(scheda)") : QLatin1String(kCampiScheda[std::size_t(v.campo)].nome);
        const QString dopo =
            intera && v.tipo != FileStorico::Tipo::Ripristino ? QStringLiteral("scheda aggiunta") : v.testoDopo();
        const QStringList celle = {italiano.toString(v.quando.toLocalTime(), QStringLiteral("dd/MM/yyyy HH:mm:ss")),
                                   tipo,
                                   QString::number(v.lotto),
                                   campo,
                                   v.testoPrima(),
                                   dopo};
        for (int c = 0; c < celle.size(); ++c)
            grdStorico->setItem(riga, c, new QTableWidgetItem(celle[c]));
    }
    return true;
}
