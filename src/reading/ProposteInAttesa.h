#pragma once

#include "ProposteLettura.h"

#include "store/LavoroDiFondo.h"

#include <QByteArray>
#include <QObject>

#include <optional>
#include <vector>

class TfrmCartoline;

// The proposals of a scanned pair, read in the background as soon as the
// editor shows it, so that they wait for the user: the hint strip says so
// when they are ready, and "Leggi la cartolina" lists them without reading
// again while the editor still shows those photos.
class ProposteInAttesa : public QObject
{
    Q_OBJECT

public:
    // The editor's own, made on first use.
    static ProposteInAttesa &di(TfrmCartoline &editor);

    // Reads the photos the editor shows now; a reading still running for
    // other photos is dropped. The hint strip's `nota` (the pair's) is kept
    // before the word that the proposals are ready.
    void leggi(const QString &nota = {});
    // The proposals read for the photos the editor shows now, once ready.
    std::optional<std::vector<Proposta>> proposte() const;
    bool inCorso() const { return lavoro_.inCorso(); }

Q_SIGNALS:
    void pronte();

private:
    explicit ProposteInAttesa(TfrmCartoline &editor);

    TfrmCartoline &editor_;
    QByteArray fronte_; // the JPEG bytes read, to know them again
    QByteArray retro_;
    std::optional<std::vector<Proposta>> proposte_;
    LavoroDiFondo lavoro_;
};
