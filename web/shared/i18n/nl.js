// The Dutch table: the same keys, placeholders and markup as the English one.

export default {
  // ---- help
  'help.documentTitle': 'velmora-help',
  'help.nav.aria': 'Inhoud van de help',
  'help.nav.data': 'Gegevens en opslag',
  'help.nav.faq': 'Veelgestelde vragen',
  'help.nav.features': 'Functies',
  'help.nav.mcp': 'MCP-server',
  'help.nav.organize': 'Zoeken en ordenen',
  'help.nav.shortcuts': 'Sneltoetsen',
  'help.nav.usage': 'Aan de slag / Gebruik',
  'help.page.data': `<h1>Gegevens en opslag</h1>
<p class="lead">De bibliotheek staat in de map <code>velmora</code> in je map Afbeeldingen en wordt bij de eerste start aangemaakt. De map Afbeeldingen is de map die je bureaublad opgeeft (<code>XDG_PICTURES_DIR</code> in <code>user-dirs.dirs</code>), anders <code>~/Pictures</code>; op een Nederlandstalig bureaublad staat de bibliotheek dus meestal in <code>~/Afbeeldingen/velmora</code>. Als <code>$VELMORA_DATA_DIR</code> is ingesteld, wordt die map gebruikt; alleen zonder thuismap (<code>$HOME</code> niet ingesteld) staat de bibliotheek in <code>$XDG_DATA_HOME/com.velmora.app</code>.</p>
<pre><code>~/Afbeeldingen/velmora/
  db.sqlite
  data/
    YYYY/MM/ab/
      ab12…ef.webp   de afbeelding
      ab12…ef.json   het begeleidende bestand
    thumbs/
  exports/
    1767225600/</code></pre>
<p class="dim">De map onder <code>YYYY/MM/</code> is genoemd naar de eerste twee tekens van de SHA-256 van de afbeelding, en elk bestand naar de volledige SHA-256. Elke export krijgt een eigen map, genoemd naar de Unix-tijd van de export.</p>
<ul>
<li>Afbeeldingen blijven op deze computer en worden nooit over het netwerk verstuurd; het enige netwerkverkeer is het zoeken naar updates.</li>
<li>Als <code>db.sqlite</code> beschadigd is, wordt het bestand opzijgezet, opnieuw aangemaakt en opnieuw opgebouwd uit de afbeeldingen en begeleidende bestanden.</li>
<li>Het onderdeel Gegevens van de instellingen opent de map in bestandsbeheer.</li>
<li>De export van de instellingen bevat de PIN-code van de appvergrendeling niet.</li>
<li>Een back-up maakt met VACUUM INTO een consistente kopie van de database en kopieert <code>data/</code> naar de map die je kiest.</li>
<li>Bij het terugzetten wordt de back-up gecontroleerd, het programma opnieuw gestart en worden de gegevens vervangen voordat de database wordt geopend.</li>
</ul>`,
  'help.page.faq': `<h1>Veelgestelde vragen</h1>
<details open>
<summary>Zoeken naar Japanse tekst vindt niets</summary>
<p>Installeer de Japanse taalgegevens van Tesseract (op Debian en Ubuntu: <code>sudo apt install tesseract-ocr-jpn</code>) en houd <code>ja-JP</code> in de OCR-talen van de instellingen. Voer daarna in het onderdeel Importeren en onderhoud van de instellingen de OCR opnieuw uit voor mislukte en wachtende schermafbeeldingen.</p>
</details>
<details>
<summary>Het programma stopt niet als ik het venster sluit</summary>
<p>Standaard blijft velmora actief in het systeemvak. Sluit het af met Afsluiten in het menu van het systeemvak, of zet de achtergrondinstelling uit in de instellingen.</p>
</details>
<details>
<summary>Waar staan mijn afbeeldingen? Worden ze geüpload?</summary>
<p>Ze worden lokaal opgeslagen in de map <code>velmora</code> in je map Afbeeldingen (meestal <code>~/Afbeeldingen/velmora</code>) en nooit geüpload. Wil je ze synchroniseren, zet de gegevensmap dan in een gesynchroniseerde map (Nextcloud, Dropbox, Syncthing) en laat <code>$VELMORA_DATA_DIR</code> ernaar verwijzen.</p>
</details>
<details>
<summary>Op welke systemen werkt het?</summary>
<p>Op Linux-desktops met een X11-sessie. In Wayland-sessies wordt het vastleggen van het scherm niet ondersteund. Tekstherkenning gebruikt alleen de taalgegevens van Tesseract die op de computer zijn geïnstalleerd.</p>
</details>`,
  'help.page.features': `<h1>Functies</h1>
<h2>Vastleggen</h2>
<ul>
<li>Een gebied, het volledige scherm of het voorste venster vastleggen, ook met 3 of 5 seconden vertraging</li>
<li>Importeren door te slepen en neer te zetten en vanaf het klembord</li>
<li>Verliesvrije opslag als WebP met ontdubbeling via SHA-256: dezelfde afbeelding wordt nooit twee keer opgeslagen</li>
<li>Meerdere beeldschermen; de selectie houdt rekening met de schaal van elk beeldscherm</li>
</ul>
<h2>OCR en zoeken</h2>
<ul>
<li>OCR op de achtergrond, volledig zonder internet (Tesseract); kleine afbeeldingen worden vóór de herkenning tot het dubbele vergroot</li>
<li>NFKC-normalisatie en verwijderen van spaties tussen Japanse tekens</li>
<li>Zoeken in volledige tekst met SQLite FTS5 en de trigram-tokenizer, een LIKE-zoekopdracht voor termen korter dan drie tekens, en gemarkeerde treffers</li>
<li>Filters op applicatie en datum</li>
<li>De operatoren <code>-exclude</code>, <code>app:</code> en <code>"exacte woorden"</code>; gewone termen worden gecombineerd met EN</li>
<li>Een globale sneltoets voor zoeken, <span class="kbd">Ctrl</span>+<span class="kbd">Shift</span>+<span class="kbd">F</span> tenzij je die wijzigt</li>
</ul>
<h2>Bibliotheek en bewerken</h2>
<ul>
<li>Snelle miniaturen, eindeloos scrollen, nieuwste of oudste eerst</li>
<li>Labels, favorieten en bulkacties</li>
<li>Bediening met het toetsenbord via de pijltoetsen, <span class="kbd">Enter</span> en <span class="kbd">Delete</span></li>
<li>Acties in de afbeeldingsweergave: kopiëren, tekst kopiëren, tonen in bestandsbeheer, OCR opnieuw, gevoelige gegevens maskeren, naam wijzigen, exporteren</li>
<li>Annotatie-editor met pijlen, rechthoeken, mozaïek en tekst</li>
</ul>
<h2>Op de achtergrond, instellingen en gegevens</h2>
<ul>
<li>Draait in het systeemvak en kan bij het aanmelden starten</li>
<li>Instellingen voor sneltoetsen, OCR-talen, opslag en updates</li>
<li>Map importeren, OCR-statistieken, OCR opnieuw proberen en opnieuw opbouwen vanaf schijf</li>
<li>Een korte introductie bij de eerste start, instellingen exporteren en importeren als JSON, back-up en terugzetten van de bibliotheek</li>
</ul>`,
  'help.page.mcp': `<h1>MCP-server</h1>
<p class="lead">Met de MCP-server <code>velmora-mcp</code> kunnen externe AI-agents zoals Claude en Codex je schermafbeeldingen doorzoeken en ophalen, en ook schermafbeeldingen maken, verwijderen en importeren. De server gebruikt de database van de app, <code>db.sqlite</code> in de bibliotheekmap (meestal <code>~/Afbeeldingen/velmora/db.sqlite</code>).</p>
<h2>Hulpmiddelen</h2>
<table class="kv">
<tr><td><code>search_screenshots</code></td><td>Zoekt in OCR-tekst, venster, applicatie en URL, met filters op applicatie en datum</td></tr>
<tr><td><code>get_capture_text</code></td><td>OCR-tekst en metagegevens van één schermafbeelding</td></tr>
<tr><td><code>hit_lines</code></td><td>Waar een zoekterm in de afbeelding staat, als kaders</td></tr>
<tr><td><code>list_recent</code> / <code>list_apps</code></td><td>Recente schermafbeeldingen; vastgelegde applicatienamen</td></tr>
<tr><td><code>ocr_stats</code></td><td>OCR-totalen per status</td></tr>
<tr><td><code>capture_fullscreen</code> / <code>import_folder</code></td><td>Het scherm vastleggen of een map importeren, daarna OCR en indexering</td></tr>
<tr><td><code>reocr_capture</code> / <code>reocr_failed</code></td><td>OCR opnieuw uitvoeren voor één schermafbeelding, of voor alle mislukte en wachtende</td></tr>
<tr><td><code>reindex_from_disk</code></td><td>De database opnieuw opbouwen uit de begeleidende JSON-bestanden</td></tr>
<tr><td><code>delete_capture</code></td><td>Een schermafbeelding naar de prullenbak verplaatsen</td></tr>
</table>
<h2>Clientconfiguratie</h2>
<p>Codex, in <code>~/.codex/config.toml</code>:</p>
<pre><code>[mcp_servers.velmora]
command = "/path/to/velmora-mcp"
# env = { VELMORA_DATA_DIR = "/home/you/Pictures/velmora" }</code></pre>
<p>Clients die een JSON-bestand met servers lezen (bijvoorbeeld het bestand <code>.mcp.json</code> van een project):</p>
<pre><code>{
  "mcpServers": {
    "velmora": { "command": "/path/to/velmora-mcp" }
  }
}</code></pre>
<p class="dim">Het programma heet <code>velmora-mcp</code>; geef het volledige pad op, of alleen <code>velmora-mcp</code> als het in je PATH staat. Het transport loopt via standaardinvoer en -uitvoer met JSON-RPC 2.0, één bericht per regel, en MCP-versie 2024-11-05; de details staan in de README.</p>`,
  'help.page.organize': `<h1>Zoeken en ordenen</h1>
<h2>Zoekoperatoren</h2>
<table class="kv">
<tr><td><code>-exclude</code></td><td>Laat resultaten weg die de term bevatten.</td></tr>
<tr><td><code>app:AppNaam</code></td><td>Toont alleen één applicatie. Zet een naam met spaties tussen aanhalingstekens: <code>app:"mijn app"</code>.</td></tr>
<tr><td><code>"exacte woorden"</code></td><td>Zoekt de woorden als één woordgroep.</td></tr>
</table>
<p>Termen zonder operator worden gecombineerd met EN, en operatoren kunnen worden gecombineerd: <code>factuur -concept app:firefox</code>.</p>
<h2>Labels, favorieten en bulkacties</h2>
<ul>
<li>Labels toevoegen en verwijderen, en de lijst filteren op label.</li>
<li>Het favorietenteken ★ aan- of uitzetten en alleen favorieten tonen.</li>
<li>Meerdere schermafbeeldingen selecteren en ze samen als favoriet markeren, labelen of verwijderen.</li>
</ul>
<h2>Prullenbak en bewaartermijn</h2>
<p>Verwijderde schermafbeeldingen gaan eerst naar de prullenbak, waar je ze kunt terugzetten of definitief verwijderen. Definitief verwijderen wist de afbeelding, de OCR-tekst en de items in de zoekindex, de labels, het begeleidende bestand en de miniatuur, en kan niet ongedaan worden gemaakt.</p>
<p><code>trash_retention_days</code> verwijdert verlopen items uit de prullenbak bij het opstarten; 0 zet dit uit.</p>`,
  'help.page.shortcuts': `<h1>Sneltoetsen</h1>
<table class="kv">
<tr><td><span class="kbd">Ctrl</span>+<span class="kbd">Shift</span>+<span class="kbd">2</span></td><td>Start het vastleggen van een gebied (te wijzigen).</td></tr>
<tr><td><span class="kbd">Ctrl</span>+<span class="kbd">Shift</span>+<span class="kbd">F</span></td><td>Haalt het hoofdvenster naar voren en zet de focus in het zoekveld (standaard; te wijzigen).</td></tr>
<tr><td><span class="kbd">←</span> <span class="kbd">→</span> <span class="kbd">↑</span> <span class="kbd">↓</span></td><td>Door de lijst bewegen.</td></tr>
<tr><td><span class="kbd">Enter</span></td><td>Opent de afbeeldingsweergave.</td></tr>
<tr><td><span class="kbd">Delete</span></td><td>Verplaatst naar de prullenbak.</td></tr>
<tr><td><span class="kbd">Esc</span></td><td>Annuleert de gebiedsselectie of sluit de afbeeldingsweergave.</td></tr>
<tr><td>Slepen</td><td>Selecteert een gebied, of tekent annotaties in de editor.</td></tr>
</table>
<p class="dim">Wijzig de sneltoetsen voor vastleggen in het onderdeel Vastleggen van de instellingen. De globale sneltoetsen werken in X11-sessies.</p>`,
  'help.page.start': `<h1>Aan de slag / Gebruik</h1>
<p class="lead">velmora is een volledig lokaal archief van je schermafbeeldingen: alles wat je vastlegt, vind je terug. Afbeeldingen verlaten deze computer nooit en tekstherkenning (OCR) werkt volledig zonder internet, zodat de tekst in elke schermafbeelding doorzoekbaar wordt.</p>
<h2>1. Vastleggen</h2>
<ul>
<li><b>Gebied</b>: druk op <span class="kbd">Ctrl</span>+<span class="kbd">Shift</span>+<span class="kbd">2</span> of op de knop <b>Gebied vastleggen</b> en sleep daarna over het gebied.</li>
<li><b>Volledig scherm</b>: het hele primaire beeldscherm.</li>
<li><b>Venster</b>: het venster op de voorgrond.</li>
<li><b>Vertraagd</b>: een schermafbeelding van het volledige scherm na een aftelling van 3 of 5 seconden.</li>
<li><b>Importeren</b>: sleep afbeeldingsbestanden of mappen naar het hoofdvenster, of importeer de afbeelding op het klembord.</li>
</ul>
<p>Elke schermafbeelding wordt op deze computer opgeslagen en meteen naar het klembord gekopieerd.</p>
<h2>2. Terugvinden</h2>
<p>Het zoekveld doorzoekt de OCR-tekst, de venstertitel, de naam van de applicatie en de URL; de afbeeldingsweergave markeert de plaatsen die overeenkomen. Beperk de lijst met de applicatiefilters en het datumbereik, en gebruik de operatoren <code>-exclude</code>, <code>app:AppNaam</code> en <code>"exacte woorden"</code>.</p>
<h2>3. Afbeeldingsweergave</h2>
<p>Klik op een miniatuur om die te openen. Daar kun je de afbeelding kopiëren, de OCR-tekst kopiëren, het bestand tonen in bestandsbeheer, de OCR opnieuw uitvoeren, de afbeelding bewerken of naar de prullenbak verplaatsen.</p>
<div class="tip"><b>Japanse OCR</b>: tekst wordt herkend door Tesseract met de taalgegevens die op deze computer zijn geïnstalleerd. Wordt Japanse tekst niet herkend, controleer dan de OCR-talen in de instellingen en installeer de Japanse taalgegevens (het pakket <code>tesseract-ocr-jpn</code>; Engels is <code>tesseract-ocr-eng</code>), en voer daarna in het onderdeel Importeren en onderhoud van de instellingen de OCR opnieuw uit voor mislukte en wachtende schermafbeeldingen.</div>`,
  'help.title': 'velmora-help',
  // ---- /help

  // ---- settings
  'settings.appLock.clear': 'Appvergrendeling uitschakelen',
  'settings.appLock.currentState': 'Huidige status:',
  'settings.appLock.heading': 'Appvergrendeling',
  'settings.appLock.set': 'PIN-code instellen',
  'settings.backedUp': 'Back-up gemaakt: {path}',
  'settings.backedUpNotOpened': 'Back-up gemaakt: {path}; de map kon niet worden geopend: {error}',
  'settings.backup.export': 'Exporteren',
  'settings.backup.heading': 'Back-up',
  'settings.backup.insideLibrary': 'Kies een back-upbestemming buiten de bibliotheek.',
  'settings.backup.import': 'Importeren',
  'settings.backup.library': 'Back-up maken',
  'settings.backup.libraryHint':
    'Kopieert de database en alle afbeeldingen naar een map naar keuze. Terugzetten vervangt de huidige bibliotheek en start de app opnieuw.',
  'settings.backup.libraryLabel': 'Bibliotheek',
  'settings.backup.restore': 'Terugzetten',
  'settings.backup.settingsHint':
    'Slaat deze instellingen op in een JSON-bestand of laadt ze daaruit. De PIN-code van de appvergrendeling wordt niet meegenomen.',
  'settings.backup.settingsLabel': 'Instellingenbestand',
  'settings.capture.heading': 'Vastleggen',
  'settings.data.folder': 'Gegevensmap',
  'settings.data.folderHint':
    'Afbeeldingen en de database staan in de map velmora in je map Afbeeldingen, meestal ~/Afbeeldingen/velmora (of in $VELMORA_DATA_DIR als die is ingesteld).',
  'settings.data.heading': 'Gegevens',
  'settings.data.openFolder': 'Map openen',
  'settings.documentTitle': 'velmora-instellingen',
  'settings.exported': 'Geëxporteerd: {path}',
  'settings.hotkey.hint':
    'Voorbeelden: <code>CmdOrCtrl+Shift+2</code> / <code>Alt+S</code>. Een modificatietoets plus een toets; F1–F24 en Print werken ook alleen.',
  'settings.hotkey.label': 'Sneltoets voor gebied vastleggen',
  'settings.import.done':
    'Klaar: {imported} toegevoegd / {skipped} duplicaten / {failed} mislukt ({total_files} in totaal)',
  'settings.import.enterPath': 'Voer het pad van een map in',
  'settings.import.placeholder': '/home/jij/Afbeeldingen/Schermafbeeldingen',
  'settings.import.progress': 'Bezig met importeren: {done} / {total}',
  'settings.import.queued': { one: '{n} item wordt geïmporteerd', other: '{n} items worden geïmporteerd' },
  'settings.import.run': 'Importeren',
  'settings.import.startFailed': 'Kan importeren niet starten: {error}',
  'settings.imported': 'Instellingen geïmporteerd',
  'settings.language.heading': 'Taal',
  'settings.language.hint':
    'Wijzigt meteen de taal van alle vensters; met Opslaan en toepassen blijft die bewaard voor de volgende start.',
  'settings.language.label': 'Weergavetaal',
  'settings.lock.currentPin': 'Voer je huidige PIN-code in',
  'settings.lock.disabled': 'Appvergrendeling uitgeschakeld',
  'settings.lock.pinSet': 'PIN-code ingesteld',
  'settings.maintenance.description':
    'Importeer een map met afbeeldingen, volg de tekstherkenning en herstel de bibliotheek.',
  'settings.maintenance.heading': 'Importeren en onderhoud',
  'settings.ocr.hint': "Gescheiden door komma's, de eerste taal heeft de voorkeur. Voorbeeld: <code>ja-JP,en-US</code>",
  'settings.ocr.label': 'Herkenningstalen',
  'settings.privacy.excludedApps': 'Uitgesloten apps (één appnaam per regel)',
  'settings.privacy.excludedAppsHint':
    'Er wordt niets opgeslagen zolang een van deze apps op de voorgrond staat. Hoofdletters en kleine letters in de namen maken niet uit.',
  'settings.privacy.heading': 'Privacy',
  'settings.reindex.done': {
    one: '{n} item opnieuw opgebouwd vanaf schijf',
    other: '{n} items opnieuw opgebouwd vanaf schijf',
  },
  'settings.reindex.failed': 'Kan niet opnieuw opbouwen vanaf schijf: {error}',
  'settings.reindex.run': 'Opnieuw opbouwen vanaf schijf',
  'settings.reocr.failed': 'Kan OCR niet starten: {error}',
  'settings.reocr.queued': {
    one: 'OCR wordt opnieuw uitgevoerd voor {n} item',
    other: 'OCR wordt opnieuw uitgevoerd voor {n} items',
  },
  'settings.reocr.run': 'Mislukte en wachtende OCR opnieuw uitvoeren',
  'settings.resident.autostart': 'Starten bij aanmelden',
  'settings.resident.autostartHint': 'Start velmora op de achtergrond wanneer je je aanmeldt.',
  'settings.resident.closeToTray': 'Actief blijven in het systeemvak na sluiten',
  'settings.resident.closeToTrayHint':
    'Na het sluiten blijft velmora actief in het systeemvak. Kies Afsluiten in het menu van het systeemvak om het helemaal af te sluiten.',
  'settings.resident.heading': 'Achtergrond',
  'settings.restore.confirm': 'De huidige bibliotheek vervangen door deze back-up? De app wordt opnieuw gestart.',
  'settings.restore.confirmNamed':
    'De huidige bibliotheek vervangen door de back-up in {path}? De app wordt opnieuw gestart.',
  'settings.restore.insideLibrary': 'Kies een back-up buiten de bibliotheek om terug te zetten.',
  'settings.restore.notABackup': 'Geen geldige back-upmap (db.sqlite en data/ zijn nodig).',
  'settings.restore.restoring': 'De bibliotheek wordt hersteld uit {path}… Daarna start de app opnieuw.',
  'settings.save': 'Opslaan en toepassen',
  'settings.hotkey.refusedUnparsable':
    'Niet opgeslagen: ‘{hotkey}’ is geen sneltoets. De andere instellingen zijn opgeslagen.',
  'settings.hotkey.refusedUnavailable':
    'Niet opgeslagen: ‘{hotkey}’ kon niet worden vastgelegd; misschien gebruikt een ander programma het. De andere instellingen zijn opgeslagen.',
  'settings.hotkey.inactive':
    '‘{stored}’ kon bij het starten niet worden vastgelegd; in plaats daarvan werkt {active}.',
  'settings.hotkey.noneActive': '‘{stored}’ kon bij het starten niet worden vastgelegd; deze sneltoets werkt nu niet.',
  'settings.ocr.missing': 'Voor {langs} zijn geen herkenningsgegevens geïnstalleerd; deze talen worden niet gelezen.',
  'settings.savedExcept': 'Opgeslagen, behalve wat hierboven is gemarkeerd.',
  'settings.import.failedTitle': 'Niet geïmporteerd:',
  'settings.saved': 'Opgeslagen',
  'settings.savedPurged': {
    one: 'Opgeslagen ({n} item automatisch verwijderd)',
    other: 'Opgeslagen ({n} items automatisch verwijderd)',
  },
  'settings.searchHotkey.hint':
    'Opent het hoofdvenster en zet de focus in het zoekveld. Voorbeeld: <code>CommandOrControl+Shift+F</code>',
  'settings.searchHotkey.label': 'Sneltoets voor zoeken',
  'settings.stats.done': 'Klaar',
  'settings.stats.failed': 'Kan statistieken niet ophalen: {error}',
  'settings.stats.failedLabel': 'Mislukt',
  'settings.stats.failureRate': 'Foutpercentage',
  'settings.stats.pending': 'In wachtrij',
  'settings.stats.refresh': 'Statistieken vernieuwen',
  'settings.stats.total': 'Totaal',
  'settings.status.checking': 'Controleren…',
  'settings.theme.dark': 'Donker',
  'settings.theme.heading': 'Weergave',
  'settings.theme.hint': 'Geldt meteen voor alle vensters.',
  'settings.theme.label': 'Thema',
  'settings.theme.light': 'Licht',
  'settings.title': 'Instellingen',
  'settings.trashRetention.hint':
    'Schermafbeeldingen die langer dan het ingestelde aantal dagen in de prullenbak liggen, worden bij het opstarten definitief verwijderd.',
  'settings.trashRetention.label': 'Prullenbak automatisch legen na (dagen); 0 schakelt dit uit',
  'settings.update.check': 'Controleren op updates',
  'settings.update.checking': 'Controleren…',
  'settings.update.downloading': 'Versie {version} downloaden…',
  'settings.update.failed': 'Controleren op updates mislukt: {error}',
  'settings.update.heading': 'Bijwerken',
  'settings.update.hint':
    'Een update wordt alleen geïnstalleerd als de handtekening klopt; daarna start de app opnieuw.',
  'settings.update.latest': 'Je gebruikt de nieuwste versie',
  'settings.update.restarting': 'Update geïnstalleerd. Opnieuw starten…',
  'settings.update.version': 'Versie',
  // ---- /settings

  // ---- overlay
  'overlay.keys': 'Pijltoetsen verplaatsen, Shift+pijltoetsen wijzigen de grootte, Enter legt vast',
  'overlay.instructions': 'Sleep om een gebied te selecteren · Esc om te annuleren',
  'overlay.windowName': 'velmora — Gebied selecteren',
  // ---- /overlay

  // ---- common
  'common.clear': 'Wissen',
  'common.close': 'Sluiten',
  'common.copy': 'Kopiëren',
  'common.delete': 'Verwijderen',
  'common.disabled': 'Uitgeschakeld',
  'common.enabled': 'Ingeschakeld',
  'common.help': 'Help',
  'common.loadFailed': 'Laden mislukt: {error}',
  'common.save': 'Opslaan',
  'common.text': 'Tekst',
  // ---- /common

  // ---- annotate
  'annotate.actionFailed': '{action} mislukt: {error}',
  'annotate.color': 'Kleur',
  'annotate.colorAria': 'Kleur van de annotatie',
  'annotate.confirmDiscard': 'De niet-opgeslagen tekening verwerpen en naar zoeken gaan?',
  'annotate.copied': 'Naar het klembord gekopieerd',
  'annotate.dialog': 'Annotatie-editor',
  'annotate.error.createPng': 'Kan geen PNG maken',
  'annotate.error.loadImage': 'Kan de afbeelding niet laden',
  'annotate.loadFailed': 'Laden mislukt: {error}',
  'annotate.loading': 'Afbeelding laden…',
  'annotate.promptText': 'Toe te voegen tekst',
  'annotate.tool.arrow': 'Pijl',
  'annotate.tool.mosaic': 'Mozaïek',
  'annotate.tool.rect': 'Rechthoek',
  'annotate.tool.text': 'Tekst',
  'annotate.undo': 'Ongedaan maken',
  'annotate.added': '{shape} toegevoegd',
  'annotate.canvas': 'Afbeelding om op te tekenen',
  'annotate.dropped': 'Vorm verworpen',
  'annotate.keyed.arrow': 'Van {x0}, {y0} naar {x1}, {y1}',
  'annotate.keyed.box': '{w} × {h} op {x}, {y}',
  'annotate.keyed.point': 'Tekst op {x}, {y}',
  'annotate.keys':
    'Pijltjestoetsen plaatsen en verplaatsen een vorm, Shift+pijltjestoetsen verplaatsen het eind, Enter voegt hem toe, Esc verwerpt hem',
  'annotate.nothingToUndo': 'Niets om ongedaan te maken',
  'annotate.removed': '{shape} verwijderd',
  // ---- /annotate

  // ---- lock
  'lock.instructions': 'Voer je PIN-code in om te ontgrendelen.',
  'lock.title': 'velmora is vergrendeld',
  'lock.unlock': 'Ontgrendelen',
  'lock.wait': 'Te vaak een onjuiste PIN-code. Probeer het over {n} s opnieuw.',
  'lock.wrongPin': 'Onjuiste PIN-code',
  // ---- /lock

  // ---- bulk
  'bulk.clear': 'Selectie opheffen',
  'bulk.confirmDelete': { one: '{n} item verwijderen?', other: '{n} items verwijderen?' },
  'bulk.exportPdf': 'Exporteren (PDF)',
  'bulk.exportPng': 'Exporteren (PNG)',
  'bulk.exportText': 'Exporteren (tekst)',
  'bulk.favorite': 'Favoriet maken',
  'bulk.none': '0 geselecteerd',
  'bulk.select': 'Selecteren',
  'bulk.selected': '{n} geselecteerd',
  'bulk.tag': 'Label toevoegen',
  // ---- /bulk

  // ---- trash
  'trash.confirmEmpty': 'De prullenbak legen? Dit kan niet ongedaan worden gemaakt.',
  'trash.confirmPurge': 'Deze afbeelding definitief verwijderen? Dit kan niet ongedaan worden gemaakt.',
  'trash.empty': 'Prullenbak legen',
  'trash.purge': 'Definitief verwijderen',
  'trash.restore': 'Terugzetten',
  'trash.title': 'Prullenbak',
  'trash.withCount': 'Prullenbak ({n})',
  // ---- /trash

  // ---- capture
  'capture.confirmDelete': 'Deze afbeelding verwijderen?',
  'capture.ocrFailed': 'OCR mislukt',
  'capture.ocrPending': 'OCR in wachtrij',
  'capture.untitled': '(Naamloos)',
  // ---- /capture

  // ---- toast
  'toast.annotated': 'Geannoteerde afbeelding opgeslagen',
  'toast.captureCountdown': { one: 'Vastleggen over {n} seconde…', other: 'Vastleggen over {n} seconden…' },
  'toast.captureFailed': 'Vastleggen mislukt: {error}',
  'toast.copied': 'Naar klembord gekopieerd',
  'toast.copyFailed': 'Kopiëren mislukt: {error}',
  'toast.delayedCaptureFailed': 'Vertraagd vastleggen mislukt: {error}',
  'toast.deleteFailed': 'Verwijderen mislukt: {error}',
  'toast.deleted': 'Naar de prullenbak verplaatst',
  'toast.exportFailed': 'Exporteren mislukt: {error}',
  'toast.exportNoText': 'Exporteren mislukt: geen van deze schermafbeeldingen heeft al herkende tekst.',
  'toast.exportedNotOpened': 'Geëxporteerd naar {path}; de map kon niet worden geopend: {error}',
  'toast.captureExcluded': 'Niet vastgelegd: deze toepassing is uitgesloten in de instellingen.',
  'toast.importFailedFiles': 'Niet geïmporteerd: {files}',
  'toast.exported': 'Geëxporteerd: {path}',
  'toast.favoriteFailed': 'Kan favoriet niet bijwerken: {error}',
  'toast.importFailed': 'Importeren mislukt: {error}',
  'toast.imported': '{done} van {total} geïmporteerd',
  'toast.importing': { one: '{n} item wordt geïmporteerd', other: '{n} items worden geïmporteerd' },
  'toast.masked': 'Gemaskeerde kopie opgeslagen',
  'toast.ocrCopied': 'OCR-tekst gekopieerd',
  'toast.purgeFailed': 'Definitief verwijderen mislukt: {error}',
  'toast.purged': 'Definitief verwijderd',
  'toast.purgedCount': { one: '{n} item definitief verwijderd', other: '{n} items definitief verwijderd' },
  'toast.renameFailed': 'Naam wijzigen mislukt: {error}',
  'toast.renamed': 'Naam gewijzigd',
  'toast.reocrFailed': 'OCR mislukt: {error}',
  'toast.reocrStarted': 'OCR opnieuw gestart',
  'toast.restored': 'Teruggezet',
  'toast.restoring': 'Bibliotheek wordt hersteld…',
  'toast.restoringCount': 'Bibliotheek wordt hersteld… {done}/{total}',
  'toast.rebuilding': 'Bibliotheek wordt opnieuw opgebouwd uit de bestanden…',
  'toast.rebuildingCount': 'Bibliotheek wordt opnieuw opgebouwd uit de bestanden… {done}/{total}',
  'toast.indexing': 'Zoeken wordt voorbereid…',
  'toast.indexingCount': 'Zoeken wordt voorbereid… {done}/{total}',
  'toast.revealFailed': 'Kan bestand niet tonen: {error}',
  'toast.searchFailed': 'Zoeken mislukt: {error}',
  'toast.tagFailed': 'Kan label niet toevoegen: {error}',
  'toast.tagsFailed': 'Kan labels niet ophalen: {error}',
  'toast.updateAvailable': 'Versie {version} is beschikbaar (installeer die via Instellingen → Bijwerken)',
  // ---- /toast

  // ---- filters
  'grid.aria': 'Opnamen',
  'filters.all': 'Alle',
  'filters.allTags': 'Labels: alle',
  'filters.aria': 'Filters',
  'filters.favorites': '★ Favorieten',
  // ---- /filters

  // ---- tags
  'tags.add': '＋ Label',
  'tags.prompt': 'Voer een labelnaam in',
  'tags.removeAria': 'Label {name} verwijderen',
  'tags.added': 'Label ‘{name}’ toegevoegd',
  'tags.addedTo': 'Label ‘{name}’ toegevoegd aan {count}',
  'tags.addedToCount': { one: '{n} opname', other: '{n} opnamen' },
  'tags.removed': 'Label ‘{name}’ verwijderd',
  // ---- /tags

  // ---- favorite
  'favorite.add': 'Aan favorieten toevoegen',
  'favorite.remove': 'Uit favorieten verwijderen',
  // ---- /favorite

  // ---- viewer
  'viewer.copyText': 'Tekst kopiëren',
  'viewer.edit': 'Bewerken',
  'viewer.export': 'Exporteren',
  'viewer.mask': 'Gevoelige gegevens maskeren',
  'viewer.ocrDone': 'Tekst herkend',
  'viewer.ocrNone': 'Er is geen tekst herkend',
  'viewer.ocrText': 'Herkende tekst',
  'viewer.rename': 'Naam wijzigen',
  'viewer.renamePrompt': 'Nieuwe titel (laat leeg om die te verwijderen)',
  'viewer.reocr': 'OCR opnieuw uitvoeren',
  'viewer.reveal': 'Tonen in bestandsbeheer',
  // ---- /viewer

  // ---- titlebar
  'titlebar.closeQuit': 'Sluiten (sluit velmora af)',
  'titlebar.closeTitle': 'Sluiten (naar het systeemvak minimaliseren)',
  'titlebar.maximize': 'Maximaliseren',
  'titlebar.minimize': 'Minimaliseren',
  'titlebar.theme': 'Thema wisselen',
  // ---- /titlebar

  // ---- search
  'search.aria': 'Schermafbeeldingen doorzoeken',
  'search.found': {
    one: '{n} opname gevonden',
    other: '{n} opnamen gevonden',
  },
  'search.foundMore': 'Minstens {n} opnamen gevonden',
  'search.none': 'Geen opnamen gevonden',
  'search.placeholder': 'Afbeeldingen zoeken…',
  'search.syntax': '-exclude  app:AppNaam  "exacte woorden"',
  // ---- /search

  // ---- topbar
  'topbar.captureRegion': 'Gebied vastleggen',
  'topbar.clipboard': 'Klembord',
  'topbar.clipboardTitle': 'De afbeelding op het klembord importeren',
  'topbar.delay3': 'Over 3 s',
  'topbar.delay3Title': 'Volledig scherm vastleggen over 3 seconden',
  'topbar.delay5': '5 s',
  'topbar.delay5Title': 'Volledig scherm vastleggen over 5 seconden',
  'topbar.fullscreen': 'Volledig scherm',
  'topbar.fullscreenTitle': 'Het hele scherm vastleggen',
  'topbar.window': 'Venster',
  'topbar.windowTitle': 'Het venster op de voorgrond vastleggen',
  // ---- /topbar

  // ---- ocr
  'ocr.openSettings': 'Zo installeer je ze',
  'ocr.warning':
    'De Japanse OCR-taalgegevens voor Tesseract (tesseract-ocr-jpn) zijn niet gevonden. Zoeken in Japanse schermafbeeldingen wordt daardoor veel minder nauwkeurig.',
  // ---- /ocr

  // ---- date
  'date.aria': 'Datumbereik',
  'date.end': 'Einddatum',
  'date.empty': 'leeg',
  'date.range': 'Datum',
  'date.start': 'Begindatum',
  // ---- /date

  // ---- sort
  'sort.aria': 'Sorteervolgorde',
  'sort.newest': 'Nieuwste eerst',
  'sort.oldest': 'Oudste eerst',
  // ---- /sort

  // ---- empty
  'empty.message':
    'Hier is nog niets. Gebruik <b>Gebied vastleggen</b> of <code>Ctrl+Shift+2</code> om een schermafbeelding te maken.',
  'empty.noResults': 'Geen schermafbeeldingen komen overeen met deze zoekopdracht of dit filter.',
  'empty.trash': 'De prullenbak is leeg.',
  // ---- /empty

  // ---- onboarding
  'onboarding.capture': 'Druk op <code id="onboarding-hotkey">Ctrl+Shift+2</code> om een gebied vast te leggen.',
  'onboarding.ocr': 'De tekst in elke schermafbeelding wordt op de achtergrond met OCR gelezen.',
  'onboarding.search': 'Zoeken vindt een schermafbeelding aan de hand van de tekst die op het scherm stond.',
  'onboarding.settings': 'Sneltoetsen, OCR-talen en meer vind je in Instellingen.',
  'onboarding.start': 'Aan de slag',
  'onboarding.title': 'Welkom bij velmora',
  // ---- /onboarding
};
