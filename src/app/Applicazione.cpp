#include "Applicazione.h"

#include "ApplicazioneVestaluria.h"
#include "Finestre.h"
#include "RegistroFinestre.h"
#include "access/CambiaPassword.h"
#include "access/Password.h"
#include "backup/BackupAutomatico.h"
#include "help/Guida.h"
#include "home/Avvio.h"
#include "home/Info.h"
#include "home/Splash.h"
#include "widgets/Flusso.h"
#include "widgets/IconaGuida.h"

#include "catalogues/ApriCatalogo.h"
#include "catalogues/CreaCatalogo.h"
#include "editor/AllegaCartella.h"
#include "editor/Cartoline.h"
#include "editor/Zoom.h"
#include "output/AnteprimaCartolina.h"
#include "output/ExpCartoline.h"
#include "output/Slideshow_Euro_01.h"
#include "output/StampaCartolina.h"
#include "scan/WebCam.h"
#include "search/InVendita.h"
#include "search/TrovaCartoline.h"
#include "store/CatalogoAperto.h"
#include "widgets/AperturaFinestre.h"

#include <QApplication>
#include <QLabel>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

#include <memory>
#include <vector>

namespace {

struct Stato {
    std::unique_ptr<QApplication> applicazione; // only when avvia() made it
    std::unique_ptr<QTranslator> traduzioni;
    CatalogoAperto catalogo;
    AperturaFinestre registro;
    // In creation order; destroyed in reverse.
    std::vector<std::unique_ptr<QWidget>> finestre;
    QStringList create;
};

Stato &stato()
{
    static Stato s;
    return s;
}

template <typename Finestra, typename... Argomenti>
Finestra *crea(Argomenti &...argomenti)
{
    auto finestra = std::make_unique<Finestra>(argomenti...);
    Finestra *riferimento = finestra.get();
    stato().create.append(QString::fromLatin1(riferimento->metaObject()->className()));
    stato().finestre.push_back(std::move(finestra));
    return riferimento;
}

void inizializzaApplicazione()
{
    if (!QCoreApplication::instance()) {
        // Widgets draw in software; keep any OpenGL use off the hardware path too.
        QCoreApplication::setAttribute(Qt::AA_UseSoftwareOpenGL);
        static int argc = 1;
        static char nome[] = "VestaluriaPro";
        static char *argv[] = {nome, nullptr};
        stato().applicazione = std::make_unique<ApplicazioneVestaluria>(argc, argv);
    }
    QApplication::setApplicationName(QStringLiteral("Vestaluria Pro"));
    // The shell windows end the application themselves; hiding the last one does not.
    QApplication::setQuitOnLastWindowClosed(false);
    // Italian texts on the toolkit's own buttons and dialogs.
    auto traduzioni = std::make_unique<QTranslator>();
    if (traduzioni->load(QLocale(QLocale::Italian), QStringLiteral("qtbase"), QStringLiteral("_"),
                         QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        QCoreApplication::installTranslator(traduzioni.get());
        stato().traduzioni = std::move(traduzioni);
    }
}

} // namespace

namespace Applicazione {

void avvia()
{
    inizializzaApplicazione();
    termina();
    azzeraTerminiRichiesti();

    CatalogoAperto &catalogo = stato().catalogo;
    AperturaFinestre &registro = stato().registro;
    compilaRegistroFinestre(registro, catalogo);
    Finestre::frmPassword = crea<TfrmPassword>(registro);
    Finestre::frmApriCatalogo = crea<TfrmApriCatalogo>(catalogo, registro);
    Finestre::frmAvvio = crea<TfrmAvvio>(registro);
    Finestre::frmCambiaPassword = crea<TfrmCambiaPassword>(*Finestre::frmPassword);
    Finestre::frmCreaCatalogo = crea<TfrmCreaCatalogo>(registro);
    crea<TfrmGuida>();
    crea<TfrmInfo>();
    crea<TfrmSplash>();
    TfrmCartoline &editor = *crea<TfrmCartoline>(catalogo, registro);
    Finestre::frmCartoline = &editor;
    QObject::connect(&editor, &TfrmCartoline::catalogoLasciato, &editor,
                     [&editor, &catalogo] { BackupAutomatico::catalogoChiuso(catalogo.percorso(), editor.panInfo); });
    crea<TfrmAllegaCartella>(editor);
    crea<TfrmWebCam>(editor);
    crea<TfrmZoom>();
    crea<TfrmSlideshow_Euro_01>(catalogo);
    crea<TfrmInVendita>(catalogo, editor, registro);
    crea<TfrmTrovaCartoline>(catalogo, editor, registro);
    crea<TfrmExpCartoline>(catalogo);
    crea<TfrmAnteprimaCartolina>(catalogo, editor);
    crea<TfrmStampaCartolina>(catalogo, editor);

    impostaApriGuida(&mostraGuidaFinestra);
    Finestre::frmPassword->mostra();
}

void termina()
{
    // The catalogue still open in the editor is backed up, and no backup is cut short.
    const bool editorAperto = Finestre::frmCartoline && Finestre::frmCartoline->isVisible();
    BackupAutomatico::allaFine(editorAperto ? stato().catalogo.percorso() : QString());
    Stato &s = stato();
    while (!s.finestre.empty())
        s.finestre.pop_back();
    s.create.clear();
    Finestre::frmPassword = nullptr;
    Finestre::frmApriCatalogo = nullptr;
    Finestre::frmAvvio = nullptr;
    Finestre::frmCambiaPassword = nullptr;
    Finestre::frmCreaCatalogo = nullptr;
    Finestre::frmCartoline = nullptr;
    s.catalogo.chiudi();
}

} // namespace Applicazione

CatalogoAperto &Finestre::catalogo()
{
    return stato().catalogo;
}

AperturaFinestre &Finestre::registro()
{
    return stato().registro;
}

namespace Applicazione {

int terminiRichiesti()
{
    return ::terminiRichiesti();
}

QStringList finestreCreate()
{
    return stato().create;
}

} // namespace Applicazione
