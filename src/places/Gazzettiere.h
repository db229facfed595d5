#pragma once

#include "LuoghiCollezione.h"

#include <QString>
#include <QStringView>

#include <utility>
#include <vector>

// The places of the gazetteer compiled into the program (GeoNames), looked up
// by their names and other names folded by chiaveLuogo(). Loaded once, on first
// use, and read-only after that: any thread may use it.
class Gazzettiere
{
public:
    static const Gazzettiere &istanza();

    const Luogo &luogo(int indice) const { return luoghi_[std::size_t(indice)]; }
    int quanti() const { return int(luoghi_.size()); }

    // The places one of whose names folds to exactly `chiave`, each once.
    std::vector<int> conChiave(const QString &chiave) const;
    // The places one of whose names starts with `inizio` (folded), each once,
    // with whether that name is whole.
    std::vector<std::pair<int, bool>> conInizio(const QString &inizio) const;

    // Reads the gazetteer's text form (see scripts/dati_luoghi.sh); for tests.
    explicit Gazzettiere(const QByteArray &testo);

private:
    std::vector<Luogo> luoghi_;
    // Every name of every place, folded, sorted, with the place's index.
    std::vector<std::pair<QString, int>> chiavi_;
};

// A place name folded for matching: case and accents gone, punctuation a space,
// and the ways of writing a saint or a mount made one ("S.", "San", "Sant'",
// "S.ta" all "s"; "M.te" "monte").
QString chiaveLuogo(QStringView nome);
