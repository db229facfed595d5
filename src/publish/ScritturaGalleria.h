#pragma once

#include "SchedePubblicate.h"

#include "store/Foto.h"
#include "store/Interruzione.h"

#include <QImage>

#include <QList>
#include <QString>

#include <functional>
#include <stdexcept>
#include <vector>

// The collection as web pages in a folder of its own: index.html with the
// thumbnails and a title filter, one page per card, the pictures resized for
// the web, one style sheet and one small script. Nothing is fetched from
// outside the folder, and the photo files are only read. Beside the pages, the
// same fields in the formats of scholars and archives: an IIIF manifest per
// card and their collection, a Dublin Core table, and XMP inside the pictures.
namespace ScritturaGalleria {

// A field that may be published, with its caption on the card's page.
struct CampoPubblicabile {
    Campo campo;
    QString etichetta;
    bool predefinito; // ticked at first: not the names, addresses nor message text
};
const std::vector<CampoPubblicabile> &campiPubblicabili();

struct Opzioni {
    QString titolo = QStringLiteral("La mia collezione");
    QList<Campo> campi; // published, in the order of campiPubblicabili()
    bool retro = true;
    bool nascondiIndirizzo = false; // blurs the right half of each published back
    // Where the folder will be served ("https://www.esempio.it/cartoline/"),
    // which the IIIF ids and the Dublin Core identifiers start with; empty:
    // the folder's own file: address.
    QString indirizzoBase;
    bool formatiArchivi = true; // IIIF, Dublin Core and XMP beside the pages
};

inline constexpr int kLatoWeb = 1600;      // long side of the pictures on the pages, px
inline constexpr int kLatoMiniatura = 400; // long side of the thumbnails of index.html
inline constexpr int kQualitaWeb = 82;

// A folder or file that cannot be written; the text names it.
class ErroreGalleria : public std::runtime_error
{
public:
    explicit ErroreGalleria(const QString &percorso);
    QString percorso;
};

// The file names inside the folder.
QString paginaScheda(qint64 posizione);
QString fotoWeb(qint64 posizione, LatoFoto lato);
QString miniatura(qint64 posizione);
QString manifestoIiif(qint64 posizione);
inline constexpr char kCollezioneIiif[] = "iiif/collezione.json";
inline constexpr char kDublinCore[] = "dublin-core.csv";

// Writes the gallery into `cartella`, created when missing, the pictures on
// every core, telling `avanzamento` after each card. False when stopped
// through `interruzione` (what is written stays, index.html last).
// Throws ErroreGalleria.
bool scrivi(const QString &cartella, const std::vector<SchedaPubblicata> &schede, const Opzioni &opzioni,
            const Avanzamento &avanzamento = {}, const Interruzione &interruzione = {});

// The back with the right half, where the address is written, blurred past reading.
QImage nascondiIndirizzo(QImage retro);

} // namespace ScritturaGalleria
