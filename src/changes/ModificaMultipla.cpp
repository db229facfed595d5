#include "ModificaMultipla.h"

#include "AnteprimaModifica.h"

#include "desktop/Messaggi.h"
#include "editor/CampiEditor.h"
#include "store/Archivio.h"
#include "store/MessaggiArchivio.h"
#include "store/ScritturaLotto.h"
#include "widgets/Controlli.h"
#include "widgets/IconaGuida.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <stdexcept>

namespace {

const AspettoFinestra kAspetto{
    .titolo = QStringLiteral(" Modifica di più schede"),
    .area = QSize(940, 780),
};

const QString kStile = QStringLiteral(R"(
    QFrame#panCampiModifica { background: white; border: 1px solid #9DB8D4; border-radius: 6px; }
    QLabel#lblRiepilogo { color: #1F3A5F; background: #F4F8FC; border: 1px solid #9DB8D4; border-radius: 6px;
                          padding: 6px; }
    QLabel[intestazione="true"] { color: #1F3A5F; font-weight: bold; }
    QFrame#panCampiModifica QLineEdit { background: #F4F8FC; border: 1px solid #9DB8D4; border-radius: 3px;
                                        padding: 1px 4px; }
    QFrame#panCampiModifica QLineEdit:focus { background: white; border: 1px solid #4682B4; }
)");

// The captions of the fields, in the order of the editor's edits.
const char *const kEtichette[kNumeroCampiTesto] = {
    "Titolo",       "Tipologia",
    "Editore",      "Serie",
    "Descrizione",  "Anno emissione",
    "Valore",       "Dimensioni",
    "Carta",        "Rarità",
    "Mittente",     "Indirizzo mittente",
    "Destinatario", "Indirizzo destinatario",
    "Testo",        "Data spedizione",
    "Francobollo",  "Timbro",
    "Stato",        "Luogo",
    "Note",
};

QString nomeCampo(const char *nomeEdit)
{
    return QString::fromLatin1(nomeEdit).mid(3); // "txtEditore" -> "Editore"
}

class RegolaRifiutata : public std::runtime_error
{
public:
    explicit RegolaRifiutata(const QString &m)
        : std::runtime_error("regola rifiutata")
        , messaggio(m)
    {}
    QString messaggio;
};

} // namespace

TfrmModificaMultipla::TfrmModificaMultipla(QWidget *padre)
    : FinestraDialogo(kAspetto, padre)
{
    setObjectName(QStringLiteral("TfrmModificaMultipla"));
    setStyleSheet(kStile);

    auto *pannello = creaControllo<QFrame>(this, "panCampiModifica");
    auto *griglia = new QGridLayout(pannello);
    griglia->setContentsMargins(10, 8, 10, 8);
    griglia->setVerticalSpacing(3);
    const auto intestazione = [&](const QString &testo, int colonna) {
        auto *etichetta = new QLabel(testo, pannello);
        etichetta->setProperty("intestazione", true);
        griglia->addWidget(etichetta, 0, colonna);
    };
    intestazione(QStringLiteral("Campo da modificare"), 0);
    intestazione(QStringLiteral("Testo da sostituire (vuoto: tutto il valore)"), 1);
    intestazione(QStringLiteral("Nuovo valore"), 2);

    for (int i = 0; i < kNumeroCampiTesto; ++i) {
        const CampoEditor &campo = kCampiTesto[std::size_t(i)];
        const QString nome = nomeCampo(campo.nomeEdit);
        auto *spunta = new QCheckBox(QString::fromUtf8(kEtichette[i]), pannello);
        spunta->setObjectName(QStringLiteral("chk") + nome);
        auto *cerca = new QLineEdit(pannello);
        cerca->setObjectName(QStringLiteral("txtCerca") + nome);
        cerca->setMaxLength(definizione(campo.campo).capacita);
        cerca->setPlaceholderText(QStringLiteral("tutto il valore"));
        auto *valore = new QLineEdit(pannello);
        valore->setObjectName(QString::fromLatin1(campo.nomeEdit));
        valore->setMaxLength(definizione(campo.campo).capacita);
        griglia->addWidget(spunta, i + 1, 0);
        griglia->addWidget(cerca, i + 1, 1);
        griglia->addWidget(valore, i + 1, 2);
        const QString chiave = QString::fromLatin1(campo.nomeEdit);
        spunte_.insert(chiave, spunta);
        cerche_.insert(chiave, cerca);
        valori_.insert(chiave, valore);
        // Typing in a row ticks it: the user means that field.
        for (QLineEdit *edit : {cerca, valore})
            connect(edit, &QLineEdit::textEdited, spunta, [spunta] { spunta->setChecked(true); });
        connect(spunta, &QCheckBox::toggled, this, [this] { attesa_.start(); });
        connect(cerca, &QLineEdit::textChanged, this, [this] { attesa_.start(); });
        connect(valore, &QLineEdit::textChanged, this, [this] { attesa_.start(); });
    }
    chkInVendita = creaControllo<QCheckBox>(pannello, "chkInVendita");
    chkInVendita->setText(QStringLiteral("In vendita"));
    cmbInVendita = creaControllo<QComboBox>(pannello, "cmbInVendita");
    cmbInVendita->addItems({kInVenditaSi, kInVenditaNo});
    griglia->addWidget(chkInVendita, kNumeroCampiTesto + 1, 0);
    griglia->addWidget(cmbInVendita, kNumeroCampiTesto + 1, 2, Qt::AlignLeft);
    // The rows keep together at the top; the room left goes below them.
    griglia->setRowStretch(kNumeroCampiTesto + 2, 1);
    griglia->setColumnStretch(1, 1);
    griglia->setColumnStretch(2, 1);
    connect(chkInVendita, &QCheckBox::toggled, this, [this] { attesa_.start(); });
    connect(cmbInVendita, &QComboBox::activated, this, [this] {
        chkInVendita->setChecked(true);
        attesa_.start();
    });

    lblRiepilogo = creaControllo<QLabel>(this, "lblRiepilogo");
    lblRiepilogo->setWordWrap(true);
    lblRiepilogo->setMinimumHeight(110);
    lblRiepilogo->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    btnApplica = creaControllo<QPushButton>(this, "btnApplica");
    btnApplica->setText(QStringLiteral("Applica"));
    btnAnnulla = creaControllo<QPushButton>(this, "btnAnnulla");
    btnAnnulla->setText(QStringLiteral("Annulla"));
    btnApplica->setAutoDefault(false);
    btnAnnulla->setAutoDefault(false);

    auto *basso = new QHBoxLayout;
    basso->addWidget(creaIconaGuida(this)); // at the left of the buttons
    basso->addStretch(1);
    basso->addWidget(btnAnnulla);
    basso->addWidget(btnApplica);
    auto *colonna = new QVBoxLayout(this);
    colonna->setContentsMargins(12, 12, 12, 12);
    colonna->addWidget(pannello, 1);
    colonna->addWidget(lblRiepilogo);
    colonna->addLayout(basso);

    attesa_.setSingleShot(true);
    attesa_.setInterval(300);
    connect(&attesa_, &QTimer::timeout, this, &TfrmModificaMultipla::aggiornaRiepilogo);
    connect(btnApplica, &QPushButton::clicked, this, &TfrmModificaMultipla::btnApplicaClick);
    connect(btnAnnulla, &QPushButton::clicked, this, &QDialog::reject);
}

void TfrmModificaMultipla::impostaSchede(const QString &percorsoCatalogo, std::vector<qint64> posizioni)
{
    percorso_ = percorsoCatalogo;
    posizioni_ = std::move(posizioni);
    aggiornaRiepilogo();
}

QList<RegolaCampo> TfrmModificaMultipla::regole() const
{
    QList<RegolaCampo> regole;
    for (const CampoEditor &campo : kCampiTesto) {
        const QString chiave = QString::fromLatin1(campo.nomeEdit);
        if (spunte_.value(chiave)->isChecked())
            regole.append({campo.campo, cerche_.value(chiave)->text(), valori_.value(chiave)->text()});
    }
    if (chkInVendita->isChecked())
        regole.append({Campo::InVendita, {}, cmbInVendita->currentText()});
    return regole;
}

void TfrmModificaMultipla::aggiornaRiepilogo()
{
    attesa_.stop();
    const QList<RegolaCampo> r = regole();
    const QString scelte = QStringLiteral("Schede selezionate: %1.").arg(posizioni_.size());
    if (r.isEmpty()) {
        lblRiepilogo->setText(scelte + QStringLiteral(" Spunta i campi da modificare."));
        btnApplica->setEnabled(false);
        return;
    }
    AnteprimaModifica anteprima;
    try {
        anteprima = anteprimaModifica(percorso_, posizioni_, r);
    } catch (const ErroreIO &) {
        lblRiepilogo->setText(messaggioErroreIO());
        btnApplica->setEnabled(false);
        return;
    }
    const QString errore = anteprima.errore.isEmpty() ? controllaRegole(r) : anteprima.errore;
    QStringList righe{scelte + QStringLiteral(" Schede che saranno modificate: %1.").arg(anteprima.cambiate)};
    if (!errore.isEmpty())
        righe.append(errore);
    for (const AnteprimaModifica::Esempio &e : anteprima.esempi)
        righe.append(
            QStringLiteral("n. %1 %2 \u2014 %3").arg(e.posizione).arg(e.titolo, e.campi.join(QStringLiteral("; "))));
    if (anteprima.cambiate > anteprima.esempi.size())
        righe.append(QStringLiteral("..."));
    lblRiepilogo->setText(righe.join(QLatin1Char('\n')));
    btnApplica->setEnabled(errore.isEmpty() && anteprima.cambiate > 0);
}

void TfrmModificaMultipla::btnApplicaClick()
{
    aggiornaRiepilogo();
    if (!btnApplica->isEnabled())
        return;
    const QList<RegolaCampo> r = regole();
    const qint64 quante = anteprimaModifica(percorso_, posizioni_, r, 0).cambiate;
    if (!Messaggi::domanda(this, QStringLiteral("Verranno modificate %1 schede. Confermi la modifica?").arg(quante)))
        return;
    ScritturaLotto::Esito esito;
    try {
        Archivio archivio = ApriArchivio(percorso_);
        const RegolePreparate preparate(r);
        esito = ScritturaLotto::scrivi(archivio, posizioni_, FileStorico::Tipo::Modifica, 0,
                                       [&preparate](qint64 posizione, TSchedaCartolina &scheda) {
                                           const QString errore = preparate.applica(scheda, posizione);
                                           if (!errore.isEmpty())
                                               throw RegolaRifiutata(errore);
                                       });
    } catch (const RegolaRifiutata &rifiuto) {
        // Another copy of the program changed a record since the summary: nothing was written.
        Messaggi::avviso(this, rifiuto.messaggio);
        aggiornaRiepilogo();
        return;
    } catch (const ErroreIO &) {
        Messaggi::errore(this, messaggioErroreIO());
        return;
    }
    Messaggi::informazione(this, QStringLiteral("Le modifiche sono state salvate in %1 schede.").arg(esito.schede));
    accept();
}

bool apriModificaMultipla(QWidget *proprietario, const QString &percorsoCatalogo, std::vector<qint64> posizioni)
{
    if (posizioni.empty()) {
        Messaggi::informazione(proprietario, QStringLiteral("Seleziona prima le schede da modificare."));
        return false;
    }
    return eseguiDialogo<TfrmModificaMultipla>(
               proprietario,
               [&](TfrmModificaMultipla &finestra) { finestra.impostaSchede(percorsoCatalogo, std::move(posizioni)); })
           == QDialog::Accepted;
}
