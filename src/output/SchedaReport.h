#pragma once

#include <QImage>
#include <QList>
#include <QString>
#include <QStringList>

class Report;

// The printed record sheet: one A4 page with the catalogue name, the title,
// the front photo and twenty captioned fields.
namespace SchedaReport {

// The template file of the record sheet.
QString modello();

// The sheet's value texts in the order they are filled; each is named after
// the editor control that fills it ("txtNome" takes the catalogue name).
const QStringList &oggettiValore();

struct Valore {
    QString oggetto;
    QString testo;
};

// Portrait page, the front photo, and every value trimmed of the characters
// of code 32 or less at either end.
void compila(Report &repDocumento, const QImage &foto, const QList<Valore> &valori);

} // namespace SchedaReport
