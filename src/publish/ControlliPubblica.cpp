#include "ControlliPubblica.h"

#include "widgets/Controlli.h"

#include <QDir>
#include <QPushButton>

QPushButton *pulsantePubblica(QWidget *padre, const char *nome, const QString &testo)
{
    auto *p = creaControllo<QPushButton>(padre, nome);
    p->setText(testo);
    p->setAutoDefault(false);
    p->setCursor(Qt::PointingHandCursor);
    return p;
}

QString avvisoScrittura(const QString &percorso, bool cartella)
{
    return QStringLiteral("Impossibile scrivere %1:\r\n%2\r\n\r\nAccertarsi di possedere i privilegi di scrittura "
                          "nella cartella scelta.")
        .arg(cartella ? QStringLiteral("nella cartella") : QStringLiteral("il file"),
             QDir::toNativeSeparators(percorso));
}
