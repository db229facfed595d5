#include "FileSerie.h"

#include "NumeroCartolina.h"

#include "store/FileCatalogo.h"
#include "store/FileFirmato.h"
#include "store/Maiuscole.h"

#include <QFile>

#include <algorithm>

namespace {

const QByteArray kIntestazione = QByteArrayLiteral("# intervalli delle serie: editore, serie, da, a");

} // namespace

namespace FileSerie {

QByteArray testo(const QHash<QString, Intervallo> &intervalli)
{
    QStringList chiavi = intervalli.keys();
    std::sort(chiavi.begin(), chiavi.end());
    QByteArray testo = kIntestazione + '\n';
    // The keys are folded names: no tab or line break can be in them but the one between the two.
    for (const QString &chiave : chiavi) {
        const Intervallo &i = intervalli[chiave];
        testo += chiave.toUtf8() + '\t' + QByteArray::number(i.da) + '\t' + QByteArray::number(i.a) + '\n';
    }
    return testo;
}

QHash<QString, Intervallo> daTesto(const QByteArray &testo)
{
    QHash<QString, Intervallo> intervalli;
    for (const QByteArray &riga : testo.split('\n')) {
        const QList<QByteArray> c = (riga.endsWith('\r') ? riga.chopped(1) : riga).split('\t');
        if (c.size() != 4 || riga.startsWith('#'))
            continue;
        bool okDa = false, okA = false;
        const Intervallo i{c[2].toLongLong(&okDa), c[3].toLongLong(&okA)};
        if (!okDa || !okA || i.da < 1 || i.a < i.da || i.a > kNumeroMassimo)
            continue;
        // Folded again, so that a key edited by hand still finds its series.
        const QString chiave = chiaveNome(QString::fromUtf8(c[0])) + u'\t' + chiaveSerie(QString::fromUtf8(c[1]));
        intervalli.insert(chiave, i);
    }
    return intervalli;
}

QHash<QString, Intervallo> leggi(const QString &percorsoCatalogo)
{
    QFile file(FileCatalogo::percorsoSerie(percorsoCatalogo));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return daTesto(file.readAll());
}

bool salva(const QString &percorsoCatalogo, const QHash<QString, Intervallo> &intervalli)
{
    return FileFirmato::scrivi(FileCatalogo::percorsoSerie(percorsoCatalogo), testo(intervalli),
                               FileFirmato::Scrittura::Durevole);
}

} // namespace FileSerie
