#pragma once

#include "CollezioneMappa.h"
#include "DisegnoMappa.h"
#include "Grappoli.h"
#include "Inquadratura.h"
#include "StratoViaggi.h"
#include "ViaggiMappa.h"

#include <QImage>
#include <QWidget>

#include <memory>

class MappaBase;

// The painted map of the window: the wheel, a pinch and the keys + and - zoom
// around a point, a drag pans, a click on a mark reports its cluster, the
// context menu reports a point of the map.
class TelaMappa : public QWidget
{
    Q_OBJECT

public:
    static constexpr double kScalaMassima = 60000; // pixels per degree: a street or two across the window

    explicit TelaMappa(QWidget *padre = nullptr);

    void impostaCollezione(std::shared_ptr<const CollezioneMappa> collezione);
    const CollezioneMappa &collezione() const { return *collezione_; }
    // The marks as they are drawn now.
    const std::vector<Grappolo> &grappoli();
    Inquadratura inquadratura() const;

    // The journeys layer: shown in place of the pictured places' marks, the
    // routes of the journeys of the years [da, a].
    void impostaViaggi(std::shared_ptr<const ViaggiMappa> viaggi);
    void mostraViaggi(bool mostra);
    bool viaggiMostrati() const { return mostraViaggi_; }
    void impostaAnni(int da, int a);
    // The routes drawn in the last frame of the layer made, and its marks
    // (the layer is painted off the window thread: empty before its first frame).
    const std::vector<Rotta> &rotteMostrate() const;
    const std::vector<Grappolo> &grappoliViaggi() const;
    // The last frame made is that of the journeys and years shown now.
    bool viaggiAggiornati() const;
    const StratoViaggi &strato() const { return *strato_; }

    void centraSu(const QPointF &puntoMappa, double scala);
    // Frames the land of most cards: a few far-away cards do not shrink the rest to a dot.
    void inquadraCollezione();
    void zoom(double fattore, const QPointF &attornoA);
    void sposta(const QPointF &pixel);
    double scala() const { return scala_; }
    QPointF centro() const { return centro_; }

Q_SIGNALS:
    void grappoloCliccato(const std::vector<qint64> &posizioni, const QString &nome);
    void rottaCliccata(const std::vector<qint64> &posizioni, const QString &nome);
    void puntoRichiesto(const QPointF &puntoMappa, const QPoint &globale);
    void inquadraturaCambiata();
    // A frame of the journeys layer is ready.
    void viaggiDipinti();

protected:
    void paintEvent(QPaintEvent *evento) override;
    void wheelEvent(QWheelEvent *evento) override;
    void mousePressEvent(QMouseEvent *evento) override;
    void mouseMoveEvent(QMouseEvent *evento) override;
    void mouseReleaseEvent(QMouseEvent *evento) override;
    void keyPressEvent(QKeyEvent *evento) override;
    void contextMenuEvent(QContextMenuEvent *evento) override;
    bool event(QEvent *evento) override;
    void resizeEvent(QResizeEvent *evento) override;

private:
    double scalaMinima() const;
    void limita();

    const MappaBase &base_;
    std::shared_ptr<const CollezioneMappa> collezione_;
    GrappoliMappa grappoli_;
    SegniMappa segni_;
    std::shared_ptr<const ViaggiMappa> viaggi_;
    std::shared_ptr<GrappoliMappa> grappoliViaggi_;
    bool mostraViaggi_ = false;
    int annoDa_ = 0;
    int annoA_ = 0;
    int versioneViaggi_ = 0; // of the journeys and years: a frame of another is stale
    // The layer's frames are made twice the window's size each way, so that a
    // pan within that margin shows a frame whole.
    StratoViaggi *strato_;
    void dipingiViaggi(QPainter &pittore);
    void chiediFotogramma();
    bool copre(const Inquadratura &fatta) const;
    QPointF centro_;
    double scala_ = 4;
    QPointF premuto_;
    QPointF ultimo_;
    bool trascina_ = false;
    bool premutoSinistro_ = false;
};
