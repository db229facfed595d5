#include "StileElenchi.h"

#include "widgets/Controlli.h"

#include <QDialog>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>

void applicaStileElenchi(QWidget *finestra)
{
    finestra->setStyleSheet(
        QStringLiteral("QLineEdit { background: white; color: black; border: 1px solid #87CEEB; border-radius: 2px; "
                       "padding: 0 4px; selection-background-color: #3D7CC9; }"
                       "QLineEdit:focus { background: white; border: 1px solid #4682B4; }"));
}

QFont carattereElenchi(const char *famiglia, int punti, bool grassetto)
{
    QFont font(QString::fromLatin1(famiglia), punti);
    font.setBold(grassetto);
    return font;
}

QPushButton *creaPulsante(QWidget *padre, const char *nome, const QString &testo, const QRect &posizione)
{
    auto *pulsante = creaControllo<QPushButton>(padre, nome);
    pulsante->setText(testo);
    pulsante->setGeometry(posizione);
    pulsante->setFont(carattereElenchi("Verdana", 10));
    pulsante->setCursor(Qt::PointingHandCursor);
    pulsante->setAutoDefault(false);
    return pulsante;
}

QFrame *creaPannello(QWidget *padre, const char *nome, const QRect &posizione)
{
    auto *pannello = creaControllo<QFrame>(padre, nome);
    pannello->setGeometry(posizione);
    pannello->setStyleSheet(QStringLiteral("QFrame#%1 { background: white; border: 1px solid #4682B4; "
                                           "border-radius: 6px; }")
                                .arg(QString::fromLatin1(nome)));
    return pannello;
}

QLabel *creaIstruzioni(QWidget *padre, const char *nome, const QString &testo, const QRect &posizione)
{
    auto *etichetta = creaControllo<QLabel>(padre, nome);
    etichetta->setGeometry(posizione);
    etichetta->setFont(carattereElenchi("Verdana", 9, false));
    etichetta->setWordWrap(true);
    etichetta->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    etichetta->setStyleSheet(QStringLiteral("QLabel { background: #EAF2FB; color: #1C3D63; "
                                            "border: 1px solid #B7CDE6; border-radius: 4px; padding: 2px 8px; }"));
    etichetta->setText(testo);
    return etichetta;
}

bool tastoFinestraElenco(QDialog *finestra, QKeyEvent *evento)
{
    switch (evento->key()) {
    case Qt::Key_Escape:
        evento->accept();
        return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (auto *pulsante = qobject_cast<QPushButton *>(finestra->focusWidget()); pulsante && pulsante->isEnabled())
            pulsante->click();
        evento->accept();
        return true;
    default:
        return false;
    }
}
