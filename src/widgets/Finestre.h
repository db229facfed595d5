#pragma once

// The application-wide reference of each shell window. Windows reach each
// other's controls through these, for the documented hand-overs only.
class TfrmPassword;
class TfrmCambiaPassword;
class TfrmAvvio;
class TfrmCreaCatalogo;
class TfrmApriCatalogo;
class TfrmCartoline;
class FinestraShell;

namespace Finestre {
inline TfrmPassword *frmPassword = nullptr;
inline TfrmApriCatalogo *frmApriCatalogo = nullptr;
inline TfrmAvvio *frmAvvio = nullptr;
inline TfrmCambiaPassword *frmCambiaPassword = nullptr;
inline TfrmCreaCatalogo *frmCreaCatalogo = nullptr;
inline TfrmCartoline *frmCartoline = nullptr;

// The start screen as a shell window, for the windows that return to it.
FinestraShell *schermataIniziale();
} // namespace Finestre
