#include "GuidaFinestre.h"

#include "TestiGuida.h"

QList<GuidaFinestra> guideFinestre()
{
    // The windows that have no topic of their own open the topic that tells of them:
    // the login and information windows the general one, the editor's dialogs the editor's.
    return {
        {"TfrmPassword", argomentoAvvio},
        {"TfrmCambiaPassword", argomentoAvvio},
        {"TfrmAvvio", argomentoAvvio},
        {"TfrmGuida", argomentoAvvio},
        {"TfrmInfo", argomentoAvvio},
        {"TfrmSplash", argomentoAvvio},
        {"TfrmCreaCatalogo", argomentoCatalogo},
        {"TfrmApriCatalogo", argomentoCatalogo},
        {"TfrmCartoline", argomentoEditor},
        {"TfrmAllegaCartella", argomentoEditor},
        {"TfrmZoom", argomentoEditor},
        {"TfrmSlideshow_Euro_01", argomentoEditor},
        {"TfrmInVendita", argomentoEditor},
        {"TfrmTrovaCartoline", argomentoEditor},
        {"TfrmAnteprimaCartolina", argomentoEditor},
        {"TfrmStampaCartolina", argomentoEditor},
        {"TfrmExpCartoline", argomentoEsportazione},
        {"TfrmImporta", argomentoImportazione},
        {"TfrmScanner", argomentoScanner},
        {"TfrmWebCam", argomentoWebCam},
        {"TfrmSfoglia", argomentoSfogliaDoppioni},
        {"TfrmDoppioni", argomentoSfogliaDoppioni},
        {"TfrmModificaMultipla", argomentoModificaStorico},
        {"TfrmStorico", argomentoModificaStorico},
        {"TfrmFogliContatto", argomentoPubblica},
        {"TfrmListaScambi", argomentoPubblica},
        {"TfrmGalleriaWeb", argomentoPubblica},
        {"TfrmBackup", argomentoBackup},
        {"TfrmStatistiche", argomentoStatistiche},
        {"TfrmMappa", argomentoMappa},
        {"TfrmSerie", argomentoSerie},
        {"TfrmCercate", argomentoSerie},
        {"TfrmProposte", argomentoLettura},
        {"TfrmProposteSchede", argomentoLettura},
    };
}

std::optional<ArgomentoGuida> argomentoFinestra(const QString &classe)
{
    for (const GuidaFinestra &guida : guideFinestre())
        if (classe == QLatin1String(guida.finestra))
            return guida.argomento();
    return std::nullopt;
}
