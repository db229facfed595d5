#include "GrigliaRecords.h"

#include "ModelloEsportazione.h"

#include <QHeaderView>

namespace {
constexpr int kAltezzaRiga = 21;
}

GrigliaRecords::GrigliaRecords(QWidget *padre, ModelloEsportazione *modello)
    : QTableView(padre)
{
    setModel(modello);
    setAlternatingRowColors(true);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectItems);
    setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed
                    | QAbstractItemView::AnyKeyPressed);
    setWordWrap(false);
    setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    QHeaderView *righe = verticalHeader();
    righe->hide();
    righe->setSectionResizeMode(QHeaderView::Fixed);
    righe->setMinimumSectionSize(kAltezzaRiga);
    righe->setDefaultSectionSize(kAltezzaRiga);
    QHeaderView *colonne = horizontalHeader();
    colonne->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    colonne->setHighlightSections(false);
    for (int i = 0; i < kColonneEsportazione; ++i)
        setColumnWidth(i, kColonne[std::size_t(i)].larghezza);
}

void GrigliaRecords::confermaModifica()
{
    if (QWidget *editor = indexWidget(currentIndex()); editor && state() == QAbstractItemView::EditingState) {
        commitData(editor);
        closeEditor(editor, QAbstractItemDelegate::NoHint);
    }
}
