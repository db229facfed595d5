#pragma once

#include <QImage>

#include <functional>

class TelaMappa;

// Median time in milliseconds of `giri` frames of the map's canvas painted into
// `schermo`, each after `passo(i)` changed the framing.
double fotogrammiDellaTela(TelaMappa &tela, QImage &schermo, int giri, const std::function<void(int)> &passo);
