#pragma once

#include <QApplication>

// The application object. A failure that no handler caught is shown in an
// error box with its own text, and the application goes on with the window
// that was active left as it was. Event dispatch is the one place where the
// toolkit lets a failure be caught; its own frames that the failure crosses
// may keep a few small objects, a fair price for not ending the program.
class ApplicazioneVestaluria : public QApplication
{
public:
    using QApplication::QApplication;

    bool notify(QObject *destinatario, QEvent *evento) override;
};
