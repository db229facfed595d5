#include "EvidenziaCampo.h"

#include "EventiCampo.h"

#include <QLineEdit>
#include <QPointer>

#include <functional>

namespace {

const char *const kProprieta = "evidenziato";

void dipingiCampo(QLineEdit *campo, bool attivo)
{
    campo->setProperty(kProprieta, attivo);
    campo->setStyleSheet(QStringLiteral("QLineEdit { background-color: %1; border: 1px solid #87CEEB;"
                                        " padding: 0 4px; color: black; }")
                             .arg(attivo ? QStringLiteral("#FFFF00") : QStringLiteral("#F0F8FF")));
}

// Shows the highlight for the field's present state, then follows its focus.
void seguiFocus(QWidget *campo, const std::function<void(bool)> &mostra)
{
    mostra(campo->hasFocus());
    collegaEventiCampo(campo, {
                                  .entrata = [mostra] { mostra(true); },
                                  .uscita = [mostra] { mostra(false); },
                                  .tastoPremuto = {},
                                  .tastoRilasciato = {},
                              });
}

} // namespace

// A window being destroyed takes the focus from its field one last time: by
// then the edit is only a QWidget (the cast fails) and the rectangle, made
// before the field, may be gone already, so neither is painted.
void evidenziaCampo(QLineEdit *campo)
{
    QWidget *widget = campo;
    seguiFocus(campo, [widget](bool attivo) {
        if (auto *edit = qobject_cast<QLineEdit *>(widget))
            dipingiCampo(edit, attivo);
    });
}

void evidenziaCampo(QWidget *campo, QWidget *rettangolo)
{
    rettangolo->lower();
    seguiFocus(campo, [guardia = QPointer<QWidget>(rettangolo)](bool attivo) {
        if (guardia)
            guardia->setVisible(attivo);
    });
}

bool campoEvidenziato(const QLineEdit *campo)
{
    return campo->property(kProprieta).toBool();
}
