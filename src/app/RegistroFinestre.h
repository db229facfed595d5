#pragma once

#include "widgets/AperturaFinestre.h"

class CatalogoAperto;

// The one register of windows: it makes every window that another one opens,
// handing each the open catalogue, the editor and itself as it needs them.
class RegistroFinestre final : public AperturaFinestre
{
public:
    explicit RegistroFinestre(CatalogoAperto &catalogo);

    FinestraShell *shell(Shell quale) const override;

    void trovaCartoline(QWidget *proprietario, const QString &apertura) override;
    void inVendita(QWidget *proprietario) override;
    void anteprimaCartolina(QWidget *proprietario) override;
    void stampaCartolina(QWidget *proprietario) override;
    void expCartoline(QWidget *proprietario) override;
    void slideshow(QWidget *proprietario) override;
    void importa(QWidget *proprietario) override;
    void webCam(QWidget *proprietario, const QString &apertura) override;
    void scanner(QWidget *proprietario, const QString &apertura) override;
    bool offriCoppiaAcquisita() override;
    void coppiaAcquisitaSalvata() override;
    void sfoglia(QWidget *proprietario) override;
    void sfogliaSchede(QWidget *proprietario, const std::vector<qint64> &posizioni, const QString &titolo) override;
    void doppioni(QWidget *proprietario) override;
    QImage fotoDaWebcam(QWidget *proprietario) override;
    void statistiche(QWidget *proprietario) override;
    void storico(QWidget *proprietario, qint64 posizione) override;
    bool annullaUltimaModifica(QWidget *proprietario) override;
    void fogliContatto(QWidget *proprietario, const QList<qint64> &posizioni, const QString &elenco = {}) override;
    void listaScambi(QWidget *proprietario, const QList<QList<qint64>> &gruppi) override;
    void galleriaWeb(QWidget *proprietario) override;
    void mappa(QWidget *proprietario) override;

private:
    CatalogoAperto &catalogo_;
};
