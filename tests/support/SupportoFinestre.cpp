#include "SupportoFinestre.h"

#include "app/Applicazione.h"
#include "desktop/DialoghiFile.h"
#include "desktop/Messaggi.h"
#include "desktop/RichiestaTesto.h"
#include "editor/Cartoline.h"
#include "search/ModelloRighe.h"
#include "search/RigaRiepilogo.h"
#include "widgets/Finestre.h"

#include <QApplication>
#include <QLabel>
#include <QWidget>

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
    Applicazione::termina();
}

QString ApplicazioneDiProva::percorso(const QString &relativo) const
{
    return cartella_.percorso(relativo);
}

QString ApplicazioneDiProva::catalogoNellEditor(const QString &nome) const
{
    const QString catalogo = percorso(nome + QStringLiteral(".dbc"));
    Finestre::frmCartoline->lblFile->setText(catalogo);
    Finestre::frmCartoline->lblNome->setText(nome);
    return catalogo;
}

QStringList titoliElencati(const ModelloRighe &modello)
{
    QStringList titoli;
    for (const QString &riga : modello.righe().toStringList())
        titoli.append(riga.left(RigaRiepilogo::kLarghezzaTitolo).trimmed());
    return titoli;
}
