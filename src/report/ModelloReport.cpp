/*
 * Implements the template's text splitting, page geometry and lookups by name. Each lookup walks
 * pages, then bands, then objects in stored order, returns the first match by reference, and
 * otherwise throws ErroreReport naming the template. Page sizes go through QPageLayout in
 * millimetres and are converted to engine units only at the end.
 */
#include "ModelloReport.h"

ErroreReport::ErroreReport(const QString &messaggio)
    : std::runtime_error(messaggio.toStdString())
{}

void OggettoTesto::impostaTesto(const QString &testo)
{
    QString unico = testo;
    // Windows line ends become a single newline before the split, so "a\r\nb" gives two lines
    // rather than a first line ending in a carriage return.
    unico.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    righe = unico.split(QLatin1Char('\n'));
}

QPageLayout PaginaReport::impaginazione() const
{
    return QPageLayout(QPageSize(carta), orientamento, margini, QPageLayout::Millimeter);
}

QSizeF PaginaReport::areaUtile() const
{
    // paintRect removes the margins from the paper as oriented: A4 portrait with 10 mm margins
    // gives 190 mm wide, about 718 units.
    const QSizeF mm = impaginazione().paintRect(QPageLayout::Millimeter).size();
    return {Unita::daMillimetri(mm.width()), Unita::daMillimetri(mm.height())};
}

template <typename Oggetto>
Oggetto &ModelloReport::oggetto(const QString &nomeOggetto, const char *tipo)
{
    for (PaginaReport &p : pagine)
        for (Banda &b : p.bande)
            for (OggettoReport &o : b.oggetti)
                if (auto *trovato = std::get_if<Oggetto>(&o); trovato && trovato->nome == nomeOggetto)
                    return *trovato;
    throw ErroreReport(QStringLiteral("Il modello di stampa \"%1\" non contiene %2 \"%3\".")
                           .arg(nome, QString::fromLatin1(tipo), nomeOggetto));
}

OggettoTesto &ModelloReport::testo(const QString &nomeOggetto)
{
    return oggetto<OggettoTesto>(nomeOggetto, "il testo");
}

OggettoImmagine &ModelloReport::immagine(const QString &nomeOggetto)
{
    return oggetto<OggettoImmagine>(nomeOggetto, "l'immagine");
}

OggettoDisegno &ModelloReport::disegno(const QString &nomeOggetto)
{
    return oggetto<OggettoDisegno>(nomeOggetto, "il disegno");
}

Banda &ModelloReport::banda(const QString &nomeBanda)
{
    for (PaginaReport &p : pagine)
        for (Banda &b : p.bande)
            if (b.nome == nomeBanda)
                return b;
    throw ErroreReport(
        QStringLiteral("Il modello di stampa \"%1\" non contiene la banda \"%2\".").arg(nome, nomeBanda));
}

PaginaReport &ModelloReport::pagina(int indice)
{
    // Negative indices are rejected before the cast to size_t.
    if (indice < 0 || std::size_t(indice) >= pagine.size())
        throw ErroreReport(
            QStringLiteral("Il modello di stampa \"%1\" non ha la pagina %2.").arg(nome, QString::number(indice)));
    return pagine[std::size_t(indice)];
}
