/*
 * Window tests' helpers: ApplicazioneDiProva starts the application over a temporary folder and
 * switches message boxes, and on request file dialogs and text requests, to their test doubles;
 * the free functions read summary lines and grids or click thumbnails.
 */
#include "SupportoFinestre.h"

#include "app/Applicazione.h"
#include "app/Finestre.h"
#include "desktop/DialoghiFile.h"
#include "desktop/Messaggi.h"
#include "desktop/RichiestaTesto.h"
#include "editor/Cartoline.h"
#include "gallery/Sfoglia.h"
#include "search/ModelloRighe.h"
#include "search/RigaRiepilogo.h"
#include "store/CatalogoAperto.h"

#include <QApplication>
#include <QLabel>
#include <QListView>
#include <QTableWidget>
#include <QTest>
#include <QWidget>

#include <algorithm>

// cartella_ is built before this body, so the application starts on the temporary folder.
ApplicazioneDiProva::ApplicazioneDiProva(Dialoghi dialoghi)
    : dialoghi_(dialoghi)
{
    Applicazione::avvia();
    Messaggi::Prova::attiva();
    if (dialoghi_ == Dialoghi::DiProva) {
        DialoghiFile::Prova::attiva();
        RichiestaTesto::Prova::attiva();
    }
}

ApplicazioneDiProva::~ApplicazioneDiProva()
{
    // A modal window left open, as by a failed check, goes before the windows do.
    if (QWidget *modale = QApplication::activeModalWidget())
        modale->close();
    Messaggi::Prova::disattiva();
    if (dialoghi_ == Dialoghi::DiProva) {
        DialoghiFile::Prova::disattiva();
        RichiestaTesto::Prova::disattiva();
    }
    // Ends the application before cartella_ is destroyed and the folder pointed back.
    Applicazione::termina();
}

QString ApplicazioneDiProva::percorso(const QString &relativo) const
{
    return cartella_.percorso(relativo);
}

QString ApplicazioneDiProva::catalogoNellEditor(const QString &nome) const
{
    const QString catalogo = percorso(nome + QStringLiteral(".dbc"));
    Finestre::catalogo().apri(catalogo, nome);
    return catalogo;
}

QStringList titoliElencati(const ModelloRighe &modello)
{
    QStringList titoli;
    for (const QString &riga : modello.righe().toStringList())
        titoli.append(riga.left(RigaRiepilogo::kLarghezzaTitolo).trimmed());
    return titoli;
}

bool selezionaMiniature(TfrmSfoglia &sfoglia, const QList<int> &righe)
{
    sfoglia.resize(1000, 700);
    sfoglia.show();
    if (!QTest::qWaitForWindowExposed(&sfoglia))
        return false;
    QAbstractItemModel *modello = sfoglia.lstMiniature->model();
    // righe must hold at least one row, since its largest is dereferenced.
    const int ultima = *std::max_element(righe.begin(), righe.end());
    // The last row laid out is taken to mean the clicked ones are too.
    if (!QTest::qWaitFor([&] { return sfoglia.lstMiniature->visualRect(modello->index(ultima, 0)).isValid(); }))
        return false;
    for (int riga : righe)
        QTest::mouseClick(sfoglia.lstMiniature->viewport(), Qt::LeftButton, Qt::ControlModifier,
                          sfoglia.lstMiniature->visualRect(modello->index(riga, 0)).center());
    return true;
}

QStringList righeGriglia(const QTableWidget *griglia, int colonne, int spunta)
{
    QStringList righe;
    for (int r = 0; r < griglia->rowCount(); ++r) {
        QStringList celle;
        for (int c = 0; c < colonne; ++c)
            celle.append(griglia->item(r, c)->text());
        celle.append(griglia->item(r, spunta)->checkState() == Qt::Checked ? QStringLiteral("sì")
                                                                           : QStringLiteral("no"));
        righe.append(celle.join(u'|'));
    }
    return righe;
}
