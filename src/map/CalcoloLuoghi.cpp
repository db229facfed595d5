#include "CalcoloLuoghi.h"

#include "store/Archivio.h"

#include <QMetaObject>

CalcoloLuoghi::CalcoloLuoghi(QObject *padre)
    : QObject(padre)
{}

CalcoloLuoghi::~CalcoloLuoghi()
{
    ferma();
}

void CalcoloLuoghi::ferma()
{
    if (annulla_)
        annulla_->store(true);
    if (filo_.joinable())
        filo_.join();
}

void CalcoloLuoghi::annulla()
{
    ferma();
    inCorso_ = false;
}

void CalcoloLuoghi::avvia(const QString &percorsoCatalogo)
{
    ferma();
    inCorso_ = true;
    annulla_ = std::make_shared<std::atomic_bool>(false);
    // What the thread reports is posted to this object: delivered on its
    // thread, and dropped if it is gone by then.
    filo_ = std::thread([this, percorsoCatalogo, annulla = annulla_] {
        try {
            auto collezione = std::make_shared<const CollezioneMappa>(
                raccogliCollezione(risolviLuoghi(percorsoCatalogo, annulla.get()), percorsoCatalogo));
            if (annulla->load())
                return;
            QMetaObject::invokeMethod(this, [this, collezione, annulla] {
                // Cancelled after the result was posted: it is dropped.
                if (annulla->load())
                    return;
                inCorso_ = false;
                Q_EMIT completato(collezione);
            });
        } catch (const ErroreIO &) {
            if (annulla->load())
                return;
            QMetaObject::invokeMethod(this, [this, annulla] {
                if (annulla->load())
                    return;
                inCorso_ = false;
                Q_EMIT fallito();
            });
        }
    });
}
