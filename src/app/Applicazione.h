#pragma once

#include <QStringList>

namespace Applicazione {

// Start-up: software drawing, the application object (which shows a failure
// that no handler caught in an error box and goes on), then the eighteen
// windows in their fixed order; only the login window is shown. The caller
// then runs the event loop.
void avvia();

// Destroys the windows made by avvia(); the application object stays.
void termina();

// Test hooks: how many times termination was requested since avvia(), and the
// window classes in the order their creation handlers ran.
int terminiRichiesti();
QStringList finestreCreate();

} // namespace Applicazione
