#include "TrovaInElenco.h"

#include "ConfrontoAZ.h"

#include "store/Maiuscole.h"

int trovaInElenco(const ElencoRighe &righe, int selezionata, const QString &testo, QString &ultimoTesto)
{
    const int n = int(righe.size());
    if (n == 0)
        return -1;
    const bool nessunaSelezione = selezionata < 0 || selezionata >= n;
    const QString chiave = minuscoleAZ(testo);
    const bool stessoTesto = chiave == ultimoTesto;
    ultimoTesto = chiave;
    // An empty text matches no line, so it leaves the list exactly as it was.
    if (chiave.isEmpty())
        return nessunaSelezione ? -1 : selezionata;

    const int partenza = nessunaSelezione ? 0 : selezionata;
    const QByteArray byteChiave = chiaveAZ(chiave);
    // The same text tests the selected line last; a new one tests every line from the first.
    const int primo = stessoTesto ? (partenza + 1) % n : 0;
    SpazioRiga spazio;
    for (int passo = 0; passo < n; ++passo) {
        const int riga = (primo + passo) % n;
        if (contieneAZ(righe.byte(riga, spazio), QByteArrayView(byteChiave)))
            return riga;
    }
    return partenza;
}
