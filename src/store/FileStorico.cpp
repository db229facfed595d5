#include "FileStorico.h"

#include "Archivio.h"
#include "Codifica1252.h"
#include "Giornale.h"

#include <QFile>
#include <QFileInfo>

namespace {

QString testoSlot(const QByteArray &slot)
{
    if (slot.isEmpty())
        return {};
    const int lunghezza = std::min(int(quint8(slot.at(0))), int(slot.size()) - 1);
    return taglia(Codifica1252::decodifica(slot.constData() + 1, lunghezza));
}

// The length of the bytes up to the end of their last whole line.
qint64 fineUltimaRiga(const QByteArray &byte)
{
    return byte.lastIndexOf('\n') + 1;
}

} // namespace

namespace FileStorico {

QString nomeTipo(Tipo tipo)
{
    switch (tipo) {
    case Tipo::Salvataggio:
        return QStringLiteral("Scheda salvata");
    case Tipo::Modifica:
        return QStringLiteral("Modifica di più schede");
    case Tipo::Importazione:
        return QStringLiteral("Importazione");
    case Tipo::Ripristino:
        return QStringLiteral("Ripristino da backup");
    case Tipo::Annullamento:
        return QStringLiteral("Annullamento");
    }
    return {};
}

bool annullabile(Tipo tipo)
{
    return tipo == Tipo::Salvataggio || tipo == Tipo::Modifica;
}

QString Voce::testoPrima() const
{
    return testoSlot(prima);
}

QString Voce::testoDopo() const
{
    return testoSlot(dopo);
}

QString percorso(const QString &percorsoCatalogo)
{
    return percorsoCatalogo + kSuffisso;
}

QByteArray riga(const Voce &voce)
{
    QByteArray byte;
    byte.reserve(64 + 2 * (voce.prima.size() + voce.dopo.size()));
    byte.append(QByteArray::number(voce.lotto)).append('\t');
    // Every line of a change has the same time: it is formatted once.
    thread_local QDateTime ultimoQuando;
    thread_local QByteArray ultimoTesto;
    if (voce.quando != ultimoQuando || ultimoTesto.isEmpty()) {
        ultimoQuando = voce.quando;
        ultimoTesto = voce.quando.toUTC().toString(Qt::ISODate).toLatin1();
    }
    byte.append(ultimoTesto).append('\t');
    byte.append(char(voce.tipo)).append('\t');
    byte.append(QByteArray::number(voce.riferimento)).append('\t');
    byte.append(QByteArray::number(voce.posizione)).append('\t');
    byte.append(QByteArray::number(voce.campo)).append('\t');
    byte.append(voce.prima.toBase64()).append('\t');
    byte.append(voce.dopo.toBase64()).append('\n');
    return byte;
}

bool leggiRiga(QByteArrayView riga, Voce &voce)
{
    const QList<QByteArray> parti = QByteArray(riga.data(), riga.size()).split('\t');
    if (parti.size() != 8 || parti[2].size() != 1)
        return false;
    bool ok[5] = {};
    voce.lotto = parti[0].toLongLong(&ok[0]);
    // Lines of one change follow each other with the same time: it is parsed once.
    thread_local QByteArray ultimoTesto;
    thread_local QDateTime ultimoQuando;
    if (parti[1] != ultimoTesto) {
        ultimoTesto = parti[1];
        ultimoQuando = QDateTime::fromString(QString::fromLatin1(parti[1]), Qt::ISODate);
        // Only the form the history writes, whole seconds in UTC: "21:09.51" reads as a
        // time too, but one that would not be written back the same.
        if (ultimoQuando.isValid() && ultimoQuando.toUTC().toString(Qt::ISODate).toLatin1() != parti[1])
            ultimoQuando = QDateTime();
    }
    voce.quando = ultimoQuando;
    voce.riferimento = parti[3].toLongLong(&ok[1]);
    voce.posizione = parti[4].toLongLong(&ok[2]);
    voce.campo = parti[5].toInt(&ok[3]);
    const char tipo = parti[2].at(0);
    ok[4] = QByteArrayView("SMIRA").contains(tipo);
    voce.tipo = Tipo(tipo);
    const auto prima = QByteArray::fromBase64Encoding(parti[6], QByteArray::AbortOnBase64DecodingErrors);
    const auto dopo = QByteArray::fromBase64Encoding(parti[7], QByteArray::AbortOnBase64DecodingErrors);
    voce.prima = *prima;
    voce.dopo = *dopo;
    const bool campoValido =
        voce.campo >= -1 && voce.campo < kNumeroCampi
        && (voce.campo < 0
            || std::max(voce.prima.size(), voce.dopo.size()) <= 1 + kCampiScheda[std::size_t(voce.campo)].capacita);
    return ok[0] && ok[1] && ok[2] && ok[3] && ok[4] && prima && dopo && voce.quando.isValid() && voce.lotto > 0
           && voce.posizione >= 0 && campoValido;
}

QList<Voce> leggi(const QString &percorsoCatalogo)
{
    QFile file(percorso(percorsoCatalogo));
    if (!file.exists())
        return {};
    if (!file.open(QIODevice::ReadOnly))
        throw ErroreIO(QStringLiteral("lettura dello storico %1: %2").arg(file.fileName(), file.errorString()));
    const QByteArray byte = file.readAll();
    QList<Voce> voci;
    qsizetype inizio = 0;
    for (;;) {
        const qsizetype fine = byte.indexOf('\n', inizio);
        if (fine < 0)
            break;
        Voce voce;
        if (leggiRiga(QByteArrayView(byte).sliced(inizio, fine - inizio), voce))
            voci.append(std::move(voce));
        inizio = fine + 1;
    }
    return voci;
}

QList<Voce> vociDi(const QString &percorsoCatalogo, qint64 posizione)
{
    QList<Voce> voci;
    const QList<Voce> tutte = leggi(percorsoCatalogo);
    for (auto it = tutte.crbegin(); it != tutte.crend(); ++it) {
        if (it->posizione == posizione || it->posizione == 0)
            voci.append(*it);
    }
    return voci;
}

namespace {

struct Coda {
    qint64 inizio = 0; // where the bytes start in the file
    QByteArray byte;
};

// The file's last bytes: the last whole line is among them, since a line is
// never longer (two slots of at most 256 bytes in base64). A missing file has none.
Coda leggiCoda(const QString &percorsoCatalogo)
{
    QFile file(percorso(percorsoCatalogo));
    if (!file.exists())
        return {};
    if (!file.open(QIODevice::ReadOnly))
        throw ErroreIO(QStringLiteral("lettura dello storico %1: %2").arg(file.fileName(), file.errorString()));
    const qint64 quanti = std::min<qint64>(file.size(), 4096);
    file.seek(file.size() - quanti);
    return {file.size() - quanti, file.read(quanti)};
}

} // namespace

qint64 ultimoLotto(const QString &percorsoCatalogo)
{
    const QByteArray byte = leggiCoda(percorsoCatalogo).byte;
    qsizetype fine = fineUltimaRiga(byte) - 1;
    while (fine > 0) {
        const qsizetype inizio = byte.lastIndexOf('\n', fine - 1) + 1;
        Voce voce;
        if (leggiRiga(QByteArrayView(byte).sliced(inizio, fine - inizio), voce))
            return voce.lotto;
        fine = inizio - 1;
    }
    return 0;
}

qint64 lunghezzaIntegra(const QString &percorsoCatalogo)
{
    const Coda coda = leggiCoda(percorsoCatalogo);
    return coda.inizio + fineUltimaRiga(coda.byte);
}

void accoda(const QString &percorsoCatalogo, Tipo tipo, const QList<qint64> &posizioni)
{
    Voce voce;
    voce.lotto = ultimoLotto(percorsoCatalogo) + 1;
    voce.quando = QDateTime::currentDateTimeUtc();
    voce.tipo = tipo;
    QByteArray righe;
    for (qint64 posizione : posizioni) {
        voce.posizione = posizione;
        righe.append(riga(voce));
    }
    Giornale::scriviDa(percorso(percorsoCatalogo), lunghezzaIntegra(percorsoCatalogo), righe);
}

} // namespace FileStorico
