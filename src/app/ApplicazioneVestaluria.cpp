#include "ApplicazioneVestaluria.h"

#include "desktop/Messaggi.h"

#include <exception>

bool ApplicazioneVestaluria::notify(QObject *destinatario, QEvent *evento)
{
    try {
        return QApplication::notify(destinatario, evento);
    } catch (const std::exception &errore) {
        Messaggi::errore(QApplication::activeWindow(), QString::fromUtf8(errore.what()));
        return false;
    }
}
