#pragma once

class AperturaFinestre;
class CatalogoAperto;

// The one register of windows: fills `registro` with the routines that make
// every window another one opens, handing each the open catalogue, the editor
// and the register itself as it needs them.
void compilaRegistroFinestre(AperturaFinestre &registro, CatalogoAperto &catalogo);
