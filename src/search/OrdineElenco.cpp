#include "OrdineElenco.h"

#include "ConfrontoAZ.h"

#include <algorithm>
#include <vector>

void ordinaRighe(QStringList &righe)
{
    // Fold each line once, then sort on the folded copies with the plain code
    // comparison: folding inside the comparator would redo it at every step,
    // and lines share long prefixes (the same title, type and year).
    struct Voce {
        QString chiave;
        qsizetype indice;
    };
    std::vector<Voce> voci;
    voci.reserve(std::size_t(righe.size()));
    for (qsizetype i = 0; i < righe.size(); ++i) {
        voci.push_back({maiuscoleAZ(righe.at(i)), i});
    }
    std::sort(voci.begin(), voci.end(),
              [](const Voce &a, const Voce &b) { return QStringView(a.chiave) < QStringView(b.chiave); });
    QStringList ordinate;
    ordinate.reserve(righe.size());
    for (const Voce &v : voci)
        ordinate.append(std::move(righe[v.indice]));
    righe = std::move(ordinate);
}
