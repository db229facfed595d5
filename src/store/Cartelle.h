#pragma once

#include <QString>

// The application folder: the folder of the executable, with a trailing "/".
// Every data path is built from it at each use.
QString cartellaApplicazione();

// Points the application folder elsewhere; tests use it with a temporary folder.
// An empty text restores the executable's folder.
void impostaCartellaApplicazione(const QString &cartella);

namespace Cartelle {

inline const QString kEstensioneCatalogo = QStringLiteral(".dbc");
inline const QString kCartellaFoto = QStringLiteral("Foto_Cartoline");
inline const QString kCartellaAllegati = QStringLiteral("Documenti_Allegati");
inline const QString kDepositoPassword = QStringLiteral("unins000.dll");
inline const QString kManuale = QStringLiteral("Guida.pdf");
inline const QString kFileEsportazione = QStringLiteral("Archivio_Cartoline.xls");

// Full path of the catalogue file of a catalogue name.
QString percorsoCatalogo(const QString &nomeCatalogo);

// The catalogue name of a catalogue file name: the name without its last four characters.
QString nomeDaFileCatalogo(const QString &nomeFile);

// Full path of a file in the application folder.
QString percorsoInCartella(const QString &relativo);

} // namespace Cartelle
