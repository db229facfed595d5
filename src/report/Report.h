#pragma once

#include "Impaginazione.h"
#include "ModelloReport.h"

#include <optional>

// The template object that a window owns: the template, loaded when the window
// is created, and its last prepared output.
class Report : public ModelloReport
{
public:
    Report() = default;
    explicit Report(ModelloReport modello)
        : ModelloReport(std::move(modello))
    {}

    // The template of a file (see caricaModello), unprepared.
    static Report carica(const QString &percorso);

    // Lays out the pages anew, discarding what an earlier call prepared.
    void prepara() { preparato_ = impagina(*this); }
    bool preparato() const { return preparato_.has_value(); }
    // ErroreReport before the first prepara().
    const ReportPreparato &uscita() const;

private:
    std::optional<ReportPreparato> preparato_;
};
