#pragma once

// The application's windows, its open catalogue and its register of windows,
// made by Applicazione::avvia(). Only the application's own code reaches them
// here; every window is handed what it needs.
class AperturaFinestre;
class CatalogoAperto;
class TfrmPassword;
class TfrmCambiaPassword;
class TfrmAvvio;
class TfrmCreaCatalogo;
class TfrmApriCatalogo;
class TfrmCartoline;

namespace Finestre {
inline TfrmPassword *frmPassword = nullptr;
inline TfrmApriCatalogo *frmApriCatalogo = nullptr;
inline TfrmAvvio *frmAvvio = nullptr;
inline TfrmCambiaPassword *frmCambiaPassword = nullptr;
inline TfrmCreaCatalogo *frmCreaCatalogo = nullptr;
inline TfrmCartoline *frmCartoline = nullptr;

CatalogoAperto &catalogo();
AperturaFinestre &registro();
} // namespace Finestre
