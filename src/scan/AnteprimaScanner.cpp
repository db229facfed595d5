/*
 * Shows the preview scan letterboxed in the widget, with the outlines kept in scan pixels and
 * mapped to the screen through areaImmagine on every paint and hit test. contorni_ and corretto_
 * are parallel lists: every change adds, removes or reorders both at once, so index i names one
 * outline in each. A left press either grabs the nearest handle or starts a rectangle on the
 * glass. Moving the mouse then drags that corner or grows a new outline. Release snaps a new
 * outline to the card's edges (or drops it if too small), puts all outlines back in reading order
 * and emits contorniCambiati.
 */
#include "AnteprimaScanner.h"

#include "AgganciaContorno.h"

#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QLineF>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

namespace {

// How near a handle the mouse takes it, in screen pixels.
constexpr double kRaggioPresa = 10;
// How far inside its corner a handle is drawn, in screen pixels.
constexpr double kRientroManiglia = 6;
// How far the mouse moves before a drag away from every corner draws an outline.
constexpr double kTrascinamentoMinimo = 6;
// A rectangle drawn smaller than this on the screen is a slip of the hand, not an outline.
constexpr double kLatoMinimo = 12;
// How far from a card's edge the hand draws, in screen pixels.
constexpr double kManoIncerta = 12;

// The outline colours: one for a taken outline the user never touched, one for a taken outline
// drawn or moved by hand, and one for an outline the next pass leaves out; kScelto, half
// transparent, is the halo under the chosen outline.
const QColor kTrovato(0x2E, 0xCC, 0x40);
const QColor kCorretto(0xFF, 0xA5, 0x00);
const QColor kEscluso(0xB8, 0xC4, 0xD0);
const QColor kScelto(0x3D, 0x9B, 0xE9, 150);

// Averages the first four points, so the polygon must hold at least four.
QPointF centro(const QPolygonF &poligono)
{
    return (poligono[0] + poligono[1] + poligono[2] + poligono[3]) / 4;
}

} // namespace

AnteprimaScanner::AnteprimaScanner(QWidget *padre)
    : QWidget(padre)
{
    setMouseTracking(true);
    // Canc deletes the outline chosen with a click.
    setFocusPolicy(Qt::StrongFocus);
}

// Every piece of drag and selection state is reset because indices into the old outlines mean
// nothing for the new ones. ridotta_ is cleared because paintEvent only checks the pixmap's size,
// and a new scan of the same size would otherwise show the old picture.
void AnteprimaScanner::mostra(const QImage &scansione, const QList<Contorno> &contorni)
{
    scansione_ = scansione;
    dimensione_ = scansione.size();
    contorni_ = contorni;
    // Outlines handed in start as found, not corrected; only a drag or a hand-drawn rectangle sets
    // the flag.
    corretto_ = QList<bool>(contorni.size(), false);
    selezionato_ = -1;
    presa_.reset();
    inizioRettangolo_.reset();
    disegnato_ = -1;
    ridotta_ = QPixmap();
    update();
}

void AnteprimaScanner::svuota()
{
    // An empty image leaves dimensione_ empty, so areaImmagine is empty and paintEvent shows the
    // prompt instead of a scan.
    mostra(QImage(), {});
}

QList<ContornoMostrato> AnteprimaScanner::mostrati() const
{
    QList<ContornoMostrato> risultato;
    for (int i = 0; i < contorni_.size(); ++i)
        risultato.append({contorni_[i], corretto_[i]});
    return risultato;
}

QList<Contorno> AnteprimaScanner::corretti() const
{
    QList<Contorno> risultato;
    for (int i = 0; i < contorni_.size(); ++i)
        if (corretto_[i])
            risultato.append(contorni_[i]);
    return risultato;
}

void AnteprimaScanner::impostaQuante(int quante)
{
    quante_ = quante;
    update();
}

QList<int> AnteprimaScanner::presi() const
{
    return contorniPresi(contorni_, quante_);
}

void AnteprimaScanner::eliminaContorno(int indice)
{
    if (indice < 0 || indice >= contorni_.size())
        return;
    contorni_.removeAt(indice);
    corretto_.removeAt(indice);
    // Removing an outline shifts every later index down by one, so the selection and any grab are
    // dropped rather than left naming a different outline.
    selezionato_ = -1;
    presa_.reset();
    update();
    Q_EMIT contorniCambiati();
}

QRectF AnteprimaScanner::areaImmagine() const
{
    if (dimensione_.isEmpty())
        return {};
    // The scan is fitted inside the widget and centred; e.g. a 1000×1400 scan in a 500×500 widget
    // becomes 357.14×500 placed at x = (500 − 357.14) / 2 = 71.43.
    const QSizeF adattata = QSizeF(dimensione_).scaled(QSizeF(size()), Qt::KeepAspectRatio);
    return QRectF(QPointF((width() - adattata.width()) / 2, (height() - adattata.height()) / 2), adattata);
}

QPointF AnteprimaScanner::suSchermo(QPointF punto) const
{
    const QRectF area = areaImmagine();
    if (area.isEmpty())
        return {};
    // With the example above, scan point (500, 700) maps to 71.43 + 500 × 357.14 / 1000 = 250
    // across and 700 × 500 / 1400 = 250 down, the widget's centre.
    return area.topLeft()
           + QPointF(punto.x() * area.width() / dimensione_.width(), punto.y() * area.height() / dimensione_.height());
}

QPointF AnteprimaScanner::dalloSchermo(QPointF punto) const
{
    const QRectF area = areaImmagine();
    const QPointF relativo = punto - area.topLeft();
    // Clamping keeps a corner dragged past the picture on the scan's border instead of outside it.
    const QPointF interno(std::clamp(relativo.x(), 0.0, area.width()), std::clamp(relativo.y(), 0.0, area.height()));
    return QPointF(interno.x() * dimensione_.width() / area.width(),
                   interno.y() * dimensione_.height() / area.height());
}

QPointF AnteprimaScanner::maniglia(int contorno, int angolo) const
{
    QPolygonF poligono;
    for (const QPointF &punto : contorni_[contorno])
        poligono << suSchermo(punto);
    const QPointF vertice = poligono[angolo];
    // The handle moves toward the centre by 6 pixels, or by a quarter of the distance when the
    // corner is nearer than 24; e.g. at 16 pixels it moves min(6, 4) = 4, pointAt(0.25).
    const QLineF versoIlCentro(vertice, centro(poligono));
    // A small outline keeps its handles apart from each other.
    return versoIlCentro.pointAt(std::min(kRientroManiglia, versoIlCentro.length() / 4) / versoIlCentro.length());
}

std::optional<AnteprimaScanner::Presa> AnteprimaScanner::presaVicina(QPointF schermo) const
{
    // The chosen outline's handles first; then the nearest handle, and of two
    // as near, the one of the outline drawn on top (the later one).
    std::optional<Presa> migliore;
    // Starting the best distance at the grab radius means handles farther than 10 screen pixels
    // never qualify.
    double distanzaMigliore = kRaggioPresa;
    bool sulSelezionato = false;
    for (int c = 0; c < contorni_.size(); ++c)
        for (int a = 0; a < 4; ++a) {
            const QPointF punto = maniglia(c, a);
            const double distanza = QLineF(punto, schermo).length();
            const bool selezionato = c == selezionato_;
            if (distanza > kRaggioPresa)
                continue;
            // A handle of the chosen outline replaces one of another outline. A handle of another
            // outline never replaces one of the chosen outline. Between equals, `<=` lets the
            // later outline win a tie.
            if (!migliore || (selezionato && !sulSelezionato)
                || (selezionato == sulSelezionato && distanza <= distanzaMigliore)) {
                distanzaMigliore = distanza;
                sulSelezionato = selezionato;
                // The offset from mouse to corner lets the corner follow the mouse's movement
                // instead of jumping onto the cursor, since the handle sits inside its corner.
                migliore = Presa{c, a, suSchermo(contorni_[c][std::size_t(a)]) - schermo};
            }
        }
    return migliore;
}

int AnteprimaScanner::contornoSotto(QPointF schermo) const
{
    // The chosen outline is tested first because it is painted on top of its neighbours.
    if (selezionato_ >= 0) {
        QPolygonF poligono;
        for (const QPointF &punto : contorni_[selezionato_])
            poligono << suSchermo(punto);
        if (poligono.containsPoint(schermo, Qt::OddEvenFill))
            return selezionato_;
    }
    // Walking back to front picks the outline painted last where several overlap.
    for (int c = int(contorni_.size()) - 1; c >= 0; --c) {
        QPolygonF poligono;
        for (const QPointF &punto : contorni_[c])
            poligono << suSchermo(punto);
        if (poligono.containsPoint(schermo, Qt::OddEvenFill))
            return c;
    }
    return -1;
}

void AnteprimaScanner::paintEvent(QPaintEvent *)
{
    QPainter pittore(this);
    pittore.fillRect(rect(), QColor(0x1C, 0x2B, 0x3A));
    const QRectF area = areaImmagine();
    if (area.isEmpty()) {
        pittore.setPen(QColor(0xC8, 0xD6, 0xE5));
        pittore.drawText(rect(), Qt::AlignCenter | Qt::TextWordWrap,
                         QStringLiteral("Premere Anteprima per vedere\nle cartoline sul piano dello scanner."));
        return;
    }
    // The pixmap is made in device pixels and tagged with the ratio, so it stays sharp on
    // high-density screens yet draws at the area's logical size.
    const QSize pixel = (area.size() * devicePixelRatioF()).toSize();
    if (ridotta_.isNull() || ridotta_.size() != pixel) {
        // The area already keeps the scan's proportions, so ignoring them here only absorbs the
        // rounding to whole pixels.
        ridotta_ = QPixmap::fromImage(scansione_.scaled(pixel, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
        ridotta_.setDevicePixelRatio(devicePixelRatioF());
    }
    pittore.drawPixmap(area.topLeft(), ridotta_);
    pittore.setRenderHint(QPainter::Antialiasing);
    const QList<int> prese = presi();
    QFont carattere = font();
    carattere.setBold(true);
    pittore.setFont(carattere);
    // The chosen outline is drawn last, over its neighbours.
    QList<int> ordine;
    for (int c = 0; c < contorni_.size(); ++c)
        if (c != selezionato_)
            ordine.append(c);
    if (selezionato_ >= 0)
        ordine.append(selezionato_);
    for (const int c : ordine) {
        QPolygonF poligono;
        for (const QPointF &angolo : contorni_[c])
            poligono << suSchermo(angolo);
        const bool preso = prese.contains(c);
        const bool scelto = c == selezionato_;
        const QColor colore = !preso ? kEscluso : corretto_[c] ? kCorretto : kTrovato;
        // The chosen outline stands out by a halo under its line.
        if (scelto) {
            pittore.setPen(QPen(kScelto, 8, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
            pittore.setBrush(Qt::NoBrush);
            pittore.drawPolygon(poligono);
        }
        QPen penna(colore, 2);
        if (!preso)
            penna.setStyle(Qt::DashLine);
        pittore.setPen(penna);
        pittore.setBrush(Qt::NoBrush);
        pittore.drawPolygon(poligono);
        // Each corner's handle, the first one (top left of the card) filled.
        pittore.setPen(QPen(colore, 1.5));
        for (int a = 0; a < 4; ++a) {
            pittore.setBrush(a == 0 ? colore : QColor(Qt::white));
            // The chosen outline's handles are drawn larger.
            const double lato = scelto ? 9 : 7;
            pittore.drawRect(QRectF(maniglia(c, a) - QPointF(lato / 2, lato / 2), QSizeF(lato, lato)));
        }
        // The number, on a disc that is full for a card the next pass takes.
        const QRectF disco(centro(poligono) - QPointF(12, 12), QSizeF(24, 24));
        pittore.setPen(QPen(colore, 2));
        pittore.setBrush(preso ? colore : QColor(0x1C, 0x2B, 0x3A, 160));
        pittore.drawEllipse(disco);
        pittore.setPen(preso ? QColor(0x10, 0x20, 0x30) : kEscluso);
        pittore.drawText(disco, Qt::AlignCenter, QString::number(c + 1));
    }
}

void AnteprimaScanner::resizeEvent(QResizeEvent *evento)
{
    // The shown size follows the widget, so the scaled copy is dropped and remade at the next
    // paint.
    ridotta_ = QPixmap();
    QWidget::resizeEvent(evento);
}

void AnteprimaScanner::mousePressEvent(QMouseEvent *evento)
{
    if (evento->button() == Qt::LeftButton) {
        setFocus(Qt::MouseFocusReason);
        presa_ = presaVicina(evento->position());
        inizioRettangolo_.reset();
        disegnato_ = -1;
        // A click on empty glass clears the selection, because contornoSotto gives -1 there.
        selezionato_ = presa_ ? presa_->contorno : contornoSotto(evento->position());
        // A rectangle may start only on the picture; its start is kept in scan pixels for the
        // outline and in screen pixels for the drag threshold.
        if (!presa_ && areaImmagine().contains(evento->position())) {
            inizioRettangolo_ = dalloSchermo(evento->position());
            inizioSulloSchermo_ = evento->position();
        }
        update();
    }
    QWidget::mousePressEvent(evento);
}

void AnteprimaScanner::mouseMoveEvent(QMouseEvent *evento)
{
    if (presa_) {
        // Dragging any corner marks the outline corrected, so it is drawn and reported as set by
        // hand.
        contorni_[presa_->contorno][std::size_t(presa_->angolo)] = dalloSchermo(evento->position() + presa_->scarto);
        corretto_[presa_->contorno] = true;
        update();
    } else if (inizioRettangolo_
               && (disegnato_ >= 0
                   || QLineF(inizioSulloSchermo_, evento->position()).length() >= kTrascinamentoMinimo)) {
        // A new outline: the rectangle from where the drag began to the mouse.
        const QRectF rettangolo = QRectF(*inizioRettangolo_, dalloSchermo(evento->position())).normalized();
        // normalized() lets a drag in any direction give the same corner order, top left first,
        // which is the corner whose handle is drawn filled.
        const Contorno contorno = {rettangolo.topLeft(), rettangolo.topRight(), rettangolo.bottomRight(),
                                   rettangolo.bottomLeft()};
        // The first move past the threshold appends the outline; later moves overwrite it at
        // disegnato_. Once disegnato_ is set, the threshold test above is skipped.
        if (disegnato_ < 0) {
            disegnato_ = int(contorni_.size());
            contorni_.append(contorno);
            corretto_.append(true);
        } else {
            contorni_[disegnato_] = contorno;
        }
        selezionato_ = disegnato_;
        update();
    } else {
        // With no button held, the cursor only shows whether a handle is within reach.
        setCursor(presaVicina(evento->position()) ? Qt::SizeAllCursor : Qt::ArrowCursor);
    }
    QWidget::mouseMoveEvent(evento);
}

void AnteprimaScanner::mouseReleaseEvent(QMouseEvent *evento)
{
    if (evento->button() == Qt::LeftButton) {
        // Read before the reset below clears presa_ and disegnato_.
        const bool cambiati = presa_ || disegnato_ >= 0;
        if (disegnato_ >= 0)
            concludiDisegno();
        presa_.reset();
        inizioRettangolo_.reset();
        disegnato_ = -1;
        if (cambiati) {
            // riordina carries selezionato_ along, so the outline just edited stays chosen at its
            // new index.
            riordina();
            update();
            Q_EMIT contorniCambiati();
        }
    }
    QWidget::mouseReleaseEvent(evento);
}

void AnteprimaScanner::concludiDisegno()
{
    const Contorno disegnato = contorni_[disegnato_];
    // The two sides are measured on the screen, from corner 0 to 1 and from 1 to 2, so the
    // 12-pixel limit is the same at any zoom.
    const QSizeF lati(QLineF(suSchermo(disegnato[0]), suSchermo(disegnato[1])).length(),
                      QLineF(suSchermo(disegnato[1]), suSchermo(disegnato[2])).length());
    if (lati.width() < kLatoMinimo || lati.height() < kLatoMinimo) {
        contorni_.removeAt(disegnato_);
        corretto_.removeAt(disegnato_);
        selezionato_ = -1;
        return;
    }
    // The hand's 12 screen pixels become scan pixels; with the earlier example, 12 × 1000 / 357.14
    // ≈ 33.6.
    contorni_[disegnato_] =
        agganciaAiBordi(scansione_, disegnato, kManoIncerta * dimensione_.width() / areaImmagine().width());
}

void AnteprimaScanner::riordina()
{
    const QList<int> ordine = ordineDiLettura(contorni_);
    QList<Contorno> contorni;
    QList<bool> corretti;
    int selezionato = -1;
    // Each old index is copied to the next free place; selezionato stays -1 unless the old chosen
    // outline appears in the order.
    for (const int vecchio : ordine) {
        if (vecchio == selezionato_)
            selezionato = int(contorni.size());
        contorni.append(contorni_[vecchio]);
        corretti.append(corretto_[vecchio]);
    }
    contorni_ = contorni;
    corretto_ = corretti;
    selezionato_ = selezionato;
}

void AnteprimaScanner::keyPressEvent(QKeyEvent *evento)
{
    // Backspace deletes as well as Delete; with nothing chosen the key goes on to QWidget.
    if ((evento->key() == Qt::Key_Delete || evento->key() == Qt::Key_Backspace) && selezionato_ >= 0) {
        eliminaContorno(selezionato_);
        return;
    }
    QWidget::keyPressEvent(evento);
}

void AnteprimaScanner::contextMenuEvent(QContextMenuEvent *evento)
{
    // The right click finds its outline with the same handle-then-inside test as a left press.
    const std::optional<Presa> presa = presaVicina(evento->pos());
    const int contorno = presa ? presa->contorno : contornoSotto(evento->pos());
    if (contorno < 0) {
        // Ignoring lets the event go on to the parent when no outline is under the mouse.
        evento->ignore();
        return;
    }
    selezionato_ = contorno;
    update();
    QMenu menu(this);
    menu.setObjectName(QStringLiteral("mnuContorno"));
    const QAction *elimina = menu.addAction(QStringLiteral("Elimina contorno"));
    // exec blocks until the menu closes; the outline found at opening is deleted only if that
    // action was picked.
    if (menu.exec(evento->globalPos()) == elimina)
        eliminaContorno(contorno);
}
