#include "FinestraShell.h"

#include "IconaGuida.h"

#include <QCloseEvent>

FinestraShell::FinestraShell(const AspettoFinestra &aspetto, QWidget *padre)
    : QWidget(padre, Qt::Window)
    , aspetto_(aspetto)
{
    applicaAspetto(this, aspetto_);
    collegaTastoGuida(this);
}

void FinestraShell::mostra()
{
    preparaMostra(this, aspetto_);
    show();
}

void FinestraShell::showEvent(QShowEvent *evento)
{
    QWidget::showEvent(evento);
    if (!evento->spontaneous())
        FormShow();
}

void FinestraShell::closeEvent(QCloseEvent *evento)
{
    FormClose();
    evento->accept(); // the window is then hidden, never destroyed
}

void FinestraShell::paintEvent(QPaintEvent *)
{
    dipingiSfondo(this, aspetto_);
}
