#include "DublinCore.h"

#include "CampiPubblicati.h"

namespace DublinCore {

const QStringList &intestazioni()
{
    static const QStringList nomi{
        QStringLiteral("dcterms:identifier"),  QStringLiteral("dcterms:title"), QStringLiteral("dcterms:type"),
        QStringLiteral("dcterms:publisher"),   QStringLiteral("dcterms:date"),  QStringLiteral("dcterms:spatial"),
        QStringLiteral("dcterms:description"), QStringLiteral("file"),          QStringLiteral("file retro"),
    };
    return nomi;
}

QString campoCsv(const QString &testo)
{
    if (!testo.contains(u',') && !testo.contains(u'"') && !testo.contains(u'\n') && !testo.contains(u'\r'))
        return testo;
    QString doppie = testo;
    doppie.replace(u'"', QStringLiteral("\"\""));
    return u'"' + doppie + u'"';
}

QByteArray tabella(const std::vector<SchedaPubblicata> &schede, const std::vector<PagineGalleria::Immagini> &immagini,
                   const QString &indirizzo, const ScritturaGalleria::Opzioni &opzioni)
{
    QString testo = intestazioni().join(u',') + QStringLiteral("\r\n");
    for (std::size_t i = 0; i < schede.size(); ++i) {
        const SchedaPubblicata &s = schede[i];
        const TSchedaCartolina &scheda = s.scheda;
        const auto campo = [&](Campo c) { return ScritturaGalleria::campoMostrato(scheda, c, opzioni); };
        const QStringList riga{
            indirizzo + ScritturaGalleria::paginaScheda(s.posizione),
            scheda.campo(Campo::Titolo), // the page's heading, always shown
            campo(Campo::Tipologia),
            campo(Campo::Editore),
            campo(Campo::Anno),
            s.luogo ? ScritturaGalleria::testoLuogo(*s.luogo) : QString(),
            campo(Campo::Descrizione),
            immagini[i].fronte.isEmpty() ? QString() : ScritturaGalleria::fotoWeb(s.posizione, LatoFoto::Fronte),
            immagini[i].retro.isEmpty() ? QString() : ScritturaGalleria::fotoWeb(s.posizione, LatoFoto::Retro),
        };
        QStringList campi;
        campi.reserve(riga.size());
        for (const QString &v : riga)
            campi.append(campoCsv(v));
        testo += campi.join(u',') + QStringLiteral("\r\n");
    }
    return testo.toUtf8();
}

} // namespace DublinCore
