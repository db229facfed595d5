#include "AvanzamentoScansione.h"

#include "store/LavoroDiFondo.h"

#include <QLabel>
#include <QLocale>

namespace {
constexpr qint64 kAttesaPrimaDiMostrare = 500; // ms
} // namespace

AvanzamentoScansione::AvanzamentoScansione(QLabel *avviso)
    : avviso_(avviso)
    , testo_(avviso->text())
{
    orologio_.start();
}

AvanzamentoScansione::~AvanzamentoScansione()
{
    avviso_->setText(testo_);
}

void AvanzamentoScansione::esegui(const std::function<void(const Avanzamento &)> &lettura)
{
    eseguiAttendendo(
        lettura, [this](qint64 lette, qint64 totale) { aggiorna(lette, totale); }, QEventLoop::ExcludeUserInputEvents);
}

void AvanzamentoScansione::aggiorna(qint64 lette, qint64 totale)
{
    if (orologio_.elapsed() < kAttesaPrimaDiMostrare)
        return;
    const QLocale italiano(QLocale::Italian, QLocale::Italy);
    avviso_->setText(QStringLiteral("%1 (%2 di %3)").arg(testo_, italiano.toString(lette), italiano.toString(totale)));
}
