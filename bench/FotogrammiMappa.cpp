/*
 * Times frames of the map canvas: each round lets `passo` change the framing outside the timed
 * span, then paints the canvas into `schermo`, returning the median paint time.
 */
#include "FotogrammiMappa.h"

#include "MisuraBench.h"

#include "map/TelaMappa.h"

#include <QElapsedTimer>
#include <QPainter>

#include <vector>

double fotogrammiDellaTela(TelaMappa &tela, QImage &schermo, int giri, const std::function<void(int)> &passo)
{
    std::vector<double> tempi;
    for (int i = 0; i < giri; ++i) {
        passo(i);
        QElapsedTimer t;
        t.start();
        QPainter pittore(&schermo);
        tela.render(&pittore);
        pittore.end();
        tempi.push_back(double(t.nsecsElapsed()) / 1e6);
    }
    return MisuraBench::mediana(tempi);
}
