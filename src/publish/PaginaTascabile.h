#pragma once

#include "series/ListaCercate.h"
#include "store/Interruzione.h"
#include "store/SchedaCartolina.h"

#include <QByteArray>
#include <QImage>
#include <QList>
#include <QString>

#include <vector>

// The pocket catalogue: one HTML file ("tascabile.html") that a phone opens
// from its files, with no network, holding what is owned and what is wanted,
// and a search box that answers as one types, by title, publisher and number.
// It publishes only what the web gallery would: the title, and the publisher,
// number, year and names only when the gallery's fields are ticked; never an
// address or a message. The place is the one the title names.
namespace PaginaTascabile {

inline const QString kNomeFile = QStringLiteral("tascabile.html");
inline constexpr int kLatoMiniatura = 64; // px, long side of the optional thumbnails

struct Opzioni {
    QString titolo = QStringLiteral("La mia collezione");
    QList<Campo> campi; // the gallery's published fields
    bool miniature = false;
};

// What the page shows of an owned card: empty where the field is not published.
struct Posseduta {
    qint64 posizione = 0;
    QString titolo;
    QString editore;
    QString numero; // the series field as written
    QString anno;
    QString luogo; // the place the title names, or the one the user chose
    QString nomi;  // sender and recipient, when both fields are ticked
    QImage miniatura;
};

// The published fields of a record.
Posseduta daScheda(qint64 posizione, const char *record, const Opzioni &opzioni);

// Every record of the catalogue with its place and, when asked, its tiny
// thumbnail from the front photo (on every core). Stops early, with what it
// has, once `interruzione` is raised. Throws ErroreIO.
std::vector<Posseduta> leggiPossedute(const QString &percorsoCatalogo, const QString &nomeCatalogo,
                                      const QString &cartellaFoto, const Opzioni &opzioni,
                                      const Avanzamento &avanzamento = {}, const Interruzione &interruzione = {});

// The whole page, UTF-8.
QByteArray pagina(const std::vector<Posseduta> &possedute, const QList<Cercata> &cercate, const Opzioni &opzioni);

// Writes the page into the folder, created when missing, replacing an earlier
// one whole. Its path, or empty when it could not be written.
QString scrivi(const QString &cartella, const QByteArray &pagina);

// A text as a JavaScript string literal that is safe inside a <script>
// element: quotes, backslashes, control characters, "<" and the two line
// separators escaped.
QString stringaJs(const QString &testo);

} // namespace PaginaTascabile
