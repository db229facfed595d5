#include "Aspetto.h"

#include "store/Formati.h"

#include <QLinearGradient>
#include <QPainter>
#include <QScreen>
#include <QWidget>

void applicaAspetto(QWidget *finestra, const AspettoFinestra &aspetto)
{
    if (aspetto.formatiProcesso)
        impostaFormatiProcesso();
    finestra->setWindowTitle(aspetto.titolo);
    Qt::WindowFlags flag = finestra->windowFlags();
    if (aspetto.massimizzata) {
        finestra->resize(aspetto.area);
    } else {
        // Fixed size, a title bar without buttons.
        flag |= Qt::CustomizeWindowHint | Qt::WindowTitleHint;
        flag &= ~(Qt::WindowCloseButtonHint | Qt::WindowMinMaxButtonsHint | Qt::WindowSystemMenuHint);
        finestra->setFixedSize(aspetto.area);
    }
    finestra->setWindowFlags(flag);
}

void dipingiSfondo(QWidget *finestra, const AspettoFinestra &aspetto)
{
    QPainter pittore(finestra);
    QLinearGradient sfumatura(0, 0, 0, finestra->height());
    sfumatura.setColorAt(0, aspetto.alto);
    sfumatura.setColorAt(1, aspetto.basso);
    pittore.fillRect(finestra->rect(), sfumatura);
}

void preparaMostra(QWidget *finestra, const AspettoFinestra &aspetto)
{
    if (aspetto.massimizzata) {
        // A window the user minimised before it was last hidden comes back in view.
        finestra->setWindowState((finestra->windowState() & ~Qt::WindowMinimized) | Qt::WindowMaximized);
        return;
    }
    const QScreen *schermo = finestra->screen();
    if (const QWidget *proprietario = finestra->parentWidget(); proprietario && proprietario->isVisible())
        schermo = proprietario->screen();
    if (schermo) {
        QRect area(QPoint(), finestra->frameGeometry().size());
        area.moveCenter(schermo->availableGeometry().center());
        finestra->move(area.topLeft());
    }
}
