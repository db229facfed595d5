#include "EventiCampo.h"

#include <QEvent>
#include <QKeyEvent>
#include <QWidget>

namespace {

class FiltroCampo : public QObject
{
public:
    FiltroCampo(QWidget *campo, AzioniCampo azioni)
        : QObject(campo)
        , azioni_(std::move(azioni))
    {
        campo->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *, QEvent *evento) override
    {
        switch (evento->type()) {
        case QEvent::FocusIn:
            if (azioni_.entrata)
                azioni_.entrata();
            break;
        case QEvent::FocusOut:
            if (azioni_.uscita)
                azioni_.uscita();
            break;
        case QEvent::KeyPress:
            if (azioni_.tastoPremuto)
                return azioni_.tastoPremuto(static_cast<QKeyEvent *>(evento));
            break;
        case QEvent::KeyRelease:
            if (azioni_.tastoRilasciato)
                azioni_.tastoRilasciato();
            break;
        default:
            break;
        }
        return false;
    }

private:
    AzioniCampo azioni_;
};

} // namespace

void collegaEventiCampo(QWidget *campo, AzioniCampo azioni)
{
    new FiltroCampo(campo, std::move(azioni)); // owned by the control
}

bool tastoInvio(int tasto)
{
    return tasto == Qt::Key_Return || tasto == Qt::Key_Enter;
}
