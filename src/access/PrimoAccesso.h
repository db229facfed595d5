#pragma once

#include <QByteArray>
#include <QString>

// The password that a new installation accepts, as the help text and the login
// picture tell the user.
inline const QString kPasswordPrimoAccesso = QStringLiteral("benvenutissimo");

// Content of the password store that installation writes: the first-access
// password in its stored form (trimmed, a to z in upper case), enciphered.
QByteArray archivioPasswordIniziale();
