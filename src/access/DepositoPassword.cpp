#include "DepositoPassword.h"

#include "store/Maiuscole.h"

#include "store/Cartelle.h"
#include "store/Durevole.h"

#include <QFile>
#include <QList>
#include <QSaveFile>

namespace {

// One line of the file: its bytes without the line ending, and the ending itself.
struct Riga {
    QByteArray testo;
    QByteArray fine;
};

QList<Riga> righeDi(const QByteArray &contenuto)
{
    QList<Riga> righe;
    qsizetype inizio = 0;
    while (inizio < contenuto.size()) {
        qsizetype fine = contenuto.indexOf('\n', inizio);
        if (fine < 0) {
            righe.append({contenuto.mid(inizio), {}});
            break;
        }
        qsizetype finetesto = fine;
        if (finetesto > inizio && contenuto.at(finetesto - 1) == '\r')
            --finetesto;
        righe.append({contenuto.mid(inizio, finetesto - inizio), contenuto.mid(finetesto, fine + 1 - finetesto)});
        inizio = fine + 1;
    }
    return righe;
}

bool spazio(char c)
{
    return c == ' ' || c == '\t';
}

QByteArray senzaSpazi(QByteArray testo)
{
    qsizetype a = 0;
    qsizetype b = testo.size();
    while (a < b && spazio(testo.at(a)))
        ++a;
    while (b > a && spazio(testo.at(b - 1)))
        --b;
    return testo.mid(a, b - a);
}

bool stessoNome(const QByteArray &letto, const QString &nome)
{
    return maiuscoleAZ(QString::fromLatin1(letto)) == maiuscoleAZ(nome);
}

// Where the key lies: the index of its line and of the section that holds it.
struct Posizione {
    qsizetype sezione = -1; // first section with the wanted name
    qsizetype chiave = -1;  // first line of the key in such a section
    qsizetype inizioValore = 0;
};

Posizione cerca(const QList<Riga> &righe, const QString &sezione, const QString &chiave)
{
    static const QByteArray kBom("\xEF\xBB\xBF");
    Posizione trovata;
    bool dentro = false;
    for (qsizetype i = 0; i < righe.size(); ++i) {
        QByteArray testo = righe.at(i).testo;
        qsizetype scarto = 0;
        if (i == 0 && testo.startsWith(kBom))
            scarto = kBom.size();
        const QByteArray riga = senzaSpazi(testo.mid(scarto));
        if (riga.startsWith('[')) {
            const qsizetype chiusa = riga.indexOf(']');
            const QByteArray nome = senzaSpazi(riga.mid(1, chiusa < 0 ? -1 : chiusa - 1));
            dentro = stessoNome(nome, sezione);
            if (dentro && trovata.sezione < 0)
                trovata.sezione = i;
            continue;
        }
        const qsizetype uguale = testo.indexOf('=', scarto);
        if (!dentro || uguale < 0 || !stessoNome(senzaSpazi(testo.mid(scarto, uguale - scarto)), chiave))
            continue;
        trovata.chiave = i;
        trovata.inizioValore = uguale + 1;
        while (trovata.inizioValore < testo.size() && spazio(testo.at(trovata.inizioValore)))
            ++trovata.inizioValore;
        break;
    }
    return trovata;
}

QByteArray unisci(const QList<Riga> &righe)
{
    QByteArray contenuto;
    for (const Riga &riga : righe)
        contenuto += riga.testo + riga.fine;
    return contenuto;
}

} // namespace

namespace DepositoPassword {

QString percorso()
{
    return Cartelle::percorsoInCartella(Cartelle::kDepositoPassword);
}

QString valoreIni(const QByteArray &contenuto, const QString &sezione, const QString &chiave)
{
    const QList<Riga> righe = righeDi(contenuto);
    const Posizione p = cerca(righe, sezione, chiave);
    if (p.chiave < 0)
        return {};
    QByteArray valore = senzaSpazi(righe.at(p.chiave).testo.mid(p.inizioValore));
    // A value may be enclosed in matching quotes, which are not part of it.
    const bool virgolette = valore.size() >= 2 && (valore.front() == '"' || valore.front() == '\'');
    if (virgolette && valore.back() == valore.front())
        valore = valore.mid(1, valore.size() - 2);
    return QString::fromLatin1(valore);
}

QByteArray conValoreIni(const QByteArray &contenuto, const QString &sezione, const QString &chiave,
                        const QString &valore)
{
    QList<Riga> righe = righeDi(contenuto);
    const QByteArray fineRiga =
        contenuto.isEmpty() || contenuto.contains("\r\n") ? QByteArray("\r\n") : QByteArray("\n");
    const QByteArray rigaChiave = chiave.toLatin1() + '=' + valore.toLatin1();
    const Posizione p = cerca(righe, sezione, chiave);
    if (p.chiave >= 0) {
        Riga &riga = righe[p.chiave];
        riga.testo = riga.testo.left(p.inizioValore) + valore.toLatin1();
    } else if (p.sezione >= 0) {
        if (righe[p.sezione].fine.isEmpty())
            righe[p.sezione].fine = fineRiga;
        righe.insert(p.sezione + 1, {rigaChiave, fineRiga});
    } else {
        if (!righe.isEmpty() && righe.last().fine.isEmpty())
            righe.last().fine = fineRiga;
        righe.append({'[' + sezione.toLatin1() + ']', fineRiga});
        righe.append({rigaChiave, fineRiga});
    }
    return unisci(righe);
}

QString leggiValore()
{
    QFile file(percorso());
    // A file this large is not a password store: reading it whole would only cost time and memory.
    if (!file.open(QIODevice::ReadOnly) || file.size() > kDimensioneMassima)
        return {};
    return valoreIni(file.readAll(), kSezione, kChiave);
}

bool scriviValore(const QString &valore)
{
    QByteArray contenuto;
    QFile attuale(percorso());
    if (attuale.exists()) {
        // A store that cannot be read is not replaced: its other content would be lost.
        if (!attuale.open(QIODevice::ReadOnly) || attuale.size() > kDimensioneMassima)
            return false;
        contenuto = attuale.readAll();
        attuale.close();
    }
    QSaveFile nuovo(percorso());
    if (!Durevole::apri(nuovo))
        return false;
    const QByteArray scritto = conValoreIni(contenuto, kSezione, kChiave, valore);
    if (nuovo.write(scritto) != scritto.size()) {
        nuovo.cancelWriting();
        return false;
    }
    return Durevole::conferma(nuovo);
}

} // namespace DepositoPassword
