#pragma once

#include "CampiEditor.h"

#include <QString>

#include <array>

// A field that a record cannot be saved without, and the warning that asks for it.
struct CampoObbligatorio {
    Campo campo;
    QString messaggio;
};

// The compulsory fields in the order they are checked.
const std::array<CampoObbligatorio, 6> &campiObbligatori();

// The first compulsory field whose trimmed text is empty; nullptr when all are filled.
const CampoObbligatorio *primoObbligatorioVuoto(const ContenutoScheda &contenuto);
