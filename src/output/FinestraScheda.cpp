#include "FinestraScheda.h"

#include "SchedaReport.h"

#include "desktop/Messaggi.h"
#include "editor/Cartoline.h"
#include "editor/RiquadroFoto.h"
#include "store/CatalogoAperto.h"
#include "widgets/Controlli.h"
#include "widgets/Disegno.h"

#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>

#include <exception>

namespace {

QPushButton *pulsante(QWidget *padre, const char *nome, const QString &testo, const QRect &posizione)
{
    auto *pulsante = creaControllo<QPushButton>(padre, nome);
    pulsante->setText(testo);
    pulsante->setGeometry(posizione);
    pulsante->setFont(QFont(QStringLiteral("Verdana"), 9));
    pulsante->setCursor(Qt::PointingHandCursor);
    pulsante->setAutoDefault(false);
    return pulsante;
}

// The editor's texts that fill the sheet, each from the control of the same name.
QList<SchedaReport::Valore> valoriEditor(const CatalogoAperto &catalogo, const TfrmCartoline &editor)
{
    QList<SchedaReport::Valore> valori;
    for (const QString &oggetto : SchedaReport::oggettiValore()) {
        if (oggetto == QLatin1String("txtNome"))
            valori.append({oggetto, catalogo.nome()});
        else if (const auto *edit = editor.findChild<QLineEdit *>(oggetto))
            valori.append({oggetto, edit->text()});
        else
            throw std::runtime_error("editor control missing: " + oggetto.toStdString());
    }
    return valori;
}

} // namespace

FinestraScheda::FinestraScheda(const Testi &testi, CatalogoAperto &catalogo, TfrmCartoline &editor, QWidget *padre)
    : FinestraDialogo(
        AspettoFinestra{
            .titolo = testi.titolo,
            .area = QSize(364, 287),
            .alto = QColor(0x42, 0x7A, 0xA8),
            .basso = Qt::white,
            .formatiProcesso = true,
        },
        padre)
    , shpSfondo(creaControllo<QFrame>(this, "shpSfondo"))
    , btnAnnulla(pulsante(this, "btnAnnulla", QStringLiteral("Annulla"), QRect(18, 243, 145, 28)))
    , btnStampa(pulsante(this, "btnStampa", testi.pulsante, QRect(200, 243, 145, 28)))
    , imgLogo(creaControllo<RiquadroFoto>(this, "imgLogo"))
    , imgTemp(creaControllo<RiquadroFoto>(this, "imgTemp"))
    , repDocumento(Report::carica(SchedaReport::modello()))
    , fallimento_(testi.fallimento)
    , catalogo_(catalogo)
    , editor_(editor)
{
    shpSfondo->setGeometry(18, 18, 326, 215);
    shpSfondo->setStyleSheet(QStringLiteral("QFrame#shpSfondo { background: white; border: 1px solid #4682B4; }"));

    // The holders lie outside the visible area.
    imgLogo->setGeometry(400, 0, 297, 184);
    imgTemp->setGeometry(400, 0, 297, 184);
    imgTemp->setImmagine(immagineDaSvg(QStringLiteral(":/immagini/scheda_segnaposto.svg"), QSize(297, 184) * 2));
    imgLogo->hide();
    imgTemp->hide();

    connect(btnStampa, &QPushButton::clicked, this, &FinestraScheda::btnStampaClick);
    connect(btnAnnulla, &QPushButton::clicked, this, &FinestraScheda::btnAnnullaClick);
}

QLabel *FinestraScheda::aggiungiImmagine(const char *nome, const QString &risorsa, const QRect &posizione)
{
    auto *immagine = creaControllo<QLabel>(this, nome); // window coordinates, over shpSfondo
    immagine->setGeometry(posizione);
    immagine->setPixmap(pixmapDaSvg(risorsa, posizione.size()));
    return immagine;
}

void FinestraScheda::showEvent(QShowEvent *evento)
{
    FinestraDialogo::showEvent(evento);
    if (!evento->spontaneous())
        FormShow();
}

void FinestraScheda::FormShow()
{
    const QImage fronte = editor_.imgFoto->immagine();
    imgLogo->setImmagine(fronte.isNull() ? imgTemp->immagine() : fronte);
}

void FinestraScheda::btnStampaClick()
{
    try {
        SchedaReport::compila(repDocumento, imgLogo->immagine(), valoriEditor(catalogo_, editor_));
        repDocumento.prepara();
        eseguiReport();
    } catch (const std::exception &) {
        // Most often a photo too large to lay out or print, hence the advice.
        Messaggi::avviso(this, fallimento_);
    }
    close();
}

void FinestraScheda::btnAnnullaClick()
{
    close();
}
