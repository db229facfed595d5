/*
 * A list model of a catalogue's records by position, with their titles and front or back
 * thumbnails from ServizioMiniature. posizione() maps a row to a position: through righe_ when a
 * title filter is active, else through scelta_ when restricted, else row + 1. Catalogues of more
 * than 2000 records get their titles in the background; until then titolo() reads blocks of 64 as
 * rows are drawn, and filtering waits until titoliLetti installs the full list. Thumbnails that
 * become ready are reported row by row through miniaturaPronta.
 */
#include "ModelloMiniature.h"

#include "SchedeGalleria.h"

#include "search/ConfrontoAZ.h"
#include "store/Archivio.h"
#include "store/Maiuscole.h"

#include <QPainter>

#include <algorithm>
#include <optional>

namespace {

// Up to this many records all titles are read at once, before the first screen.
constexpr qint64 kSchedeSenzaAttesa = 2000;
// Titles read by position together, from a multiple of this.
constexpr qint64 kTitoliPerLettura = 64;

// A blank card with a short word, standing in for a thumbnail.
QPixmap segnaposto(const QString &testo, const QColor &carta)
{
    // Drawn at the full box size so placeholders line up with real thumbnails.
    QPixmap disegno(kMisuraMiniatura);
    disegno.fill(Qt::transparent);
    QPainter pittore(&disegno);
    pittore.setRenderHint(QPainter::Antialiasing);
    // Half-pixel offsets put the 1-pixel border on pixel centres.
    const QRectF carta4(6.5, 10.5, kMisuraMiniatura.width() - 13, kMisuraMiniatura.height() - 21);
    pittore.setPen(QPen(QColor(0x9D, 0xB8, 0xD4), 1));
    pittore.setBrush(carta);
    pittore.drawRoundedRect(carta4, 3, 3);
    QFont font = pittore.font();
    font.setPixelSize(11);
    pittore.setFont(font);
    pittore.setPen(QColor(0x5A, 0x6E, 0x86));
    pittore.drawText(carta4, Qt::AlignCenter | Qt::TextWordWrap, testo);
    return disegno;
}

// A thumbnail centred in the full box: every item then has the same size,
// placeholders included, and titles line up under the pictures.
QPixmap nelRiquadro(const QImage &miniatura)
{
    QPixmap disegno(kMisuraMiniatura);
    disegno.fill(Qt::transparent);
    QPainter pittore(&disegno);
    // Centring: a thumbnail 100 wide in a box 120 wide starts at x = 10.
    pittore.drawImage((kMisuraMiniatura.width() - miniatura.width()) / 2,
                      (kMisuraMiniatura.height() - miniatura.height()) / 2, miniatura);
    return disegno;
}

} // namespace

ModelloMiniature::ModelloMiniature(ServizioMiniature &servizio, const QString &percorsoCatalogo, QObject *padre)
    : QAbstractListModel(padre)
    , servizio_(servizio)
    , percorso_(percorsoCatalogo)
    , inAttesa_(segnaposto(QString(), QColor(0xF2, 0xF5, 0xF9)))
    , senzaFoto_(segnaposto(QStringLiteral("Nessuna foto"), Qt::white))
    , illeggibile_(segnaposto(QStringLiteral("Foto illeggibile"), QColor(0xFB, 0xEE, 0xEE)))
{
    connect(&servizio_, &ServizioMiniature::pronta, this, &ModelloMiniature::miniaturaPronta);
    // An empty path means no records.
    const qint64 schede = percorso_.isEmpty() ? 0 : contaSchede(percorso_);
    // Small catalogues read every title now and need no background reading.
    if (schede <= kSchedeSenzaAttesa) {
        if (schede > 0)
            titoli_ = leggiTitoli(percorso_);
        titoliCompleti_ = true;
        return;
    }
    // Large ones start with blank titles; letti_ marks the positions already read on demand.
    titoli_.resize(qsizetype(schede));
    letti_.assign(std::size_t(schede), false);
    inArrivo_ = true;
    // What the reading hands over goes with the model if it is gone by then.
    lettore_.accoda(
        this,
        [percorso = percorso_] {
            // A read error becomes an empty optional, which the second callback handles.
            try {
                return std::optional<QStringList>(leggiTitoli(percorso));
            } catch (const ErroreIO &) {
                return std::optional<QStringList>();
            }
        },
        [this](std::optional<QStringList> tutti) {
            if (tutti) {
                titoliLetti(std::move(*tutti));
            } else {
                // Titles read piecemeal so far stay; the rest remain blank.
                inArrivo_ = false;
                emit letturaFallita();
            }
        });
}

// The reading ends before the model goes (lettore_ waits for it).
ModelloMiniature::~ModelloMiniature() = default;

int ModelloMiniature::rowCount(const QModelIndex &padre) const
{
    // A flat list: no row has children.
    if (padre.isValid())
        return 0;
    if (filtrato_)
        return int(righe_.size());
    return ristretto_ ? int(scelta_.size()) : int(titoli_.size());
}

qint64 ModelloMiniature::posizione(int riga) const
{
    if (filtrato_)
        return righe_[std::size_t(riga)];
    // Unrestricted and unfiltered, row r is position r + 1.
    return ristretto_ ? scelta_[std::size_t(riga)] : riga + 1;
}

QVariant ModelloMiniature::data(const QModelIndex &indice, int ruolo) const
{
    if (!checkIndex(indice, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const qint64 p = posizione(indice.row());
    switch (ruolo) {
    case Qt::DisplayRole:
    case Qt::ToolTipRole:
        return titolo(p);
    case Qt::UserRole:
        return p;
    case Qt::DecorationRole: {
        // Each state of the service's answer has its own picture or placeholder.
        const ServizioMiniature::Risposta risposta = servizio_.miniatura(p, lato_);
        switch (risposta.stato) {
        case ServizioMiniature::Stato::Pronta:
            return nelRiquadro(risposta.immagine);
        case ServizioMiniature::Stato::SenzaFoto:
            return senzaFoto_;
        case ServizioMiniature::Stato::Illeggibile:
            return illeggibile_;
        case ServizioMiniature::Stato::InAttesa:
            return inAttesa_;
        }
        return {};
    }
    default:
        return {};
    }
}

void ModelloMiniature::impostaLato(LatoFoto lato)
{
    if (lato == lato_)
        return;
    lato_ = lato;
    // A change of side refreshes only the decorations, all rows at once.
    if (rowCount() > 0)
        emit dataChanged(index(0), index(rowCount() - 1), {Qt::DecorationRole});
}

// Before all titles are read, the items shown read theirs by position, a few
// neighbours at once; a failed reading leaves them blank.
const QString &ModelloMiniature::titolo(qint64 p) const
{
    if (!titoliCompleti_ && !letti_[std::size_t(p - 1)]) {
        // The block starts at a multiple of 64 plus 1: p = 130 gives (129 / 64) × 64 + 1 = 129, so
        // positions 129 to 192 are read.
        const qint64 prima = (p - 1) / kTitoliPerLettura * kTitoliPerLettura + 1;
        QStringList letti;
        try {
            letti = leggiTitoliDa(percorso_, prima, kTitoliPerLettura);
        } catch (const ErroreIO &) {
        }
        // A block running past the end stops at the last title; a failed read leaves the titles
        // blank and unmarked, so they are tried again.
        for (qsizetype i = 0; i < letti.size() && prima + i <= titoli_.size(); ++i) {
            titoli_[prima - 1 + i] = letti.at(i);
            letti_[std::size_t(prima - 1 + i)] = true;
        }
    }
    return titoli_.at(p - 1);
}

void ModelloMiniature::titoliLetti(QStringList titoli)
{
    // With titoliCompleti_ set, letti_ is no longer consulted.
    letti_ = {};
    titoliCompleti_ = true;
    inArrivo_ = false;
    // A different count changes the rows, and a filter set earlier can only now be applied, so
    // both need a reset.
    if (titoli.size() != titoli_.size() || !filtro_.trimmed().isEmpty()) {
        // The file grew or shrank meanwhile, or a filter waits for the titles.
        beginResetModel();
        titoli_ = std::move(titoli);
        applicaFiltro();
        endResetModel();
    } else {
        titoli_ = std::move(titoli);
        if (rowCount() > 0)
            emit dataChanged(index(0), index(rowCount() - 1), {Qt::DisplayRole, Qt::ToolTipRole});
    }
    emit titoliPronti();
}

void ModelloMiniature::impostaFiltro(const QString &testo)
{
    filtro_ = testo;
    // Until all titles are in, the filter is only stored; titoliLetti applies it.
    if (!titoliCompleti_)
        return;
    beginResetModel();
    applicaFiltro();
    endResetModel();
}

void ModelloMiniature::restringi(std::vector<qint64> posizioni)
{
    // Sorted and without duplicates; positions out of range are dropped. The sorted order lets
    // miniaturaPronta search it by lower_bound.
    std::sort(posizioni.begin(), posizioni.end());
    posizioni.erase(std::unique(posizioni.begin(), posizioni.end()), posizioni.end());
    beginResetModel();
    scelta_.clear();
    for (const qint64 p : posizioni)
        if (p >= 1 && p <= titoli_.size())
            scelta_.push_back(qint32(p));
    ristretto_ = true;
    if (titoliCompleti_)
        applicaFiltro();
    endResetModel();
}

void ModelloMiniature::applicaFiltro()
{
    // The file may have shrunk since the positions were chosen.
    std::erase_if(scelta_, [this](qint32 p) { return p > titoli_.size(); });
    // Matching uses minuscoleAZ keys; an empty or blank filter leaves no filtered rows.
    const QString chiave = minuscoleAZ(filtro_.trimmed());
    righe_.clear();
    filtrato_ = !chiave.isEmpty();
    if (!filtrato_)
        return;
    // Within a restriction the matches keep scelta_'s order, so righe_ is sorted in both branches.
    if (ristretto_) {
        for (const qint32 p : scelta_)
            if (contieneAZ(titoli_.at(p - 1), chiave))
                righe_.push_back(p);
        return;
    }
    for (qsizetype i = 0; i < titoli_.size(); ++i)
        if (contieneAZ(titoli_.at(i), chiave))
            righe_.push_back(qint32(i + 1));
}

void ModelloMiniature::miniaturaPronta(qint64 p, LatoFoto lato)
{
    // Thumbnails of the other side or of positions out of range change nothing shown.
    if (lato != lato_ || p < 1 || p > titoli_.size())
        return;
    int riga = int(p - 1);
    if (filtrato_ || ristretto_) {
        const std::vector<qint32> &righe = filtrato_ ? righe_ : scelta_;
        // Binary search over the sorted rows; a position not shown is ignored.
        const auto trovata = std::lower_bound(righe.begin(), righe.end(), qint32(p));
        if (trovata == righe.end() || *trovata != p)
            return;
        riga = int(trovata - righe.begin());
    }
    emit dataChanged(index(riga), index(riga), {Qt::DecorationRole});
}
