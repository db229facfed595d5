/*
 * Paints the map and turns the user's gestures into a framing: a centre in map units and a scale
 * in pixels per map unit. zoom, sposta and centraSu change the framing, pass it through limita so
 * the world keeps filling the window, then emit inquadraturaCambiata. Painting draws the
 * collection's clusters over the base map, or, with the journeys layer shown, the bare base map
 * with the last StratoViaggi frame laid over it and rescaled. versioneViaggi_ rises on every
 * change of journeys or years, so an older frame is asked for again.
 */
#include "TelaMappa.h"

#include "DisegnoMappa.h"
#include "DisegnoViaggi.h"
#include "MappaBase.h"
#include "Proiezione.h"

#include <QContextMenuEvent>
#include <QGestureEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QNativeGestureEvent>
#include <QPainter>
#include <QPinchGesture>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>

namespace {

// A press that moves less than this is a click, not a drag.
constexpr double kSogliaTrascina = 4;
// One notch of the wheel, or a key press, zooms by this much.
constexpr double kPassoZoom = 1.25;
// The map's own limits, in map units: the whole world with a little sea around.
const QRectF kMondo(QPointF(-190, Proiezione::proietta(Proiezione::kLatitudineMassima, 0).y() - 10),
                    QPointF(190, Proiezione::proietta(-Proiezione::kLatitudineMassima, 0).y() + 10));

// Where the map opens when no card has a place yet: Italy.
QRectF italia()
{
    // y grows southwards, so the north-west corner comes first; normalized keeps the box's width
    // and height positive whatever the order.
    return QRectF(Proiezione::proietta(47.2, 6.5), Proiezione::proietta(36.5, 18.6)).normalized();
}

// The value below which a share `quota` of the weights lies.
double quantile(std::vector<std::pair<double, qint64>> valori, double quota)
{
    // The list is sorted by value, and the first value whose running weight reaches quota of the
    // total is returned. For values 1, 2, 3 weighted 1, 1, 8 with quota 0.02, the threshold is
    // 0.2, so the result is 1; with quota 0.98 the threshold is 9.8, so the result is 3.
    std::sort(valori.begin(), valori.end());
    qint64 totale = 0;
    for (const auto &v : valori)
        totale += v.second;
    const double soglia = quota * double(totale);
    qint64 somma = 0;
    for (const auto &[valore, peso] : valori) {
        somma += peso;
        if (double(somma) >= soglia)
            return valore;
    }
    // An empty list gives 0.
    return valori.empty() ? 0 : valori.back().first;
}

} // namespace

TelaMappa::TelaMappa(QWidget *padre)
    : QWidget(padre)
    , base_(MappaBase::predefinita())
    , collezione_(std::make_shared<CollezioneMappa>())
    , strato_(new StratoViaggi(this))
{
    setFocusPolicy(Qt::StrongFocus);
    // The widget promises to paint all its pixels, so Qt skips erasing the background before
    // paintEvent.
    setAttribute(Qt::WA_OpaquePaintEvent);
    // Moves without a pressed button still arrive; mouseMoveEvent uses them to set the hand cursor
    // over marks and routes.
    setMouseTracking(true);
    grabGesture(Qt::PinchGesture);
    setMinimumSize(400, 300);
    // The scale keeps its default here; resizeEvent's limita bounds both once the widget has a
    // size.
    centro_ = italia().center();
    // Each finished frame triggers a repaint so that dipingiViaggi draws it.
    connect(strato_, &StratoViaggi::pronto, this, [this] {
        update();
        Q_EMIT viaggiDipinti();
    });
}

void TelaMappa::impostaCollezione(std::shared_ptr<const CollezioneMappa> collezione)
{
    // Null becomes an empty collection, and the marks are rebuilt from the new points.
    collezione_ = collezione ? std::move(collezione) : std::make_shared<CollezioneMappa>();
    grappoli_.impostaPunti(collezione_->punti());
    update();
}

void TelaMappa::impostaViaggi(std::shared_ptr<const ViaggiMappa> viaggi)
{
    viaggi_ = std::move(viaggi);
    // A fresh cluster set replaces the old one instead of being reset, so a frame still being made
    // keeps the old set through its request.
    grappoliViaggi_ = std::make_shared<GrappoliMappa>();
    grappoliViaggi_->impostaPunti(viaggi_ ? viaggi_->estremi.punti() : std::vector<PuntoMappa>());
    // The new version makes viaggiAggiornati false and makes chiediFotogramma ask again even for
    // an unchanged framing.
    ++versioneViaggi_;
    update();
}

void TelaMappa::mostraViaggi(bool mostra)
{
    mostraViaggi_ = mostra;
    update();
}

void TelaMappa::impostaAnni(int da, int a)
{
    annoDa_ = da;
    annoA_ = a;
    ++versioneViaggi_;
    update();
}

const std::vector<Grappolo> &TelaMappa::grappoliViaggi() const
{
    static const std::vector<Grappolo> nessuno;
    // A static empty vector lets callers hold a reference before the first frame exists.
    return strato_->fotogramma() ? strato_->fotogramma()->grappoli : nessuno;
}

const std::vector<Rotta> &TelaMappa::rotteMostrate() const
{
    static const std::vector<Rotta> nessuna;
    return strato_->fotogramma() ? strato_->fotogramma()->rotte : nessuna;
}

bool TelaMappa::viaggiAggiornati() const
{
    const FotogrammaViaggi *f = strato_->fotogramma();
    // The frame is current only if it was made for these journeys and years and still covers the
    // window as framed now.
    return f && f->versione == versioneViaggi_ && copre(f->inquadratura);
}

const std::vector<Grappolo> &TelaMappa::grappoli()
{
    return grappoli_.aScala(scala_);
}

Inquadratura TelaMappa::inquadratura() const
{
    return {centro_, scala_, QSizeF(size())};
}

void TelaMappa::centraSu(const QPointF &puntoMappa, double scala)
{
    centro_ = puntoMappa;
    scala_ = scala;
    limita();
    update();
    Q_EMIT inquadraturaCambiata();
}

void TelaMappa::inquadraCollezione()
{
    QRectF area = italia();
    std::vector<std::pair<double, qint64>> xs;
    std::vector<std::pair<double, qint64>> ys;
    for (const LuogoMappa &l : collezione_->luoghi)
        if (!l.posizioni.empty()) {
            xs.push_back({l.punto.x(), qint64(l.posizioni.size())});
            ys.push_back({l.punto.y(), qint64(l.posizioni.size())});
        }
    if (!xs.empty()) {
        // These are the 2% and 98% quantiles of x and y, each place weighted by its card count.
        // With 100 cards in one town and 1 card far away, both quantiles land on the town.
        area = QRectF(QPointF(quantile(xs, 0.02), quantile(ys, 0.02)), QPointF(quantile(xs, 0.98), quantile(ys, 0.98)));
        // A single town is shown with its surroundings.
        const double minimo = 1.0;
        // Each side shorter than one map unit grows evenly to one; a single town, of width 0,
        // becomes a box one unit wide centred on it.
        area = area.adjusted(-std::max(0.0, minimo - area.width()) / 2, -std::max(0.0, minimo - area.height()) / 2,
                             std::max(0.0, minimo - area.width()) / 2, std::max(0.0, minimo - area.height()) / 2);
        // The area then grows by 8% on each side, so the outer marks do not sit on the window's
        // edge.
        area = area.adjusted(-area.width() * 0.08, -area.height() * 0.08, area.width() * 0.08, area.height() * 0.08);
    }
    const Inquadratura q = Inquadratura::per(area, QSizeF(size()));
    centraSu(q.centro, q.scala);
}

double TelaMappa::scalaMinima() const
{
    // This is the scale at which the world box just fills the window in both directions. For
    // example, a window 760 pixels wide over the world's 380 units needs at least 2.
    return std::max(width() / kMondo.width(), height() / kMondo.height());
}

void TelaMappa::limita()
{
    // The lower bound is capped at kScalaMassima, so on a huge window clamp is never given a
    // minimum above its maximum.
    scala_ = std::clamp(scala_, std::min(scalaMinima(), kScalaMassima), kScalaMassima);
    // The centre stays where the world still fills the window.
    const double mezzaL = width() / scala_ / 2;
    const double mezzaA = height() / scala_ / 2;
    // When the window shows more than the world at this scale, the range is empty and the centre
    // goes to its middle.
    const auto tieni = [](double v, double da, double a) { return da <= a ? std::clamp(v, da, a) : (da + a) / 2; };
    centro_.setX(tieni(centro_.x(), kMondo.left() + mezzaL, kMondo.right() - mezzaL));
    centro_.setY(tieni(centro_.y(), kMondo.top() + mezzaA, kMondo.bottom() - mezzaA));
}

void TelaMappa::zoom(double fattore, const QPointF &attornoA)
{
    // The point under the cursor stays under it.
    const QPointF fisso = inquadratura().sullaMappa(attornoA);
    scala_ *= fattore;
    limita();
    // The centre is recomputed from the fixed point with the scale as already bounded. The first
    // limita bounds the scale, and the second bounds the new centre.
    centro_ = fisso - (attornoA - QPointF(width() / 2.0, height() / 2.0)) / scala_;
    limita();
    update();
    Q_EMIT inquadraturaCambiata();
}

void TelaMappa::sposta(const QPointF &pixel)
{
    // The centre moves against the pixel offset, in map units: a 100-pixel drag at scale 4 moves
    // it 25 units.
    centro_ -= pixel / scala_;
    limita();
    update();
    Q_EMIT inquadraturaCambiata();
}

void TelaMappa::paintEvent(QPaintEvent *)
{
    QPainter pittore(this);
    // With journeys shown, the base map is drawn with an empty collection and no marks, and the
    // journeys frame goes over it.
    if (mostraViaggi_ && viaggi_) {
        static const CollezioneMappa vuota;
        DisegnoMappa::disegna(pittore, inquadratura(), base_, vuota, {}, &segni_);
        dipingiViaggi(pittore);
        return;
    }
    DisegnoMappa::disegna(pittore, inquadratura(), base_, *collezione_, grappoli(), &segni_);
}

// A frame made for `fatta` still serves the framing shown now: the same
// scale and window, moved less than its margin.
bool TelaMappa::copre(const Inquadratura &fatta) const
{
    const QPointF spostamento = (fatta.centro - centro_) * scala_;
    // The frame must share the scale and be twice the window's size. A centre offset of at most
    // half the window each way keeps the window inside the frame.
    return fatta.scala == scala_ && fatta.dimensione == QSizeF(size() * 2) && std::abs(spostamento.x()) <= width() / 2.0
           && std::abs(spostamento.y()) <= height() / 2.0;
}

void TelaMappa::chiediFotogramma()
{
    const RichiestaViaggi *ultima = strato_->ultimaRichiesta();
    if (ultima && ultima->versione == versioneViaggi_ && copre(ultima->inquadratura))
        return; // made, or being made
    strato_->chiedi({viaggi_, grappoliViaggi_, annoDa_, annoA_, versioneViaggi_,
                     Inquadratura{centro_, scala_, QSizeF(size() * 2)}, devicePixelRatioF()});
}

void TelaMappa::dipingiViaggi(QPainter &pittore)
{
    // Asking first lets a changed framing start its frame while the old one is still shown.
    chiediFotogramma();
    const FotogrammaViaggi *f = strato_->fotogramma();
    if (!f)
        return;
    // The last frame made, moved and scaled to where its map now lies, until
    // the frame of this framing is ready.
    const double rapporto = scala_ / f->inquadratura.scala;
    // The old frame is scaled by the ratio of the scales and placed where its top-left map point
    // now falls. A frame made at scale 4 and shown at 8 is drawn twice as large.
    const QPointF origine = inquadratura().suSchermo(f->inquadratura.sullaMappa(QPointF(0, 0)));
    pittore.save();
    pittore.translate(origine);
    pittore.scale(rapporto, rapporto);
    pittore.drawImage(QPointF(0, 0), f->immagine);
    pittore.restore();
    // The note on routes left out is drawn after restore, in widget coordinates, so it is not
    // scaled.
    DisegnoViaggi::disegnaNota(pittore, rect(), f->tralasciate);
}

void TelaMappa::wheelEvent(QWheelEvent *evento)
{
    // A usual notch is 120 units. Two notches zoom by 1.25², about 1.56, a negative delta zooms
    // out, and a purely horizontal scroll gives zero and does not zoom.
    const double scatti = evento->angleDelta().y() / 120.0;
    if (scatti != 0)
        zoom(std::pow(kPassoZoom, scatti), evento->position());
    evento->accept();
}

void TelaMappa::mousePressEvent(QMouseEvent *evento)
{
    if (evento->button() != Qt::LeftButton)
        return QWidget::mousePressEvent(evento);
    premutoSinistro_ = true;
    trascina_ = false;
    // The press point measures the drag threshold; the last point is what each pan step moves
    // from.
    premuto_ = ultimo_ = evento->position();
}

void TelaMappa::mouseMoveEvent(QMouseEvent *evento)
{
    if (!premutoSinistro_) {
        // Without a pressed button only the cursor changes: a pointing hand over a route or mark,
        // an open hand elsewhere.
        const int sotto = mostraViaggi_ ? DisegnoViaggi::rottaSotto(evento->position(), inquadratura(), rotteMostrate())
                                        : DisegnoMappa::grappoloSotto(evento->position(), inquadratura(), grappoli());
        setCursor(sotto >= 0 ? Qt::PointingHandCursor : Qt::OpenHandCursor);
        return;
    }
    const QPointF qui = evento->position();
    // The drag begins once the pointer has moved kSogliaTrascina pixels in Manhattan distance (2
    // right and 2 down reaches 4). The first pan then covers the whole move, since ultimo_ is
    // still the press point.
    if (!trascina_ && (qui - premuto_).manhattanLength() >= kSogliaTrascina) {
        trascina_ = true;
        setCursor(Qt::ClosedHandCursor);
    }
    if (trascina_) {
        sposta(qui - ultimo_);
        ultimo_ = qui;
    }
}

void TelaMappa::mouseReleaseEvent(QMouseEvent *evento)
{
    // A release without a left press seen here goes to QWidget.
    if (evento->button() != Qt::LeftButton || !premutoSinistro_)
        return QWidget::mouseReleaseEvent(evento);
    premutoSinistro_ = false;
    // The end of a drag is not treated as a click.
    if (trascina_) {
        trascina_ = false;
        setCursor(Qt::OpenHandCursor);
        return;
    }
    if (mostraViaggi_) {
        const std::vector<Rotta> &r = rotteMostrate();
        const int rotta = DisegnoViaggi::rottaSotto(evento->position(), inquadratura(), r);
        // The route is looked up among the last frame's routes, the ones on screen, and named with
        // that frame's journeys and marks.
        if (rotta >= 0)
            Q_EMIT rottaCliccata(r[std::size_t(rotta)].posizioni,
                                 nomeRotta(*strato_->fotogramma()->viaggi, grappoliViaggi(), r[std::size_t(rotta)]));
        return;
    }
    const std::vector<Grappolo> &marchi = grappoli();
    const int sotto = DisegnoMappa::grappoloSotto(evento->position(), inquadratura(), marchi);
    if (sotto < 0)
        return;
    const Grappolo &g = marchi[std::size_t(sotto)];
    // The cluster's members become card positions and a name taken from the current collection.
    Q_EMIT grappoloCliccato(collezione_->posizioni(g.membri), collezione_->nomeGrappolo(g));
}

void TelaMappa::keyPressEvent(QKeyEvent *evento)
{
    const QPointF mezzo(width() / 2.0, height() / 2.0);
    // Arrow keys pan by a quarter of the window's shorter side. The offsets have reversed signs
    // because sposta moves the centre against them, so Left reveals what lies west.
    const double passo = std::min(width(), height()) / 4.0;
    switch (evento->key()) {
    case Qt::Key_Plus:
    // = shares the + key on many keyboards, so zooming in works without Shift.
    case Qt::Key_Equal:
        zoom(kPassoZoom, mezzo);
        break;
    case Qt::Key_Minus:
        zoom(1 / kPassoZoom, mezzo);
        break;
    case Qt::Key_Left:
        sposta({passo, 0});
        break;
    case Qt::Key_Right:
        sposta({-passo, 0});
        break;
    case Qt::Key_Up:
        sposta({0, passo});
        break;
    case Qt::Key_Down:
        sposta({0, -passo});
        break;
    default:
        QWidget::keyPressEvent(evento);
    }
}

void TelaMappa::contextMenuEvent(QContextMenuEvent *evento)
{
    // The map point under the menu goes out together with the global position, where a menu can be
    // placed.
    Q_EMIT puntoRichiesto(inquadratura().sullaMappa(evento->pos()), evento->globalPos());
}

bool TelaMappa::event(QEvent *evento)
{
    if (evento->type() == QEvent::Gesture) {
        auto *gesti = static_cast<QGestureEvent *>(evento);
        // The pinch factor zooms around the pinch centre, mapped from screen to widget
        // coordinates; the gesture is accepted even when only its centre changes.
        if (auto *pizzico = static_cast<QPinchGesture *>(gesti->gesture(Qt::PinchGesture))) {
            if (pizzico->changeFlags() & QPinchGesture::ScaleFactorChanged)
                zoom(pizzico->scaleFactor(), mapFromGlobal(pizzico->centerPoint()));
            gesti->accept(pizzico);
            return true;
        }
    }
    if (evento->type() == QEvent::NativeGesture) {
        // A touchpad's pinch arrives as a native zoom gesture.
        auto *gesto = static_cast<QNativeGestureEvent *>(evento);
        if (gesto->gestureType() == Qt::ZoomNativeGesture) {
            // The value is a change in magnification: 0.1 zooms in by 10%, and a negative value
            // zooms out.
            zoom(1.0 + gesto->value(), gesto->position());
            return true;
        }
    }
    return QWidget::event(evento);
}

void TelaMappa::resizeEvent(QResizeEvent *evento)
{
    QWidget::resizeEvent(evento);
    // A new size changes scalaMinima and how much of the world fits, so the framing is bounded
    // again; no signal is emitted.
    limita();
}
