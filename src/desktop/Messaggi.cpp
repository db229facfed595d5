/*
 * Shows the application's message boxes and picks the title, icon and buttons from the message
 * kind. Every public function goes through mostra. In test mode mostra records the message instead
 * of showing it, and answers questions from a queue of booleans.
 */
#include "Messaggi.h"

#include <QMessageBox>
#include <QQueue>

namespace {

struct StatoProva {
    bool attivo = false;
    QQueue<bool> risposte;
    QList<Messaggi::Prova::Mostrato> mostrati;
};

StatoProva &prova()
{
    static StatoProva stato;
    return stato;
}

// Semplice, and any value the switch does not list, gets the application's own title.
QString titoloDi(Messaggi::Tipo tipo)
{
    switch (tipo) {
    case Messaggi::Tipo::Avviso:
        return QStringLiteral("Avviso");
    case Messaggi::Tipo::Errore:
        return QStringLiteral("Errore");
    case Messaggi::Tipo::Informazione:
        return QStringLiteral("Informazione");
    case Messaggi::Tipo::Domanda:
        return QStringLiteral("Conferma");
    case Messaggi::Tipo::Semplice:
        break;
    }
    return QStringLiteral("Vestaluria Pro");
}

QMessageBox::Icon iconaDi(Messaggi::Tipo tipo)
{
    switch (tipo) {
    case Messaggi::Tipo::Avviso:
        return QMessageBox::Warning;
    case Messaggi::Tipo::Errore:
        return QMessageBox::Critical;
    case Messaggi::Tipo::Informazione:
        return QMessageBox::Information;
    case Messaggi::Tipo::Domanda:
        return QMessageBox::Question;
    case Messaggi::Tipo::Semplice:
        break;
    }
    return QMessageBox::NoIcon;
}

// A question gets Yes and No, a plain message gets only OK, and every other kind gets OK and
// Cancel.
QMessageBox::StandardButtons pulsantiDi(Messaggi::Tipo tipo)
{
    switch (tipo) {
    case Messaggi::Tipo::Domanda:
        return QMessageBox::Yes | QMessageBox::No;
    case Messaggi::Tipo::Semplice:
        return QMessageBox::Ok;
    default:
        return QMessageBox::Ok | QMessageBox::Cancel;
    }
}

bool mostra(QWidget *padre, Messaggi::Tipo tipo, const QString &testo)
{
    StatoProva &p = prova();
    if (p.attivo) {
        p.mostrati.append({tipo, testo});
        // Only a question takes a queued answer; other kinds leave the queue untouched and return
        // false. A question with an empty queue is a No.
        return tipo == Messaggi::Tipo::Domanda && !p.risposte.isEmpty() && p.risposte.dequeue();
    }
    // Paragraph breaks are written CR LF; the box shows them as plain line breaks.
    QString visibile = testo;
    // Worked through: "a\r\nb\rc" becomes "a\nbc", since CR LF turns into LF and a lone CR is
    // removed.
    visibile.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    visibile.replace(QLatin1Char('\r'), QString());
    QMessageBox box(iconaDi(tipo), titoloDi(tipo), visibile, pulsantiDi(tipo), padre);
    // Plain text format, so characters such as '<' in a message appear as typed and are never read
    // as markup.
    box.setTextFormat(Qt::PlainText);
    // True only for Yes, so OK or Cancel on the other kinds always yields false.
    return box.exec() == QMessageBox::Yes;
}

} // namespace

namespace Messaggi {

void avviso(QWidget *padre, const QString &testo)
{
    mostra(padre, Tipo::Avviso, testo);
}
void errore(QWidget *padre, const QString &testo)
{
    mostra(padre, Tipo::Errore, testo);
}
void informazione(QWidget *padre, const QString &testo)
{
    mostra(padre, Tipo::Informazione, testo);
}
bool domanda(QWidget *padre, const QString &testo)
{
    return mostra(padre, Tipo::Domanda, testo);
}
void semplice(QWidget *padre, const QString &testo)
{
    mostra(padre, Tipo::Semplice, testo);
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
void accodaRisposta(bool si)
{
    prova().risposte.enqueue(si);
}
QList<Mostrato> mostrati()
{
    return prova().mostrati;
}
// Clears the recorded messages and queued answers but, unlike disattiva, leaves the hook active.
void azzera()
{
    prova().mostrati.clear();
    prova().risposte.clear();
}
} // namespace Prova

} // namespace Messaggi
