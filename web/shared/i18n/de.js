// The German table: the same keys, placeholders and markup as the English one.

export default {
  // ---- help
  'help.documentTitle': 'velmora-Hilfe',
  'help.nav.aria': 'Inhalt der Hilfe',
  'help.nav.data': 'Daten & Speicherort',
  'help.nav.faq': 'Häufige Fragen',
  'help.nav.features': 'Funktionen',
  'help.nav.mcp': 'MCP-Server',
  'help.nav.organize': 'Suchen & Ordnen',
  'help.nav.shortcuts': 'Tastenkürzel',
  'help.nav.usage': 'Erste Schritte / Bedienung',
  'help.page.data': `<h1>Daten &amp; Speicherort</h1>
<p class="lead">Die Bibliothek liegt im Ordner <code>velmora</code> in Ihrem Bilderordner und wird beim ersten Start angelegt. Der Bilderordner ist der, den Ihr Desktop festlegt (<code>XDG_PICTURES_DIR</code> in <code>user-dirs.dirs</code>), sonst <code>~/Pictures</code>; auf einem deutschsprachigen Desktop liegt die Bibliothek daher meist in <code>~/Bilder/velmora</code>. Ist <code>$VELMORA_DATA_DIR</code> gesetzt, wird stattdessen dieser Ordner verwendet; nur ohne Home-Ordner (<code>$HOME</code> nicht gesetzt) liegt die Bibliothek in <code>$XDG_DATA_HOME/com.velmora.app</code>.</p>
<pre><code>~/Bilder/velmora/
  db.sqlite
  data/
    YYYY/MM/ab/
      ab12…ef.webp   das Bild
      ab12…ef.json   die Begleitdatei
    thumbs/
  exports/
    1767225600/</code></pre>
<p class="dim">Der Ordner unter <code>YYYY/MM/</code> ist nach den ersten beiden Zeichen des SHA-256 des Bildes benannt, jede Datei nach dem ganzen SHA-256. Jeder Export erhält einen eigenen Ordner, benannt nach seiner Unix-Zeit.</p>
<ul>
<li>Die Bilder bleiben auf diesem Computer und werden nie über das Netzwerk gesendet; der einzige Netzwerkzugriff ist die Suche nach Updates.</li>
<li>Ist <code>db.sqlite</code> beschädigt, wird die Datei beiseitegelegt, neu angelegt und aus den Bildern und Begleitdateien neu aufgebaut.</li>
<li>Der Bereich „Daten“ der Einstellungen öffnet den Ordner im Dateimanager.</li>
<li>Der Export der Einstellungen enthält die PIN der App-Sperre nicht.</li>
<li>Eine Sicherung erstellt mit VACUUM INTO eine konsistente Kopie der Datenbank und kopiert <code>data/</code> in den gewählten Ordner.</li>
<li>Eine Wiederherstellung prüft die Sicherung, startet das Programm neu und ersetzt die Daten, bevor die Datenbank geöffnet wird.</li>
</ul>`,
  'help.page.faq': `<h1>Häufige Fragen</h1>
<details open>
<summary>Die Suche nach japanischem Text findet nichts</summary>
<p>Installieren Sie die japanischen Sprachdaten von Tesseract (unter Debian und Ubuntu: <code>sudo apt install tesseract-ocr-jpn</code>) und achten Sie darauf, dass <code>ja-JP</code> unter den OCR-Sprachen der Einstellungen eingetragen ist. Führen Sie dann im Bereich „Import &amp; Wartung“ der Einstellungen die OCR für fehlgeschlagene und ausstehende Aufnahmen erneut aus.</p>
</details>
<details>
<summary>Beim Schließen des Fensters wird das Programm nicht beendet</summary>
<p>Standardmäßig läuft velmora im Infobereich weiter. Beenden Sie es über „Beenden“ im Menü des Infobereichs, oder schalten Sie in den Einstellungen die Hintergrundausführung aus.</p>
</details>
<details>
<summary>Wo liegen meine Bilder? Werden sie hochgeladen?</summary>
<p>Sie werden lokal im Ordner <code>velmora</code> Ihres Bilderordners gespeichert (meist <code>~/Bilder/velmora</code>) und nie hochgeladen. Wenn Sie sie synchronisieren möchten, können Sie den Datenordner in einen synchronisierten Ordner legen (Nextcloud, Dropbox, Syncthing) und <code>$VELMORA_DATA_DIR</code> darauf zeigen lassen.</p>
</details>
<details>
<summary>Auf welchen Systemen läuft das Programm?</summary>
<p>Auf Linux-Desktops mit einer X11-Sitzung. In Wayland-Sitzungen ist das Aufnehmen des Bildschirms nicht möglich. Die Texterkennung verwendet nur die auf dem Computer installierten Sprachdaten von Tesseract.</p>
</details>`,
  'help.page.features': `<h1>Funktionen</h1>
<h2>Aufnahme</h2>
<ul>
<li>Aufnahme eines Bereichs, des ganzen Bildschirms, des vorderen Fensters und verzögert nach 3 oder 5 Sekunden</li>
<li>Import per Drag-and-drop und aus der Zwischenablage</li>
<li>Verlustfreie Speicherung als WebP mit Duplikaterkennung über SHA-256: Dasselbe Bild wird nie zweimal gespeichert</li>
<li>Mehrere Bildschirme; die Auswahl berücksichtigt die Skalierung jedes Bildschirms</li>
</ul>
<h2>OCR und Suche</h2>
<ul>
<li>OCR im Hintergrund, vollständig offline (Tesseract); kleine Bilder werden vor der Erkennung auf das Doppelte vergrößert</li>
<li>NFKC-Normalisierung und Entfernen der Leerzeichen zwischen japanischen Zeichen</li>
<li>Volltextsuche mit SQLite FTS5 und dem Trigramm-Tokenizer, eine LIKE-Suche für Begriffe unter drei Zeichen und hervorgehobene Treffer</li>
<li>Filter nach Anwendung und Datum</li>
<li>Die Operatoren <code>-exclude</code>, <code>app:</code> und <code>"Wortgruppe"</code>; einfache Begriffe werden mit UND verknüpft</li>
<li>Ein globales Tastenkürzel für die Suche, <span class="kbd">Ctrl</span>+<span class="kbd">Shift</span>+<span class="kbd">F</span>, sofern Sie es nicht ändern</li>
</ul>
<h2>Bibliothek und Bearbeitung</h2>
<ul>
<li>Schnelle Vorschaubilder, endloses Scrollen, neueste oder älteste zuerst</li>
<li>Tags, Favoriten und Sammelaktionen</li>
<li>Bedienung per Tastatur mit den Pfeiltasten, <span class="kbd">Enter</span> und <span class="kbd">Entf</span></li>
<li>Aktionen im Betrachter: kopieren, Text kopieren, im Dateimanager anzeigen, OCR erneut ausführen, sensible Daten verpixeln, umbenennen, exportieren</li>
<li>Anmerkungseditor mit Pfeilen, Rechtecken, Mosaik und Text</li>
</ul>
<h2>Hintergrundbetrieb, Einstellungen und Daten</h2>
<ul>
<li>Läuft im Infobereich und kann bei der Anmeldung starten</li>
<li>Einstellungen für Tastenkürzel, OCR-Sprachen, Speicherort und Updates</li>
<li>Ordnerimport, OCR-Statistik, erneute OCR und Neuaufbau vom Datenträger</li>
<li>Eine kurze Einführung beim ersten Start, Export und Import der Einstellungen als JSON, Sicherung und Wiederherstellung der Bibliothek</li>
</ul>`,
  'help.page.mcp': `<h1>MCP-Server</h1>
<p class="lead">Über den MCP-Server <code>velmora-mcp</code> können externe KI-Agenten wie Claude und Codex Ihre Aufnahmen durchsuchen und abrufen sowie Aufnahmen erstellen, löschen und importieren. Er verwendet die Datenbank der App, <code>db.sqlite</code> im Bibliotheksordner (meist <code>~/Bilder/velmora/db.sqlite</code>).</p>
<h2>Werkzeuge</h2>
<table class="kv">
<tr><td><code>search_screenshots</code></td><td>OCR-Text, Fenster, Anwendung und URL durchsuchen, mit Filtern nach Anwendung und Datum</td></tr>
<tr><td><code>get_capture_text</code></td><td>OCR-Text und Metadaten einer Aufnahme</td></tr>
<tr><td><code>hit_lines</code></td><td>Wo ein Suchbegriff im Bild steht, als Rechtecke</td></tr>
<tr><td><code>list_recent</code> / <code>list_apps</code></td><td>Neueste Aufnahmen; erfasste Anwendungsnamen</td></tr>
<tr><td><code>ocr_stats</code></td><td>OCR-Summen nach Status</td></tr>
<tr><td><code>capture_fullscreen</code> / <code>import_folder</code></td><td>Den Bildschirm aufnehmen oder einen Ordner importieren, danach OCR und Indexierung</td></tr>
<tr><td><code>reocr_capture</code> / <code>reocr_failed</code></td><td>OCR erneut ausführen, für eine Aufnahme oder für alle fehlgeschlagenen und ausstehenden</td></tr>
<tr><td><code>reindex_from_disk</code></td><td>Baut die Datenbank aus den JSON-Begleitdateien neu auf</td></tr>
<tr><td><code>delete_capture</code></td><td>Eine Aufnahme in den Papierkorb verschieben</td></tr>
</table>
<h2>Client-Konfiguration</h2>
<p>Codex, in <code>~/.codex/config.toml</code>:</p>
<pre><code>[mcp_servers.velmora]
command = "/path/to/velmora-mcp"
# env = { VELMORA_DATA_DIR = "/home/you/Pictures/velmora" }</code></pre>
<p>Clients, die eine JSON-Datei mit Servern lesen (zum Beispiel die <code>.mcp.json</code> eines Projekts):</p>
<pre><code>{
  "mcpServers": {
    "velmora": { "command": "/path/to/velmora-mcp" }
  }
}</code></pre>
<p class="dim">Das Programm heißt <code>velmora-mcp</code>; geben Sie seinen vollständigen Pfad an oder nur <code>velmora-mcp</code>, wenn es in Ihrem PATH liegt. Die Übertragung läuft über Standardein- und -ausgabe mit zeilenweise getrenntem JSON-RPC 2.0 und MCP-Version 2024-11-05; Einzelheiten stehen in der README.</p>`,
  'help.page.organize': `<h1>Suchen &amp; Ordnen</h1>
<h2>Suchoperatoren</h2>
<table class="kv">
<tr><td><code>-exclude</code></td><td>Lässt Ergebnisse weg, die den Begriff enthalten.</td></tr>
<tr><td><code>app:App-Name</code></td><td>Zeigt nur eine Anwendung. Setzen Sie einen Namen mit Leerzeichen in Anführungszeichen: <code>app:"meine app"</code>.</td></tr>
<tr><td><code>"Wortgruppe"</code></td><td>Sucht die Wörter als zusammenhängende Wortgruppe.</td></tr>
</table>
<p>Begriffe ohne Operator werden mit UND verknüpft, und Operatoren lassen sich kombinieren: <code>Rechnung -Entwurf app:firefox</code>.</p>
<h2>Tags, Favoriten und Sammelaktionen</h2>
<ul>
<li>Tags hinzufügen und entfernen und die Liste nach Tag filtern.</li>
<li>Die Favoritenmarkierung ★ umschalten und nur Favoriten anzeigen.</li>
<li>Mehrere Aufnahmen auswählen und gemeinsam als Favoriten markieren, mit einem Tag versehen oder löschen.</li>
</ul>
<h2>Papierkorb und Aufbewahrung</h2>
<p>Gelöschte Aufnahmen landen zuerst im Papierkorb, wo sie wiederhergestellt oder endgültig gelöscht werden können. Endgültiges Löschen entfernt das Bild, seinen OCR-Text und seine Einträge im Suchindex, seine Tags, seine Begleitdatei und sein Vorschaubild und kann nicht rückgängig gemacht werden.</p>
<p><code>trash_retention_days</code> löscht abgelaufene Einträge des Papierkorbs beim Start; 0 schaltet das aus.</p>`,
  'help.page.shortcuts': `<h1>Tastenkürzel</h1>
<table class="kv">
<tr><td><span class="kbd">Ctrl</span>+<span class="kbd">Shift</span>+<span class="kbd">2</span></td><td>Startet eine Bereichsaufnahme (änderbar).</td></tr>
<tr><td><span class="kbd">Ctrl</span>+<span class="kbd">Shift</span>+<span class="kbd">F</span></td><td>Holt das Hauptfenster nach vorn und setzt den Fokus in das Suchfeld (Standard; änderbar).</td></tr>
<tr><td><span class="kbd">←</span> <span class="kbd">→</span> <span class="kbd">↑</span> <span class="kbd">↓</span></td><td>Navigiert durch die Liste.</td></tr>
<tr><td><span class="kbd">Enter</span></td><td>Öffnet den Betrachter.</td></tr>
<tr><td><span class="kbd">Entf</span></td><td>Verschiebt die Aufnahme in den Papierkorb.</td></tr>
<tr><td><span class="kbd">Esc</span></td><td>Bricht die Bereichsauswahl ab oder schließt den Betrachter.</td></tr>
<tr><td>Ziehen</td><td>Wählt einen Bereich aus oder zeichnet im Editor Anmerkungen.</td></tr>
</table>
<p class="dim">Die Tastenkürzel für Aufnahmen ändern Sie im Bereich „Aufnahme“ der Einstellungen. Die globalen Tastenkürzel funktionieren in X11-Sitzungen.</p>`,
  'help.page.start': `<h1>Erste Schritte / Bedienung</h1>
<p class="lead">velmora ist ein vollständig lokales Archiv Ihrer Aufnahmen: Alles, was Sie aufnehmen, finden Sie wieder. Die Bilder verlassen nie diesen Computer, und die Texterkennung (OCR) läuft vollständig offline, sodass der Text jeder Aufnahme durchsuchbar wird.</p>
<h2>1. Aufnehmen</h2>
<ul>
<li><b>Bereich</b>: Drücken Sie <span class="kbd">Ctrl</span>+<span class="kbd">Shift</span>+<span class="kbd">2</span> oder klicken Sie auf die Schaltfläche <b>Bereich aufnehmen</b> und ziehen Sie dann über den gewünschten Bereich.</li>
<li><b>Vollbild</b>: der ganze Hauptbildschirm.</li>
<li><b>Fenster</b>: das Fenster im Vordergrund.</li>
<li><b>Verzögert</b>: eine Vollbildaufnahme nach einem Countdown von 3 oder 5 Sekunden.</li>
<li><b>Import</b>: Bilddateien oder Ordner auf das Hauptfenster ziehen oder das Bild in der Zwischenablage importieren.</li>
</ul>
<p>Jede Aufnahme wird auf diesem Computer gespeichert und sofort in die Zwischenablage kopiert.</p>
<h2>2. Finden</h2>
<p>Das Suchfeld durchsucht den OCR-Text, den Fenstertitel, den Anwendungsnamen und die URL; der Betrachter hebt die passenden Stellen hervor. Grenzen Sie die Liste mit den Anwendungs-Chips und dem Datumsbereich ein und verwenden Sie die Operatoren <code>-exclude</code>, <code>app:App-Name</code> und <code>"Wortgruppe"</code>.</p>
<h2>3. Betrachter</h2>
<p>Klicken Sie auf ein Vorschaubild, um es zu öffnen. Dort können Sie das Bild kopieren, den OCR-Text kopieren, die Datei im Dateimanager anzeigen, die OCR erneut ausführen, das Bild bearbeiten oder es in den Papierkorb verschieben.</p>
<div class="tip"><b>Japanische OCR</b>: Der Text wird von Tesseract mit den auf diesem Computer installierten Sprachdaten erkannt. Wird japanischer Text nicht erkannt, prüfen Sie die OCR-Sprachen in den Einstellungen und installieren Sie die japanischen Sprachdaten (das Paket <code>tesseract-ocr-jpn</code>; Englisch ist <code>tesseract-ocr-eng</code>). Führen Sie dann im Bereich „Import &amp; Wartung“ der Einstellungen die OCR für fehlgeschlagene und ausstehende Aufnahmen erneut aus.</div>`,
  'help.title': 'velmora-Hilfe',
  // ---- /help

  // ---- settings
  'settings.appLock.clear': 'App-Sperre deaktivieren',
  'settings.appLock.currentState': 'Aktueller Status:',
  'settings.appLock.heading': 'App-Sperre',
  'settings.appLock.set': 'PIN festlegen',
  'settings.backedUp': 'Sicherung erstellt: {path}',
  'settings.backedUpNotOpened': 'Sicherung erstellt: {path}; der Ordner ließ sich nicht öffnen: {error}',
  'settings.backup.export': 'Exportieren',
  'settings.backup.heading': 'Sicherung',
  'settings.backup.insideLibrary': 'Wählen Sie für die Sicherung einen Ordner außerhalb der Bibliothek.',
  'settings.backup.import': 'Importieren',
  'settings.backup.library': 'Sichern',
  'settings.backup.libraryHint':
    'Kopiert die Datenbank und alle Bilder in einen Ordner Ihrer Wahl. Eine Wiederherstellung ersetzt die aktuelle Bibliothek und startet die App neu.',
  'settings.backup.libraryLabel': 'Bibliothek',
  'settings.backup.restore': 'Wiederherstellen',
  'settings.backup.settingsHint':
    'Speichert diese Einstellungen in einer JSON-Datei oder lädt sie aus einer. Die PIN der App-Sperre ist nicht enthalten.',
  'settings.backup.settingsLabel': 'Einstellungsdatei',
  'settings.capture.heading': 'Aufnahme',
  'settings.data.folder': 'Datenordner',
  'settings.data.folderHint':
    'Bilder und Datenbank liegen im Ordner velmora Ihres Bilderordners, meist ~/Bilder/velmora (bzw. in $VELMORA_DATA_DIR, wenn gesetzt).',
  'settings.data.heading': 'Daten',
  'settings.data.openFolder': 'Ordner öffnen',
  'settings.documentTitle': 'velmora-Einstellungen',
  'settings.exported': 'Exportiert: {path}',
  'settings.hotkey.hint':
    'Beispiele: <code>CmdOrCtrl+Shift+2</code> / <code>Alt+S</code>. Eine Zusatztaste und eine Taste; F1–F24 und Druck gehen auch allein.',
  'settings.hotkey.label': 'Tastenkürzel für Bereichsaufnahme',
  'settings.import.done':
    'Fertig: {imported} hinzugefügt / {skipped} Duplikate / {failed} fehlgeschlagen ({total_files} insgesamt)',
  'settings.import.enterPath': 'Geben Sie einen Ordnerpfad ein',
  'settings.import.placeholder': '/home/benutzer/Bilder/Bildschirmfotos',
  'settings.import.progress': 'Import läuft: {done} / {total}',
  'settings.import.queued': { one: '{n} Element wird importiert', other: '{n} Elemente werden importiert' },
  'settings.import.run': 'Importieren',
  'settings.import.startFailed': 'Import konnte nicht gestartet werden: {error}',
  'settings.imported': 'Einstellungen importiert',
  'settings.language.heading': 'Sprache',
  'settings.language.hint':
    'Ändert die Sprache aller Fenster sofort; mit „Speichern und anwenden“ bleibt sie auch nach dem nächsten Start erhalten.',
  'settings.language.label': 'Anzeigesprache',
  'settings.lock.currentPin': 'Geben Sie Ihre aktuelle PIN ein',
  'settings.lock.disabled': 'App-Sperre deaktiviert',
  'settings.lock.pinSet': 'PIN festgelegt',
  'settings.maintenance.description':
    'Einen Ordner mit Bildern importieren, die Texterkennung verfolgen und die Bibliothek reparieren.',
  'settings.maintenance.heading': 'Import & Wartung',
  'settings.ocr.hint': 'Durch Kommas getrennt, die erste Sprache wird bevorzugt. Beispiel: <code>ja-JP,en-US</code>',
  'settings.ocr.label': 'Erkennungssprachen',
  'settings.privacy.excludedApps': 'Ausgeschlossene Apps (ein App-Name pro Zeile)',
  'settings.privacy.excludedAppsHint':
    'Solange eine dieser Apps im Vordergrund ist, wird nichts gespeichert. Groß- und Kleinschreibung der Namen spielt keine Rolle.',
  'settings.privacy.heading': 'Datenschutz',
  'settings.reindex.done': {
    one: '{n} Element vom Datenträger neu aufgebaut',
    other: '{n} Elemente vom Datenträger neu aufgebaut',
  },
  'settings.reindex.failed': 'Neuaufbau vom Datenträger fehlgeschlagen: {error}',
  'settings.reindex.run': 'Vom Datenträger neu aufbauen',
  'settings.reocr.failed': 'OCR konnte nicht gestartet werden: {error}',
  'settings.reocr.queued': {
    one: 'OCR wird für {n} Element erneut ausgeführt',
    other: 'OCR wird für {n} Elemente erneut ausgeführt',
  },
  'settings.reocr.run': 'OCR wiederholen (fehlgeschlagen/ausstehend)',
  'settings.resident.autostart': 'Bei der Anmeldung starten',
  'settings.resident.autostartHint': 'Startet velmora im Hintergrund, wenn Sie sich anmelden.',
  'settings.resident.closeToTray': 'Beim Schließen im Infobereich weiterlaufen',
  'settings.resident.closeToTrayHint':
    'Nach dem Schließen läuft velmora im Infobereich weiter. Mit „Beenden“ im Menü des Infobereichs wird es vollständig beendet.',
  'settings.resident.heading': 'Hintergrund',
  'settings.restore.confirm': 'Die aktuelle Bibliothek durch diese Sicherung ersetzen? Die App wird neu gestartet.',
  'settings.restore.confirmNamed':
    'Die aktuelle Bibliothek durch die Sicherung in {path} ersetzen? Die App wird neu gestartet.',
  'settings.restore.insideLibrary': 'Wählen Sie zum Wiederherstellen eine Sicherung außerhalb der Bibliothek.',
  'settings.restore.notABackup': 'Kein gültiger Sicherungsordner (db.sqlite und data/ werden benötigt).',
  'settings.restore.restoring': 'Die Bibliothek wird aus {path} wiederhergestellt… Danach startet die App neu.',
  'settings.save': 'Speichern und anwenden',
  'settings.hotkey.refusedUnparsable':
    'Nicht gespeichert: „{hotkey}“ ist kein Tastenkürzel. Die übrigen Einstellungen wurden gespeichert.',
  'settings.hotkey.refusedUnavailable':
    'Nicht gespeichert: „{hotkey}“ ließ sich nicht registrieren; vielleicht nutzt es ein anderes Programm. Die übrigen Einstellungen wurden gespeichert.',
  'settings.hotkey.inactive': '„{stored}“ ließ sich beim Start nicht registrieren; stattdessen gilt {active}.',
  'settings.hotkey.noneActive':
    '„{stored}“ ließ sich beim Start nicht registrieren; dieses Tastenkürzel wirkt gerade nicht.',
  'settings.ocr.missing': 'Für {langs} sind keine Erkennungsdaten installiert; diese Sprachen werden nicht gelesen.',
  'settings.savedExcept': 'Gespeichert, bis auf das oben Markierte.',
  'settings.import.failedTitle': 'Nicht importiert:',
  'settings.saved': 'Gespeichert',
  'settings.savedPurged': {
    one: 'Gespeichert ({n} Element automatisch gelöscht)',
    other: 'Gespeichert ({n} Elemente automatisch gelöscht)',
  },
  'settings.searchHotkey.hint':
    'Öffnet das Hauptfenster und setzt den Fokus in die Suche. Beispiel: <code>CommandOrControl+Shift+F</code>',
  'settings.searchHotkey.label': 'Tastenkürzel für die Suche',
  'settings.stats.done': 'Erledigt',
  'settings.stats.failed': 'Statistik konnte nicht abgerufen werden: {error}',
  'settings.stats.failedLabel': 'Fehlgeschlagen',
  'settings.stats.failureRate': 'Fehlerquote',
  'settings.stats.pending': 'Ausstehend',
  'settings.stats.refresh': 'Statistik aktualisieren',
  'settings.stats.total': 'Gesamt',
  'settings.status.checking': 'Wird geprüft …',
  'settings.theme.dark': 'Dunkel',
  'settings.theme.heading': 'Darstellung',
  'settings.theme.hint': 'Gilt sofort für alle Fenster.',
  'settings.theme.label': 'Design',
  'settings.theme.light': 'Hell',
  'settings.title': 'Einstellungen',
  'settings.trashRetention.hint':
    'Aufnahmen, die länger als diese Zeit im Papierkorb liegen, werden beim Start endgültig gelöscht.',
  'settings.trashRetention.label': 'Papierkorb automatisch leeren nach (Tagen); 0 = nie',
  'settings.update.check': 'Nach Updates suchen',
  'settings.update.checking': 'Wird geprüft …',
  'settings.update.downloading': 'Version {version} wird heruntergeladen …',
  'settings.update.failed': 'Suche nach Updates fehlgeschlagen: {error}',
  'settings.update.heading': 'Update',
  'settings.update.hint': 'Ein Update wird nur installiert, wenn seine Signatur stimmt; danach startet die App neu.',
  'settings.update.latest': 'Sie verwenden die neueste Version',
  'settings.update.restarting': 'Update installiert. Neustart …',
  'settings.update.version': 'Version',
  // ---- /settings

  // ---- overlay
  'overlay.keys': 'Pfeiltasten verschieben, Umschalt+Pfeiltasten ändern die Größe, Eingabe nimmt auf',
  'overlay.instructions': 'Ziehen, um einen Bereich auszuwählen · Esc zum Abbrechen',
  'overlay.windowName': 'velmora — Bereich auswählen',
  // ---- /overlay

  // ---- common
  'common.clear': 'Zurücksetzen',
  'common.close': 'Schließen',
  'common.copy': 'Kopieren',
  'common.delete': 'Löschen',
  'common.disabled': 'Deaktiviert',
  'common.enabled': 'Aktiviert',
  'common.help': 'Hilfe',
  'common.loadFailed': 'Laden fehlgeschlagen: {error}',
  'common.save': 'Speichern',
  'common.text': 'Text',
  // ---- /common

  // ---- annotate
  'annotate.actionFailed': '{action} fehlgeschlagen: {error}',
  'annotate.color': 'Farbe',
  'annotate.colorAria': 'Farbe der Anmerkung',
  'annotate.confirmDiscard': 'Die ungespeicherte Zeichnung verwerfen und zur Suche wechseln?',
  'annotate.copied': 'In die Zwischenablage kopiert',
  'annotate.dialog': 'Anmerkungseditor',
  'annotate.error.createPng': 'PNG konnte nicht erstellt werden',
  'annotate.error.loadImage': 'Das Bild konnte nicht geladen werden',
  'annotate.loadFailed': 'Laden fehlgeschlagen: {error}',
  'annotate.loading': 'Bild wird geladen …',
  'annotate.promptText': 'Einzufügender Text',
  'annotate.tool.arrow': 'Pfeil',
  'annotate.tool.mosaic': 'Mosaik',
  'annotate.tool.rect': 'Rechteck',
  'annotate.tool.text': 'Text',
  'annotate.undo': 'Rückgängig',
  'annotate.added': '{shape} hinzugefügt',
  'annotate.canvas': 'Bild zum Zeichnen',
  'annotate.dropped': 'Form verworfen',
  'annotate.keyed.arrow': 'Von {x0}, {y0} nach {x1}, {y1}',
  'annotate.keyed.box': '{w} × {h} bei {x}, {y}',
  'annotate.keyed.point': 'Text bei {x}, {y}',
  'annotate.keys':
    'Pfeiltasten setzen und verschieben eine Form, Umschalt+Pfeiltasten verschieben ihr Ende, Eingabe fügt sie hinzu, Esc verwirft sie',
  'annotate.nothingToUndo': 'Nichts rückgängig zu machen',
  'annotate.removed': '{shape} entfernt',
  // ---- /annotate

  // ---- lock
  'lock.instructions': 'Geben Sie Ihre PIN ein, um zu entsperren.',
  'lock.title': 'velmora ist gesperrt',
  'lock.unlock': 'Entsperren',
  'lock.wait': 'Zu viele falsche PINs. Nächster Versuch in {n} s.',
  'lock.wrongPin': 'Falsche PIN',
  // ---- /lock

  // ---- bulk
  'bulk.clear': 'Auswahl aufheben',
  'bulk.confirmDelete': { one: '{n} Element löschen?', other: '{n} Elemente löschen?' },
  'bulk.exportPdf': 'Exportieren (PDF)',
  'bulk.exportPng': 'Exportieren (PNG)',
  'bulk.exportText': 'Exportieren (Text)',
  'bulk.favorite': 'Favorisieren',
  'bulk.none': '0 ausgewählt',
  'bulk.select': 'Auswählen',
  'bulk.selected': '{n} ausgewählt',
  'bulk.tag': 'Tag hinzufügen',
  // ---- /bulk

  // ---- trash
  'trash.confirmEmpty': 'Papierkorb leeren? Das kann nicht rückgängig gemacht werden.',
  'trash.confirmPurge': 'Dieses Bild endgültig löschen? Das kann nicht rückgängig gemacht werden.',
  'trash.empty': 'Papierkorb leeren',
  'trash.purge': 'Endgültig löschen',
  'trash.restore': 'Wiederherstellen',
  'trash.title': 'Papierkorb',
  'trash.withCount': 'Papierkorb ({n})',
  // ---- /trash

  // ---- capture
  'capture.confirmDelete': 'Dieses Bild löschen?',
  'capture.ocrFailed': 'OCR fehlgeschlagen',
  'capture.ocrPending': 'OCR ausstehend',
  'capture.untitled': '(Ohne Titel)',
  // ---- /capture

  // ---- toast
  'toast.annotated': 'Bild mit Anmerkungen gespeichert',
  'toast.captureCountdown': { one: 'Aufnahme in {n} Sekunde …', other: 'Aufnahme in {n} Sekunden …' },
  'toast.captureFailed': 'Aufnahme fehlgeschlagen: {error}',
  'toast.copied': 'In die Zwischenablage kopiert',
  'toast.copyFailed': 'Kopieren fehlgeschlagen: {error}',
  'toast.delayedCaptureFailed': 'Verzögerte Aufnahme fehlgeschlagen: {error}',
  'toast.deleteFailed': 'Löschen fehlgeschlagen: {error}',
  'toast.deleted': 'In den Papierkorb verschoben',
  'toast.exportFailed': 'Export fehlgeschlagen: {error}',
  'toast.exportNoText': 'Export fehlgeschlagen: Keine dieser Aufnahmen hat bisher erkannten Text.',
  'toast.exportedNotOpened': 'Exportiert nach {path}; der Ordner ließ sich nicht öffnen: {error}',
  'toast.captureExcluded': 'Nicht aufgenommen: Diese Anwendung ist in den Einstellungen ausgeschlossen.',
  'toast.importFailedFiles': 'Nicht importiert: {files}',
  'toast.exported': 'Exportiert: {path}',
  'toast.favoriteFailed': 'Favorit konnte nicht geändert werden: {error}',
  'toast.importFailed': 'Import fehlgeschlagen: {error}',
  'toast.imported': '{done} von {total} importiert',
  'toast.importing': { one: '{n} Element wird importiert', other: '{n} Elemente werden importiert' },
  'toast.masked': 'Verpixelte Kopie gespeichert',
  'toast.ocrCopied': 'OCR-Text kopiert',
  'toast.purgeFailed': 'Endgültiges Löschen fehlgeschlagen: {error}',
  'toast.purged': 'Endgültig gelöscht',
  'toast.purgedCount': { one: '{n} Element endgültig gelöscht', other: '{n} Elemente endgültig gelöscht' },
  'toast.renameFailed': 'Umbenennen fehlgeschlagen: {error}',
  'toast.renamed': 'Umbenannt',
  'toast.reocrFailed': 'OCR fehlgeschlagen: {error}',
  'toast.reocrStarted': 'OCR wird erneut ausgeführt',
  'toast.restored': 'Wiederhergestellt',
  'toast.restoring': 'Bibliothek wird wiederhergestellt…',
  'toast.restoringCount': 'Bibliothek wird wiederhergestellt… {done}/{total}',
  'toast.rebuilding': 'Bibliothek wird aus ihren Dateien neu aufgebaut…',
  'toast.rebuildingCount': 'Bibliothek wird aus ihren Dateien neu aufgebaut… {done}/{total}',
  'toast.indexing': 'Suche wird vorbereitet…',
  'toast.indexingCount': 'Suche wird vorbereitet… {done}/{total}',
  'toast.revealFailed': 'Datei konnte nicht angezeigt werden: {error}',
  'toast.searchFailed': 'Suche fehlgeschlagen: {error}',
  'toast.tagFailed': 'Tag konnte nicht hinzugefügt werden: {error}',
  'toast.tagsFailed': 'Tags konnten nicht abgerufen werden: {error}',
  'toast.updateAvailable': 'Version {version} ist verfügbar (installieren unter Einstellungen → Update)',
  // ---- /toast

  // ---- filters
  'grid.aria': 'Aufnahmen',
  'filters.all': 'Alle',
  'filters.allTags': 'Tags: alle',
  'filters.aria': 'Filter',
  'filters.favorites': '★ Favoriten',
  // ---- /filters

  // ---- tags
  'tags.add': '＋ Tag',
  'tags.prompt': 'Geben Sie einen Tag-Namen ein',
  'tags.removeAria': 'Tag {name} entfernen',
  'tags.added': 'Tag „{name}“ hinzugefügt',
  'tags.addedTo': 'Tag „{name}“ zu {count} hinzugefügt',
  'tags.addedToCount': { one: '{n} Aufnahme', other: '{n} Aufnahmen' },
  'tags.removed': 'Tag „{name}“ entfernt',
  // ---- /tags

  // ---- favorite
  'favorite.add': 'Zu Favoriten hinzufügen',
  'favorite.remove': 'Aus Favoriten entfernen',
  // ---- /favorite

  // ---- viewer
  'viewer.copyText': 'Text kopieren',
  'viewer.edit': 'Bearbeiten',
  'viewer.export': 'Exportieren',
  'viewer.mask': 'Sensible Daten verpixeln',
  'viewer.ocrDone': 'Text erkannt',
  'viewer.ocrNone': 'Es wurde kein Text erkannt',
  'viewer.ocrText': 'Erkannter Text',
  'viewer.rename': 'Umbenennen',
  'viewer.renamePrompt': 'Neuer Titel (leer lassen, um ihn zu entfernen)',
  'viewer.reocr': 'OCR erneut ausführen',
  'viewer.reveal': 'Im Dateimanager anzeigen',
  // ---- /viewer

  // ---- titlebar
  'titlebar.closeQuit': 'Schließen (beendet velmora)',
  'titlebar.closeTitle': 'Schließen (in den Infobereich minimieren)',
  'titlebar.maximize': 'Maximieren',
  'titlebar.minimize': 'Minimieren',
  'titlebar.theme': 'Design wechseln',
  // ---- /titlebar

  // ---- search
  'search.aria': 'Aufnahmen durchsuchen',
  'search.found': {
    one: '{n} Aufnahme gefunden',
    other: '{n} Aufnahmen gefunden',
  },
  'search.foundMore': 'Mindestens {n} Aufnahmen gefunden',
  'search.none': 'Keine Aufnahme passt',
  'search.placeholder': 'Aufnahmen durchsuchen…',
  'search.syntax': '-exclude  app:App-Name  "Wortgruppe"',
  // ---- /search

  // ---- topbar
  'topbar.captureRegion': 'Bereich aufnehmen',
  'topbar.clipboard': 'Zwischenablage',
  'topbar.clipboardTitle': 'Das Bild in der Zwischenablage importieren',
  'topbar.delay3': 'In 3 s',
  'topbar.delay3Title': 'Vollbild in 3 Sekunden aufnehmen',
  'topbar.delay5': '5 s',
  'topbar.delay5Title': 'Vollbild in 5 Sekunden aufnehmen',
  'topbar.fullscreen': 'Vollbild',
  'topbar.fullscreenTitle': 'Den ganzen Bildschirm aufnehmen',
  'topbar.window': 'Fenster',
  'topbar.windowTitle': 'Das Fenster im Vordergrund aufnehmen',
  // ---- /topbar

  // ---- ocr
  'ocr.openSettings': 'Installationsanleitung',
  'ocr.warning':
    'Die japanischen OCR-Sprachdaten für Tesseract (tesseract-ocr-jpn) wurden nicht gefunden. Die Suche in japanischen Aufnahmen wird deutlich ungenauer.',
  // ---- /ocr

  // ---- date
  'date.aria': 'Zeitraum',
  'date.end': 'Enddatum',
  'date.empty': 'leer',
  'date.range': 'Datum',
  'date.start': 'Startdatum',
  // ---- /date

  // ---- sort
  'sort.aria': 'Sortierung',
  'sort.newest': 'Neueste zuerst',
  'sort.oldest': 'Älteste zuerst',
  // ---- /sort

  // ---- empty
  'empty.message':
    'Noch nichts hier. Machen Sie mit <b>Bereich aufnehmen</b> oder <code>Ctrl+Shift+2</code> eine Aufnahme.',
  'empty.noResults': 'Keine Aufnahmen passen zu dieser Suche oder diesem Filter.',
  'empty.trash': 'Der Papierkorb ist leer.',
  // ---- /empty

  // ---- onboarding
  'onboarding.capture': 'Drücken Sie <code id="onboarding-hotkey">Ctrl+Shift+2</code>, um einen Bereich aufzunehmen.',
  'onboarding.ocr': 'Der Text jeder Aufnahme wird im Hintergrund per OCR gelesen.',
  'onboarding.search': 'Die Suche findet eine Aufnahme anhand des Textes, der auf dem Bildschirm stand.',
  'onboarding.settings': 'Tastenkürzel, OCR-Sprachen und mehr finden Sie in den Einstellungen.',
  'onboarding.start': 'Los geht’s',
  'onboarding.title': 'Willkommen bei velmora',
  // ---- /onboarding
};
