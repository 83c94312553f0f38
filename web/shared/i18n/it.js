// The Italian table: the same keys, placeholders and markup as the English one.

export default {
  // ---- help
  'help.documentTitle': 'Guida di velmora',
  'help.nav.aria': 'Indice della guida',
  'help.nav.data': 'Dati e archiviazione',
  'help.nav.faq': 'Domande frequenti',
  'help.nav.features': 'Funzionalità',
  'help.nav.mcp': 'Server MCP',
  'help.nav.organize': 'Cercare e organizzare',
  'help.nav.shortcuts': 'Scorciatoie',
  'help.nav.usage': 'Per iniziare / Utilizzo',
  'help.page.data': `<h1>Dati e archiviazione</h1>
<p class="lead">La libreria si trova nella cartella <code>velmora</code> della tua cartella Immagini e viene creata al primo avvio. La cartella Immagini è quella indicata dal desktop (<code>XDG_PICTURES_DIR</code> in <code>user-dirs.dirs</code>), altrimenti <code>~/Pictures</code>; su un desktop in italiano la libreria si trova quindi di solito in <code>~/Immagini/velmora</code>. Se è impostata <code>$VELMORA_DATA_DIR</code>, viene usata invece quella cartella; solo senza cartella home (<code>$HOME</code> non impostata) la libreria va in <code>$XDG_DATA_HOME/com.velmora.app</code>.</p>
<pre><code>~/Immagini/velmora/
  db.sqlite
  data/
    YYYY/MM/ab/
      ab12…ef.webp   l'immagine
      ab12…ef.json   il file associato
    thumbs/
  exports/
    1767225600/</code></pre>
<p class="dim">La cartella sotto <code>YYYY/MM/</code> prende il nome dai primi due caratteri dello SHA-256 dell'immagine, e ogni file dall'intero SHA-256. Ogni esportazione ha una propria cartella, che prende il nome dal suo timestamp Unix.</p>
<ul>
<li>Le immagini restano su questo computer e non vengono mai inviate in rete; l'unico accesso alla rete è il controllo degli aggiornamenti.</li>
<li>Se <code>db.sqlite</code> è danneggiato, viene messo da parte, creato di nuovo e ricostruito dalle immagini e dai file associati.</li>
<li>La sezione Dati delle impostazioni apre la cartella nel gestore file.</li>
<li>L'esportazione delle impostazioni non contiene il PIN del blocco dell'app.</li>
<li>Un backup crea una copia coerente del database con VACUUM INTO e copia <code>data/</code> nella cartella che scegli.</li>
<li>Un ripristino controlla il backup, riavvia il programma e sostituisce i dati prima che il database venga aperto.</li>
</ul>`,
  'help.page.faq': `<h1>Domande frequenti</h1>
<details open>
<summary>Le ricerche in giapponese non trovano nulla</summary>
<p>Installa i dati della lingua giapponese di Tesseract (su Debian e Ubuntu: <code>sudo apt install tesseract-ocr-jpn</code>) e mantieni <code>ja-JP</code> tra le lingue OCR delle impostazioni. Poi, nella sezione Importazione e manutenzione delle impostazioni, esegui di nuovo l'OCR per le acquisizioni non riuscite e in attesa.</p>
</details>
<details>
<summary>Chiudendo la finestra il programma non termina</summary>
<p>Per impostazione predefinita velmora resta in esecuzione nell'area di notifica. Per chiuderlo scegli Esci nel menu dell'area di notifica, oppure disattiva l'esecuzione in secondo piano nelle impostazioni.</p>
</details>
<details>
<summary>Dove sono le mie immagini? Vengono caricate online?</summary>
<p>Sono salvate localmente nella cartella <code>velmora</code> della tua cartella Immagini (di solito <code>~/Immagini/velmora</code>) e non vengono mai caricate. Se vuoi sincronizzarle, puoi mettere la cartella dei dati in una cartella sincronizzata (Nextcloud, Dropbox, Syncthing) e far puntare <code>$VELMORA_DATA_DIR</code> a quella cartella.</p>
</details>
<details>
<summary>Su quali sistemi funziona?</summary>
<p>Sui desktop Linux con una sessione X11. Nelle sessioni Wayland l'acquisizione dello schermo non è supportata. Il riconoscimento del testo usa solo i dati linguistici di Tesseract installati sul computer.</p>
</details>`,
  'help.page.features': `<h1>Funzionalità</h1>
<h2>Acquisizione</h2>
<ul>
<li>Acquisizione di un'area, dello schermo intero, della finestra in primo piano e ritardata di 3 o 5 secondi</li>
<li>Importazione con trascinamento e dagli appunti</li>
<li>Archiviazione WebP senza perdita con eliminazione dei duplicati tramite SHA-256: la stessa immagine non viene mai salvata due volte</li>
<li>Più monitor; la selezione tiene conto della scala di ciascun monitor</li>
</ul>
<h2>OCR e ricerca</h2>
<ul>
<li>OCR in secondo piano, completamente in locale, senza rete (Tesseract); le immagini piccole vengono ingrandite al doppio prima del riconoscimento</li>
<li>Normalizzazione NFKC e rimozione degli spazi tra i caratteri giapponesi</li>
<li>Ricerca a testo completo con SQLite FTS5 e il tokenizzatore a trigrammi, una ricerca LIKE per i termini di meno di tre caratteri ed evidenziazione dei risultati</li>
<li>Filtri per applicazione e per data</li>
<li>Gli operatori <code>-exclude</code>, <code>app:</code> e <code>"frase esatta"</code>; i termini semplici sono combinati con AND</li>
<li>Una scorciatoia globale per la ricerca, <span class="kbd">Ctrl</span>+<span class="kbd">Shift</span>+<span class="kbd">F</span> se non la modifichi</li>
</ul>
<h2>Libreria e modifica</h2>
<ul>
<li>Miniature veloci, scorrimento continuo, dalla più recente o dalla meno recente</li>
<li>Etichette, preferiti e azioni multiple</li>
<li>Navigazione da tastiera con i tasti freccia, <span class="kbd">Invio</span> e <span class="kbd">Canc</span></li>
<li>Azioni del visualizzatore: copia, copia testo, mostra nel gestore file, nuovo OCR, mascheramento dei dati sensibili, rinomina, esportazione</li>
<li>Editor di annotazioni con frecce, rettangoli, mosaico e testo</li>
</ul>
<h2>Esecuzione in secondo piano, impostazioni e dati</h2>
<ul>
<li>Resta nell'area di notifica e può avviarsi all'accesso</li>
<li>Impostazioni per scorciatoie, lingue OCR, archiviazione e aggiornamenti</li>
<li>Importazione di cartelle, statistiche OCR, nuovo tentativo di OCR e ricostruzione dal disco</li>
<li>Una breve introduzione al primo avvio, esportazione e importazione delle impostazioni in JSON, backup e ripristino della libreria</li>
</ul>`,
  'help.page.mcp': `<h1>Server MCP</h1>
<p class="lead">Il server MCP <code>velmora-mcp</code> permette ad agenti IA esterni come Claude e Codex di cercare e recuperare le tue acquisizioni, oltre che di crearle, eliminarle e importarle. Usa lo stesso database dell'app, <code>db.sqlite</code> nella cartella della libreria (di solito <code>~/Immagini/velmora/db.sqlite</code>).</p>
<h2>Strumenti</h2>
<table class="kv">
<tr><td><code>search_screenshots</code></td><td>Cerca nel testo OCR, nella finestra, nell'applicazione e nell'URL, con filtri per applicazione e data</td></tr>
<tr><td><code>get_capture_text</code></td><td>Testo OCR e metadati di un'acquisizione</td></tr>
<tr><td><code>hit_lines</code></td><td>Dove si trova un termine di ricerca nell'immagine, come riquadri</td></tr>
<tr><td><code>list_recent</code> / <code>list_apps</code></td><td>Acquisizioni recenti; nomi delle applicazioni registrate</td></tr>
<tr><td><code>ocr_stats</code></td><td>Totali OCR per stato</td></tr>
<tr><td><code>capture_fullscreen</code> / <code>import_folder</code></td><td>Acquisisce lo schermo o importa una cartella, poi esegue OCR e indicizzazione</td></tr>
<tr><td><code>reocr_capture</code> / <code>reocr_failed</code></td><td>Esegue di nuovo l'OCR per un'acquisizione, o per tutte quelle non riuscite e in attesa</td></tr>
<tr><td><code>reindex_from_disk</code></td><td>Ricostruisce il database dai file JSON associati</td></tr>
<tr><td><code>delete_capture</code></td><td>Sposta un'acquisizione nel cestino</td></tr>
</table>
<h2>Configurazione del client</h2>
<p>Codex, in <code>~/.codex/config.toml</code>:</p>
<pre><code>[mcp_servers.velmora]
command = "/path/to/velmora-mcp"
# env = { VELMORA_DATA_DIR = "/home/you/Pictures/velmora" }</code></pre>
<p>Client che leggono un file JSON di server (per esempio il file <code>.mcp.json</code> di un progetto):</p>
<pre><code>{
  "mcpServers": {
    "velmora": { "command": "/path/to/velmora-mcp" }
  }
}</code></pre>
<p class="dim">Il programma è <code>velmora-mcp</code>; indica il suo percorso completo, oppure solo <code>velmora-mcp</code> se si trova nel tuo PATH. Il trasporto avviene tramite standard input e standard output con JSON-RPC 2.0 delimitato da a capo e la versione MCP 2024-11-05; i dettagli sono nel README.</p>`,
  'help.page.organize': `<h1>Cercare e organizzare</h1>
<h2>Operatori di ricerca</h2>
<table class="kv">
<tr><td><code>-exclude</code></td><td>Esclude i risultati che contengono il termine.</td></tr>
<tr><td><code>app:NomeApp</code></td><td>Mostra una sola applicazione. Metti tra virgolette un nome con spazi: <code>app:"la mia app"</code>.</td></tr>
<tr><td><code>"frase esatta"</code></td><td>Cerca le parole come un'unica frase.</td></tr>
</table>
<p>I termini senza operatore sono combinati con AND, e gli operatori si possono combinare: <code>fattura -bozza app:firefox</code>.</p>
<h2>Etichette, preferiti e azioni multiple</h2>
<ul>
<li>Aggiungi e rimuovi etichette e filtra l'elenco per etichetta.</li>
<li>Attiva o disattiva il segno ★ dei preferiti e mostra solo i preferiti.</li>
<li>Seleziona più acquisizioni e aggiungile ai preferiti, etichettale o eliminale insieme.</li>
</ul>
<h2>Cestino e conservazione</h2>
<p>Le acquisizioni eliminate finiscono prima nel cestino, dove si possono ripristinare o eliminare definitivamente. L'eliminazione definitiva rimuove l'immagine, il suo testo OCR e le voci dell'indice di ricerca, le sue etichette, il file associato e la miniatura, e non si può annullare.</p>
<p><code>trash_retention_days</code> elimina all'avvio gli elementi scaduti del cestino; 0 disattiva questa funzione.</p>`,
  'help.page.shortcuts': `<h1>Scorciatoie</h1>
<table class="kv">
<tr><td><span class="kbd">Ctrl</span>+<span class="kbd">Shift</span>+<span class="kbd">2</span></td><td>Avvia l'acquisizione di un'area (modificabile).</td></tr>
<tr><td><span class="kbd">Ctrl</span>+<span class="kbd">Shift</span>+<span class="kbd">F</span></td><td>Porta in primo piano la finestra principale e attiva la casella di ricerca (predefinita; modificabile).</td></tr>
<tr><td><span class="kbd">←</span> <span class="kbd">→</span> <span class="kbd">↑</span> <span class="kbd">↓</span></td><td>Spostano la selezione nell'elenco.</td></tr>
<tr><td><span class="kbd">Invio</span></td><td>Apre il visualizzatore.</td></tr>
<tr><td><span class="kbd">Canc</span></td><td>Sposta nel cestino.</td></tr>
<tr><td><span class="kbd">Esc</span></td><td>Annulla la selezione dell'area o chiude il visualizzatore.</td></tr>
<tr><td>Trascinamento</td><td>Seleziona un'area, oppure disegna annotazioni nell'editor.</td></tr>
</table>
<p class="dim">Puoi modificare le scorciatoie di acquisizione nella sezione Acquisizione delle impostazioni. Le scorciatoie globali funzionano nelle sessioni X11.</p>`,
  'help.page.start': `<h1>Per iniziare / Utilizzo</h1>
<p class="lead">velmora è un archivio completamente locale delle tue acquisizioni: tutto ciò che acquisisci si può ritrovare. Le immagini non lasciano mai questo computer e il riconoscimento del testo (OCR) funziona completamente in locale, senza rete, così il testo di ogni acquisizione diventa ricercabile.</p>
<h2>1. Acquisire</h2>
<ul>
<li><b>Area</b>: premi <span class="kbd">Ctrl</span>+<span class="kbd">Shift</span>+<span class="kbd">2</span> o il pulsante <b>Acquisisci area</b>, poi trascina sulla zona desiderata.</li>
<li><b>Schermo intero</b>: l'intero monitor principale.</li>
<li><b>Finestra</b>: la finestra in primo piano.</li>
<li><b>Ritardata</b>: un'acquisizione a schermo intero dopo un conto alla rovescia di 3 o 5 secondi.</li>
<li><b>Importazione</b>: trascina file di immagine o cartelle sulla finestra principale, oppure importa l'immagine dagli appunti.</li>
</ul>
<p>Ogni acquisizione viene salvata su questo computer e copiata subito negli appunti.</p>
<h2>2. Trovare</h2>
<p>La casella di ricerca cerca nel testo OCR, nel titolo della finestra, nel nome dell'applicazione e nell'URL; il visualizzatore evidenzia i punti corrispondenti. Restringi l'elenco con i filtri delle applicazioni e l'intervallo di date, e usa gli operatori <code>-exclude</code>, <code>app:NomeApp</code> e <code>"frase esatta"</code>.</p>
<h2>3. Visualizzatore</h2>
<p>Fai clic su una miniatura per aprirla. Da lì puoi copiare l'immagine, copiare il testo OCR, mostrare il file nel gestore file, eseguire di nuovo l'OCR, modificarla o spostarla nel cestino.</p>
<div class="tip"><b>OCR giapponese</b>: il testo viene riconosciuto da Tesseract con i dati linguistici installati su questo computer. Se il testo giapponese non viene riconosciuto, controlla le lingue OCR nelle impostazioni e installa i dati della lingua giapponese (il pacchetto <code>tesseract-ocr-jpn</code>; per l'inglese <code>tesseract-ocr-eng</code>), poi esegui di nuovo l'OCR per le acquisizioni non riuscite e in attesa nella sezione Importazione e manutenzione delle impostazioni.</div>`,
  'help.title': 'Guida di velmora',
  // ---- /help

  // ---- settings
  'settings.appLock.clear': 'Disattiva blocco app',
  'settings.appLock.currentState': 'Stato attuale:',
  'settings.appLock.heading': "Blocco dell'app",
  'settings.appLock.set': 'Imposta PIN',
  'settings.backedUp': 'Backup creato: {path}',
  'settings.backedUpNotOpened': 'Backup creato: {path}; impossibile aprire la cartella: {error}',
  'settings.backup.export': 'Esporta',
  'settings.backup.heading': 'Backup e ripristino',
  'settings.backup.insideLibrary': 'Scegli una destinazione del backup fuori dalla libreria.',
  'settings.backup.import': 'Importa',
  'settings.backup.library': 'Esegui backup',
  'settings.backup.libraryHint':
    "Copia il database e tutte le immagini in una cartella a tua scelta. Il ripristino sostituisce la libreria attuale e riavvia l'app.",
  'settings.backup.libraryLabel': 'Libreria',
  'settings.backup.restore': 'Ripristina',
  'settings.backup.settingsHint':
    "Salva queste impostazioni in un file JSON o le carica da un file. Il PIN del blocco dell'app non è incluso.",
  'settings.backup.settingsLabel': 'File delle impostazioni',
  'settings.capture.heading': 'Acquisizione',
  'settings.data.folder': 'Cartella dei dati',
  'settings.data.folderHint':
    'Le immagini e il database si trovano nella cartella velmora della tua cartella Immagini, di solito ~/Immagini/velmora ($VELMORA_DATA_DIR se impostata).',
  'settings.data.heading': 'Dati',
  'settings.data.openFolder': 'Apri cartella',
  'settings.documentTitle': 'Impostazioni di velmora',
  'settings.exported': 'Esportato: {path}',
  'settings.hotkey.hint':
    'Esempi: <code>CmdOrCtrl+Shift+2</code> / <code>Alt+S</code>. Un modificatore più un tasto; F1–F24 e Stamp funzionano anche da soli.',
  'settings.hotkey.label': "Scorciatoia per acquisire un'area",
  'settings.import.done':
    'Completato: {imported} aggiunti / {skipped} duplicati / {failed} non riusciti ({total_files} in totale)',
  'settings.import.enterPath': 'Inserisci il percorso di una cartella',
  'settings.import.placeholder': '/home/utente/Immagini/Schermate',
  'settings.import.progress': 'Importazione: {done} / {total}',
  'settings.import.queued': { one: 'Importazione di {n} elemento', other: 'Importazione di {n} elementi' },
  'settings.import.run': 'Importa',
  'settings.import.startFailed': "Impossibile avviare l'importazione: {error}",
  'settings.imported': 'Impostazioni importate',
  'settings.language.heading': 'Lingua',
  'settings.language.hint':
    'Cambia subito la lingua di tutte le finestre; «Salva e applica» la mantiene anche al prossimo avvio.',
  'settings.language.label': "Lingua dell'interfaccia",
  'settings.lock.currentPin': 'Inserisci il PIN attuale',
  'settings.lock.disabled': "Blocco dell'app disattivato",
  'settings.lock.pinSet': 'PIN impostato',
  'settings.maintenance.description':
    'Importa una cartella di immagini, segui il riconoscimento del testo e ripara la libreria.',
  'settings.maintenance.heading': 'Importazione e manutenzione',
  'settings.ocr.hint': 'Separate da virgole, con la prima lingua preferita. Esempio: <code>ja-JP,en-US</code>',
  'settings.ocr.label': 'Lingue di riconoscimento',
  'settings.privacy.excludedApps': 'App escluse (un nome di app per riga)',
  'settings.privacy.excludedAppsHint':
    'Non viene salvato nulla mentre una di queste app è in primo piano. I nomi vengono confrontati senza distinguere maiuscole e minuscole.',
  'settings.privacy.heading': 'Privacy',
  'settings.reindex.done': { one: '{n} elemento ricostruito dal disco', other: '{n} elementi ricostruiti dal disco' },
  'settings.reindex.failed': 'Impossibile ricostruire dal disco: {error}',
  'settings.reindex.run': 'Ricostruisci dal disco',
  'settings.reocr.failed': "Impossibile avviare l'OCR: {error}",
  'settings.reocr.queued': { one: 'Nuovo OCR per {n} elemento', other: 'Nuovo OCR per {n} elementi' },
  'settings.reocr.run': "Riesegui l'OCR (non riuscite e in attesa)",
  'settings.resident.autostart': "Avvia all'accesso",
  'settings.resident.autostartHint': 'Avvia velmora in secondo piano quando accedi.',
  'settings.resident.closeToTray': "Resta nell'area di notifica alla chiusura",
  'settings.resident.closeToTrayHint':
    "Alla chiusura velmora resta in esecuzione nell'area di notifica. Usa Esci nel menu dell'area di notifica per chiuderlo del tutto.",
  'settings.resident.heading': 'Esecuzione in secondo piano',
  'settings.restore.confirm': "Sostituire la libreria attuale con questo backup? L'app verrà riavviata.",
  'settings.restore.confirmNamed': "Sostituire la libreria attuale con il backup in {path}? L'app verrà riavviata.",
  'settings.restore.insideLibrary': 'Scegli un backup fuori dalla libreria da ripristinare.',
  'settings.restore.notABackup': 'Non è una cartella di backup valida (servono db.sqlite e data/).',
  'settings.restore.restoring': "Ripristino della libreria da {path}… Al termine l'app si riavvia.",
  'settings.save': 'Salva e applica',
  'settings.hotkey.refusedUnparsable':
    'Non salvato: «{hotkey}» non è una scorciatoia. Le altre impostazioni sono state salvate.',
  'settings.hotkey.refusedUnavailable':
    'Non salvato: impossibile registrare «{hotkey}»; forse lo usa un altro programma. Le altre impostazioni sono state salvate.',
  'settings.hotkey.inactive': 'All’avvio non è stato possibile registrare «{stored}»; al suo posto è attivo {active}.',
  'settings.hotkey.noneActive':
    'All’avvio non è stato possibile registrare «{stored}»; ora questa scorciatoia non funziona.',
  'settings.ocr.missing': 'Nessun dato di riconoscimento installato per {langs}; queste lingue non vengono lette.',
  'settings.savedExcept': 'Salvato, tranne quanto segnalato sopra.',
  'settings.import.failedTitle': 'Non importati:',
  'settings.saved': 'Salvato',
  'settings.savedPurged': {
    one: 'Salvato ({n} elemento eliminato automaticamente)',
    other: 'Salvato ({n} elementi eliminati automaticamente)',
  },
  'settings.searchHotkey.hint':
    'Apre la finestra principale e attiva la ricerca. Esempio: <code>CommandOrControl+Shift+F</code>',
  'settings.searchHotkey.label': 'Scorciatoia per la ricerca',
  'settings.stats.done': 'Completate',
  'settings.stats.failed': 'Impossibile ottenere le statistiche: {error}',
  'settings.stats.failedLabel': 'Non riuscite',
  'settings.stats.failureRate': 'Tasso di errore',
  'settings.stats.pending': 'In attesa',
  'settings.stats.refresh': 'Aggiorna statistiche',
  'settings.stats.total': 'Totale',
  'settings.status.checking': 'Verifica in corso…',
  'settings.theme.dark': 'Scuro',
  'settings.theme.heading': 'Aspetto',
  'settings.theme.hint': 'Si applica subito a tutte le finestre.',
  'settings.theme.label': 'Tema',
  'settings.theme.light': 'Chiaro',
  'settings.title': 'Impostazioni',
  'settings.trashRetention.hint':
    "Le acquisizioni rimaste nel cestino oltre questo periodo vengono eliminate definitivamente all'avvio.",
  'settings.trashRetention.label': 'Svuota automaticamente il cestino dopo (giorni); 0 disattiva',
  'settings.update.check': 'Controlla aggiornamenti',
  'settings.update.checking': 'Verifica in corso…',
  'settings.update.downloading': 'Scaricamento della versione {version}…',
  'settings.update.failed': 'Controllo degli aggiornamenti non riuscito: {error}',
  'settings.update.heading': 'Aggiornamenti',
  'settings.update.hint': "Un aggiornamento viene installato solo se la sua firma è valida; poi l'app si riavvia.",
  'settings.update.latest': 'Hai la versione più recente',
  'settings.update.restarting': 'Aggiornamento installato. Riavvio in corso…',
  'settings.update.version': 'Versione',
  // ---- /settings

  // ---- overlay
  'overlay.keys': 'Le frecce spostano, Maiusc+frecce ridimensionano, Invio cattura',
  'overlay.instructions': "Trascina per selezionare un'area · Esc per annullare",
  'overlay.windowName': 'velmora — Seleziona un’area',
  // ---- /overlay

  // ---- common
  'common.clear': 'Azzera',
  'common.close': 'Chiudi',
  'common.copy': 'Copia',
  'common.delete': 'Elimina',
  'common.disabled': 'Disattivato',
  'common.enabled': 'Attivato',
  'common.help': 'Guida',
  'common.loadFailed': 'Caricamento non riuscito: {error}',
  'common.save': 'Salva',
  'common.text': 'Testo',
  // ---- /common

  // ---- annotate
  'annotate.actionFailed': 'Operazione «{action}» non riuscita: {error}',
  'annotate.color': 'Colore',
  'annotate.colorAria': "Colore dell'annotazione",
  'annotate.confirmDiscard': 'Eliminare il disegno non salvato e passare alla ricerca?',
  'annotate.copied': 'Copiato negli appunti',
  'annotate.dialog': 'Editor delle annotazioni',
  'annotate.error.createPng': 'Impossibile creare il PNG',
  'annotate.error.loadImage': "Impossibile caricare l'immagine",
  'annotate.loadFailed': 'Caricamento non riuscito: {error}',
  'annotate.loading': "Caricamento dell'immagine…",
  'annotate.promptText': 'Testo da aggiungere',
  'annotate.tool.arrow': 'Freccia',
  'annotate.tool.mosaic': 'Mosaico',
  'annotate.tool.rect': 'Rettangolo',
  'annotate.tool.text': 'Testo',
  'annotate.undo': 'Annulla',
  'annotate.added': 'Aggiunto: {shape}',
  'annotate.canvas': 'Immagine su cui disegnare',
  'annotate.dropped': 'Forma scartata',
  'annotate.keyed.arrow': 'Da {x0}, {y0} a {x1}, {y1}',
  'annotate.keyed.box': '{w} × {h} in {x}, {y}',
  'annotate.keyed.point': 'Testo in {x}, {y}',
  'annotate.keys':
    'Le frecce posizionano e spostano una forma, Maiusc+frecce ne spostano l’estremità, Invio la aggiunge, Esc la scarta',
  'annotate.nothingToUndo': 'Niente da annullare',
  'annotate.removed': 'Rimosso: {shape}',
  // ---- /annotate

  // ---- lock
  'lock.instructions': 'Inserisci il PIN per sbloccare.',
  'lock.title': 'velmora è bloccato',
  'lock.unlock': 'Sblocca',
  'lock.wait': 'Troppi PIN errati. Riprova tra {n} s.',
  'lock.wrongPin': 'PIN errato',
  // ---- /lock

  // ---- bulk
  'bulk.clear': 'Annulla selezione',
  'bulk.confirmDelete': { one: 'Eliminare {n} elemento?', other: 'Eliminare {n} elementi?' },
  'bulk.exportPdf': 'Esporta (PDF)',
  'bulk.exportPng': 'Esporta (PNG)',
  'bulk.exportText': 'Esporta (testo)',
  'bulk.favorite': 'Preferito',
  'bulk.none': 'Selezionati: 0',
  'bulk.select': 'Seleziona',
  'bulk.selected': 'Selezionati: {n}',
  'bulk.tag': 'Aggiungi etichetta',
  // ---- /bulk

  // ---- trash
  'trash.confirmEmpty': "Svuotare il cestino? L'operazione non può essere annullata.",
  'trash.confirmPurge': "Eliminare definitivamente questa immagine? L'operazione non può essere annullata.",
  'trash.empty': 'Svuota cestino',
  'trash.purge': 'Elimina definitivamente',
  'trash.restore': 'Ripristina',
  'trash.title': 'Cestino',
  'trash.withCount': 'Cestino ({n})',
  // ---- /trash

  // ---- capture
  'capture.confirmDelete': 'Eliminare questa immagine?',
  'capture.ocrFailed': 'OCR non riuscito',
  'capture.ocrPending': 'OCR in attesa',
  'capture.untitled': '(Senza titolo)',
  // ---- /capture

  // ---- toast
  'toast.annotated': 'Immagine annotata salvata',
  'toast.captureCountdown': { one: 'Acquisizione tra {n} secondo…', other: 'Acquisizione tra {n} secondi…' },
  'toast.captureFailed': 'Acquisizione non riuscita: {error}',
  'toast.copied': 'Copiato negli appunti',
  'toast.copyFailed': 'Copia non riuscita: {error}',
  'toast.delayedCaptureFailed': 'Acquisizione ritardata non riuscita: {error}',
  'toast.deleteFailed': 'Eliminazione non riuscita: {error}',
  'toast.deleted': 'Spostato nel cestino',
  'toast.exportFailed': 'Esportazione non riuscita: {error}',
  'toast.exportNoText': 'Esportazione non riuscita: nessuna di queste catture ha ancora testo riconosciuto.',
  'toast.exportedNotOpened': 'Esportato in {path}; impossibile aprire la cartella: {error}',
  'toast.captureExcluded': 'Non catturato: questa applicazione è esclusa nelle impostazioni.',
  'toast.importFailedFiles': 'Non importati: {files}',
  'toast.exported': 'Esportato: {path}',
  'toast.favoriteFailed': 'Impossibile aggiornare i preferiti: {error}',
  'toast.importFailed': 'Importazione non riuscita: {error}',
  'toast.imported': 'Importati {done} di {total}',
  'toast.importing': { one: 'Importazione di {n} elemento', other: 'Importazione di {n} elementi' },
  'toast.masked': 'Copia mascherata salvata',
  'toast.ocrCopied': 'Testo OCR copiato',
  'toast.purgeFailed': 'Eliminazione definitiva non riuscita: {error}',
  'toast.purged': 'Eliminato definitivamente',
  'toast.purgedCount': {
    one: '{n} elemento eliminato definitivamente',
    other: '{n} elementi eliminati definitivamente',
  },
  'toast.renameFailed': 'Rinomina non riuscita: {error}',
  'toast.renamed': 'Rinominato',
  'toast.reocrFailed': 'OCR non riuscito: {error}',
  'toast.reocrStarted': 'OCR avviato di nuovo',
  'toast.restored': 'Ripristinato',
  'toast.restoring': 'Ripristino della libreria…',
  'toast.restoringCount': 'Ripristino della libreria… {done}/{total}',
  'toast.rebuilding': 'Ricostruzione della libreria dai suoi file…',
  'toast.rebuildingCount': 'Ricostruzione della libreria dai suoi file… {done}/{total}',
  'toast.indexing': 'Preparazione della ricerca…',
  'toast.indexingCount': 'Preparazione della ricerca… {done}/{total}',
  'toast.revealFailed': 'Impossibile mostrare il file: {error}',
  'toast.searchFailed': 'Ricerca non riuscita: {error}',
  'toast.tagFailed': "Impossibile aggiungere l'etichetta: {error}",
  'toast.tagsFailed': 'Impossibile ottenere le etichette: {error}',
  'toast.updateAvailable': 'È disponibile la versione {version} (installala da Impostazioni → Aggiornamenti)',
  // ---- /toast

  // ---- filters
  'grid.aria': 'Catture',
  'filters.all': 'Tutte',
  'filters.allTags': 'Etichette: tutte',
  'filters.aria': 'Filtri',
  'filters.favorites': '★ Preferiti',
  // ---- /filters

  // ---- tags
  'tags.add': '＋ Etichetta',
  'tags.prompt': "Inserisci il nome dell'etichetta",
  'tags.removeAria': "Rimuovi l'etichetta {name}",
  'tags.added': 'Etichetta «{name}» aggiunta',
  'tags.addedTo': 'Etichetta «{name}» aggiunta a {count}',
  'tags.addedToCount': { one: '{n} acquisizione', other: '{n} acquisizioni' },
  'tags.removed': 'Etichetta «{name}» rimossa',
  // ---- /tags

  // ---- favorite
  'favorite.add': 'Aggiungi ai preferiti',
  'favorite.remove': 'Rimuovi dai preferiti',
  // ---- /favorite

  // ---- viewer
  'viewer.copyText': 'Copia testo',
  'viewer.edit': 'Modifica',
  'viewer.export': 'Esporta',
  'viewer.mask': 'Maschera dati sensibili',
  'viewer.ocrDone': 'Testo riconosciuto',
  'viewer.ocrNone': 'Nessun testo riconosciuto',
  'viewer.ocrText': 'Testo riconosciuto',
  'viewer.rename': 'Rinomina',
  'viewer.renamePrompt': 'Nuovo titolo (lascia vuoto per rimuoverlo)',
  'viewer.reocr': "Esegui di nuovo l'OCR",
  'viewer.reveal': 'Mostra nel gestore file',
  // ---- /viewer

  // ---- titlebar
  'titlebar.closeQuit': 'Chiudi (esce da velmora)',
  'titlebar.closeTitle': "Chiudi (riduci nell'area di notifica)",
  'titlebar.maximize': 'Ingrandisci',
  'titlebar.minimize': 'Riduci a icona',
  'titlebar.theme': 'Cambia tema',
  // ---- /titlebar

  // ---- search
  'search.aria': 'Cerca nelle acquisizioni',
  'search.found': {
    one: '{n} cattura trovata',
    other: '{n} catture trovate',
  },
  'search.foundMore': 'Almeno {n} catture trovate',
  'search.none': 'Nessuna cattura corrisponde',
  'search.placeholder': 'Cerca acquisizioni…',
  'search.syntax': '-exclude  app:NomeApp  "frase esatta"',
  // ---- /search

  // ---- topbar
  'topbar.captureRegion': 'Acquisisci area',
  'topbar.clipboard': 'Appunti',
  'topbar.clipboardTitle': "Importa l'immagine dagli appunti",
  'topbar.delay3': 'Ritardo 3 s',
  'topbar.delay3Title': 'Acquisisci lo schermo intero tra 3 secondi',
  'topbar.delay5': '5 s',
  'topbar.delay5Title': 'Acquisisci lo schermo intero tra 5 secondi',
  'topbar.fullscreen': 'Schermo intero',
  'topbar.fullscreenTitle': "Acquisisci l'intero schermo",
  'topbar.window': 'Finestra',
  'topbar.windowTitle': 'Acquisisci la finestra in primo piano',
  // ---- /topbar

  // ---- ocr
  'ocr.openSettings': 'Come installarli',
  'ocr.warning':
    "I dati della lingua giapponese di Tesseract per l'OCR (tesseract-ocr-jpn) non sono stati trovati. La precisione della ricerca nelle acquisizioni in giapponese sarà molto ridotta.",
  // ---- /ocr

  // ---- date
  'date.aria': 'Intervallo di date',
  'date.end': 'Data di fine',
  'date.empty': 'vuoto',
  'date.range': 'Data',
  'date.start': 'Data di inizio',
  // ---- /date

  // ---- sort
  'sort.aria': 'Ordinamento',
  'sort.newest': 'Prima le più recenti',
  'sort.oldest': 'Prima le meno recenti',
  // ---- /sort

  // ---- empty
  'empty.message':
    "Non c'è ancora nulla. Usa <b>Acquisisci area</b> o <code>Ctrl+Shift+2</code> per creare un'acquisizione.",
  'empty.noResults': 'Nessuna acquisizione corrisponde a questa ricerca o a questo filtro.',
  'empty.trash': 'Il cestino è vuoto.',
  // ---- /empty

  // ---- onboarding
  'onboarding.capture': 'Premi <code id="onboarding-hotkey">Ctrl+Shift+2</code> per acquisire un\'area.',
  'onboarding.ocr': 'Il testo di ogni acquisizione viene letto in secondo piano tramite OCR.',
  'onboarding.search': "La ricerca trova un'acquisizione dal testo che era sullo schermo.",
  'onboarding.settings': 'Scorciatoie, lingue OCR e altro si trovano nelle Impostazioni.',
  'onboarding.start': 'Inizia',
  'onboarding.title': 'Ti diamo il benvenuto in velmora',
  // ---- /onboarding
};
