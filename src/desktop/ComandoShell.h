#pragma once

#include <QString>
#include <QUrl>

// What the desktop shell is asked to open for a command text: a document path,
// possibly enclosed in double quotes, becomes a local file; a web address or a
// "mailto:" link stays an address. An empty text gives an invalid address.
QUrl urlDaComando(const QString &comando);
