#include "CursoreIntervallo.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace {

constexpr double kMargine = 9; // room for a handle at either end
constexpr double kRaggio = 7;

} // namespace

CursoreIntervallo::CursoreIntervallo(QWidget *padre)
    : QWidget(padre)
{
    setFocusPolicy(Qt::StrongFocus);
    setMinimumHeight(24);
    setCursor(Qt::PointingHandCursor);
}

QSize CursoreIntervallo::sizeHint() const
{
    return {200, 24};
}

void CursoreIntervallo::impostaLimiti(int minimo, int massimo)
{
    minimo_ = minimo;
    massimo_ = std::max(minimo, massimo);
    da_ = minimo_;
    a_ = massimo_;
    update();
}

void CursoreIntervallo::impostaIntervallo(int da, int a)
{
    da = std::clamp(da, minimo_, massimo_);
    a = std::clamp(a, da, massimo_);
    if (da == da_ && a == a_)
        return;
    da_ = da;
    a_ = a;
    update();
    Q_EMIT intervalloCambiato(da_, a_);
}

QPoint CursoreIntervallo::posizioneDi(int valore) const
{
    const double larga = std::max(1.0, width() - 2 * kMargine);
    const double quota = massimo_ > minimo_ ? double(valore - minimo_) / (massimo_ - minimo_) : 0.0;
    return QPointF(kMargine + quota * larga, height() / 2.0).toPoint();
}

int CursoreIntervallo::valoreA(double x) const
{
    const double larga = std::max(1.0, width() - 2 * kMargine);
    const double quota = std::clamp((x - kMargine) / larga, 0.0, 1.0);
    return minimo_ + int(std::lround(quota * (massimo_ - minimo_)));
}

void CursoreIntervallo::sposta(bool primo, int valore)
{
    primoAttivo_ = primo;
    if (primo)
        impostaIntervallo(std::min(valore, a_), a_);
    else
        impostaIntervallo(da_, std::max(valore, da_));
}

void CursoreIntervallo::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const double y = height() / 2.0;
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0xC5, 0xD6, 0xE8));
    p.drawRoundedRect(QRectF(kMargine, y - 2, width() - 2 * kMargine, 4), 2, 2);
    const QPointF inizio = posizioneDi(da_);
    const QPointF fine = posizioneDi(a_);
    p.setBrush(QColor(0x3D, 0x7C, 0xC9));
    p.drawRect(QRectF(inizio.x(), y - 2, fine.x() - inizio.x(), 4));
    for (const bool primo : {true, false}) {
        p.setPen(QPen(hasFocus() && primo == primoAttivo_ ? QColor(0x1F, 0x3A, 0x5F) : QColor(0x71, 0xA1, 0xC9), 1.5));
        p.setBrush(isEnabled() ? Qt::white : QColor(0xEE, 0xEE, 0xEE));
        p.drawEllipse(primo ? inizio : fine, kRaggio, kRaggio);
    }
}

void CursoreIntervallo::mousePressEvent(QMouseEvent *evento)
{
    if (evento->button() != Qt::LeftButton)
        return QWidget::mousePressEvent(evento);
    const int valore = valoreA(evento->position().x());
    // The nearer handle; from the left of both the first, from the right the second.
    const double x = evento->position().x();
    const bool primo = da_ == a_ ? valore <= da_ : std::abs(x - posizioneDi(da_).x()) <= std::abs(x - posizioneDi(a_).x());
    sposta(primo, valore);
}

void CursoreIntervallo::mouseMoveEvent(QMouseEvent *evento)
{
    if (evento->buttons() & Qt::LeftButton)
        sposta(primoAttivo_, valoreA(evento->position().x()));
}

void CursoreIntervallo::keyPressEvent(QKeyEvent *evento)
{
    const int attuale = primoAttivo_ ? da_ : a_;
    switch (evento->key()) {
    case Qt::Key_Left:
    case Qt::Key_Down:
        sposta(primoAttivo_, attuale - 1);
        break;
    case Qt::Key_Right:
    case Qt::Key_Up:
        sposta(primoAttivo_, attuale + 1);
        break;
    case Qt::Key_PageDown:
        sposta(primoAttivo_, attuale - 10);
        break;
    case Qt::Key_PageUp:
        sposta(primoAttivo_, attuale + 10);
        break;
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
        QWidget::keyPressEvent(evento);
        break;
    case Qt::Key_Space:
        primoAttivo_ = !primoAttivo_; // the other handle
        update();
        break;
    default:
        QWidget::keyPressEvent(evento);
    }
}
