#include "VerdettiDoppioni.h"

#include "DepositoMiniature.h"

#include "store/FileFirmato.h"
#include "store/Somme.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QtEndian>

namespace {

// The version in the header changes whenever a pair is judged another way
// (the features, the second look, the alignment, the look at the content):
// verdicts made the old way are then all made again.
const QByteArray kIntestazione = QByteArrayLiteral("VPVERD01");
// An entry: two positions, two versions, the rules, the similarity and the check.
constexpr qsizetype kDimensioneVoce = 4 + 4 + 8 + 8 + 4 + 2 + 1 + 1;
// After the entries, the pairs last proposed: what they were proposed from
// (impronteProposte()) and their count, then each pair (two indices and the
// hashes' distance, padded).
constexpr qsizetype kTestataProposte = 8 + 4;
constexpr qsizetype kDimensioneProposta = 4 + 4 + 1 + 3;

const FileFirmato::Formato &formato()
{
    static const FileFirmato::Formato formato{kIntestazione, 8, Somme::fnv1a64Scritto};
    return formato;
}

constexpr int kConferme = int(Conferma::SecondoGiro) + 1;

} // namespace

quint64 versioneDoppioni(quint64 sommaMiniatura, quint64 sommaTratti)
{
    const quint64 v = sommaMiniatura ^ (sommaTratti * Somme::kFnvPrimo + 0x9E3779B97F4A7C15ULL);
    return v == 0 ? 1 : v;
}

VerdettiDoppioni::VerdettiDoppioni(const QString &percorso)
    : percorso_(percorso)
{
    if (!percorso_.isEmpty())
        leggi();
}

QString VerdettiDoppioni::percorsoPer(const QString &nomeCatalogo)
{
    return DepositoMiniature::cartella() + QLatin1Char('/') + nomeCatalogo.trimmed() + QStringLiteral(".verdetti");
}

quint64 VerdettiDoppioni::chiave(const VoceDoppioni &a, const VoceDoppioni &b)
{
    return quint64(a.posizione) << 32 | quint64(b.posizione);
}

namespace {

bool valida(const VoceDoppioni &v)
{
    return v.versione != 0 && v.posizione > 0 && v.posizione <= qint64(0xFFFFFFFF);
}

// A pair's entries by position, as they are stored.
std::pair<const VoceDoppioni &, const VoceDoppioni &> inOrdine(const VoceDoppioni &x, const VoceDoppioni &y)
{
    if (x.posizione < y.posizione)
        return {x, y};
    return {y, x};
}

} // namespace

std::optional<VerdettiDoppioni::Verdetto> VerdettiDoppioni::cerca(const VoceDoppioni &x, const VoceDoppioni &y,
                                                                  quint32 regole)
{
    const auto &[a, b] = inOrdine(x, y);
    if (!valida(a) || !valida(b))
        return std::nullopt;
    const auto trovata = verdetti_.find(chiave(a, b));
    if (trovata == verdetti_.end() || trovata->versioneA != a.versione || trovata->versioneB != b.versione
        || trovata->regole != regole)
        return std::nullopt;
    trovata->usata = true;
    return trovata->verdetto;
}

void VerdettiDoppioni::registra(const VoceDoppioni &x, const VoceDoppioni &y, quint32 regole, Verdetto verdetto)
{
    const auto &[a, b] = inOrdine(x, y);
    if (valida(a) && valida(b))
        verdetti_.insert(chiave(a, b), {a.versione, b.versione, regole, verdetto, true});
}

void VerdettiDoppioni::leggi()
{
    QFile file(percorso_);
    if (!file.exists())
        return;
    const QByteArray byte = file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    const std::optional<QByteArrayView> corpo = FileFirmato::corpo(formato(), byte);
    const auto scarta = [this] {
        verdetti_.clear();
        ricostruito_ = true;
    };
    if (!corpo || corpo->size() < 4 + kTestataProposte) {
        scarta();
        return;
    }
    const char *p = corpo->data();
    const quint32 numero = qFromLittleEndian<quint32>(p);
    p += 4;
    const qsizetype restano = corpo->size() - 4 - kTestataProposte - qsizetype(numero) * kDimensioneVoce;
    if (restano < 0
        || qsizetype(qFromLittleEndian<quint32>(p + qsizetype(numero) * kDimensioneVoce + 8))
               != restano / kDimensioneProposta
        || restano % kDimensioneProposta != 0) {
        scarta();
        return;
    }
    verdetti_.reserve(qsizetype(numero));
    for (quint32 i = 0; i < numero; ++i, p += kDimensioneVoce) {
        const quint32 a = qFromLittleEndian<quint32>(p);
        const quint32 b = qFromLittleEndian<quint32>(p + 4);
        Voce v;
        v.versioneA = qFromLittleEndian<quint64>(p + 8);
        v.versioneB = qFromLittleEndian<quint64>(p + 16);
        v.regole = qFromLittleEndian<quint32>(p + 24);
        v.verdetto.somiglianza = qFromLittleEndian<qint16>(p + 28);
        const int conferma = quint8(p[30]);
        if (a == 0 || b <= a || v.verdetto.somiglianza < 0 || v.verdetto.somiglianza > 100 || conferma >= kConferme
            || p[31] != 0) {
            scarta();
            return;
        }
        v.verdetto.conferma = Conferma(conferma);
        verdetti_.insert(quint64(a) << 32 | b, v);
    }
    const quint64 origine = qFromLittleEndian<quint64>(p);
    const quint32 quante = qFromLittleEndian<quint32>(p + 8);
    p += kTestataProposte;
    std::vector<Candidata> proposte(quante);
    for (Candidata &c : proposte) {
        c = {qFromLittleEndian<quint32>(p), qFromLittleEndian<quint32>(p + 4), quint8(p[8])};
        if (c.b <= c.a || c.distanza > 64 || p[9] != 0 || p[10] != 0 || p[11] != 0) {
            scarta();
            return;
        }
        p += kDimensioneProposta;
    }
    origineProposte_ = origine;
    proposte_ = std::move(proposte);
}

const std::vector<Candidata> *VerdettiDoppioni::proposte(quint64 origine) const
{
    return origine == origineProposte_ && origine != 0 ? &proposte_ : nullptr;
}

void VerdettiDoppioni::registraProposte(quint64 origine, std::vector<Candidata> proposte)
{
    origineProposte_ = origine;
    proposte_ = std::move(proposte);
}

bool VerdettiDoppioni::salva()
{
    if (percorso_.isEmpty())
        return true;
    QByteArray byte = FileFirmato::inizia(formato());
    const qsizetype testata = byte.size();
    quint32 numero = 0;
    for (const Voce &v : std::as_const(verdetti_))
        numero += v.usata;
    byte.resize(testata + 4 + qsizetype(numero) * kDimensioneVoce + kTestataProposte
                + qsizetype(proposte_.size()) * kDimensioneProposta);
    char *p = byte.data() + testata;
    qToLittleEndian<quint32>(numero, p);
    p += 4;
    for (auto i = verdetti_.cbegin(); i != verdetti_.cend(); ++i) {
        if (!i->usata)
            continue;
        qToLittleEndian<quint32>(quint32(i.key() >> 32), p);
        qToLittleEndian<quint32>(quint32(i.key()), p + 4);
        qToLittleEndian<quint64>(i->versioneA, p + 8);
        qToLittleEndian<quint64>(i->versioneB, p + 16);
        qToLittleEndian<quint32>(i->regole, p + 24);
        qToLittleEndian<qint16>(qint16(i->verdetto.somiglianza), p + 28);
        p[30] = char(i->verdetto.conferma);
        p[31] = 0;
        p += kDimensioneVoce;
    }
    qToLittleEndian<quint64>(origineProposte_, p);
    qToLittleEndian<quint32>(quint32(proposte_.size()), p + 8);
    p += kTestataProposte;
    for (const Candidata &c : proposte_) {
        qToLittleEndian<quint32>(c.a, p);
        qToLittleEndian<quint32>(c.b, p + 4);
        p[8] = char(quint8(c.distanza));
        p[9] = p[10] = p[11] = 0;
        p += kDimensioneProposta;
    }
    FileFirmato::chiudi(formato(), byte);
    QDir().mkpath(QFileInfo(percorso_).absolutePath());
    return FileFirmato::scrivi(percorso_, byte, FileFirmato::Scrittura::Rapida);
}
