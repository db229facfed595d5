#include "Bersagli.h"

#include "backup/IndiceSpecchio.h"
#include "backup/VersioniBackup.h"
#include "store/FileStorico.h"
#include "store/Giornale.h"

#include <QByteArray>
#include <QString>

#include <cstring>

// What the program reads back from the disk in its own formats, which a
// damaged disk or another program may have changed: the journal of an
// overwrite or of a change of many records, a line of history, a version's manifest and a version's file name, the
// index of a mirror. What each reader accepts must be what the writer writes.
int bersaglioBackup(const std::uint8_t *dati, std::size_t dimensione)
{
    const QByteArray byte(reinterpret_cast<const char *>(dati), qsizetype(dimensione));

    Giornale::Voce voce;
    if (Giornale::leggi(byte, voce)) {
        pretendi(voce.indice >= 0, "giornale: posizione non negativa");
        pretendi(Giornale::contenuto(voce.indice, voce.scheda) == byte, "giornale: riscritto uguale");
    }

    Giornale::Lotto lotto;
    if (Giornale::leggiLotto(byte, lotto)) {
        for (const Giornale::Ritocco &r : lotto.ritocchi())
            pretendi(r.offset >= 0, "giornale di più schede: posizione non negativa");
        pretendi(Giornale::contenutoLotto(lotto) == byte, "giornale di più schede: riscritto uguale");
    }

    FileStorico::Voce storico;
    if (FileStorico::leggiRiga(byte, storico)) {
        FileStorico::Voce riletta;
        const QByteArray riga = FileStorico::riga(storico);
        pretendi(FileStorico::leggiRiga(QByteArrayView(riga).chopped(1), riletta) && riletta.lotto == storico.lotto
                     && riletta.posizione == storico.posizione && riletta.campo == storico.campo
                     && riletta.prima == storico.prima && riletta.dopo == storico.dopo
                     && riletta.quando == storico.quando,
                 "storico: riscritto e riletto uguale");
    }

    VersioniBackup::Manifesto manifesto;
    if (VersioniBackup::leggiManifesto(byte, manifesto)) {
        pretendi(manifesto.schede >= 0 && manifesto.dimensione == manifesto.schede * kDimensioneScheda,
                 "manifesto: dimensione di schede intere");
        VersioniBackup::Manifesto riletto;
        pretendi(VersioniBackup::leggiManifesto(VersioniBackup::testoManifesto(manifesto), riletto)
                     && riletto.schede == manifesto.schede && riletto.crc32 == manifesto.crc32
                     && riletto.dimensioneOrigine == manifesto.dimensioneOrigine
                     && riletto.modificaOrigine == manifesto.modificaOrigine,
                 "manifesto: riscritto e riletto uguale");
    }

    IndiceSpecchio::Indice indice;
    if (IndiceSpecchio::daContenuto(byte, indice)) {
        pretendi(indice.nomi.size() == qsizetype(indice.voci.size()), "indice: una voce per nome");
        for (qsizetype i = 0; i < indice.nomi.size(); ++i)
            pretendi(qsizetype(std::strlen(indice.nomi[i])) == indice.nomi.vista(i).size(),
                     "indice: ogni nome finisce con il suo zero");
        const QByteArray riscritto = IndiceSpecchio::contenuto(indice);
        IndiceSpecchio::Indice riletto;
        pretendi(IndiceSpecchio::daContenuto(riscritto, riletto) && IndiceSpecchio::contenuto(riletto) == riscritto,
                 "indice: riscritto e riletto uguale");
    }

    const QString nomeFile = QStringLiteral("Viaggi ") + QString::fromUtf8(byte);
    QDateTime quando;
    int numero = 0;
    if (VersioniBackup::leggiNome(nomeFile, QStringLiteral("Viaggi"), quando, numero)) {
        pretendi(quando.isValid() && numero >= 1, "nome: data valida e numero da 1");
        pretendi(VersioniBackup::nomeVersione(QStringLiteral("Viaggi"), quando, numero) == nomeFile,
                 "nome: riscritto uguale");
    }
    return 0;
}
