#pragma once

#include "store/Foto.h"

class QWidget;

// "Salva foto su disco": asks for a file with the save dialog (proposed name
// "Foto.jpg", ".jpg" added to a name typed without extension) and writes the
// picture there in the format of the extension. The picture stays where it is
// shown whatever happens; a failed write only warns.
void salvaCopiaFoto(QWidget *padre, const Foto::FotoCartolina &foto);
