#include "SchedaReport.h"

#include "report/Report.h"
#include "store/Codifica1252.h"

namespace SchedaReport {

QString modello()
{
    return QStringLiteral(":/report/scheda_cartolina.json");
}

const QStringList &oggettiValore()
{
    static const QStringList nomi{
        QStringLiteral("txtTitolo"),       QStringLiteral("txtNome"),         QStringLiteral("txtTipologia"),
        QStringLiteral("txtEditore"),      QStringLiteral("txtSerie"),        QStringLiteral("txtDescrizione"),
        QStringLiteral("txtAnno"),         QStringLiteral("txtValore"),       QStringLiteral("txtDimensioni"),
        QStringLiteral("txtCarta"),        QStringLiteral("txtRarita"),       QStringLiteral("txtMittente"),
        QStringLiteral("txtIndirizzoMit"), QStringLiteral("txtDestinatario"), QStringLiteral("txtIndirizzoDes"),
        QStringLiteral("txtTesto"),        QStringLiteral("txtData"),         QStringLiteral("txtFrancobollo"),
        QStringLiteral("txtTimbro"),       QStringLiteral("txtStato"),        QStringLiteral("txtLuogo"),
        QStringLiteral("txtNote"),
    };
    return nomi;
}

void compila(Report &repDocumento, const QImage &foto, const QList<Valore> &valori)
{
    repDocumento.pagina(1).impostaOrientamento(QPageLayout::Portrait);
    repDocumento.immagine(QStringLiteral("imgLogo")).impostaImmagine(foto);
    for (const Valore &valore : valori)
        repDocumento.testo(valore.oggetto).impostaTesto(taglia(valore.testo));
}

} // namespace SchedaReport
