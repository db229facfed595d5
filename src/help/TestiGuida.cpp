/*
 * Builds the four core help topics and the full topic list. The paragraph lists live in functions
 * of an anonymous namespace and are rebuilt on every call, so nothing is cached or shared.
 * argomentoAvvio concatenates the opening, catalogue, editor and closing lists, giving 2 + 6 + 10
 * + 4 = 22 paragraphs. These are the counts written beside the declarations in TestiGuida.h, so
 * adding or removing a paragraph here makes those counts wrong. One catalogue paragraph embeds the
 * backup topic's title, read when the list is built.
 */
#include "TestiGuida.h"

// Each paragraph is written once; the start screen's topic reuses the
// catalogue and editor topics as they stand.

namespace {

// Six paragraphs in the order a user meets them: the start screen's two buttons, where the data
// folder lies and how to copy it, creating an archive, the file it creates, opening it, and the
// delete icon. Both argomentoCatalogo and argomentoAvvio use this list, so an edit here shows in
// both topics.
QStringList paragrafiCatalogo()
{
    // The second paragraph's %1 is its only placeholder, filled by arg with the title
    // argomentoBackup returns, "Backup e ripristino degli archivi". Renaming that topic therefore
    // renames the chapter this paragraph points the reader to.
    return {
        QStringLiteral(
            "La schermata di partenza del software dà accesso a due ambienti di lavoro: il primo permette di creare una nuova raccolta di cartoline, mentre il secondo va usato per aprire e compilare una raccolta esistente. La prima operazione da effettuare consiste, quindi, nel premere il pulsante relativo all'ambiente di lavoro che si intende utilizzare."),
        // A word joiner keeps the folder's path whole on one line.
        QStringLiteral(
            "Tutti i file degli archivi, con le foto e i documenti allegati, sono conservati nella cartella dei dati del programma. Se Vestaluria Pro è stato installato dal pacchetto, la cartella dei dati è la cartella VestaluriaPro nella cartella personale dell'utente (~/\u2060VestaluriaPro/); se è stato copiato come cartella a sé, ad esempio su una chiavetta USB, è la cartella stessa del programma. Il programma conserva da sé le versioni precedenti di ogni archivio modificato, da cui si ripristina un archivio con pochi clic, come spiegato nel capitolo \"%1\". Per avere una copia di sicurezza in più su un altro supporto di memoria, ad esempio su un hard disk esterno o su una chiavetta USB, è sufficiente copiarvi l'intera cartella dei dati.")
            .arg(argomentoBackup().titolo),
        QStringLiteral(
            "Per generare un nuovo archivio di cartoline bisogna fare clic sul pulsante Crea nuovo archivio, indicarne il nome per esteso nell'apposito campo di testo presente nella schermata che appare e confermare l'operazione servendosi del pulsante in calce."),
        QStringLiteral(
            "Quando si crea una nuova collezione di cartoline si genera un file di archivio nella cartella dei dati caratterizzato dall'estensione DBC. Ogni archivio potrà contenere un numero illimitato di schede, ciascuna delle quali corredata della foto del fronte e del retro della cartolina con relativi commenti. Per individuare la collezione di cartoline creata senza possibilità di errore, è buona norma assegnarle un nome il più possibile completo utilizzando parole chiave che indichino, ad esempio, il periodo storico in cui tali cartoline circolavano."),
        QStringLiteral(
            "Una volta indicato il nome della raccolta di cartoline nell'apposita casella di testo, l'utente dovrà confermare l'operazione premendo il pulsante Applica e chiudi. A questo punto, si tornerà nella finestra di partenza del programma dove si potrà fare clic sul pulsante Apri archivio esistente per visualizzare un elenco di selezione contenente tutte le collezioni di cartoline create. Fatto ciò, basterà fare clic sul nome del catalogo di cartoline in elenco che si intende gestire e premere il pulsante Apri archivio."),
        QStringLiteral(
            "L'icona del cestino consente di eliminare la raccolta di cartoline selezionata. Questa funzione va utilizzata con molta cautela dal momento che un archivio eliminato non può essere recuperato."),
    };
}

// Ten paragraphs on the record editor, from its features and fields through the notes field, the
// for-sale flag, photos, zoom, slide show, attachments and search, to export and printing. It is
// shared by argomentoEditor and argomentoAvvio, so the header's counts of 10 and 22 both depend on
// its length.
QStringList paragrafiEditor()
{
    // QStringLiteral builds each paragraph as a UTF-16 literal from the source text, so the
    // accented letters come out right only when the source is read as UTF-8. None of these strings
    // goes through arg, so the quoted field name "Note" is printed as written.
    return {
        QStringLiteral(
            "L'app Archivio Cartoline consente di archiviare un numero illimitato di schede descrittive delle cartoline in ogni catalogo creato, di allegare file a ciascuna scheda, di tenere traccia delle eventuali cartoline in vendita, di effettuare ricerche nel database usando uno o più chiavi, di visualizzare la scheda della cartolina in anteprima o stamparla direttamente, di visualizzare in sequenza le foto di tutte le cartoline del catalogo e di esportare l'archivio in un file di Excel."),
        QStringLiteral(
            "Ogni scheda può essere corredata dalla foto del fronte e del retro della cartolina e da informazioni riguardanti il titolo, la tipologia, l'editore, il numero di serie, la descrizione dell'immagine, l'anno di emissione, il valore stimato, le dimensioni, la carta e i colori, i dati del mittente e del destinatario, il testo del messaggio o saluto scritto sul retro, la data di spedizione, il francobollo utilizzato, il timbro postale, lo stato e il luogo di conservazione."),
        QStringLiteral(
            "Il campo \"Note\" consente di registrare qualsiasi informazione aggiuntiva utile al collezionista per identificare la cartolina in archivio tramite l'avanzata funzione di ricerca messa a disposizione dal programma. A titolo di esempio, si potrebbe annotare aneddoti storici riguardanti la cartolina, l'eventuale presenza di difetti o scalfitture sul pezzo e così via. A questo punto, se si effettua una ricerca in base al campo \"Note\", si ottiene l'elenco di tutte le schede delle cartoline contenenti la chiave di ricerca utilizzata."),
        QStringLiteral(
            "Spuntando la casella In vendita si inserisce la cartolina in un elenco di pezzi che si è deciso di mettere in vendita. Il pulsante contraddistinto dall'icona di una mano con una moneta consente di visualizzare l'elenco di tutte le cartoline attualmente in vendita."),
        QStringLiteral(
            "Per allegare la foto del fronte e del retro della cartolina, basta acquisirne l'immagine, salvarla in formato Jpeg e importarla all'interno dell'apposito catalogo del software utilizzando il pulsante Sfoglia. Le foto della cartolina possono anche essere acquisite con la propria webcam attivabile tramite il pulsante raffigurante, appunto, una webcam. Una volta aperta la finestra per l'acquisizione fotografica, bisogna premere il pulsante Accendi webcam, posizionare il fronte o il retro della cartolina davanti all'obiettivo e fotografarlo premendo il pulsante Cattura foto. Fatto ciò, si può importare la foto nella scheda dei dati servendosi del pulsante Importa foto. Dopo aver acquisito le due foto, bisogna memorizzare la scheda cliccando il pulsante Salva."),
        QStringLiteral(
            "Le foto del fronte e del retro della cartolina abbinate alla scheda vengono ridotte in scala automaticamente per adeguarsi alle dimensioni dei riquadri di anteprima. E' comunque possibile visualizzare ciascuna immagine a tutto schermo facendo clic sull'icona dello zoom. Se si vuole ritoccare una foto acquisita, la si può salvare su disco, apportare le modifiche con un software di grafica e ricaricarla nella scheda con il pulsante Sfoglia."),
        QStringLiteral(
            "Il pulsante Slide Show mostra in sequenza ad intervalli di qualche secondo e a schermo intero tutte le foto della collezione di cartoline selezionata. Una volta visualizzata l'ultima foto in archivio, la presentazione riprende dal principio. Per uscire dalla modalità Slide Show è sufficiente fare clic su un punto qualsiasi della schermata."),
        QStringLiteral(
            "Utilizzando il pulsante con l'icona della graffetta, è possibile allegare file di qualsiasi genere alla scheda di ciascuna cartolina, ad esempio la foto del mittente o del destinatario."),
        QStringLiteral(
            "Dopo aver inserito le schede, il software consente di effettuare ricerche avanzate in archivio funzionanti anche con chiave parziale, ossia indicando una o più parole consecutive contenute in un qualsiasi campo. Per ogni ricerca si può utilizzare uno o più filtri contemporaneamente. In questo modo è possibile, ad esempio, ottenere l'elenco di tutte le cartoline spedite dalla stessa persona, appartenenti allo stessa tipologia, emesse in un certo anno e così via."),
        QStringLiteral(
            "E' inoltre possibile esportare i dati testuali di ciascun archivio in un foglio di Excel per poterli condividere con chi non possiede lo stesso programma. Le singole schede delle cartoline corredate di foto possono, invece, essere stampate su carta o visualizzate in anteprima servendosi degli appositi pulsanti."),
    };
}

// Two paragraphs that open the start topic only: what the program is for and the kinds of
// postcards it catalogues.
QStringList paragrafiAvvioIniziali()
{
    return {
        QStringLiteral(
            "Vestaluria Pro è un software che fornisce un valido supporto al collezionista e allo studioso di cartoline illustrate consentendo di gestire, anche su chiavetta USB, i propri cataloghi di cartoline nei quali ogni pezzo della collezione può essere descritto nei minimi dettagli. Con pochi clic, sarà possibile in ogni momento recuperare dal catalogo la cartolina desiderata e aggiornare o stampare la relativa scheda completa di foto."),
        QStringLiteral(
            "Con Vestaluria Pro è possibile catalogare cartoline illustrate di ogni tema, ad esempio vedute di città, monumenti e luoghi turistici, paesaggi naturali, commemorazioni di eventi storici, temi patriottici, celebrazioni di festività come Natale e Pasqua, riproduzioni di opere d'arte, illustrazioni di artisti famosi, scene tratte dalla vita quotidiana o rurale, fotografie di persone in abiti tradizionali, immagini di capi di Stato, bandiere e stemmi, e così via. Il programma consente, quindi, di gestire un numero illimitato di database in cui archiviare tutti i dati relativi alle proprie raccolte di cartoline. Basterà riportare tali dati nel catalogo prescelto per poi ritrovarli nella schermata di ricerca. Qui si avrà la possibilità di interrogare l'archivio secondo diversi criteri e stampare i riepiloghi su carta."),
    };
}

// Four paragraphs that close the start topic only: network use, access protection, running from a
// USB stick, and a closing summary. The USB paragraph repeats the copy-the-data-folder advice of
// the catalogue list, so a change to that advice needs both places.
QStringList paragrafiAvvioFinali()
{
    return {
        QStringLiteral(
            "Vestaluria Pro può essere utilizzato anche in una rete locale se si ha necessità di condividere gli archivi fra più postazioni di lavoro."),
        QStringLiteral(
            "L'accesso al software è protetto da una password aggiornabile dall'utente che può essere cambiata tutte le volte che si desidera. Per il primo accesso al programma, bisogna utilizzare la parola chiave \"benvenutissimo\" (scritta senza le virgolette)."),
        QStringLiteral(
            "Vestaluria Pro può essere utilizzato anche su chiavetta USB. A tal fine, basta copiare la cartella del programma su pen-drive e fare doppio clic sull'icona dell'applicazione per eseguirla: gli archivi creati così restano sulla chiavetta, nella cartella del programma. La copia della cartella dei dati su un dispositivo esterno è anche il metodo più veloce per mettere al sicuro tutti gli archivi in una volta."),
        QStringLiteral(
            "Vestaluria Pro è quindi lo strumento ideale per chi vuole costruirsi, a tempo di record, un catalogo di tutte le cartoline della propria collezione da sfogliare con parenti e amici o con potenziali acquirenti. L'utente resterà piacevolmente sorpreso nel constatare come il software richieda tempi di apprendimento praticamente nulli."),
    };
}

// Three paragraphs on the spreadsheet export: the button, the grid window's export icon, and
// saving the file. Only argomentoEsportazione uses them, so they are not part of the start topic.
QStringList paragrafiEsportazione()
{
    return {
        QStringLiteral(
            "Il pulsante Esporta archivio consente di esportare i dati testuali presenti nell'archivio delle cartoline in un foglio di lavoro di Microsoft Excel, che potrà essere aperto con qualsiasi software in grado di gestire i file in formato XLS (ad esempio, con Open Office, Libre Office o Microsoft Office)."),
        QStringLiteral(
            "Dopo aver aperto la finestra contenente la griglia dei dati, bisogna fare clic sull'icona di Excel. Questa operazione crea in tempo reale un file in formato XLS contenente le schede in archivio, che potrà essere aperto immediatamente rispondendo affermativamente al messaggio di domanda che appare."),
        QStringLiteral(
            "A questo punto è sufficiente salvare il file sul proprio disco fisso assegnandogli un nome qualsiasi."),
    };
}

} // namespace

// QStringList's + joins the four lists in this order, so the start topic reads opening, catalogue,
// editor, closing. Each list function is called afresh here.
ArgomentoGuida argomentoAvvio()
{
    return {QStringLiteral("Uno sguardo a Vestaluria Pro"),
            paragrafiAvvioIniziali() + paragrafiCatalogo() + paragrafiEditor() + paragrafiAvvioFinali()};
}

// Catalogue topic: the same six paragraphs the start topic embeds, under their own title.
ArgomentoGuida argomentoCatalogo()
{
    return {QStringLiteral("Creazione e apertura archivi"), paragrafiCatalogo()};
}

// Editor topic: the ten editor paragraphs, which are also embedded in the start topic.
ArgomentoGuida argomentoEditor()
{
    return {QStringLiteral("App Archivio Cartoline"), paragrafiEditor()};
}

// Export topic: its three paragraphs appear in no other topic built in this file.
ArgomentoGuida argomentoEsportazione()
{
    return {QStringLiteral("Esportazione archivio cartoline in Excel"), paragrafiEsportazione()};
}

// Fifteen topics: the four built in this file, then the eleven built in TestiGuidaStrumenti.cpp,
// in the order the header gives as the manual's chapters. Each entry is built by this call.
// argomentoBackup therefore runs three times: directly, and through the catalogue list in both the
// start and catalogue topics. The catalogue paragraphs appear twice in the result.
QList<ArgomentoGuida> tuttiGliArgomenti()
{
    return {argomentoAvvio(),           argomentoCatalogo(), argomentoEditor(), argomentoEsportazione(),
            argomentoImportazione(),    argomentoScanner(),  argomentoWebCam(), argomentoSfogliaDoppioni(),
            argomentoModificaStorico(), argomentoPubblica(), argomentoBackup(), argomentoStatistiche(),
            argomentoMappa(),           argomentoSerie(),    argomentoLettura()};
}
