#include "AvvisoCercate.h"

#include "ListaCercate.h"

#include "desktop/Messaggi.h"
#include "store/FileCatalogo.h"
#include "store/SchedaCartolina.h"

#include <QStringList>

void segnaCercateTrovate(QWidget *padre, const QString &percorsoCatalogo, qint64 posizione,
                         const TSchedaCartolina &scheda)
{
    QList<Cercata> cercate = ListaCercate::leggi(percorsoCatalogo);
    const QList<qsizetype> trovate = ListaCercate::corrispondenti(
        cercate, scheda.campo(Campo::Editore), scheda.campo(Campo::Serie), scheda.campo(Campo::Titolo));
    if (trovate.isEmpty())
        return;
    QStringList descrizioni;
    for (qsizetype i : trovate) {
        cercate[i].trovata = posizione;
        descrizioni.append(QStringLiteral("- ") + ListaCercate::descrizione(cercate[i]));
    }
    if (!ListaCercate::salva(percorsoCatalogo, cercate)) {
        Messaggi::errore(padre, QStringLiteral("La cartolina salvata è nella lista delle cartoline cercate, ma non è "
                                               "stato possibile segnarla come trovata nel file %1.")
                                    .arg(FileCatalogo::percorsoCercate(percorsoCatalogo)));
        return;
    }
    Messaggi::informazione(padre, QStringLiteral("La cartolina salvata era nella lista delle cartoline cercate:\r\n\r\n"
                                                 "%1\r\n\r\nÈ stata segnata come trovata.")
                                      .arg(descrizioni.join(QStringLiteral("\r\n"))));
}
