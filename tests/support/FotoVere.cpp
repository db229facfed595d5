#include "FotoVere.h"

#include <QDir>
#include <QFileInfo>
#include <QImageReader>

namespace FotoVere {

QString cartella()
{
    return QStringLiteral("/usr/share/backgrounds/mate/nature");
}

QStringList foto()
{
    return QDir(cartella()).entryList({QStringLiteral("*.jpg")}, QDir::Files, QDir::Name);
}

QString cartellaAltre()
{
    return QStringLiteral("/usr/share/backgrounds");
}

QStringList altreFoto()
{
    // The photographs of lomiri-wallpapers-16.04 (its one abstract picture
    // left out); the folder holds other packages' drawings too.
    const QStringList nomi{
        QStringLiteral("Bridge_by_Sander_Klootwijk.jpg"),
        QStringLiteral("Dragonfly_by_Bolly.jpg"),
        QStringLiteral("Picture_0B_by_freespace.jpg"),
        QStringLiteral("Picture_1A_by_freespace.jpg"),
        QStringLiteral("Wine_by_Jakkub_Mede.jpg"),
        QStringLiteral("aitzgorri_by_Aitzol_Berasategi.jpg"),
        QStringLiteral("analogpattern_by_Peter_Nerlich.jpg"),
        QStringLiteral("free_by_Peter_Nerlich.jpg"),
        QStringLiteral("friends_by_Aitzol_Berasategi.jpg"),
        QStringLiteral("greentock_by_Peter_Nerlich.jpg"),
        QStringLiteral("life_by_Aitzol_Berasategi.jpg"),
        QStringLiteral("picosdeeuropa_by_Aitzol_Berasategi.jpg"),
        QStringLiteral("seeding_by_Clements_Engelhardt.jpg"),
        QStringLiteral("sunset_by_Aitzol_Berasategi.jpg"),
    };
    QStringList presenti;
    for (const QString &nome : nomi)
        if (QFileInfo::exists(QDir(cartellaAltre()).filePath(nome)))
            presenti.append(nome);
    return presenti;
}

QString cartellaLisce()
{
    return QStringLiteral("/usr/share/wallpapers");
}

QStringList fotoLisce()
{
    QStringList presenti;
    for (const char *nome : {"Kite", "summer_1am", "DarkestHour", "ColdRipple", "BytheWater"}) {
        const QString percorso = QStringLiteral("%1/contents/images/1920x1080.jpg").arg(QLatin1String(nome));
        if (QFileInfo::exists(QDir(cartellaLisce()).filePath(percorso)))
            presenti.append(percorso);
    }
    return presenti;
}

std::vector<Ritaglio> ritagli()
{
    return ritagliDa(cartella(), foto());
}

std::vector<Ritaglio> ritagliDa(const QString &cartella, const QStringList &nomi)
{
    const QSize carta(480, 320);
    std::vector<Ritaglio> tutti;
    for (int f = 0; f < nomi.size(); ++f) {
        QImageReader lettore(QDir(cartella).filePath(nomi[f]));
        const QSize originale = lettore.size();
        // Read at about 1200 pixels across: a card cut from it keeps more
        // detail than its thumbnail needs.
        lettore.setScaledSize(originale.scaled(1200, 1200, Qt::KeepAspectRatio));
        const QImage intera = lettore.read();
        if (intera.isNull())
            continue;
        // Two sizes of card (a third and a half of the width), each cut along
        // a grid whose step is a third of the card: neighbours share up to two
        // thirds of their view.
        for (const double quota : {0.34, 0.5}) {
            const int l = int(intera.width() * quota), h = l * carta.height() / carta.width();
            if (h > intera.height())
                continue;
            const int passo = l / 3;
            for (int y = 0; y + h <= intera.height(); y += std::max(passo, (intera.height() - h) / 2 + 1))
                for (int x = 0; x + l <= intera.width(); x += passo)
                    tutti.push_back(
                        {f, intera.copy(x, y, l, h).scaled(carta, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)});
        }
    }
    return tutti;
}

} // namespace FotoVere
