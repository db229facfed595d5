/*
 * Asks the user for one line of text in a QInputDialog, with a length cap and an optional filter
 * of characters. In test mode the request is recorded instead, and the answer comes from a queue
 * of optional texts.
 */
#include "RichiestaTesto.h"

#include <QInputDialog>
#include <QLineEdit>
#include <QQueue>
#include <QValidator>

#include <algorithm>

namespace {

struct StatoProva {
    bool attivo = false;
    QQueue<std::optional<QString>> risposte;
    QList<RichiestaTesto::Richiesta> richieste;
};

StatoProva &prova()
{
    static StatoProva stato;
    return stato;
}

// Swallows the excluded characters as they are typed.
class FiltroCaratteri : public QValidator
{
public:
    FiltroCaratteri(std::function<bool(QChar)> escluso, QObject *padre)
        : QValidator(padre)
        , escluso_(std::move(escluso))
    {}

    State validate(QString &testo, int &) const override
    {
        // Any excluded character makes the whole edit Invalid, and QLineEdit then refuses it. A
        // paste holding one such character is rejected in full.
        return std::any_of(testo.cbegin(), testo.cend(), escluso_) ? Invalid : Acceptable;
    }

private:
    std::function<bool(QChar)> escluso_;
};

} // namespace

namespace RichiestaTesto {

std::optional<QString> chiedi(QWidget *padre, const Richiesta &richiesta)
{
    StatoProva &p = prova();
    if (p.attivo) {
        p.richieste.append(richiesta);
        // An empty queue gives none, which is a cancel.
        return p.risposte.isEmpty() ? std::nullopt : p.risposte.dequeue();
    }
    QInputDialog dialogo(padre);
    dialogo.setWindowTitle(richiesta.titolo);
    dialogo.setLabelText(richiesta.etichetta);
    dialogo.setTextValue(richiesta.proposta);
    dialogo.setOkButtonText(QStringLiteral("OK"));
    dialogo.setCancelButtonText(QStringLiteral("Annulla"));
    // The cap and the filter apply only when the dialog has a line-edit child. The validator is
    // parented to that field, so it is deleted with it.
    if (auto *campo = dialogo.findChild<QLineEdit *>()) {
        campo->setMaxLength(richiesta.lunghezzaMassima);
        if (richiesta.escluso)
            campo->setValidator(new FiltroCaratteri(richiesta.escluso, campo));
    }
    if (dialogo.exec() != QDialog::Accepted)
        return std::nullopt;
    // Returned exactly as typed, spaces included.
    return dialogo.textValue();
}

namespace Prova {
void attiva()
{
    prova().attivo = true;
}
void disattiva()
{
    prova() = StatoProva{};
}
void accodaRisposta(const std::optional<QString> &risposta)
{
    prova().risposte.enqueue(risposta);
}
QList<Richiesta> richieste()
{
    return prova().richieste;
}
} // namespace Prova

} // namespace RichiestaTesto
