#pragma once

#include <QString>
#include <QStringList>

// A help topic: a title and its paragraphs.
struct ArgomentoGuida {
    QString titolo;
    QStringList paragrafi;
};

// The paragraphs joined by an empty line (CR LF CR LF), nothing before the
// first or after the last.
QString testoArgomento(const ArgomentoGuida &argomento);
