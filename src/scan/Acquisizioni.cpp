/*
 * Keeps pairs of card photos as files named by pair number and side in one folder. The folder's
 * listing is the only state: each call lists it or writes to it afresh, so pair numbers come from
 * the files present. New numbers follow the highest number found, and every write creates the
 * folder first.
 */
#include "Acquisizioni.h"

#include "store/Cartelle.h"
#include "store/Foto.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QRegularExpression>
#include <QTransform>

namespace Acquisizioni {

namespace {

QString cartella()
{
    return Cartelle::percorsoInCartella(kCartella);
}

QString percorso(int numero, bool fronte)
{
    // The number is padded to four digits, so pair 7 gives Coppia_0007_Fronte.jpg; past 9999 the
    // name just grows wider.
    return QStringLiteral("%1/Coppia_%2_%3.jpg")
        .arg(cartella())
        .arg(numero, 4, 10, QLatin1Char('0'))
        .arg(fronte ? QStringLiteral("Fronte") : QStringLiteral("Retro"));
}

// The number of a pair after the last one waiting.
int nuovoNumero()
{
    // coppie() is sorted by number, so last() holds the highest: pairs 2 and 5 give 6, and gaps
    // below the highest are never reused.
    const QList<Coppia> esistenti = coppie();
    return esistenti.isEmpty() ? 1 : esistenti.last().numero + 1;
}

} // namespace

QList<Coppia> coppie()
{
    // Stricter than the listing filter, so a name such as Coppia_x_Fronte.jpg is skipped. Both
    // sides of one number fill the same map entry.
    static const QRegularExpression kNome(QStringLiteral("^Coppia_(\\d{1,9})_(Fronte|Retro)\\.jpg$"));
    QMap<int, Coppia> trovate;
    const QStringList nomi = QDir(cartella()).entryList({QStringLiteral("Coppia_*.jpg")}, QDir::Files);
    for (const QString &nome : nomi) {
        const QRegularExpressionMatch corrisponde = kNome.match(nome);
        if (!corrisponde.hasMatch())
            continue;
        const int numero = corrisponde.captured(1).toInt();
        Coppia &coppia = trovate[numero];
        coppia.numero = numero;
        (corrisponde.captured(2) == QLatin1String("Fronte") ? coppia.fronte : coppia.retro) =
            cartella() + QLatin1Char('/') + nome;
    }
    // QMap keeps its keys ordered, so pairs come back by ascending number.
    return trovate.values();
}

std::optional<Coppia> prossima()
{
    const QList<Coppia> tutte = coppie();
    if (tutte.isEmpty())
        return std::nullopt;
    return tutte.first();
}

QList<int> aggiungiFronti(const QList<QImage> &fronti)
{
    if (!QDir().mkpath(cartella()))
        return {};
    // The number is taken once and each front takes the next. If one write fails, the pairs
    // already written in this call are removed, so a failure at the third of five fronts leaves
    // none of them.
    int numero = nuovoNumero();
    QList<int> numeri;
    for (const QImage &fronte : fronti) {
        if (!Foto::scriviJpeg(fronte, percorso(numero, true))) {
            for (int scritto : numeri)
                scarta(scritto);
            return {};
        }
        numeri.append(numero++);
    }
    return numeri;
}

bool aggiungiRetro(int numero, const QImage &retro)
{
    return QDir().mkpath(cartella()) && Foto::scriviJpeg(retro, percorso(numero, false));
}

int scriviLato(int numero, LatoFoto lato, const QByteArray &jpeg)
{
    if (!QDir().mkpath(cartella()))
        return 0;
    // Zero or a negative number asks for a fresh pair after the last one.
    if (numero <= 0)
        numero = nuovoNumero();
    return Foto::scriviFile(jpeg, percorso(numero, lato == LatoFoto::Fronte)) ? numero : 0;
}

std::optional<Coppia> coppiaCon(LatoFoto lato, const QByteArray &jpeg)
{
    if (jpeg.isEmpty())
        return std::nullopt;
    // Pairs are checked in ascending number, so when two pairs hold identical bytes the
    // lower-numbered one is returned.
    for (const Coppia &coppia : coppie()) {
        const QString &file = lato == LatoFoto::Fronte ? coppia.fronte : coppia.retro;
        // Most files differ in size already: only one of the same size is read.
        if (!file.isEmpty() && QFileInfo(file).size() == jpeg.size() && Foto::leggiFoto(file) == jpeg)
            return coppia;
    }
    return std::nullopt;
}

bool ruota(int numero)
{
    bool riuscito = true;
    for (const bool fronte : {true, false}) {
        const QString nome = percorso(numero, fronte);
        if (!QFile::exists(nome))
            continue;
        const QImage foto = Foto::decodifica(nome);
        // riuscito comes last so that a failed front does not skip turning the back. A side with
        // no file is skipped and counts as success.
        riuscito = !foto.isNull() && Foto::scriviJpeg(foto.transformed(QTransform().rotate(90)), nome) && riuscito;
    }
    return riuscito;
}

bool scarta(int numero)
{
    bool riuscito = true;
    for (const bool fronte : {true, false}) {
        QFile file(percorso(numero, fronte));
        // A missing side is no failure, and the second side is still tried after the first cannot
        // be removed.
        if (file.exists() && !file.remove())
            riuscito = false;
    }
    return riuscito;
}

} // namespace Acquisizioni
