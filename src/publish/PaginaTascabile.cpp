#include "PaginaTascabile.h"

#include "FotoWeb.h"
#include "TestoHtml.h"

#include "places/FileLuoghi.h"
#include "places/LuoghiCollezione.h"
#include "store/Archivio.h"
#include "store/FileFirmato.h"
#include "store/Foto.h"
#include "store/InParallelo.h"

#include <QBuffer>
#include <QDir>
#include <QThread>

namespace {

// The page's style and script: no outside resource, no request of any kind
// (the content security policy forbids them), the search over the data in the page.
const char kTesta[] = R"HTML(<!DOCTYPE html>
<html lang="it">
<head>
<meta charset="utf-8">
<meta name="viewport" content="width=device-width, initial-scale=1">
<meta http-equiv="Content-Security-Policy" content="default-src 'none'; img-src data:; style-src 'unsafe-inline'; script-src 'unsafe-inline'">
<title>%TITOLO%</title>
<style>
*{box-sizing:border-box}
body{margin:0;font:16px/1.35 system-ui,-apple-system,"DejaVu Sans",sans-serif;color:#1d2b3a;background:#f4f7fb}
header{position:sticky;top:0;background:#24507f;color:#fff;padding:10px 12px 12px;box-shadow:0 2px 6px rgba(0,0,0,.25)}
h1{font-size:18px;margin:0 0 8px;font-weight:600}
input{width:100%;font-size:18px;padding:9px 12px;border:0;border-radius:8px}
#conta{font-size:13px;margin-top:6px;opacity:.9}
h2{font-size:14px;text-transform:uppercase;letter-spacing:.05em;color:#24507f;margin:16px 12px 6px}
ol{list-style:none;margin:0;padding:0 8px}
li{background:#fff;border-radius:8px;margin:0 0 6px;padding:8px 10px;display:flex;gap:10px;align-items:center;box-shadow:0 1px 2px rgba(0,0,0,.08)}
li img{width:48px;height:48px;object-fit:contain;flex:none}
.t{font-weight:600}
.d{font-size:14px;color:#50627a}
.cercata{border-left:4px solid #c0392b}
.trovata{border-left:4px solid #2e7d32}
.altre{font-size:13px;color:#50627a;margin:4px 12px 10px}
</style>
</head>
<body>
<header><h1>%TITOLO%</h1>
<input id="cerca" type="search" placeholder="Cerca per titolo, editore o numero" autocomplete="off" aria-label="Cerca">
<div id="conta"></div></header>
<h2>Ce l'ho</h2><ol id="possedute"></ol><div class="altre" id="altrePossedute"></div>
<h2>La cerco</h2><ol id="cercate"></ol><div class="altre" id="altreCercate"></div>
<script>
)HTML";

const char kCoda[] = R"HTML(
// Lower case, accents off, signs as blanks: "Ed. Città" finds "ed citta".
function piega(s){return s.normalize("NFD").replace(/[\u0300-\u036f]/g,"").toLowerCase().replace(/[^a-z0-9]+/g," ")}
// The cards and their search keys side by side, without an object per card.
function prepara(v,campi){return {r:v,k:v.map(function(r){return " "+piega(campi(r).join(" "))+" "})}}
var MASSIMO=100;
var P=indicizza(prepara(POSSEDUTE,function(r){return [r[0],r[1],r[2],r[3],r[4]]}));
var C=indicizza(prepara(CERCATE,function(r){return [r[0],r[1],r[2],r[3],r[5]]}));
// For every letter or digit, and every two, the cards with a word that starts
// with them, made once when the page opens: a search reads only the cards of
// its rarest word's first two letters, or of the answer it narrows if fewer.
function inizio(parola){var c=parola.charCodeAt(1);return parola.length>2?128+c*128+parola.charCodeAt(2):c}
function iniziali(k){var posti=128+128*128,conta=new Int32Array(posti),ultima=new Int32Array(posti).fill(-1),liste=[],c,d,i,p;
for(var giro=0;giro<2;giro++){for(i=0;i<k.length;i++){var s=k[i];for(p=s.indexOf(" ")+1;p>0&&p<s.length;p=s.indexOf(" ",p)+1){if((c=s.charCodeAt(p))===32)continue;
for(var posto=c,due=0;due<2;due++){if(ultima[posto]!==i){ultima[posto]=i;if(giro)liste[posto][conta[posto]++]=i;else conta[posto]++}if((d=s.charCodeAt(p+1))===32)break;posto=128+c*128+d}}}
if(!giro){for(c=0;c<posti;c++){liste[c]=conta[c]?new Int32Array(conta[c]):null;conta[c]=0;ultima[c]=-1}}}return liste}
var NESSUNA=new Int32Array(0);
// The first MASSIMO cards that hold every word, and how many hold them all.
// The answers go to two buffers made once, in turn: a key allocates nothing the
// size of the catalogue, so no collection of memory falls in the middle of typing.
function trova(ind,q,parole){var r=ind.voci.r,k=ind.voci.k,u=ind.ultima,base=parole.length&&u&&u.q&&q.lastIndexOf(u.q,0)===0?u:null;
var da=base?base.indici:null,quante=base?base.n:k.length,salta=-1;
// A word of one or two letters holds for every card of its list: it is not looked for again.
for(var w=0;w<parole.length;w++){var lista=ind.iniziali[inizio(parole[w])]||NESSUNA;if(lista.length<quante||!da){da=lista;quante=lista.length;salta=parole[w].length<=3?w:-1}}
var indici=da===ind.a?ind.b:ind.a,n=0,primi=[];
for(var t=0;t<quante;t++){var i=da?da[t]:t,chiave=k[i],ok=true;for(var j=0;j<parole.length;j++){if(j!==salta&&chiave.indexOf(parole[j])<0){ok=false;break}}if(ok){if(n<MASSIMO)primi.push(r[i]);indici[n++]=i}}
ind.ultima={q:q,indici:indici,n:n};return {primi:primi,n:n}}
// A first search over every card, so that the browser has compiled the loop
// before the first key.
function indicizza(voci){var n=voci.k.length,ind={voci:voci,iniziali:iniziali(voci.k),a:new Int32Array(n),b:new Int32Array(n),ultima:null};trova(ind,"",[]);ind.ultima=null;return ind}
function riga(t,d,img,classe){var li=document.createElement("li");if(classe)li.className=classe;if(img){var im=document.createElement("img");im.src=img;im.alt="";li.appendChild(im)}var div=document.createElement("div");var a=document.createElement("div");a.className="t";a.textContent=t;div.appendChild(a);if(d){var b=document.createElement("div");b.className="d";b.textContent=d;div.appendChild(b)}li.appendChild(div);return li}
function unisci(a){return a.filter(function(x){return x}).join(" \u00b7 ")}
// A screenful of lines at once, the rest after the browser has painted them:
// the answer shows while the lines below the fold are still being laid out.
// A key typed meanwhile drops the rest of the answer it replaces.
var SUBITO=20,risposta=0;
function aggiungi(ol,voci,da,a,fai){var f=document.createDocumentFragment();for(var i=da;i<a;i++)f.appendChild(fai(voci[i]));ol.appendChild(f)}
function mostra(lista,altre,trovate,fai){var ol=document.getElementById(lista),voci=trovate.primi,subito=Math.min(SUBITO,voci.length),questa=risposta;ol.textContent="";aggiungi(ol,voci,0,subito,fai);
if(subito<voci.length)requestAnimationFrame(function(){setTimeout(function(){if(questa===risposta)aggiungi(ol,voci,subito,voci.length,fai)},0)});
document.getElementById(altre).textContent=trovate.n>MASSIMO?"e altre "+(trovate.n-MASSIMO)+": scrivere di pi\u00f9 per restringere":(trovate.n?"":"Nessuna")}
function numero(n){return n?(/^[0-9]/.test(n)?"n. "+n:n):""}
// Each word typed is the start of a word of the card: "14" finds n. 14 and n. 140, not the year 1914.
function cerca(){risposta++;var q=piega(document.getElementById("cerca").value).trim();var parole=q?q.split(" ").map(function(p){return " "+p}):[];
var p=trova(P,q,parole),c=trova(C,q,parole);
mostra("possedute","altrePossedute",p,function(r){return riga(r[0]||"(senza titolo)",unisci([r[1],numero(r[2]),r[3],r[4],r[5]]),r[6],"")});
mostra("cercate","altreCercate",c,function(r){return riga(r[3]||unisci([r[0],numero(r[2])]),unisci([r[0],r[1],numero(r[2]),r[4]?"max "+r[4]:"",r[5]]),"",r[6]?"trovata":"cercata")});
document.getElementById("conta").textContent=p.n+" possedute \u00b7 "+c.n+" cercate";}
document.getElementById("cerca").addEventListener("input",cerca);
cerca();
</script>
</body>
</html>
)HTML";

QString jsRiga(const QStringList &campi)
{
    QStringList voci;
    voci.reserve(campi.size());
    for (const QString &c : campi)
        voci.append(PaginaTascabile::stringaJs(c));
    return u'[' + voci.join(u',') + u']';
}

QString datiImmagine(const QImage &miniatura)
{
    if (miniatura.isNull())
        return {};
    QByteArray jpeg;
    QBuffer buffer(&jpeg);
    buffer.open(QIODevice::WriteOnly);
    miniatura.save(&buffer, "JPEG", 60);
    return QStringLiteral("data:image/jpeg;base64,") + QString::fromLatin1(jpeg.toBase64());
}

} // namespace

namespace PaginaTascabile {

QString stringaJs(const QString &testo)
{
    QString js;
    js.reserve(testo.size() + 2);
    js += u'"';
    for (const QChar c : testo) {
        const char16_t u = c.unicode();
        if (u == u'"' || u == u'\\')
            js += u'\\', js += c;
        else if (u < 0x20 || u == u'<' || u == u'>' || u == u'&' || u == 0x2028 || u == 0x2029 || u == 0x7F)
            js += QStringLiteral("\\u%1").arg(int(u), 4, 16, QLatin1Char('0'));
        else
            js += c;
    }
    js += u'"';
    return js;
}

Posseduta daScheda(qint64 posizione, const char *record, const Opzioni &opzioni)
{
    const auto pubblicato = [&](Campo c) {
        return opzioni.campi.contains(c) ? TSchedaCartolina::campoDa(record, c) : QString();
    };
    Posseduta p;
    p.posizione = posizione;
    p.titolo = TSchedaCartolina::campoDa(record, Campo::Titolo);
    p.editore = pubblicato(Campo::Editore);
    p.numero = pubblicato(Campo::Serie);
    p.anno = pubblicato(Campo::Anno);
    QStringList nomi;
    for (Campo c : {Campo::Mittente, Campo::Destinatario})
        if (const QString nome = pubblicato(c); !nome.isEmpty())
            nomi.append(nome);
    p.nomi = nomi.join(QStringLiteral(", "));
    return p;
}

std::vector<Posseduta> leggiPossedute(const QString &percorsoCatalogo, const QString &nomeCatalogo,
                                      const QString &cartellaFoto, const Opzioni &opzioni,
                                      const Avanzamento &avanzamento, const Interruzione &interruzione)
{
    std::vector<Posseduta> possedute;
    {
        Archivio archivio = ApriArchivio(percorsoCatalogo);
        const qint64 totale = archivio.NumeroSchede();
        possedute.reserve(std::size_t(totale));
        LetturaSequenziale lettura(archivio, 1024);
        while (const char *record = lettura.prossima()) {
            possedute.push_back(daScheda(lettura.posizione(), record, opzioni));
            if (possedute.size() % 4096 == 0) {
                if (avanzamento)
                    avanzamento(qint64(possedute.size()), totale);
                if (interruzione.richiesta())
                    return possedute;
            }
        }
    }
    // The place the user chose for a card, else the one its title names.
    const QHash<qint64, Luogo> scelti = FileLuoghi::leggi(percorsoCatalogo);
    perOgniElemento(QThread::idealThreadCount(), qint64(possedute.size()), 256, [&](int, qint64 da, qint64 a) {
        for (qint64 i = da; i < a && !interruzione.richiesta(); ++i) {
            Posseduta &p = possedute[std::size_t(i)];
            if (const auto scelto = scelti.constFind(p.posizione); scelto != scelti.constEnd())
                p.luogo = scelto->nome;
            else if (const std::optional<Luogo> luogo = luogoDelTitolo(p.titolo))
                p.luogo = luogo->nome;
            if (opzioni.miniature)
                p.miniatura = leggiFotoWeb(
                    Foto::percorsoFoto(cartellaFoto, nomeCatalogo, QString::number(p.posizione), LatoFoto::Fronte),
                    QSize(kLatoMiniatura, kLatoMiniatura));
        }
    });
    return possedute;
}

QByteArray pagina(const std::vector<Posseduta> &possedute, const QList<Cercata> &cercate, const Opzioni &opzioni)
{
    QString dati = QStringLiteral("var POSSEDUTE=[\n");
    // Title, publisher, number, year, place, names, thumbnail.
    for (const Posseduta &p : possedute)
        dati += jsRiga({p.titolo, p.editore, p.numero, p.anno, p.luogo, p.nomi, datiImmagine(p.miniatura)})
                + QStringLiteral(",\n");
    dati += QStringLiteral("];\nvar CERCATE=[\n");
    // Publisher, series, number, title, top price, note, found.
    for (const Cercata &c : cercate)
        dati += jsRiga({c.editore, c.serie, c.numero, c.titolo, c.prezzoMassimo, c.nota,
                        c.trovata > 0 ? QStringLiteral("1") : QString()})
                + QStringLiteral(",\n");
    dati += QStringLiteral("];\n");
    QByteArray testa(kTesta);
    testa.replace("%TITOLO%", testoHtml(opzioni.titolo).toUtf8());
    return testa + dati.toUtf8() + QByteArray(kCoda);
}

QString scrivi(const QString &cartella, const QByteArray &pagina)
{
    if (!QDir().mkpath(cartella))
        return {};
    const QString percorso = QDir(cartella).filePath(kNomeFile);
    return FileFirmato::scrivi(percorso, pagina, FileFirmato::Scrittura::Durevole) ? percorso : QString();
}

} // namespace PaginaTascabile
