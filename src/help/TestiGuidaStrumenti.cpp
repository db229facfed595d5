/*
 * Builds the eleven help topics for the tool windows. Each function returns a new ArgomentoGuida
 * brace-initialised from a title and a list of QStringLiteral paragraphs. None of them caches
 * anything, calls another or shares state. tuttiGliArgomenti in TestiGuida.cpp lists them after
 * the four core topics, and the catalogue paragraphs there read argomentoBackup's title each time
 * they are built. Window names, button labels and messages sit inside the strings as literal text
 * with no arg step, so the ellipses in quoted messages are printed as they stand.
 */
#include "TestiGuida.h"

// The topics of the windows that bring cards in, browse them, keep them safe
// and count them: what each window is for, its steps and buttons in order,
// then what can go wrong and what its messages mean.

ArgomentoGuida argomentoImportazione()
{
    // Six paragraphs: what the import window adds and where it opens, choosing the file and
    // pairing columns with fields, the preview and warnings, the Importa confirmation and result,
    // the all-or-nothing failure, then files that cannot be read. The figures and rules the text
    // states are written into these strings as plain text and have to be kept in step with the
    // window by hand. Examples are the first 50 preview rows, untitled rows left out, and the
    // XLSX, ODS and CSV formats. The first paragraph names the export button, whose file the
    // import accepts.
    return {
        QStringLiteral("Importazione di schede da un foglio di calcolo"),
        {
            QStringLiteral(
                "La finestra Importa schede nell'archivio consente di aggiungere in una sola volta al catalogo aperto tutte le cartoline descritte in un foglio di calcolo (formati XLSX e ODS), in un file CSV o nel file creato dal pulsante Esporta archivio. Si apre dalla schermata dell'archivio con il pulsante che importa schede da un foglio di calcolo o da un file CSV. Le schede importate vengono aggiunte in coda a quelle già presenti, che non vengono modificate."),
            QStringLiteral(
                "Per prima cosa bisogna premere il pulsante Scegli file... e selezionare il file da importare. Il nome del file scelto appare accanto al pulsante e la tabella Colonne del file e campi della scheda elenca ogni colonna del file con il campo della scheda in cui finirà il suo contenuto. Il programma riconosce da sé le intestazioni che corrispondono ai nomi dei campi; per cambiare un abbinamento basta fare clic sulla casella Campo e scegliere un altro campo, oppure (nessuno) per ignorare la colonna. Le colonne Foto fronte e Foto retro possono indicare il file della foto di ciascuna cartolina."),
            QStringLiteral(
                "La tabella Anteprima mostra le prime 50 schede così come saranno registrate, mentre l'elenco Avvisi riporta, riga per riga, le righe che non saranno importate e quelle che saranno modificate: una riga senza titolo non viene importata, un testo più lungo del campo viene troncato, un importo non valido viene corretto e una foto che non esiste o non è un'immagine leggibile viene tralasciata. Sotto l'anteprima si legge il numero delle schede da importare e quello degli avvisi."),
            QStringLiteral("Il pulsante Importa chiede conferma con il messaggio \"Si vogliono aggiungere ... schede all'archivio?\" e avvia l'importazione, di cui mostra l'avanzamento. Al termine appare il messaggio \"Importazione completata\" con il numero delle schede aggiunte. Il pulsante Annulla chiude la finestra senza importare nulla."),
            QStringLiteral(
                "L'importazione avviene per intero o non avviene affatto: se qualcosa va storto, ad esempio perché il disco è pieno, appare il messaggio \"Attenzione: l'importazione non è andata a buon fine. L'archivio non è stato modificato.\" e il catalogo resta esattamente com'era. Se si preme Importa prima di aver scelto un file, il programma invita a scegliere prima il file da importare; se nessuna riga ha il titolo, avverte che non ci sono schede da importare."),
            QStringLiteral(
                "Un file vuoto, danneggiato o che non è un foglio di calcolo né un file CSV viene segnalato con un messaggio che inizia con \"Attenzione: il file scelto\". I file nel vecchio formato binario di Excel (XLS) non possono essere letti: bisogna salvarli in formato XLSX, ODS o CSV con il proprio programma di fogli di calcolo e ripetere l'importazione."),
        }};
}

// Scanner topic, six paragraphs in the order the window is used: opening, choosing scanner and
// resolution, preview and outline correction with single capture, the several-card mode, the list
// of waiting pairs, and the status messages. The third paragraph covers both normal capture and
// the fallback when no card is found, so it is the one to edit for changes to outline handling.
ArgomentoGuida argomentoScanner()
{
    // The limit of 8 cards on the glass is written twice, in the first and fourth paragraphs, so
    // changing it needs both edits. The second paragraph gives 300 dpi as the suggestion for most
    // cards. Three messages are quoted in escaped double quotes: the discard confirmation in the
    // fifth paragraph, and the no-scanner and no-card-found notices in the sixth. The Acquisizioni
    // folder is named in the third to sixth paragraphs as one and the same folder.
    return {
        QStringLiteral("Acquisizione delle cartoline con lo scanner"),
        {
            QStringLiteral(
                "La finestra Acquisizione da scanner consente di acquisire il fronte o il retro di una cartolina direttamente dallo scanner, oppure di acquisire in una sola volta fino a 8 cartoline appoggiate sul piano, con i fronti e poi i retri. Si apre dalla schermata dell'archivio con i pulsanti dello scanner posti sotto la foto del fronte e sotto quella del retro. Il programma individua da sé ogni cartolina sulla scansione, la raddrizza e ne ritaglia i bordi."),
            QStringLiteral(
                "All'apertura il programma cerca gli scanner collegati e li elenca nella casella Scanner; il pulsante Aggiorna ripete la ricerca, ad esempio dopo aver acceso lo scanner. Nella casella Risoluzione si sceglie la qualità dell'acquisizione: 300 dpi sono adatti alla maggior parte delle cartoline."),
            QStringLiteral(
                "Il pulsante Anteprima esegue una scansione veloce e mostra, a sinistra, le cartoline trovate sul piano circondate da un contorno numerato. Se un contorno non segue bene i bordi della cartolina, lo si può correggere trascinandone un angolo con il mouse: ogni contorno ha le sue maniglie, appena dentro gli angoli, così che due cartoline che si toccano si correggono una alla volta. Un contorno sbagliato si elimina facendovi clic sopra e premendo il tasto Canc, oppure con la voce Elimina contorno del menu che appare facendo clic con il tasto destro del mouse. Per una cartolina non trovata si traccia con il mouse un rettangolo intorno ad essa: il contorno si adatta da sé ai bordi diritti della cartolina, anche se è un po' inclinata. I contorni che saranno acquisiti sono a tratto pieno, con il numero su un cerchio colorato, gli altri sono tratteggiati, e il riquadro sotto i pulsanti dice quali cartoline saranno acquisite: per una sola cartolina, la più grande. Il pulsante Acquisisci esegue la scansione definitiva e porta la foto nella scheda: nel riquadro del fronte o del retro, a seconda del pulsante da cui si è aperta la finestra. Se la scheda è nuova, la foto resta anche nella cartella Acquisizioni finché non si salva una scheda che la contiene: se si passa a un'altra scheda senza salvare, la foto non va persa e viene proposta alla nuova scheda. Se non viene trovata alcuna cartolina, la scansione resta nell'anteprima: si traccia con il mouse un rettangolo intorno alla cartolina, se ne correggono gli angoli se serve e si preme Acquisisci. L'intero piano dello scanner viene acquisito soltanto spuntando la casella Tutto il piano. Il pulsante Annulla chiude la finestra senza acquisire nulla."),
            QStringLiteral(
                "Spuntando la casella Più cartoline sul piano si acquisisce una serie di cartoline. Si appoggiano fino a 8 cartoline sul piano con il fronte sul vetro e si preme Acquisisci i fronti; poi si gira ogni cartolina sul posto, senza spostarla, e si preme Acquisisci i retri. Il programma abbina ogni retro al suo fronte in base alla posizione sul piano. Le coppie di foto così ottenute vengono conservate nella cartella Acquisizioni e ogni nuova scheda ne propone le foto, finché la cartella non sarà vuota; la coppia viene tolta dalla cartella quando si salva la scheda che la contiene."),
            QStringLiteral(
                "L'elenco Coppie in attesa nella cartella Acquisizioni mostra le coppie non ancora usate in una scheda, con la scritta (senza retro) quando manca il retro: se i retri acquisiti sono meno dei fronti, la finestra indica i posti sul piano rimasti senza retro. Il pulsante Ruota coppia gira di 90 gradi le foto della coppia selezionata, ad esempio per una cartolina verticale. Il pulsante Scarta coppia elimina la coppia selezionata, dopo aver chiesto conferma con il messaggio \"Scartare la coppia di foto selezionata?\"."),
            QStringLiteral(
                "Il riquadro sotto i pulsanti descrive in ogni momento che cosa sta facendo lo scanner. Se appare la scritta \"Nessuno scanner trovato\", bisogna collegare e accendere lo scanner e premere Aggiorna. I messaggi dello scanner indicano il rimedio: lo scanner è occupato da un altro programma, segnala un inceppamento, ha il coperchio aperto o non risponde perché è stato scollegato o spento. Il messaggio \"Nessuna cartolina trovata sul piano dello scanner.\" invita a controllare la posizione delle cartoline; se le foto non possono essere scritte nella cartella Acquisizioni, bisogna controllare lo spazio libero su disco e riprovare."),
        }};
}

// Webcam topic, four paragraphs: purpose and where the window opens, starting and capturing,
// bringing the photo into the card or saving it, and the two failure messages. The first paragraph
// says the same window also serves the duplicate search, which the browse-and-duplicates topic
// describes under its webcam search button.
ArgomentoGuida argomentoWebCam()
{
    // Buttons are named in the order they are pressed: Accendi webcam, Cattura foto, then Importa
    // foto in scheda or Salva foto su disco, with Annulla last. The two messages in the fourth
    // paragraph are quoted with their final full stop, each followed by its remedy. The editor's
    // photo paragraph in TestiGuida.cpp also walks through Accendi webcam, Cattura foto and
    // Importa foto by name, so a relabelled button needs an edit there too.
    return {
        QStringLiteral("Cattura delle foto con la webcam"),
        {
            QStringLiteral(
                "La finestra Cattura foto con webcam consente di fotografare il fronte o il retro di una cartolina con la webcam del computer e di portare la foto nella scheda. Si apre dalla schermata dell'archivio con il pulsante della webcam posto sotto il riquadro della foto; la stessa finestra si usa anche per cercare una cartolina fra i doppioni."),
            QStringLiteral(
                "Il pulsante Accendi webcam avvia la ripresa, che appare nel riquadro a sinistra; il pulsante Spegni webcam la interrompe. Posizionata la cartolina davanti all'obiettivo, il pulsante Cattura foto fissa l'immagine nel riquadro a destra. Se la foto non è riuscita, basta premere di nuovo Cattura foto."),
            QStringLiteral(
                "Il pulsante Importa foto in scheda porta la foto catturata nel riquadro del fronte o del retro della scheda e chiude la finestra. Il pulsante Salva foto su disco consente di conservare la foto in un file JPEG a parte. Il pulsante Annulla chiude la finestra senza modificare la scheda."),
            QStringLiteral(
                "Se nel riquadro appare la scritta \"Nessuna webcam collegata.\", bisogna collegare la webcam e riaprire la finestra. La scritta \"Impossibile avviare la webcam.\" indica che la webcam è in uso da un altro programma o non risponde: chiudere l'altro programma o ricollegare la webcam e premere di nuovo Accendi webcam."),
        }};
}

// One topic for two windows. The first two paragraphs cover the thumbnail browser, the next two
// the duplicate finder and its threshold, the fifth the check against the collection before
// buying, and the sixth the messages. Other topics point here by window name. The multi-edit and
// publishing topics open windows from Sfoglia le cartoline, the map opens it on a circle's cards,
// and the series topic mentions Ce l'ho già?.
ArgomentoGuida argomentoSfogliaDoppioni()
{
    // The threshold paragraph states a default of 12 and a maximum of 16 differing bits: a low
    // value groups only near-identical photos, a high one also groups merely similar ones. The
    // fifth paragraph gives the ranking of search results. Bold matches whose details and tones
    // agree come first, led by the card that fills the photo, followed by the merely similar ones.
    // Both are descriptions only, since this function computes nothing. The apostrophe in Ce l'ho
    // già? needs no escape in a double-quoted literal, unlike the quotation marks around messages.
    return {QStringLiteral("Sfoglia le cartoline e trova i doppioni"),
            {
                QStringLiteral(
                    "La finestra Sfoglia le cartoline mostra le miniature dei fronti di tutte le cartoline dell'archivio, ciascuna con il suo titolo, per ritrovare a colpo d'occhio il pezzo cercato. Si apre dalla schermata dell'archivio con il pulsante che sfoglia le cartoline attraverso le loro immagini. La prima apertura di un archivio grande richiede qualche istante per preparare le miniature, che vengono poi conservate e riutilizzate."),
                QStringLiteral(
                    "Nella casella Titolo contiene si può scrivere una parte del titolo per mostrare solo le cartoline corrispondenti; la casella Mostra il retro sostituisce le miniature dei fronti con quelle dei retri. Un doppio clic su una miniatura, o il tasto Invio, porta la scheda di quella cartolina nella schermata dell'archivio. In basso si legge quante cartoline sono mostrate e quante foto illeggibili sono state saltate. Il pulsante Chiudi chiude la finestra."),
                QStringLiteral(
                    "La finestra Cartoline doppie confronta le foto dei fronti di tutte le cartoline dell'archivio e raccoglie in gruppi quelle che con ogni probabilità sono la stessa cartolina, anche se fotografate o acquisite in momenti diversi. Si apre dalla schermata dell'archivio con il pulsante che trova le cartoline doppie. Ogni gruppo indica quante cartoline contiene e perché sono state accostate: perché hanno gli stessi dati o per la somiglianza delle foto."),
                QStringLiteral("La casella Soglia di somiglianza (bit diversi) regola quanto due foto possono differire per essere considerate doppioni: con un valore basso vengono proposti solo i doppioni quasi identici, con un valore alto anche le cartoline soltanto simili. Il valore proposto è 12, il massimo 16. Le copie ritagliate, ruotate o fotografate di sbieco sono ritrovate anche a soglia bassa, perché i particolari delle due foto (angoli, contorni, dettagli) vengono confrontati uno per uno e poi le due foto, sovrapposte, devono coincidere nelle luci, nelle ombre e nei colori; due vedute disegnate nello stesso stile, con la stessa cornice o la stessa scritta, non bastano a fare un doppione, e due cartoline diverse della stessa veduta restano separate, perché ciascuna mostra una parte del panorama che l'altra non ha. Un doppio clic su una cartolina del gruppo ne porta la scheda nella schermata dell'archivio."),
                QStringLiteral(
                    "La parte Ce l'ho già? serve a sapere, prima di un acquisto, se una cartolina è già in collezione. Il pulsante Cerca da una foto... confronta con l'archivio la foto scelta dal disco, il pulsante Cerca dalla webcam... quella catturata con la webcam; l'elenco mostra le cartoline più simili con la loro miniatura e la percentuale di somiglianza, e un doppio clic ne apre la scheda. In cima e in grassetto compaiono le cartoline i cui particolari coincidono con quelli della foto, anche se scattata a mano, ruotata o di sbieco, e che sovrapposte alla foto coincidono anche nelle luci, nelle ombre e nei colori; prima fra tutte quella che riempie la foto, non una cartolina che ne mostra soltanto un particolare. Una cartolina fotografata appoggiata su un tavolo viene ritagliata dallo sfondo e raddrizzata prima del confronto: conviene che intorno alla cartolina si veda un po' di tavolo, di un colore uniforme. Seguono, come semplice indicazione, quelle soltanto simili nell'insieme."),
                QStringLiteral(
                    "Il messaggio \"Impossibile leggere la foto scelta: non è un'immagine valida.\" indica che il file scelto non è una foto; il messaggio \"Nessuna cartolina dell'archivio ha una foto da confrontare.\" indica che nessuna scheda ha la foto del fronte. Le cartoline senza foto del fronte e le foto illeggibili non partecipano al confronto e sono contate nella riga in basso."),
            }};
}

// Eight paragraphs over three features: the multi-card edit window (opening, field rows, summary,
// apply), the per-card history window, the undo button of the archive screen, then the edit's
// validation warnings and the general messages. The undo in the sixth paragraph is the one the
// reading topic's last paragraph relies on to reverse accepted readings in one step.
ArgomentoGuida argomentoModificaStorico()
{
    // By the replace rule the second paragraph states, an empty Testo da sostituire makes the new
    // value replace the whole field. Text there instead gets each case-sensitive occurrence
    // replaced while the rest stays, so replacing "Ed." by "Edizioni" turns "Ed. Traldi" into
    // "Edizioni Traldi". An empty new value deletes the text. The summary is said to show the
    // first five cards. The undo is said to stop at additions and backup restores without reaching
    // earlier edits.
    return {
        QStringLiteral("Modifica di più schede e storico delle modifiche"),
        {
            QStringLiteral(
                "La finestra Modifica di più schede consente di cambiare in una sola volta uno o più campi di tutte le schede scelte, ad esempio per correggere il nome di un editore scritto in modi diversi o per mettere in vendita un gruppo di cartoline. Si apre con il pulsante Modifica le schede selezionate... della finestra di ricerca e dell'elenco delle cartoline in vendita, dopo averne selezionato le righe, oppure con la voce Modifica le schede selezionate... del menu che appare facendo clic con il tasto destro del mouse sulle miniature selezionate nella finestra Sfoglia le cartoline. Per selezionare più righe o più miniature si tiene premuto il tasto Ctrl, o il tasto Maiusc per un intervallo, mentre si fa clic."),
            QStringLiteral(
                "Ogni riga della finestra corrisponde a un campo della scheda. Per modificare un campo si spunta la sua casella nella colonna Campo da modificare e si scrive il nuovo contenuto nella colonna Nuovo valore; scrivendo in una riga, la sua casella si spunta da sé. Se la colonna Testo da sostituire (vuoto: tutto il valore) resta vuota, il nuovo valore prende il posto dell'intero contenuto del campo; se invece vi si scrive un testo, soltanto quel testo viene sostituito dal nuovo valore, ovunque compaia nel campo e rispettando maiuscole e minuscole, mentre il resto del campo non cambia. Con il nuovo valore vuoto il testo da sostituire viene cancellato. L'ultima riga, In vendita, consente di scegliere Sì o No per tutte le schede. I campi non spuntati restano come sono."),
            QStringLiteral(
                "Il riquadro sotto i campi riassume la modifica mentre la si prepara: indica quante schede sono selezionate e quante saranno modificate, e mostra per le prime cinque il numero, il titolo e i campi come diventeranno. Finché nessun campo è spuntato vi si legge l'invito \"Spunta i campi da modificare.\". Le schede in cui i campi spuntati hanno già il valore voluto non vengono toccate."),
            QStringLiteral(
                "Il pulsante Applica chiede conferma con il messaggio \"Verranno modificate ... schede. Confermi la modifica?\" e salva la modifica in tutte le schede; al termine appare il messaggio \"Le modifiche sono state salvate in ... schede.\", la finestra si chiude e l'elenco da cui è stata aperta viene aggiornato. Il pulsante Annulla chiude la finestra senza modificare nulla."),
            QStringLiteral(
                "Ogni salvataggio di una scheda e ogni modifica di più schede vengono registrati nello storico dell'archivio, insieme alle importazioni, ai ripristini da backup e agli annullamenti. La finestra Storico della scheda si apre dalla schermata dell'archivio con il pulsante che visualizza lo storico delle modifiche della scheda corrente. Sopra la tabella si leggono il numero della scheda e quante modifiche sono registrate; la tabella le elenca dalla più recente, con la data e l'ora, il tipo di modifica, il numero della modifica, il campo, il valore precedente e il nuovo valore. Il pulsante Chiudi chiude la finestra."),
            QStringLiteral(
                "Il pulsante Annulla l'ultima modifica della schermata dell'archivio annulla l'ultima modifica registrata nell'archivio, che sia il salvataggio di una scheda o la modifica di più schede. Il programma chiede conferma con il messaggio \"Verrà annullata l'ultima modifica: ... Confermi?\", che indica la modifica, i campi interessati, la data e l'ora, e riporta poi le schede esattamente com'erano; al termine appare il messaggio \"La modifica è stata annullata.\". Anche l'annullamento compare nello storico, e premendo di nuovo il pulsante si annulla la modifica precedente. Le schede aggiunte, con un'importazione o salvando una scheda nuova, e un ripristino da backup non si possono annullare: se l'ultima modifica è una di queste, il programma lo spiega e non annulla nulla, nemmeno le modifiche precedenti."),
            QStringLiteral(
                "Se un nuovo valore supera la lunghezza del campo, il riepilogo mostra il messaggio \"Attenzione: il campo ... supererebbe la lunghezza massima di ... caratteri.\", con il numero della scheda interessata; se la modifica lascerebbe vuoto un campo obbligatorio, come il titolo o la tipologia, mostra lo stesso avviso che appare al salvataggio di una scheda. In entrambi i casi il pulsante Applica resta disattivato finché la modifica non viene corretta. Se al momento di salvare la modifica non è più possibile, perché nel frattempo un'altra copia del programma ha cambiato una delle schede, la modifica non viene salvata in nessuna scheda e appare lo stesso avviso, con il numero della scheda che la impedisce."),
            QStringLiteral("Il messaggio \"Seleziona prima le schede da modificare.\" appare se si chiede di modificare le schede selezionate senza averne selezionata alcuna. Il messaggio \"La scheda corrente non è ancora stata salvata in archivio: non ha uno storico.\" indica che la scheda mostrata è nuova. Il messaggio \"Non ci sono modifiche da annullare.\" indica che lo storico non contiene modifiche da annullare; il messaggio \"Attenzione: la scheda ... è stata modificata dopo questa modifica. L'annullamento non è stato eseguito.\" indica che una scheda è cambiata in seguito, e l'archivio resta com'era. Se l'archivio o il suo storico non possono essere letti o scritti, appare il messaggio di errore di accesso all'archivio e nulla viene modificato."),
        }};
}

// Six paragraphs: the purpose of the three publishing windows, then contact sheets, the exchange
// list, the web gallery, the pocket catalogue written beside the gallery, and the messages. The
// exchange list and one route to the contact sheets start from the duplicates window described in
// the browse-and-duplicates topic. The pocket catalogue includes the wanted list from the series
// topic.
ArgomentoGuida argomentoPubblica()
{
    // Literal figures and names here are the contact-sheet layouts of 2 x 4, 3 x 5 and 4 x 6 cards
    // per A4 page, the page header example Pagina 2 di 24, and the file names index.html and
    // tascabile.html. The gallery paragraph lists the fields held back until ticked, because they
    // are personal data. It also lists the formats written beside the pages: IIIF manifests, a
    // Dublin Core CSV and XMP in photos. The label Lista scambi.... has a fourth dot because the
    // sentence's full stop follows the label's ellipsis.
    return {
        QStringLiteral("Fogli di contatto, lista scambi e galleria web"),
        {
            QStringLiteral(
                "Queste finestre preparano la collezione per le fiere e per il web. I fogli di contatto stampano le cartoline con le loro foto, più cartoline per pagina, da portare con sé per non acquistare due volte la stessa cartolina. La lista scambi elenca le copie doppie da scambiare. La galleria web crea una cartella di pagine web che mostrano la collezione, da consultare anche senza collegamento a Internet o da pubblicare su un sito."),
            QStringLiteral(
                "La finestra Fogli di contatto si apre con il pulsante Fogli di contatto... della finestra di ricerca e dell'elenco delle cartoline in vendita, per le cartoline delle righe selezionate o, se nessuna riga è selezionata, per tutte quelle dell'elenco, nell'ordine dell'elenco; con la voce Fogli di contatto... del menu che appare facendo clic con il tasto destro del mouse sulle miniature selezionate nella finestra Sfoglia le cartoline; e con il pulsante Fogli di contatto... della finestra Cartoline doppie, per le cartoline dei gruppi di doppioni. Nella casella Impaginazione si sceglie quante cartoline stampare su ogni pagina A4: 2 x 4, 3 x 5 o 4 x 6. Spuntando Fronte e retro affiancati si stampa il retro accanto al fronte; spuntando Valore stimato sotto ogni cartolina si stampa anche il valore. Sotto ogni foto compaiono il numero della scheda e il titolo. In cima a ogni pagina si leggono il nome dell'archivio, l'elenco da cui vengono le cartoline e il numero della pagina, come Pagina 2 di 24, così che i fogli sciolti sul tavolo di una fiera si rimettono in ordine facilmente. Il pulsante Anteprima mostra le pagine sullo schermo (con molte pagine una finestra ne mostra la preparazione, e il suo pulsante Annulla rinuncia all'anteprima), il pulsante Stampa le invia alla stampante e il pulsante Salva PDF... le salva in un documento PDF e, al termine, indica il file in cui le ha salvate; il pulsante Chiudi chiude la finestra."),
            QStringLiteral(
                "La finestra Lista scambi si apre dalla finestra Cartoline doppie con il pulsante Lista scambi.... Di ogni gruppo di doppioni si tiene la copia spuntata nella finestra Cartoline doppie (all'inizio la cartolina di riferimento del gruppo); tutte le altre copie entrano nella lista, con titolo, editore, anno e stato di conservazione. Spuntando Aggiungi le cartoline in vendita vi entrano anche le cartoline segnate in vendita. Il pulsante Stampa stampa la lista, il pulsante Esporta in Excel... la salva come foglio di calcolo."),
            QStringLiteral(
                "La finestra Galleria web si apre dalla schermata dell'archivio con il pulsante che pubblica la collezione come galleria di pagine web. Con il pulsante Sfoglia... si sceglie la cartella in cui creare la galleria, nella casella Titolo se ne scrive il titolo e nell'elenco Campi pubblicati su ogni pagina si spuntano i campi da mostrare: i nomi del mittente e del destinatario, gli indirizzi e il testo del messaggio restano esclusi finché non vengono spuntati, perché sono dati personali. Il valore stimato appare in euro, come nel resto del programma. Pubblica anche il retro aggiunge la foto del retro a ogni pagina; Sfoca l'indirizzo sul retro (la metà destra) rende illeggibile l'indirizzo nelle copie pubblicate, senza cambiare le foto dell'archivio. Il pulsante Crea la galleria scrive la pagina index.html, con tutte le cartoline e un filtro per titolo, e una pagina per ogni cartolina. Accanto alle pagine, con gli stessi campi spuntati e nient'altro, la galleria contiene i formati di studiosi e archivi: nella cartella iiif un manifesto IIIF per ogni cartolina, con il fronte e il retro, e la collezione che li raccoglie, da aprire in qualunque visualizzatore IIIF; una tabella Dublin Core in formato CSV, una riga per cartolina, da importare nei sistemi di gestione delle collezioni; e nelle foto pubblicate i dati XMP (titolo, editore, anno e, quando la mappa lo conosce con certezza, il luogo raffigurato). Nella casella Indirizzo web si scrive l'indirizzo completo del sito da cui la cartella sarà pubblicata: i manifesti e la tabella indicano le cartoline a partire da lì; se resta vuota, usano l'indirizzo della cartella sul disco. Il pulsante Annulla della finestra di avanzamento interrompe il lavoro. Al termine il programma propone di aprire la galleria nel browser."),
            QStringLiteral(
                "Il pulsante Catalogo tascabile scrive nella stessa cartella il file tascabile.html: un solo file, da copiare sul telefono e da aprire anche senza collegamento a Internet, con le cartoline possedute (con i soli campi spuntati per la galleria) e la lista delle cartoline cercate. La casella di ricerca in cima alla pagina risponde mentre si scrive, per titolo, editore e numero. Spuntando Miniature nel catalogo tascabile vi entrano anche piccole foto delle cartoline."),
            QStringLiteral(
                "Il messaggio \"Indicare la cartella in cui creare la galleria.\" appare se non è stata scelta la cartella. Se la cartella scelta contiene già altri file, il programma chiede conferma con il messaggio \"La cartella scelta non è vuota. Creare ugualmente la galleria al suo interno?\". Il messaggio \"Impossibile scrivere ...\" indica che un file o una cartella non possono essere scritti: bisogna accertarsi di possedere i privilegi di scrittura nella cartella scelta e di avere spazio libero su disco, poi riprovare. Se l'archivio non può essere letto, appare il messaggio di errore di accesso all'archivio e nulla viene scritto."),
        }};
}

// Backup topic, five paragraphs: automatic versions and how many are kept, the window and its
// folder, backing up now, restoring into a new archive, and the messages. Its title is also read
// by the catalogue paragraphs in TestiGuida.cpp.
ArgomentoGuida argomentoBackup()
{
    // The retention rule is given as three figures: the last 10 versions, the newest of each day
    // for 30 days, and the newest of each month for 12 months. The title on this line is inserted
    // by arg into the catalogue's data-folder paragraph as the chapter to read, so renaming it
    // renames that reference in both the start and catalogue topics. The manifest message in the
    // fifth paragraph is quoted in lower case because it continues a sentence.
    return {QStringLiteral("Backup e ripristino degli archivi"),
            {
                QStringLiteral(
                    "Vestaluria Pro conserva da sé le copie di sicurezza degli archivi di cartoline. Ogni volta che si chiude un archivio modificato, e alla chiusura del programma, ne viene salvata una nuova versione nella cartella di backup, insieme a una copia delle foto e dei file allegati. Delle versioni di ogni archivio vengono tenute le ultime 10, la più recente di ogni giorno degli ultimi 30 giorni e la più recente di ogni mese degli ultimi 12 mesi."),
                QStringLiteral(
                    "La finestra Backup e ripristino si apre dalla schermata di partenza con l'icona del backup. In alto è indicata la cartella di backup, che all'inizio è la cartella Backup all'interno della cartella dei dati del programma; il pulsante Cambia cartella... consente di sceglierne un'altra, ad esempio su un hard disk esterno o su una chiavetta USB, così che le copie siano al sicuro anche se si guasta il computer."),
                QStringLiteral(
                    "Il pulsante Esegui il backup ora salva subito una versione di tutti gli archivi di cartoline; accanto al pulsante si legge Backup in corso... e poi Backup concluso. L'elenco Versioni salvate degli archivi mostra, per ogni archivio, le versioni conservate con la data, l'ora e il numero di schede."),
                QStringLiteral(
                    "Per ripristinare una versione bisogna selezionarla nell'elenco, premere il pulsante Ripristina... e indicare il nome del nuovo archivio di cartoline in cui ripristinarla. La versione non sostituisce mai l'archivio esistente: viene creato un nuovo archivio, con le sue foto e i suoi allegati, che si apre come tutti gli altri dalla finestra Apri archivio esistente. Il pulsante Chiudi chiude la finestra."),
                QStringLiteral(
                    "Se la cartella indicata non può essere usata, il programma invita ad accertarsi che sia scrivibile e che il supporto esterno sia collegato. Se si preme Ripristina senza aver selezionato una versione, il programma chiede di selezionarla prima; se il nome scelto per l'archivio ripristinato è già stato utilizzato, bisogna indicarne un altro. Il messaggio \"la versione selezionata non corrisponde più al suo manifesto\" indica che la copia è stata alterata o danneggiata: in questo caso bisogna scegliere un'altra versione."),
            }};
}

// Statistics topic, four paragraphs: what the window shows and where it opens, the totals and
// chart pages, the print and save buttons, and the two failure messages.
ArgomentoGuida argomentoStatistiche()
{
    // The chart pages are listed as decade of issue, type, publisher (the 15 most frequent), state
    // of preservation and rarity, with 15 written here as plain text. The third paragraph says
    // Stampa and Salva grafici become active once the count finishes, after the progress line the
    // first paragraph mentions. The save failure message is quoted with its Attenzione prefix, in
    // the same form as the import topic's file messages.
    return {
        QStringLiteral("Statistiche della collezione"),
        {
            QStringLiteral(
                "La finestra Statistiche della collezione riassume in cifre e in grafici il contenuto dell'archivio aperto. Si apre dalla schermata dell'archivio con il pulsante delle statistiche. Mentre il programma legge le schede, sotto i totali si legge l'avanzamento del calcolo."),
            QStringLiteral(
                "A sinistra sono riportati i totali della collezione: il numero delle schede, quante hanno la foto del fronte e quella del retro, quante sono in vendita, il valore stimato totale e il valore delle cartoline in vendita. A destra, una pagina per ciascun argomento mostra un grafico e la tabella dei valori: le schede per decennio di emissione, per tipologia, per editore (i 15 più presenti), per stato di conservazione e per rarità."),
            QStringLiteral(
                "Il pulsante Stampa prepara una pagina con i totali e i grafici e la invia alla stampante. Il pulsante Salva grafici salva i grafici in un'immagine PNG o in un disegno vettoriale SVG, adatto alla stampa in grande formato. Il pulsante Chiudi chiude la finestra. I pulsanti Stampa e Salva grafici si attivano al termine del calcolo."),
            QStringLiteral(
                "Se l'archivio non può essere letto, appare il messaggio di errore di lettura del programma e le statistiche non vengono mostrate. Se i grafici non possono essere salvati, appare il messaggio \"Attenzione: il sistema non permette di salvare i grafici.\", che invita ad accertarsi che la cartella scelta esista e sia scrivibile."),
        }};
}

// Map topic, six paragraphs: how a place is read from the title, clustered circles and navigation,
// place search and manual placing, the journeys view, saving, printing and the data credits, then
// the messages.
ArgomentoGuida argomentoMappa()
{
    // Title parsing is given by example: the name before " - " or a comma, as in "ROMA - Piazza di
    // Spagna", or after "Saluti da", "Ricordo di" or "Veduta di", with old names such as Girgenti
    // for Agrigento. The journeys paragraph lists the address and date forms read and a cap of 500
    // drawn arcs. The fifth paragraph credits the base map and the place names with their
    // licences. The place file beside the archive is named in the third and fourth paragraphs and
    // again in the reading topic.
    return {
        QStringLiteral("Mappa della collezione"),
        {
            QStringLiteral(
                "La finestra Mappa della collezione mostra su una carta geografica i luoghi raffigurati dalle cartoline dell'archivio aperto. Si apre dalla schermata dell'archivio con il pulsante della mappa, accanto alla striscia dei suggerimenti. Il luogo di ogni cartolina si ricava dal titolo: il nome scritto prima di \" - \" o della virgola, come in \"ROMA - Piazza di Spagna\", oppure dopo \"Saluti da\", \"Ricordo di\" o \"Veduta di\". Sono riconosciuti anche i nomi antichi, come Girgenti per Agrigento. Mentre il programma legge le schede, in basso si legge l'avanzamento; il pulsante Annulla interrompe la ricerca. La mappa funziona senza collegamento a Internet."),
            QStringLiteral(
                "Ogni cerchio rosso raccoglie le cartoline di un luogo e dei luoghi vicini, con il loro numero. Accanto al cerchio si legge il nome del luogo principale, seguito da \"e dintorni\" quando il cerchio raccoglie anche altri luoghi, come \"Milano e dintorni\". Allontanando la mappa i cerchi vicini si uniscono, avvicinandola si separano. Si ingrandisce e si rimpicciolisce con la rotellina del mouse, con due dita sul touchpad o con i tasti + e -; si sposta la mappa trascinandola con il mouse o con i tasti freccia. Un cerchio arancione, o un anello arancione tratteggiato, indica cartoline collocate per ipotesi, da verificare. Facendo clic su un cerchio si apre la finestra Sfoglia le cartoline con le sole cartoline di quel cerchio."),
            QStringLiteral(
                "Nella casella Cerca un luogo si scrive il nome di una località: l'elenco sotto propone i luoghi che cominciano così, prima quelli italiani; un clic su un luogo porta la mappa su di esso. L'elenco Cartoline da collocare riporta le cartoline di cui il programma non ha trovato il luogo e quelle collocate per ipotesi (con il luogo ipotizzato tra parentesi). Per collocarne una, la si seleziona, si cerca il luogo e si preme Assegna il luogo scelto; oppure si fa clic destro sul punto della mappa e si sceglie Colloca qui. La scelta viene conservata accanto all'archivio, nel file dei luoghi, e la scheda non cambia."),
            QStringLiteral(
                "La casella Viaggi mostra, al posto dei cerchi, i viaggi delle cartoline: un arco dal luogo del mittente a quello del destinatario, tanto più largo quante più cartoline hanno fatto quella strada; un arco arancione indica luoghi ipotizzati. Il luogo del mittente e del destinatario si legge dagli indirizzi, dove la località è di solito in fondo (\"Via Mazzini 71, Torino\", \"Sig. Rossi - Bologna (Emilia)\"), con i codici postali, le province tra parentesi e i nomi antichi; se manca l'indirizzo del mittente vale il luogo del timbro. L'anno si legge dalla data nelle forme dei collezionisti (\"01/02/1910\", \"1.2.10\", \"1910\", \"ca. 1905\") o, se la data manca, dal timbro. Il cursore a due maniglie sotto la casella restringe i viaggi a un intervallo di anni, di cui si legge il numero. Sono disegnati i 500 archi più frequenti di ciò che si vede: gli altri sono contati nei punti dei luoghi e indicati in basso a sinistra. Un clic su un arco apre la finestra Sfoglia le cartoline con le sue cartoline. Con i viaggi mostrati, l'elenco a destra diventa Mittenti e destinatari da verificare: le cartoline viaggiate di cui il programma non ha trovato il luogo del mittente o del destinatario, o lo ha solo ipotizzato. Si correggono come le cartoline da collocare, cercando il luogo e premendo Assegna il luogo scelto o con il clic destro sulla mappa; la correzione viene conservata nel file dei luoghi accanto all'archivio e l'arco appare subito."),
            QStringLiteral(
                "Il pulsante Salva mappa... salva la mappa come appare nella finestra in un'immagine PNG o in un disegno vettoriale SVG. Il pulsante Stampa prepara una pagina con la mappa, il nome dell'archivio e la data e la invia alla stampante. Il pulsante Chiudi chiude la finestra. La carta di base viene da Natural Earth (pubblico dominio), i nomi e le coordinate dei luoghi da GeoNames (licenza CC BY 4.0)."),
            QStringLiteral(
                "Se l'archivio non può essere letto, appare il messaggio di errore di lettura del programma e la mappa si chiude. Se la scelta di un luogo non può essere salvata, appare il messaggio \"Impossibile salvare il luogo della cartolina.\", che invita ad accertarsi di possedere i privilegi di scrittura nella cartella dell'archivio. Il messaggio \"Impossibile scrivere il file\" indica che la mappa non può essere salvata nella cartella scelta."),
        }};
}

// Series topic, four paragraphs: how numbers and series are read from the Serie field, the
// per-series table and missing numbers, the wanted-list window, and the match made on saving a
// card.
ArgomentoGuida argomentoSerie()
{
    // The recognised number forms are given as literals: "2572", "N. 2572", "n°2572", "Serie A n.
    // 12", "12/A", "Tav. 5". Publisher names are said to compare ignoring case, spaces and
    // punctuation, so "Ed. Traldi - Milano" equals "ED. TRALDI, MILANO". Missing numbers are
    // grouped into ranges such as "12-15". The fourth paragraph says a saved card matches a wanted
    // one on publisher, series and number, or on title alone. The pocket catalogue in the
    // publishing topic also draws on this wanted list.
    return {
        QStringLiteral("Serie e cartoline cercate"),
        {
            QStringLiteral(
                "La finestra Serie e completezza raccoglie le cartoline numerate dell'archivio aperto nelle loro serie. Si apre dalla schermata dell'archivio con il pulsante delle serie, accanto alla striscia dei suggerimenti. Il numero di ogni cartolina si legge dal campo Serie, scritto in uno dei modi usati dai collezionisti: \"2572\", \"N. 2572\", \"n°2572\", \"Serie A n. 12\", \"12/A\", \"Tav. 5\". Una serie è fatta dalle cartoline dello stesso editore con lo stesso prefisso o la stessa lettera; il nome dell'editore è confrontato senza badare a maiuscole, spazi e punteggiatura, così \"Ed. Traldi - Milano\" e \"ED. TRALDI, MILANO\" sono lo stesso editore."),
            QStringLiteral(
                "Per ogni serie l'elenco riporta l'editore, la serie, quanti numeri si possiedono, l'intervallo (dal numero più basso al più alto posseduto), quanti numeri mancano e la completezza in percentuale. Scelta una serie, nelle caselle Dal n. e al n. si può indicare l'intervallo completo della serie, se è noto: la scelta viene conservata accanto all'archivio, nel file delle serie. Svuotando entrambe le caselle si torna all'intervallo dei numeri posseduti. L'elenco Numeri mancanti riporta i numeri che mancano, raccolti in intervalli come \"12-15\"; il pulsante Aggiungi alle cercate li mette nella lista delle cartoline cercate. Il pulsante Stampa stampa l'elenco delle serie con i numeri mancanti."),
            QStringLiteral(
                "La finestra Cartoline cercate, che si apre con il pulsante accanto a quello delle serie, contiene la lista delle cartoline che si stanno cercando: editore, serie, numero, titolo, il prezzo massimo che si è disposti a pagare e una nota. Il pulsante Aggiungi aggiunge una riga, che si compila scrivendo nelle sue caselle; il pulsante Elimina toglie le righe scelte. Ogni modifica viene salvata subito accanto all'archivio, nel file delle cartoline cercate, che i backup conservano con l'archivio. Il pulsante Stampa stampa le cartoline ancora cercate; la finestra Lista scambi può stamparle insieme alle cartoline da scambiare, da portare a una fiera."),
            QStringLiteral(
                "Quando si salva una scheda che corrisponde a una cartolina cercata (stesso editore, serie e numero, oppure stesso titolo), il programma lo segnala e la cartolina viene segnata come trovata, con il numero della scheda. Nella finestra dei doppioni, la parte Ce l'ho già? avverte quando la cartolina cercata con una foto è anche nella lista delle cartoline cercate."),
        }};
}

// Reading topic, five paragraphs: what text is read from front and back, the proposal table and
// where places and publishers are looked up, accepting proposals, reading during scanner capture,
// and reading many cards at once.
ArgomentoGuida argomentoLettura()
{
    // Proposals are said to appear only for confident readings that match a known place or
    // publisher, with publishers looked up first in the archive and then in a short list.
    // Proposals for empty fields come ticked. The fifth paragraph says accepting a batch counts as
    // one modification that the multi-edit topic's undo reverses whole, so a change to either
    // behaviour needs matching text in both topics. The fifth paragraph also addresses the reader
    // in the informal second person (selezionale, scegli), unlike the rest.
    return {
        QStringLiteral("Leggi la cartolina"),
        {
            QStringLiteral(
                "Il pulsante Leggi la cartolina, tra gli strumenti accanto alla striscia dei suggerimenti, legge il testo stampato sulle foto della scheda mostrata: la didascalia sul fronte (\"ROMA - Fontana di Trevi\", \"Saluti da Bellagio\"), nel margine bianco o sulla figura, e sul retro l'editore e il numero della cartolina, lungo il bordo in basso o lungo la linea che divide il retro, anche scritti in verticale. Le righe di testo vengono cercate e lette una per una."),
            QStringLiteral(
                "La finestra elenca una proposta per riga: il campo (Titolo, Località, Editore, Serie, Data spedizione), il testo proposto, il testo letto e la fiducia della lettura. La località è cercata tra i luoghi della mappa, anche sotto i nomi antichi (\"Girgenti\" è Agrigento); l'editore è cercato prima tra gli editori già presenti nell'archivio, poi in un piccolo elenco di editori noti. Una proposta compare solo quando la lettura è sicura e il testo corrisponde a qualcosa di noto: meglio nessuna proposta che una sbagliata."),
            QStringLiteral(
                "Sono spuntate le proposte dei campi ancora vuoti. Il testo di una proposta si può correggere nella sua casella prima di accettarlo. Il pulsante Accetta scrive le proposte spuntate nei campi della scheda; la località va nel file dei luoghi dell'archivio quando la scheda viene salvata. Nulla viene salvato finché non si salva la scheda; il pulsante Annulla chiude la finestra senza cambiare nulla."),
            QStringLiteral(
                "Quando una serie di cartoline arriva dallo scanner, il testo stampato di ogni coppia di foto viene letto mentre la si guarda: quando le proposte sono pronte la striscia dei suggerimenti lo dice, e Leggi la cartolina le mostra subito."),
            QStringLiteral(
                "Per leggere molte cartoline insieme, selezionale nei risultati della ricerca, nelle cartoline in vendita o nella parete delle miniature e scegli Leggi le cartoline selezionate dal menu del tasto destro. Le cartoline vengono lette una dopo l'altra mentre si continua a lavorare: la barra mostra a che punto è la lettura e Interrompi la ferma. Le proposte compaiono cartolina per cartolina, spuntate dove il campo della scheda è vuoto; Accetta le scrive nelle schede come una sola modifica, che lo strumento Annulla l'ultima modifica dell'editor riporta indietro tutta insieme (le località vanno nel file dei luoghi)."),
        }};
}
