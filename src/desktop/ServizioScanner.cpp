/*
 * Drives scanners through the SANE library away from the window thread. Each public
 * ServizioScanner call queues a job on lavoro_ that runs one method of Lavoratore, which holds the
 * library state and the open device. Every result goes back through rispondi as a signal emitted
 * on the service's own thread. aggiorna lists the devices, scegli opens one and reports its
 * resolutions, and scansiona reads all frames into ComposizioneScansione and emits either the
 * picture or a failure. A scan stops at the next check of the Interruzione given with it, which
 * annulla raises.
 */
#include "ServizioScanner.h"

#include "ComposizioneScansione.h"
#include "PrioritaThread.h"

#include <sane/sane.h>
#include <sane/saneopts.h>

#include <QMutex>

#include <algorithm>
#include <cstring>
#include <vector>

namespace {

// The test's options are written by the test through Scanner::Prova and read by the worker thread
// in scegli, so this mutex guards both sides.
QMutex &mutexOpzioniDiProva()
{
    static QMutex mutex;
    return mutex;
}

QList<QPair<QByteArray, QVariant>> &opzioniDiProva()
{
    static QList<QPair<QByteArray, QVariant>> opzioni;
    return opzioni;
}

// Statuses not listed become NonRiuscita. Among them is SANE_STATUS_UNSUPPORTED, which leggi
// returns for frames it cannot compose.
EsitoScanner esitoDa(SANE_Status stato)
{
    switch (stato) {
    case SANE_STATUS_CANCELLED:
        return EsitoScanner::Annullata;
    case SANE_STATUS_DEVICE_BUSY:
        return EsitoScanner::Occupato;
    case SANE_STATUS_JAMMED:
        return EsitoScanner::Inceppato;
    case SANE_STATUS_COVER_OPEN:
        return EsitoScanner::CoperchioAperto;
    case SANE_STATUS_IO_ERROR:
    case SANE_STATUS_INVAL: // a device that is gone is no longer a valid name
        return EsitoScanner::Scollegato;
    default:
        return EsitoScanner::NonRiuscita;
    }
}

ParametriFotogramma::Formato formatoDa(SANE_Frame frame)
{
    switch (frame) {
    case SANE_FRAME_RGB:
        return ParametriFotogramma::Formato::Rgb;
    case SANE_FRAME_RED:
        return ParametriFotogramma::Formato::Rosso;
    case SANE_FRAME_GREEN:
        return ParametriFotogramma::Formato::Verde;
    case SANE_FRAME_BLUE:
        return ParametriFotogramma::Formato::Blu;
    default:
        // SANE_FRAME_GRAY and any frame kind not listed are treated as grey.
        return ParametriFotogramma::Formato::Grigio;
    }
}

// The usual resolutions, for scanners that offer a range rather than a list.
constexpr int kRisoluzioniComuni[] = {75, 100, 150, 200, 300, 400, 600};
// Bounds on every resolution offered, whatever the scanner itself allows.
constexpr int kDpiMinimi = 75;
constexpr int kDpiMassimi = 600;

} // namespace

// Owns the library's state: initialised on first use, ended when the worker
// goes. Used only by the service's jobs, all on one thread.
class ServizioScanner::Lavoratore
{
public:
    explicit Lavoratore(ServizioScanner *servizio)
        : servizio_(servizio)
    {}

    ~Lavoratore()
    {
        // The device is closed before the library is ended.
        chiudi();
        if (inizializzata_)
            sane_exit();
    }

    // Also closes the open device, so a scan reports Scollegato until scegli opens a device again.
    void aggiorna()
    {
        // Ending and starting the library again makes its backends look for
        // devices anew, so that a scanner plugged in meanwhile appears.
        chiudi();
        if (inizializzata_)
            sane_exit();
        // Records whether the library started. If it did not, the list stays empty and elenco is
        // still emitted.
        inizializzata_ = sane_init(nullptr, nullptr) == SANE_STATUS_GOOD;
        QList<DispositivoScanner> dispositivi;
        const SANE_Device **elenco = nullptr;
        // SANE_FALSE asks for network devices as well. The library's list is copied into QStrings
        // here, before any other library call.
        if (inizializzata_ && sane_get_devices(&elenco, SANE_FALSE) == SANE_STATUS_GOOD && elenco) {
            for (int i = 0; elenco[i]; ++i) {
                // simplified() trims and collapses the spaces, so an empty vendor or model leaves
                // no stray space in the description.
                const QString descrizione = QStringLiteral("%1 %2").arg(QString::fromUtf8(elenco[i]->vendor),
                                                                        QString::fromUtf8(elenco[i]->model));
                dispositivi.append({QString::fromUtf8(elenco[i]->name), descrizione.simplified()});
            }
        }
        rispondi([dispositivi](ServizioScanner *s) { Q_EMIT s->elenco(dispositivi); });
    }

    void scegli(const QString &nome)
    {
        chiudi();
        // Starts the library here too, for a scegli that comes with no earlier aggiorna or after
        // one that failed.
        if (!inizializzata_)
            inizializzata_ = sane_init(nullptr, nullptr) == SANE_STATUS_GOOD;
        const SANE_Status stato = sane_open(nome.toUtf8().constData(), &handle_);
        if (stato != SANE_STATUS_GOOD) {
            // The handle stays null, so later scans fail as Scollegato.
            handle_ = nullptr;
            rispondi([esito = esitoDa(stato)](ServizioScanner *s) { Q_EMIT s->fallita(esito); });
            return;
        }
        // Colour is set first and the test options afterwards, so a test option can override the
        // mode.
        impostaColore();
        {
            const QMutexLocker blocco(&mutexOpzioniDiProva());
            for (const auto &[nomeOpzione, valore] : opzioniDiProva())
                imposta(nomeOpzione, valore);
        }
        rispondi([nome, dpi = risoluzioniOfferte()](ServizioScanner *s) { Q_EMIT s->risoluzioni(nome, dpi); });
    }

    void scansiona(RichiestaScansione richiesta, const Interruzione &interruzione)
    {
        // Kept in a member so that leggi can check it between reads.
        interruzione_ = interruzione;
        if (!handle_) {
            rispondi([](ServizioScanner *s) { Q_EMIT s->fallita(EsitoScanner::Scollegato); });
            return;
        }
        // Both are set from the request on every scan. imposta skips an option the scanner lacks
        // or will not take.
        imposta(SANE_NAME_PREVIEW, richiesta.anteprima);
        imposta(SANE_NAME_SCAN_RESOLUTION, richiesta.dpi);
        // Read back after setting, so the dpi sent with the picture is the one the scanner holds
        // and not simply the one asked for.
        const int dpi = risoluzioneImpostata(richiesta.dpi);
        const SANE_Status stato = leggi();
        // The library wants a cancel after every scan, ended well or not.
        sane_cancel(handle_);
        if (stato != SANE_STATUS_EOF || composizione_.immagine().isNull()) {
            // A raised token takes precedence over the status. EOF together with a null picture
            // means no complete line arrived.
            const EsitoScanner esito = interruzione_.richiesta()  ? EsitoScanner::Annullata
                                       : stato == SANE_STATUS_EOF ? EsitoScanner::NonRiuscita
                                                                  : esitoDa(stato);
            // Reset on failure as well, so the composer never keeps data from an ended scan.
            composizione_ = {};
            rispondi([esito](ServizioScanner *s) { Q_EMIT s->fallita(esito); });
            return;
        }
        QImage immagine = composizione_.immagine();
        composizione_ = {};
        // Worked example: 300 dpi / 0.0254 = 11811.02, which rounds to 11811 dots per metre.
        const int puntiPerMetro = qRound(dpi / 0.0254);
        immagine.setDotsPerMeterX(puntiPerMetro);
        immagine.setDotsPerMeterY(puntiPerMetro);
        rispondi([immagine, dpi](ServizioScanner *s) { Q_EMIT s->scansione(immagine, dpi); });
    }

private:
    // Queued with servizio as context, so the call runs from the service thread's event loop and
    // is dropped if the service is destroyed first. The captured values travel inside the lambda.
    template <typename Risposta>
    void rispondi(Risposta risposta)
    {
        ServizioScanner *servizio = servizio_;
        QMetaObject::invokeMethod(
            servizio, [servizio, risposta] { risposta(servizio); }, Qt::QueuedConnection);
    }

    void chiudi()
    {
        if (handle_)
            sane_close(handle_);
        handle_ = nullptr;
    }

    // Every frame of one scan; SANE_STATUS_EOF when the last one ended.
    SANE_Status leggi()
    {
        // Cleared first, so no frame of an earlier scan can mix into this one.
        composizione_ = {};
        // One buffer of 256 KiB, reused for every read of every frame.
        std::vector<SANE_Byte> buffer(256 * 1024);
        int frame = 0;
        int ultimoPercento = -1;
        // One pass per frame, because a three-frame colour scan calls sane_start again for each
        // colour.
        for (;;) {
            if (interruzione_.richiesta())
                return SANE_STATUS_CANCELLED;
            SANE_Status stato = sane_start(handle_);
            if (stato != SANE_STATUS_GOOD)
                return stato;
            SANE_Parameters p{};
            stato = sane_get_parameters(handle_, &p);
            if (stato != SANE_STATUS_GOOD)
                return stato;
            const ParametriFotogramma parametri{
                formatoDa(p.format), p.last_frame == SANE_TRUE, p.bytes_per_line, p.pixels_per_line, p.lines, p.depth};
            // A frame the composer refuses ends the scan as unsupported.
            if (!composizione_.iniziaFotogramma(parametri))
                return SANE_STATUS_UNSUPPORTED;
            // The frame count only scales the progress, so that every frame fills its own third of
            // the bar.
            const int fotogrammi = parametri.formato == ParametriFotogramma::Formato::Rgb
                                           || parametri.formato == ParametriFotogramma::Formato::Grigio
                                       ? 1
                                       : 3;
            for (;;) {
                if (interruzione_.richiesta())
                    return SANE_STATUS_CANCELLED;
                SANE_Int letti = 0;
                stato = sane_read(handle_, buffer.data(), SANE_Int(buffer.size()), &letti);
                if (stato == SANE_STATUS_EOF)
                    break;
                if (stato != SANE_STATUS_GOOD)
                    return stato;
                composizione_.aggiungi(reinterpret_cast<const char *>(buffer.data()), letti);
                // While the line count is unknown, attesi is 0 and no progress is sent.
                if (composizione_.attesi() > 0) {
                    // Worked example: on the second of three frames (frame = 1) with half the
                    // bytes in, (100 + 50) / 3 = 50 percent.
                    const int percento =
                        int((frame * 100 + 100 * composizione_.ricevuti() / composizione_.attesi()) / fotogrammi);
                    // Sent only when the whole percentage changes, which keeps queued signals to
                    // at most about a hundred per frame.
                    if (percento != ultimoPercento) {
                        ultimoPercento = percento;
                        rispondi([percento](ServizioScanner *s) { Q_EMIT s->avanzamento(percento); });
                    }
                }
            }
            ++frame;
            if (composizione_.chiudiFotogramma())
                return SANE_STATUS_EOF;
            if (frame >= 3)
                return SANE_STATUS_UNSUPPORTED; // a scanner that never sends its last frame
        }
    }

    // The option by its name, or -1.
    int opzione(const char *nome, const SANE_Option_Descriptor **descrittore = nullptr) const
    {
        // Option 0 holds the number of options, so the search starts at index 1.
        SANE_Int quante = 0;
        if (sane_control_option(handle_, 0, SANE_ACTION_GET_VALUE, &quante, nullptr) != SANE_STATUS_GOOD)
            return -1;
        for (int i = 1; i < quante; ++i) {
            const SANE_Option_Descriptor *d = sane_get_option_descriptor(handle_, i);
            // Only active, settable options match, so an option that is shown but read-only or
            // inactive counts as absent.
            if (d && d->name && std::strcmp(d->name, nome) == 0 && SANE_OPTION_IS_ACTIVE(d->cap)
                && SANE_OPTION_IS_SETTABLE(d->cap)) {
                if (descrittore)
                    *descrittore = d;
                return i;
            }
        }
        return -1;
    }

    // Sets a bool, number or text option when the scanner has it.
    void imposta(const char *nome, const QVariant &valore)
    {
        const SANE_Option_Descriptor *d = nullptr;
        const int indice = opzione(nome, &d);
        // An option with no value size has nothing to set.
        if (indice < 0 || d->size <= 0)
            return;
        // The extra zeroed byte means a string that fills the whole option still ends in a NUL.
        std::vector<char> spazio(std::size_t(d->size) + 1, 0);
        if (d->type == SANE_TYPE_BOOL || d->type == SANE_TYPE_INT) {
            const SANE_Word parola = valore.toInt();
            std::memcpy(spazio.data(), &parola, sizeof parola);
        } else if (d->type == SANE_TYPE_FIXED) {
            const SANE_Word parola = SANE_FIX(valore.toDouble());
            std::memcpy(spazio.data(), &parola, sizeof parola);
        } else if (d->type == SANE_TYPE_STRING) {
            // Cut to size - 1 bytes so that the last zero of the buffer remains.
            const QByteArray testo = valore.toString().toUtf8().left(d->size - 1);
            std::memcpy(spazio.data(), testo.constData(), std::size_t(testo.size()));
        } else {
            return;
        }
        // The status is not checked, so a value the scanner refuses leaves its own setting in
        // place.
        sane_control_option(handle_, indice, SANE_ACTION_SET_VALUE, spazio.data(), nullptr);
    }

    void impostaColore()
    {
        const SANE_Option_Descriptor *d = nullptr;
        // Without a mode option offered as a list of strings, the scanner keeps its current mode.
        if (opzione(SANE_NAME_SCAN_MODE, &d) < 0 || d->constraint_type != SANE_CONSTRAINT_STRING_LIST)
            return;
        for (const SANE_String_Const *modo = d->constraint.string_list; *modo; ++modo) {
            // The mode is matched without regard to case, and the scanner's own spelling is what
            // gets set.
            if (QByteArray(*modo).compare(SANE_VALUE_SCAN_MODE_COLOR, Qt::CaseInsensitive) == 0) {
                imposta(SANE_NAME_SCAN_MODE, QString::fromUtf8(*modo));
                return;
            }
        }
    }

    QList<int> risoluzioniOfferte() const
    {
        const SANE_Option_Descriptor *d = nullptr;
        QList<int> dpi;
        if (opzione(SANE_NAME_SCAN_RESOLUTION, &d) < 0)
            return dpi;
        const auto valore = [d](SANE_Word parola) {
            return d->type == SANE_TYPE_FIXED ? qRound(SANE_UNFIX(parola)) : int(parola);
        };
        if (d->constraint_type == SANE_CONSTRAINT_WORD_LIST) {
            // word_list[0] holds the number of words that follow it.
            for (int i = 1; i <= d->constraint.word_list[0]; ++i)
                dpi.append(valore(d->constraint.word_list[i]));
        } else if (d->constraint_type == SANE_CONSTRAINT_RANGE) {
            const int minimo = valore(d->constraint.range->min);
            const int massimo = valore(d->constraint.range->max);
            const int passo = valore(d->constraint.range->quant);
            // Worked example: a range of 100 to 1200 in steps of 100 keeps 100, 200, 300, 400 and
            // 600. 75 falls below the minimum, and 150 is off the grid since (150 - 100) % 100 =
            // 50.
            for (int comune : kRisoluzioniComuni)
                if (comune >= minimo && comune <= massimo && (passo <= 0 || (comune - minimo) % passo == 0))
                    dpi.append(comune);
        } else {
            // With no constraint, every common resolution is offered.
            dpi.append(QList<int>(std::begin(kRisoluzioniComuni), std::end(kRisoluzioniComuni)));
        }
        QList<int> scelte;
        // Every case is narrowed to 75–600, with duplicates dropped, and then sorted in ascending
        // order.
        for (int r : dpi)
            if (r >= kDpiMinimi && r <= kDpiMassimi && !scelte.contains(r))
                scelte.append(r);
        std::sort(scelte.begin(), scelte.end());
        return scelte;
    }

    // The resolution the scanner took, which may differ from the one asked.
    int risoluzioneImpostata(int chiesta) const
    {
        const SANE_Option_Descriptor *d = nullptr;
        const int indice = opzione(SANE_NAME_SCAN_RESOLUTION, &d);
        SANE_Word parola = 0;
        // Only a single-word option is read back; in every other case the requested value is
        // returned.
        if (indice < 0 || d->size != sizeof parola
            || sane_control_option(handle_, indice, SANE_ACTION_GET_VALUE, &parola, nullptr) != SANE_STATUS_GOOD)
            return chiesta;
        const int dpi = d->type == SANE_TYPE_FIXED ? qRound(SANE_UNFIX(parola)) : int(parola);
        // A reading of zero or below falls back to the value asked for.
        return dpi > 0 ? dpi : chiesta;
    }

    ServizioScanner *servizio_;
    Interruzione interruzione_; // of the scan being read
    bool inizializzata_ = false;
    // Null whenever no device is open; every scan checks it first.
    SANE_Handle handle_ = nullptr;
    // Holds the frames of the scan being read and is reset both before and after each scan.
    ComposizioneScansione composizione_;
};

ServizioScanner::ServizioScanner(QObject *padre)
    : QObject(padre)
    , lavoratore_(std::make_unique<Lavoratore>(this))
{}

ServizioScanner::~ServizioScanner()
{
    // Raised first, so a running scan stops at its next check instead of holding the destructor
    // for the whole scan.
    annulla();
    // The worker ends on its thread, after the request it is serving.
    lavoro_.accoda([this] { lavoratore_.reset(); });
    // Blocks until every job already queued, and then the reset, have run.
    lavoro_.attendi();
}

void ServizioScanner::aggiorna()
{
    // Only queues the job; the device list arrives later through the elenco signal.
    lavoro_.accoda([this] { lavoratore_->aggiorna(); });
}

void ServizioScanner::scegli(const QString &nome)
{
    lavoro_.accoda([this, nome] { lavoratore_->scegli(nome); });
}

void ServizioScanner::scansiona(RichiestaScansione richiesta)
{
    // A fresh token for each scan, so a cancel aimed at an earlier scan does not stop this one.
    // The queued job receives its own copy.
    interruzione_ = Interruzione();
    lavoro_.accoda(
        [this, richiesta, interruzione = interruzione_] { lavoratore_->scansiona(richiesta, interruzione); });
}

void ServizioScanner::annulla()
{
    interruzione_.richiedi();
}

// "\n\n" separates the problem from the advice. NonRiuscita, and any value not listed, get the
// general text.
QString messaggioScanner(EsitoScanner esito)
{
    switch (esito) {
    case EsitoScanner::Annullata:
        return QStringLiteral("Scansione annullata.");
    case EsitoScanner::Occupato:
        return QStringLiteral("Lo scanner è occupato da un altro programma.\n\nAttendere che sia libero e riprovare.");
    case EsitoScanner::Inceppato:
        return QStringLiteral("Lo scanner segnala un inceppamento.\n\nLiberare lo scanner e riprovare.");
    case EsitoScanner::CoperchioAperto:
        return QStringLiteral("Il coperchio dello scanner è aperto.\n\nChiuderlo e riprovare.");
    case EsitoScanner::Scollegato:
        return QStringLiteral("Lo scanner non risponde: potrebbe essere stato scollegato o spento.\n\n"
                              "Controllare il collegamento e premere Aggiorna.");
    case EsitoScanner::NonRiuscita:
        break;
    }
    return QStringLiteral("La scansione non è andata a buon fine.\n\nControllare lo scanner e riprovare.");
}

namespace Scanner::Prova {
// Locked because the worker reads this list in scegli on its own thread. Each call replaces the
// whole list, and the options apply only to devices opened afterwards.
void impostaOpzioni(const QList<QPair<QByteArray, QVariant>> &opzioni)
{
    const QMutexLocker blocco(&mutexOpzioniDiProva());
    opzioniDiProva() = opzioni;
}
} // namespace Scanner::Prova
