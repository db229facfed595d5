#include "PagineGalleria.h"

#include "CampiPubblicati.h"
#include "TestoHtml.h"

namespace PagineGalleria {

namespace {

// `iiif`: the IIIF document that describes the page, which viewers and
// harvesters find from the page; empty when none.
QString testa(const QString &titolo, const QString &iiif)
{
    const QString alternativa =
        iiif.isEmpty()
            ? QString()
            : QStringLiteral("<link rel=\"alternate\" type=\"application/ld+json\" href=\"%1\">\n").arg(iiif);
    return QStringLiteral("<!DOCTYPE html>\n<html lang=\"it\">\n<head>\n<meta charset=\"utf-8\">\n"
                          "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n"
                          "<title>%1</title>\n<link rel=\"stylesheet\" href=\"stile.css\">\n%2"
                          // No icon: the browser would otherwise ask the folder for favicon.ico.
                          "<link rel=\"icon\" href=\"data:,\">\n</head>\n<body>\n")
        .arg(testoHtml(titolo), alternativa);
}

QString immagine(const QString &file, const QSize &misura, const QString &alt, bool pigra)
{
    return QStringLiteral("<img src=\"%1\" width=\"%2\" height=\"%3\" alt=\"%4\"%5>")
        .arg(file)
        .arg(misura.width())
        .arg(misura.height())
        .arg(testoHtml(alt), pigra ? QStringLiteral(" loading=\"lazy\"") : QString());
}

// A multi-line field keeps its lines.
QString valore(const QString &testo)
{
    return testoHtml(testo).replace(QLatin1Char('\n'), QStringLiteral("<br>"));
}

} // namespace

QString titoloScheda(const TSchedaCartolina &scheda)
{
    const QString titolo = scheda.campo(Campo::Titolo);
    return titolo.isEmpty() ? QStringLiteral("Senza titolo") : titolo;
}

QByteArray pagina(const SchedaPubblicata &scheda, const Immagini &immagini, const Vicine &vicine,
                  const ScritturaGalleria::Opzioni &opzioni)
{
    const QString titolo = titoloScheda(scheda.scheda);
    const bool manifesto = opzioni.formatiArchivi && !(immagini.fronte.isEmpty() && immagini.retro.isEmpty());
    QString h = testa(titolo + QStringLiteral(" - ") + opzioni.titolo,
                      manifesto ? ScritturaGalleria::manifestoIiif(scheda.posizione) : QString());
    h += QStringLiteral("<header>\n<p><a href=\"index.html\">%1</a></p>\n<h1>%2</h1>\n</header>\n<main>\n")
             .arg(testoHtml(opzioni.titolo), testoHtml(titolo));
    if (immagini.fronte.isEmpty())
        h += QStringLiteral("<p class=\"senza-foto\">Foto non disponibile</p>\n");
    else
        h += QStringLiteral("<figure>%1</figure>\n")
                 .arg(immagine(ScritturaGalleria::fotoWeb(scheda.posizione, LatoFoto::Fronte), immagini.fronte,
                               QStringLiteral("Fronte: ") + titolo, false));
    if (!immagini.retro.isEmpty()) {
        // The back waits in a template, which the browser does not fetch, until
        // its section is opened; without the script a link opens the picture.
        const QString file = ScritturaGalleria::fotoWeb(scheda.posizione, LatoFoto::Retro);
        h += QStringLiteral("<details class=\"retro\">\n<summary>Mostra il retro</summary>\n<template>%1</template>\n"
                            "<script src=\"%2\"></script><noscript><p><a href=\"%3\">Apri la foto del retro</a></p>"
                            "</noscript>\n</details>\n")
                 .arg(immagine(file, immagini.retro, QStringLiteral("Retro: ") + titolo, false), QLatin1String(kScript),
                      file);
    }

    QString campi;
    for (const ScritturaGalleria::CampoMostrato &c : ScritturaGalleria::campiMostrati(scheda.scheda, opzioni))
        campi += QStringLiteral("<dt>%1</dt><dd>%2</dd>\n").arg(c.etichetta, valore(c.testo));
    if (!campi.isEmpty())
        h += QStringLiteral("<dl>\n") + campi + QStringLiteral("</dl>\n");
    h += QStringLiteral("</main>\n<nav aria-label=\"Cartoline vicine\">\n");
    if (vicine.precedente > 0)
        h += QStringLiteral("<a href=\"%1\" rel=\"prev\">&larr; Precedente</a>\n")
                 .arg(ScritturaGalleria::paginaScheda(vicine.precedente));
    h += QStringLiteral("<a href=\"index.html\">Tutte le cartoline</a>\n");
    if (vicine.seguente > 0)
        h += QStringLiteral("<a href=\"%1\" rel=\"next\">Seguente &rarr;</a>\n")
                 .arg(ScritturaGalleria::paginaScheda(vicine.seguente));
    h += QStringLiteral("</nav>\n</body>\n</html>\n");
    return h.toUtf8();
}

QByteArray indice(const std::vector<VoceIndice> &voci, const ScritturaGalleria::Opzioni &opzioni)
{
    QString h =
        testa(opzioni.titolo, opzioni.formatiArchivi ? QLatin1String(ScritturaGalleria::kCollezioneIiif) : QString());
    h += QStringLiteral("<header>\n<h1>%1</h1>\n<p>%2 cartoline</p>\n</header>\n<main>\n")
             .arg(testoHtml(opzioni.titolo))
             .arg(voci.size());
    // The filter shows itself only where the script runs.
    h += QStringLiteral("<form class=\"filtro\" id=\"filtro\" hidden action=\"#\">\n"
                        "<label for=\"cerca\">Filtra per titolo</label>\n"
                        "<input type=\"search\" id=\"cerca\" autocomplete=\"off\">\n"
                        "<output id=\"conteggio\" for=\"cerca\"></output>\n</form>\n<ul class=\"griglia\">\n");
    for (const VoceIndice &v : voci) {
        const QString titolo = testoHtml(v.titolo);
        h += QStringLiteral("<li><a href=\"%1\">").arg(ScritturaGalleria::paginaScheda(v.posizione));
        if (v.miniatura.isEmpty())
            h += QStringLiteral("<span class=\"senza-foto\">Foto non disponibile</span>");
        else
            h += immagine(ScritturaGalleria::miniatura(v.posizione), v.miniatura, QStringLiteral("Fronte"), true);
        h += QStringLiteral("<span class=\"titolo\">%1</span></a></li>\n").arg(titolo);
    }
    h += QStringLiteral("</ul>\n");
    if (opzioni.formatiArchivi)
        h += QStringLiteral("<p class=\"formati\">Per studiosi e archivi: <a href=\"%1\">la collezione in IIIF</a>, "
                            "<a href=\"%2\">la tabella Dublin Core</a> (CSV).</p>\n")
                 .arg(QLatin1String(ScritturaGalleria::kCollezioneIiif), QLatin1String(ScritturaGalleria::kDublinCore));
    h += QStringLiteral("</main>\n<script src=\"%1\"></script>"
                        "<noscript><p>Il filtro per titolo richiede JavaScript.</p></noscript>\n</body>\n</html>\n")
             .arg(QLatin1String(kScript));
    return h.toUtf8();
}

QByteArray stile()
{
    return QByteArrayLiteral(R"(*, *::before, *::after { box-sizing: border-box; }
body { margin: 0; font-family: sans-serif; color: #1f2a36; background: #f4f6f8; line-height: 1.4; }
header, main, nav { max-width: 1200px; margin: 0 auto; padding: 0 1rem; }
header { padding-top: 1rem; }
h1 { font-size: 1.5rem; margin: 0.3rem 0 0.8rem; overflow-wrap: anywhere; }
a { color: #1d4f91; }
img { max-width: 100%; height: auto; display: block; }
.filtro { margin: 0 0 1rem; display: flex; flex-wrap: wrap; gap: 0.5rem; align-items: center; }
.filtro[hidden] { display: none; }
.filtro input { font-size: 1rem; padding: 0.4rem; flex: 1 1 12rem; max-width: 24rem; }
.griglia { list-style: none; margin: 0; padding: 0; display: grid; gap: 0.8rem;
  grid-template-columns: repeat(auto-fill, minmax(10rem, 1fr)); }
.griglia li { background: #fff; border: 1px solid #d5dde6; border-radius: 6px; overflow: hidden; }
.griglia li[hidden] { display: none; }
.griglia a { display: block; text-decoration: none; color: inherit; }
.griglia img { width: 100%; aspect-ratio: 3 / 2; object-fit: contain; background: #e9edf1; }
.griglia .titolo { display: block; padding: 0.4rem 0.5rem; font-size: 0.9rem; overflow-wrap: anywhere; }
.senza-foto { display: flex; align-items: center; justify-content: center; aspect-ratio: 3 / 2;
  background: #e9edf1; color: #5a6775; font-size: 0.85rem; margin: 0; }
figure { margin: 0 0 1rem; }
details { margin: 0 0 1rem; }
summary { cursor: pointer; color: #1d4f91; margin-bottom: 0.5rem; }
dl { display: grid; grid-template-columns: max-content 1fr; gap: 0.3rem 1rem; margin: 0 0 1rem; }
dt { font-weight: bold; }
dd { margin: 0; overflow-wrap: anywhere; }
nav { display: flex; flex-wrap: wrap; gap: 1rem; padding-bottom: 2rem; }
.formati { font-size: 0.85rem; color: #5a6775; margin: 1.5rem 0 2rem; }
@media (max-width: 30rem) {
  dl { grid-template-columns: 1fr; }
  dd { margin-bottom: 0.5rem; }
  .griglia { grid-template-columns: repeat(2, 1fr); }
}
)");
}

QByteArray script()
{
    return QByteArrayLiteral(R"(// The gallery's one script. On a card's page, the back's picture is fetched
// only once its section is opened; on the index, the thumbnails are filtered
// by title as the user types, accents and case aside.
(function () {
  'use strict';
  function mostraRetro(sezione) {
    var attesa = sezione.querySelector('template');
    if (!sezione.open || !attesa) return;
    var figura = document.createElement('figure');
    figura.appendChild(attesa.content.cloneNode(true));
    sezione.replaceChild(figura, attesa);
  }
  Array.prototype.forEach.call(document.querySelectorAll('details.retro'), function (sezione) {
    sezione.addEventListener('toggle', function () { mostraRetro(sezione); });
    mostraRetro(sezione); // a section the browser kept open
  });
  var modulo = document.getElementById('filtro');
  if (!modulo) return;
  var campo = document.getElementById('cerca');
  var conteggio = document.getElementById('conteggio');
  var voci = Array.prototype.slice.call(document.querySelectorAll('.griglia li'));
  function piega(testo) {
    return testo.normalize('NFD').replace(/[\u0300-\u036f]/g, '').toLowerCase();
  }
  var titoli = voci.map(function (voce) { return piega(voce.textContent); });
  function filtra() {
    var cerca = piega(campo.value.trim());
    var visibili = 0;
    voci.forEach(function (voce, i) {
      var mostra = titoli[i].indexOf(cerca) !== -1;
      voce.hidden = !mostra;
      if (mostra) visibili++;
    });
    conteggio.textContent = cerca ? visibili + ' di ' + voci.length : '';
  }
  modulo.addEventListener('submit', function (evento) { evento.preventDefault(); });
  campo.addEventListener('input', filtra);
  modulo.hidden = false;
})();
)");
}

} // namespace PagineGalleria
