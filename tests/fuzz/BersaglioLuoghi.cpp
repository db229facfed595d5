#include "Bersagli.h"

#include "places/DataViaggio.h"
#include "places/FileLuoghi.h"
#include "places/IndirizzoLuogo.h"
#include "places/LuoghiCollezione.h"
#include "places/TitoloLuogo.h"
#include "store/Codifica1252.h"

#include <cmath>

// The first byte chooses the reader: 0, the places file beside a catalogue;
// 1, a card's title as a record stores it; 2, an address, a postmark and a date.
int bersaglioLuoghi(const std::uint8_t *dati, std::size_t dimensione)
{
    if (dimensione == 0)
        return 0;
    const char *byte = reinterpret_cast<const char *>(dati + 1);
    const qsizetype quanti = qsizetype(dimensione - 1);
    if (dati[0] % 3 == 0) {
        const FileLuoghi::Scelte tutte = FileLuoghi::scelteDaTesto(QByteArray(byte, quanti));
        const FileLuoghi::Scelte rilette = FileLuoghi::scelteDaTesto(FileLuoghi::testoDi(tutte));
        for (const FileLuoghi::Ruolo ruolo :
             {FileLuoghi::Ruolo::Raffigurato, FileLuoghi::Ruolo::Mittente, FileLuoghi::Ruolo::Destinatario}) {
            const QHash<qint64, Luogo> &scelte = tutte.di(ruolo);
            for (auto it = scelte.cbegin(); it != scelte.cend(); ++it) {
                pretendi(it.key() > 0, "posizione da 1");
                pretendi(std::abs(it->lat) <= 90 && std::abs(it->lon) <= 180, "sulla Terra");
                pretendi(!it->nome.isEmpty(), "con un nome");
            }
            const QHash<qint64, Luogo> &riletto = rilette.di(ruolo);
            pretendi(riletto.size() == scelte.size(), "riscritte, tornano tutte");
            for (auto it = scelte.cbegin(); it != scelte.cend(); ++it) {
                const Luogo &r = riletto.value(it.key());
                pretendi(r.nome == it->nome.simplified() || r.nome == it->nome, "stesso nome");
                pretendi(std::abs(r.lat - it->lat) < 1e-5 && std::abs(r.lon - it->lon) < 1e-5, "stesso punto");
            }
        }
        return 0;
    }
    if (dati[0] % 3 == 2) {
        const QString testo = Codifica1252::decodifica(byte, int(std::min<qsizetype>(quanti, 120)));
        for (const Scelta &s : {sceltaDellIndirizzo(testo), sceltaDelTimbro(testo)})
            pretendi(s.indice >= 0 || !s.incerto, "incerto solo un luogo trovato");
        const int anno = annoDellaData(testo);
        pretendi(anno == 0 || (anno >= 1840 && anno <= 2099), "un anno possibile");
        return 0;
    }
    // The head a reading of the catalogue cuts on the stored bytes is the head
    // the title gives once decoded.
    const qsizetype lunghezza = std::min<qsizetype>(quanti, 120);
    const QString titolo = Codifica1252::decodifica(byte, int(lunghezza));
    const PartiTitolo intero = partiDelTitolo(titolo);
    const qsizetype fine = fineTestaByte(QByteArrayView(byte, lunghezza));
    const PartiTitolo testa = partiDelTitolo(Codifica1252::decodifica(byte, int(fine)));
    if (!testa.principale.isEmpty())
        pretendi(testa.principale == intero.principale && testa.indizio == intero.indizio, "stessa testa");
    bool incerto = false;
    const std::optional<Luogo> luogo = luogoDelTitolo(titolo, &incerto);
    pretendi(luogo || !incerto, "incerto solo un luogo trovato");
    return 0;
}
