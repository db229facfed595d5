#pragma once

#include <QString>

// The hint strip text of an editor command, by the command's control name;
// an empty text for controls without a hint.
QString suggerimentoEditor(const QString &nomeControllo);

// What the hint strip says until the mouse first moves.
QString suggerimentoIniziale();
