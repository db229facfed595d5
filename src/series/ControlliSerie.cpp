#include "ControlliSerie.h"

#include "widgets/Controlli.h"

#include <QHeaderView>
#include <QPushButton>
#include <QTableWidget>

QPushButton *pulsanteSerie(QWidget *padre, const char *nome, const QString &testo)
{
    auto *p = creaControllo<QPushButton>(padre, nome);
    p->setText(testo);
    p->setAutoDefault(false);
    return p;
}

QTableWidget *grigliaSerie(QWidget *padre, const char *nome, const QStringList &intestazioni)
{
    auto *griglia = creaControllo<QTableWidget>(padre, nome);
    griglia->setColumnCount(int(intestazioni.size()));
    griglia->setHorizontalHeaderLabels(intestazioni);
    griglia->setAlternatingRowColors(true);
    griglia->setSelectionBehavior(QAbstractItemView::SelectRows);
    griglia->verticalHeader()->hide();
    griglia->verticalHeader()->setDefaultSectionSize(22);
    return griglia;
}

QString stileSerie()
{
    return QStringLiteral(R"(
    QTableWidget, QListWidget { background: white; alternate-background-color: #EAF2FA; gridline-color: #C5D6E8;
        border: 1px solid #71A1C9; selection-background-color: #3D7CC9; }
    QHeaderView::section { background: #DCE8F4; color: #1F3A5F; border: 0; border-right: 1px solid #B5CBE1;
                           border-bottom: 1px solid #B5CBE1; padding: 2px 4px; font-weight: bold; }
    QLabel#lblStato, QLabel[titoletto="true"] { color: #1F3A5F; }
    QLabel[titoletto="true"] { font-weight: bold; }
)");
}
