#include "CalcoloLuoghi.h"

#include "store/Archivio.h"

CalcoloLuoghi::CalcoloLuoghi(QObject *padre)
    : QObject(padre)
{}

CalcoloLuoghi::~CalcoloLuoghi() = default;

void CalcoloLuoghi::annulla()
{
    lavoro_.annulla();
    inCorso_ = false;
}

void CalcoloLuoghi::avvia(const QString &percorsoCatalogo)
{
    // A reading still running is stopped, and nothing of it arrives any more.
    lavoro_.annulla();
    inCorso_ = true;
    lavoro_.accoda(
        this,
        [percorsoCatalogo](const LavoroDiFondo::Annullamento &annullamento) {
            try {
                return std::make_shared<const CollezioneMappa>(
                    raccogliCollezione(risolviLuoghi(percorsoCatalogo, annullamento.get()), percorsoCatalogo));
            } catch (const ErroreIO &) {
                return std::shared_ptr<const CollezioneMappa>();
            }
        },
        [this](std::shared_ptr<const CollezioneMappa> collezione) {
            inCorso_ = false;
            if (collezione)
                Q_EMIT completato(collezione);
            else
                Q_EMIT fallito();
        });
}
