#include "ModelloMiniature.h"

#include "search/ConfrontoAZ.h"
#include "store/Maiuscole.h"

#include <QPainter>

#include <algorithm>

namespace {

// A blank card with a short word, standing in for a thumbnail.
QPixmap segnaposto(const QString &testo, const QColor &carta)
{
    QPixmap disegno(kMisuraMiniatura);
    disegno.fill(Qt::transparent);
    QPainter pittore(&disegno);
    pittore.setRenderHint(QPainter::Antialiasing);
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
    pittore.drawImage((kMisuraMiniatura.width() - miniatura.width()) / 2,
                      (kMisuraMiniatura.height() - miniatura.height()) / 2, miniatura);
    return disegno;
}

} // namespace

ModelloMiniature::ModelloMiniature(ServizioMiniature &servizio, QStringList titoli, QObject *padre)
    : QAbstractListModel(padre)
    , servizio_(servizio)
    , titoli_(std::move(titoli))
    , inAttesa_(segnaposto(QString(), QColor(0xF2, 0xF5, 0xF9)))
    , senzaFoto_(segnaposto(QStringLiteral("Nessuna foto"), Qt::white))
    , illeggibile_(segnaposto(QStringLiteral("Foto illeggibile"), QColor(0xFB, 0xEE, 0xEE)))
{
    connect(&servizio_, &ServizioMiniature::pronta, this, &ModelloMiniature::miniaturaPronta);
}

int ModelloMiniature::rowCount(const QModelIndex &padre) const
{
    if (padre.isValid())
        return 0;
    return filtrato_ ? int(righe_.size()) : int(titoli_.size());
}

qint64 ModelloMiniature::posizione(int riga) const
{
    return filtrato_ ? righe_[std::size_t(riga)] : riga + 1;
}

QVariant ModelloMiniature::data(const QModelIndex &indice, int ruolo) const
{
    if (!checkIndex(indice, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const qint64 p = posizione(indice.row());
    switch (ruolo) {
    case Qt::DisplayRole:
    case Qt::ToolTipRole:
        return titoli_.at(p - 1);
    case Qt::UserRole:
        return p;
    case Qt::DecorationRole: {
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
    if (rowCount() > 0)
        emit dataChanged(index(0), index(rowCount() - 1), {Qt::DecorationRole});
}

void ModelloMiniature::impostaFiltro(const QString &testo)
{
    const QString chiave = minuscoleAZ(testo.trimmed());
    beginResetModel();
    righe_.clear();
    filtrato_ = !chiave.isEmpty();
    if (filtrato_) {
        for (qsizetype i = 0; i < titoli_.size(); ++i)
            if (contieneAZ(titoli_.at(i), chiave))
                righe_.push_back(qint32(i + 1));
    }
    endResetModel();
}

void ModelloMiniature::miniaturaPronta(qint64 p, LatoFoto lato)
{
    if (lato != lato_ || p < 1 || p > titoli_.size())
        return;
    int riga = int(p - 1);
    if (filtrato_) {
        const auto trovata = std::lower_bound(righe_.begin(), righe_.end(), qint32(p));
        if (trovata == righe_.end() || *trovata != p)
            return;
        riga = int(trovata - righe_.begin());
    }
    emit dataChanged(index(riga), index(riga), {Qt::DecorationRole});
}
