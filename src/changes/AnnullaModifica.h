#pragma once

class QString;
class QWidget;

// The editor's undo: a question naming the last change of a catalogue, then the
// change taken back. True once something was undone.
bool chiediAnnullaUltimaModifica(QWidget *proprietario, const QString &percorsoCatalogo);
