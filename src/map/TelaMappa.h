#pragma once

#include "CollezioneMappa.h"
#include "DisegnoMappa.h"
#include "Grappoli.h"
#include "Inquadratura.h"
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
    const std::vector<Rotta> &rotteMostrate();
    const std::vector<Grappolo> &grappoliViaggi();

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
    GrappoliMappa grappoliViaggi_;
    bool mostraViaggi_ = false;
    int annoDa_ = 0;
    int annoA_ = 0;
    // The routes drawn, kept while the clusters and the years stay the same.
    std::vector<Rotta> rotte_;
    const std::vector<Grappolo> *grappoliRotte_ = nullptr;
    int daRotte_ = -1;
    int aRotte_ = -1;
    int versioneRotte_ = 0;
    // The journeys layer painted once for a framing twice the window's size,
    // so that a pan within its margin copies it instead of painting anew.
    struct Strato {
        QImage immagine;
        QPointF centro;
        double scala = 0;
        QSize dimensione;
        int versione = -1;
    } strato_;
    void dipingiViaggi(QPainter &pittore);
    QPointF centro_;
    double scala_ = 4;
    QPointF premuto_;
    QPointF ultimo_;
    bool trascina_ = false;
    bool premutoSinistro_ = false;
};
