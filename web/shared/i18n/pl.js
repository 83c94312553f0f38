// The Polish table: the same keys, placeholders and markup as the English one.

export default {
  // ---- help
  'help.documentTitle': 'Pomoc programu velmora',
  'help.nav.aria': 'Spis treści pomocy',
  'help.nav.data': 'Dane i przechowywanie',
  'help.nav.faq': 'Często zadawane pytania',
  'help.nav.features': 'Funkcje',
  'help.nav.mcp': 'Serwer MCP',
  'help.nav.organize': 'Wyszukiwanie i porządkowanie',
  'help.nav.shortcuts': 'Skróty klawiszowe',
  'help.nav.usage': 'Pierwsze kroki / Obsługa',
  'help.page.data': `<h1>Dane i przechowywanie</h1>
<p class="lead">Biblioteka znajduje się w folderze <code>velmora</code> w twoim folderze Obrazy i jest tworzona przy pierwszym uruchomieniu. Folder Obrazy to ten, który wskazuje twoje środowisko graficzne (<code>XDG_PICTURES_DIR</code> w <code>user-dirs.dirs</code>), a gdy go nie wskazuje — <code>~/Pictures</code>; w polskim środowisku biblioteka jest więc zwykle w <code>~/Obrazy/velmora</code>. Jeśli ustawiona jest zmienna <code>$VELMORA_DATA_DIR</code>, używany jest wskazany przez nią folder; tylko bez katalogu domowego (gdy <code>$HOME</code> nie jest ustawiona) biblioteka trafia do <code>$XDG_DATA_HOME/com.velmora.app</code>.</p>
<pre><code>~/Obrazy/velmora/
  db.sqlite
  data/
    YYYY/MM/ab/
      ab12…ef.webp   obraz
      ab12…ef.json   plik towarzyszący
    thumbs/
  exports/
    1767225600/</code></pre>
<p class="dim">Folder pod <code>YYYY/MM/</code> nosi nazwę od dwóch pierwszych znaków skrótu SHA-256 obrazu, a każdy plik — od pełnego skrótu SHA-256. Każdy eksport dostaje własny folder, nazwany jego czasem uniksowym.</p>
<ul>
<li>Obrazy pozostają na tym komputerze i nigdy nie są wysyłane przez sieć; jedynym połączeniem z siecią jest sprawdzanie aktualizacji.</li>
<li>Jeśli plik <code>db.sqlite</code> jest uszkodzony, zostaje odłożony na bok, utworzony od nowa i odbudowany z obrazów i plików towarzyszących.</li>
<li>Sekcja Dane w ustawieniach otwiera folder w menedżerze plików.</li>
<li>Eksport ustawień nie zawiera kodu PIN blokady aplikacji.</li>
<li>Kopia zapasowa tworzy spójną kopię bazy danych za pomocą VACUUM INTO i kopiuje <code>data/</code> do wybranego folderu.</li>
<li>Przywracanie sprawdza kopię zapasową, uruchamia program ponownie i zastępuje dane, zanim baza danych zostanie otwarta.</li>
</ul>`,
  'help.page.faq': `<h1>Często zadawane pytania</h1>
<details open>
<summary>Wyszukiwanie po japońsku nic nie znajduje</summary>
<p>Zainstaluj japońskie dane językowe Tesseract (w Debianie i Ubuntu: <code>sudo apt install tesseract-ocr-jpn</code>) i pozostaw <code>ja-JP</code> wśród języków OCR w ustawieniach. Następnie ponów OCR dla nieudanych i oczekujących zrzutów w sekcji ustawień Import i konserwacja.</p>
</details>
<details>
<summary>Zamknięcie okna nie kończy programu</summary>
<p>Domyślnie program velmora działa dalej w zasobniku systemowym. Aby zakończyć program, wybierz Zakończ w menu zasobnika albo wyłącz działanie w tle w ustawieniach.</p>
</details>
<details>
<summary>Gdzie są moje obrazy? Czy są gdzieś wysyłane?</summary>
<p>Są przechowywane lokalnie w folderze <code>velmora</code> w twoim folderze Obrazy (zwykle <code>~/Obrazy/velmora</code>) i nigdy nie są wysyłane. Jeśli chcesz je synchronizować, możesz umieścić folder danych w synchronizowanym folderze (Nextcloud, Dropbox, Syncthing) i wskazać go w <code>$VELMORA_DATA_DIR</code>.</p>
</details>
<details>
<summary>W jakich systemach działa program?</summary>
<p>W środowiskach graficznych Linuksa z sesją X11. Zrzuty ekranu w sesjach Wayland nie są obsługiwane. Rozpoznawanie tekstu korzysta tylko z danych językowych Tesseract zainstalowanych na komputerze.</p>
</details>`,
  'help.page.features': `<h1>Funkcje</h1>
<h2>Zrzuty</h2>
<ul>
<li>Zrzut obszaru, całego ekranu i okna na pierwszym planie oraz zrzut z opóźnieniem 3 lub 5 sekund</li>
<li>Import przez przeciągnięcie i upuszczenie oraz ze schowka</li>
<li>Bezstratny zapis w WebP z usuwaniem duplikatów według SHA-256: ten sam obraz nigdy nie jest zapisywany dwa razy</li>
<li>Wiele monitorów; zaznaczanie uwzględnia skalowanie każdego monitora</li>
</ul>
<h2>OCR i wyszukiwanie</h2>
<ul>
<li>OCR w tle, w pełni bez połączenia z siecią (Tesseract); małe obrazy są przed rozpoznawaniem dwukrotnie powiększane</li>
<li>Normalizacja NFKC i usuwanie spacji między znakami japońskimi</li>
<li>Wyszukiwanie pełnotekstowe SQLite FTS5 z tokenizerem trigramowym, wyszukiwanie LIKE dla wyrażeń krótszych niż trzy znaki oraz wyróżnianie trafień</li>
<li>Filtry aplikacji i daty</li>
<li>Operatory <code>-exclude</code>, <code>app:</code> i <code>"dokładna fraza"</code>; zwykłe słowa są łączone warunkiem I</li>
<li>Globalny skrót wyszukiwania, <span class="kbd">Ctrl</span>+<span class="kbd">Shift</span>+<span class="kbd">F</span>, o ile go nie zmienisz</li>
</ul>
<h2>Biblioteka i edycja</h2>
<ul>
<li>Szybkie miniatury, nieskończone przewijanie, najpierw najnowsze lub najstarsze</li>
<li>Etykiety, ulubione i działania zbiorcze</li>
<li>Obsługa klawiaturą: strzałki, <span class="kbd">Enter</span> i <span class="kbd">Delete</span></li>
<li>Działania w podglądzie: kopiowanie, kopiowanie tekstu, pokazanie w menedżerze plików, ponowny OCR, maskowanie danych poufnych, zmiana nazwy, eksport</li>
<li>Edytor adnotacji ze strzałkami, prostokątami, mozaiką i tekstem</li>
</ul>
<h2>Działanie w tle, ustawienia i dane</h2>
<ul>
<li>Działa w zasobniku systemowym i może uruchamiać się po zalogowaniu</li>
<li>Ustawienia skrótów klawiszowych, języków OCR, przechowywania i aktualizacji</li>
<li>Import folderów, statystyki OCR, ponowny OCR i odbudowa z dysku</li>
<li>Krótkie wprowadzenie przy pierwszym uruchomieniu, eksport i import ustawień jako JSON, kopia zapasowa i przywracanie biblioteki</li>
</ul>`,
  'help.page.mcp': `<h1>Serwer MCP</h1>
<p class="lead">Serwer MCP <code>velmora-mcp</code> pozwala zewnętrznym agentom AI, takim jak Claude i Codex, wyszukiwać i pobierać twoje zrzuty ekranu, a także wykonywać, usuwać i importować zrzuty. Korzysta z tej samej bazy danych co aplikacja: <code>db.sqlite</code> w folderze biblioteki (zwykle <code>~/Obrazy/velmora/db.sqlite</code>).</p>
<h2>Narzędzia</h2>
<table class="kv">
<tr><td><code>search_screenshots</code></td><td>Wyszukuje w tekście OCR, oknie, aplikacji i adresie URL, z filtrami aplikacji i daty</td></tr>
<tr><td><code>get_capture_text</code></td><td>Tekst OCR i metadane jednego zrzutu</td></tr>
<tr><td><code>hit_lines</code></td><td>Gdzie na obrazie znajduje się szukane wyrażenie, jako prostokąty</td></tr>
<tr><td><code>list_recent</code> / <code>list_apps</code></td><td>Ostatnie zrzuty; zapisane nazwy aplikacji</td></tr>
<tr><td><code>ocr_stats</code></td><td>Podsumowanie OCR według stanu</td></tr>
<tr><td><code>capture_fullscreen</code> / <code>import_folder</code></td><td>Wykonuje zrzut ekranu lub importuje folder, a następnie uruchamia OCR i indeksowanie</td></tr>
<tr><td><code>reocr_capture</code> / <code>reocr_failed</code></td><td>Ponawia OCR jednego zrzutu albo wszystkich nieudanych i oczekujących</td></tr>
<tr><td><code>reindex_from_disk</code></td><td>Odbudowuje bazę danych z towarzyszących plików JSON</td></tr>
<tr><td><code>delete_capture</code></td><td>Przenosi zrzut do kosza</td></tr>
</table>
<h2>Konfiguracja klienta</h2>
<p>Codex, w pliku <code>~/.codex/config.toml</code>:</p>
<pre><code>[mcp_servers.velmora]
command = "/path/to/velmora-mcp"
# env = { VELMORA_DATA_DIR = "/home/you/Pictures/velmora" }</code></pre>
<p>Programy klienckie, które czytają plik JSON z listą serwerów (na przykład <code>.mcp.json</code> projektu):</p>
<pre><code>{
  "mcpServers": {
    "velmora": { "command": "/path/to/velmora-mcp" }
  }
}</code></pre>
<p class="dim">Program nazywa się <code>velmora-mcp</code>; podaj jego pełną ścieżkę albo po prostu <code>velmora-mcp</code>, jeśli znajduje się w PATH. Komunikacja odbywa się przez standardowe wejście i wyjście w formacie JSON-RPC 2.0, z komunikatami rozdzielanymi znakiem nowego wiersza, w wersji MCP 2024-11-05; szczegóły zawiera README.</p>`,
  'help.page.organize': `<h1>Wyszukiwanie i porządkowanie</h1>
<h2>Operatory wyszukiwania</h2>
<table class="kv">
<tr><td><code>-exclude</code></td><td>Pomija wyniki zawierające to słowo.</td></tr>
<tr><td><code>app:NazwaAplikacji</code></td><td>Pokazuje tylko wyniki z jednej aplikacji. Nazwę ze spacjami ujmij w cudzysłów: <code>app:"moja aplikacja"</code>.</td></tr>
<tr><td><code>"dokładna fraza"</code></td><td>Wyszukuje słowa jako jedną frazę.</td></tr>
</table>
<p>Słowa bez operatora są łączone warunkiem I, a operatory można łączyć: <code>faktura -szkic app:firefox</code>.</p>
<h2>Etykiety, ulubione i działania zbiorcze</h2>
<ul>
<li>Dodawaj i usuwaj etykiety oraz filtruj listę według etykiety.</li>
<li>Włączaj i wyłączaj znacznik ulubionych ★ i pokazuj tylko ulubione.</li>
<li>Zaznacz kilka zrzutów, aby jednocześnie dodać je do ulubionych, nadać im etykietę lub je usunąć.</li>
</ul>
<h2>Kosz i przechowywanie</h2>
<p>Usunięte zrzuty trafiają najpierw do kosza, skąd można je przywrócić albo usunąć na stałe. Usunięcie na stałe kasuje obraz, jego tekst OCR i wpisy w indeksie wyszukiwania, etykiety, plik towarzyszący i miniaturę; nie można tego cofnąć.</p>
<p><code>trash_retention_days</code> przy uruchomieniu usuwa z kosza elementy, których czas przechowywania minął; 0 wyłącza tę funkcję.</p>`,
  'help.page.shortcuts': `<h1>Skróty klawiszowe</h1>
<table class="kv">
<tr><td><span class="kbd">Ctrl</span>+<span class="kbd">Shift</span>+<span class="kbd">2</span></td><td>Rozpoczyna zrzut obszaru (można zmienić).</td></tr>
<tr><td><span class="kbd">Ctrl</span>+<span class="kbd">Shift</span>+<span class="kbd">F</span></td><td>Przenosi główne okno na pierwszy plan i ustawia kursor w polu wyszukiwania (domyślnie; można zmienić).</td></tr>
<tr><td><span class="kbd">←</span> <span class="kbd">→</span> <span class="kbd">↑</span> <span class="kbd">↓</span></td><td>Poruszanie się po liście.</td></tr>
<tr><td><span class="kbd">Enter</span></td><td>Otwiera podgląd.</td></tr>
<tr><td><span class="kbd">Delete</span></td><td>Przenosi do kosza.</td></tr>
<tr><td><span class="kbd">Esc</span></td><td>Anuluje zaznaczanie obszaru lub zamyka podgląd.</td></tr>
<tr><td>Przeciąganie</td><td>Zaznacza obszar lub rysuje adnotacje w edytorze.</td></tr>
</table>
<p class="dim">Skróty zrzutów zmienisz w sekcji ustawień Zrzuty. Skróty globalne działają w sesjach X11.</p>`,
  'help.page.start': `<h1>Pierwsze kroki / Obsługa</h1>
<p class="lead">Program velmora to w pełni lokalne archiwum twoich zrzutów ekranu: każdy wykonany zrzut można znaleźć ponownie. Obrazy nigdy nie opuszczają tego komputera, a rozpoznawanie tekstu (OCR) działa całkowicie bez sieci, dzięki czemu tekst na każdym zrzucie da się wyszukać.</p>
<h2>1. Zrzut</h2>
<ul>
<li><b>Obszar</b>: naciśnij <span class="kbd">Ctrl</span>+<span class="kbd">Shift</span>+<span class="kbd">2</span> lub przycisk <b>Zrzut obszaru</b>, a następnie przeciągnij po wybranym fragmencie.</li>
<li><b>Cały ekran</b>: cały monitor główny.</li>
<li><b>Okno</b>: okno na pierwszym planie.</li>
<li><b>Z opóźnieniem</b>: zrzut całego ekranu po odliczaniu 3 lub 5 sekund.</li>
<li><b>Import</b>: upuść pliki obrazów lub foldery na główne okno albo zaimportuj obraz ze schowka.</li>
</ul>
<p>Każdy zrzut jest zapisywany na tym komputerze i od razu kopiowany do schowka.</p>
<h2>2. Wyszukiwanie</h2>
<p>Pole wyszukiwania przeszukuje tekst OCR, tytuł okna, nazwę aplikacji i adres URL; podgląd wyróżnia pasujące miejsca. Zawęź listę przyciskami aplikacji i zakresem dat oraz korzystaj z operatorów <code>-exclude</code>, <code>app:NazwaAplikacji</code> i <code>"dokładna fraza"</code>.</p>
<h2>3. Podgląd</h2>
<p>Kliknij miniaturę, aby ją otworzyć. Możesz tam skopiować obraz, skopiować tekst OCR, pokazać plik w menedżerze plików, ponowić OCR, edytować zrzut lub przenieść go do kosza.</p>
<div class="tip"><b>OCR tekstu japońskiego</b>: tekst rozpoznaje Tesseract z danymi językowymi zainstalowanymi na tym komputerze. Jeśli tekst japoński nie jest rozpoznawany, sprawdź języki OCR w ustawieniach i zainstaluj japońskie dane językowe (pakiet <code>tesseract-ocr-jpn</code>; dla angielskiego <code>tesseract-ocr-eng</code>), a następnie ponów OCR dla nieudanych i oczekujących zrzutów w sekcji ustawień Import i konserwacja.</div>`,
  'help.title': 'Pomoc programu velmora',
  // ---- /help

  // ---- settings
  'settings.appLock.clear': 'Wyłącz blokadę aplikacji',
  'settings.appLock.currentState': 'Bieżący stan:',
  'settings.appLock.heading': 'Blokada aplikacji',
  'settings.appLock.set': 'Ustaw PIN',
  'settings.backedUp': 'Utworzono kopię zapasową: {path}',
  'settings.backedUpNotOpened': 'Utworzono kopię zapasową: {path}; nie udało się otworzyć folderu: {error}',
  'settings.backup.export': 'Eksportuj',
  'settings.backup.heading': 'Kopia zapasowa',
  'settings.backup.insideLibrary': 'Wybierz miejsce kopii zapasowej poza biblioteką.',
  'settings.backup.import': 'Importuj',
  'settings.backup.library': 'Utwórz kopię',
  'settings.backup.libraryHint':
    'Kopiuje bazę danych i wszystkie obrazy do wybranego folderu. Przywrócenie zastępuje bieżącą bibliotekę i uruchamia aplikację ponownie.',
  'settings.backup.libraryLabel': 'Biblioteka',
  'settings.backup.restore': 'Przywróć',
  'settings.backup.settingsHint':
    'Zapisuje te ustawienia w pliku JSON lub wczytuje je z takiego pliku. Kod PIN blokady aplikacji nie jest w nim zapisywany.',
  'settings.backup.settingsLabel': 'Plik ustawień',
  'settings.capture.heading': 'Zrzuty',
  'settings.data.folder': 'Folder danych',
  'settings.data.folderHint':
    'Obrazy i baza danych znajdują się w folderze velmora w twoim folderze Obrazy, zwykle ~/Obrazy/velmora (lub w $VELMORA_DATA_DIR, jeśli ta zmienna jest ustawiona).',
  'settings.data.heading': 'Dane',
  'settings.data.openFolder': 'Otwórz folder',
  'settings.documentTitle': 'Ustawienia programu velmora',
  'settings.exported': 'Wyeksportowano: {path}',
  'settings.hotkey.hint':
    'Przykłady: <code>CmdOrCtrl+Shift+2</code> / <code>Alt+S</code>. Modyfikator i klawisz; F1–F24 i Print działają też same.',
  'settings.hotkey.label': 'Skrót zrzutu obszaru',
  'settings.import.done': 'Gotowe: dodane {imported} / duplikaty {skipped} / błędy {failed} (łącznie {total_files})',
  'settings.import.enterPath': 'Wpisz ścieżkę folderu',
  'settings.import.placeholder': '/home/jan/Obrazy/Zrzuty ekranu',
  'settings.import.progress': 'Importowanie: {done} / {total}',
  'settings.import.queued': {
    one: 'Importowanie {n} elementu',
    few: 'Importowanie {n} elementów',
    many: 'Importowanie {n} elementów',
    other: 'Importowanie {n} elementu',
  },
  'settings.import.run': 'Importuj',
  'settings.import.startFailed': 'Nie udało się rozpocząć importu: {error}',
  'settings.imported': 'Zaimportowano ustawienia',
  'settings.language.heading': 'Język',
  'settings.language.hint':
    'Zmienia język wszystkich okien od razu; „Zapisz i zastosuj” zachowuje go na następne uruchomienie.',
  'settings.language.label': 'Język interfejsu',
  'settings.lock.currentPin': 'Wpisz bieżący PIN',
  'settings.lock.disabled': 'Wyłączono blokadę aplikacji',
  'settings.lock.pinSet': 'Ustawiono PIN',
  'settings.maintenance.description': 'Zaimportuj folder obrazów, śledź rozpoznawanie tekstu i napraw bibliotekę.',
  'settings.maintenance.heading': 'Import i konserwacja',
  'settings.ocr.hint': 'Rozdzielone przecinkami, pierwszy język ma pierwszeństwo. Przykład: <code>ja-JP,en-US</code>',
  'settings.ocr.label': 'Języki rozpoznawania',
  'settings.privacy.excludedApps': 'Wykluczone aplikacje (jedna nazwa aplikacji w wierszu)',
  'settings.privacy.excludedAppsHint':
    'Nic nie jest zapisywane, gdy jedna z tych aplikacji jest na pierwszym planie. Wielkość liter w nazwach nie ma znaczenia.',
  'settings.privacy.heading': 'Prywatność',
  'settings.reindex.done': {
    one: 'Odbudowano z dysku {n} element',
    few: 'Odbudowano z dysku {n} elementy',
    many: 'Odbudowano z dysku {n} elementów',
    other: 'Odbudowano z dysku {n} elementu',
  },
  'settings.reindex.failed': 'Nie udało się odbudować z dysku: {error}',
  'settings.reindex.run': 'Odbuduj z dysku',
  'settings.reocr.failed': 'Nie udało się uruchomić OCR: {error}',
  'settings.reocr.queued': {
    one: 'Ponowny OCR dla {n} elementu',
    few: 'Ponowny OCR dla {n} elementów',
    many: 'Ponowny OCR dla {n} elementów',
    other: 'Ponowny OCR dla {n} elementu',
  },
  'settings.reocr.run': 'Ponów OCR nieudanych i oczekujących',
  'settings.resident.autostart': 'Uruchamiaj po zalogowaniu',
  'settings.resident.autostartHint': 'Uruchamia program velmora w tle po zalogowaniu.',
  'settings.resident.closeToTray': 'Po zamknięciu okna pozostawiaj program w zasobniku systemowym',
  'settings.resident.closeToTrayHint':
    'Po zamknięciu okna program velmora działa dalej w zasobniku systemowym. Aby całkowicie zakończyć program, wybierz Zakończ w menu zasobnika.',
  'settings.resident.heading': 'Działanie w tle',
  'settings.restore.confirm': 'Zastąpić bieżącą bibliotekę tą kopią zapasową? Aplikacja zostanie uruchomiona ponownie.',
  'settings.restore.confirmNamed':
    'Zastąpić bieżącą bibliotekę kopią zapasową z {path}? Aplikacja zostanie uruchomiona ponownie.',
  'settings.restore.insideLibrary': 'Wybierz do przywrócenia kopię zapasową spoza biblioteki.',
  'settings.restore.notABackup': 'To nie jest prawidłowy folder kopii zapasowej (potrzebne są db.sqlite i data/).',
  'settings.restore.restoring': 'Przywracanie biblioteki z {path}… Po zakończeniu aplikacja uruchomi się ponownie.',
  'settings.save': 'Zapisz i zastosuj',
  'settings.hotkey.refusedUnparsable': 'Nie zapisano: „{hotkey}” nie jest skrótem. Pozostałe ustawienia zapisano.',
  'settings.hotkey.refusedUnavailable':
    'Nie zapisano: nie udało się zarejestrować „{hotkey}”; może używa go inny program. Pozostałe ustawienia zapisano.',
  'settings.hotkey.inactive': 'Przy starcie nie udało się zarejestrować „{stored}”; zamiast niego działa {active}.',
  'settings.hotkey.noneActive': 'Przy starcie nie udało się zarejestrować „{stored}”; ten skrót teraz nie działa.',
  'settings.ocr.missing': 'Brak zainstalowanych danych rozpoznawania dla {langs}; te języki nie są odczytywane.',
  'settings.savedExcept': 'Zapisano, z wyjątkiem tego, co oznaczono wyżej.',
  'settings.import.failedTitle': 'Nie zaimportowano:',
  'settings.saved': 'Zapisano',
  'settings.savedPurged': {
    one: 'Zapisano (automatycznie usunięto {n} element)',
    few: 'Zapisano (automatycznie usunięto {n} elementy)',
    many: 'Zapisano (automatycznie usunięto {n} elementów)',
    other: 'Zapisano (automatycznie usunięto {n} elementu)',
  },
  'settings.searchHotkey.hint':
    'Otwiera główne okno i ustawia kursor w polu wyszukiwania. Przykład: <code>CommandOrControl+Shift+F</code>',
  'settings.searchHotkey.label': 'Skrót wyszukiwania',
  'settings.stats.done': 'Gotowe',
  'settings.stats.failed': 'Nie udało się pobrać statystyk: {error}',
  'settings.stats.failedLabel': 'Nieudane',
  'settings.stats.failureRate': 'Odsetek błędów',
  'settings.stats.pending': 'Oczekujące',
  'settings.stats.refresh': 'Odśwież statystyki',
  'settings.stats.total': 'Łącznie',
  'settings.status.checking': 'Sprawdzanie…',
  'settings.theme.dark': 'Ciemny',
  'settings.theme.heading': 'Wygląd',
  'settings.theme.hint': 'Dotyczy od razu wszystkich okien.',
  'settings.theme.label': 'Motyw',
  'settings.theme.light': 'Jasny',
  'settings.title': 'Ustawienia',
  'settings.trashRetention.hint':
    'Zrzuty, które są w koszu dłużej niż podana liczba dni, są przy uruchomieniu usuwane na stałe.',
  'settings.trashRetention.label': 'Automatycznie opróżniaj kosz po (dniach); 0 wyłącza',
  'settings.update.check': 'Sprawdź aktualizacje',
  'settings.update.checking': 'Sprawdzanie…',
  'settings.update.downloading': 'Pobieranie wersji {version}…',
  'settings.update.failed': 'Nie udało się sprawdzić aktualizacji: {error}',
  'settings.update.heading': 'Aktualizacja',
  'settings.update.hint':
    'Aktualizacja jest instalowana tylko wtedy, gdy jej podpis jest prawidłowy; potem aplikacja uruchamia się ponownie.',
  'settings.update.latest': 'Masz najnowszą wersję',
  'settings.update.restarting': 'Zainstalowano aktualizację. Ponowne uruchamianie…',
  'settings.update.version': 'Wersja',
  // ---- /settings

  // ---- overlay
  'overlay.keys': 'Strzałki przesuwają, Shift+strzałki zmieniają rozmiar, Enter przechwytuje',
  'overlay.instructions': 'Przeciągnij, aby zaznaczyć obszar · Esc, aby anulować',
  'overlay.windowName': 'velmora — Zaznacz obszar',
  // ---- /overlay

  // ---- common
  'common.clear': 'Wyczyść',
  'common.close': 'Zamknij',
  'common.copy': 'Kopiuj',
  'common.delete': 'Usuń',
  'common.disabled': 'Wyłączone',
  'common.enabled': 'Włączone',
  'common.help': 'Pomoc',
  'common.loadFailed': 'Nie udało się wczytać: {error}',
  'common.save': 'Zapisz',
  'common.text': 'Tekst',
  // ---- /common

  // ---- annotate
  'annotate.actionFailed': 'Działanie „{action}” nie powiodło się: {error}',
  'annotate.color': 'Kolor',
  'annotate.colorAria': 'Kolor adnotacji',
  'annotate.confirmDiscard': 'Odrzucić niezapisany rysunek i przejść do wyszukiwania?',
  'annotate.copied': 'Skopiowano do schowka',
  'annotate.dialog': 'Edytor adnotacji',
  'annotate.error.createPng': 'Nie udało się utworzyć pliku PNG',
  'annotate.error.loadImage': 'Nie udało się wczytać obrazu',
  'annotate.loadFailed': 'Nie udało się wczytać: {error}',
  'annotate.loading': 'Wczytywanie obrazu…',
  'annotate.promptText': 'Tekst do dodania',
  'annotate.tool.arrow': 'Strzałka',
  'annotate.tool.mosaic': 'Mozaika',
  'annotate.tool.rect': 'Prostokąt',
  'annotate.tool.text': 'Tekst',
  'annotate.undo': 'Cofnij',
  'annotate.added': 'Dodano: {shape}',
  'annotate.canvas': 'Obraz do rysowania',
  'annotate.dropped': 'Kształt odrzucony',
  'annotate.keyed.arrow': 'Od {x0}, {y0} do {x1}, {y1}',
  'annotate.keyed.box': '{w} × {h} w miejscu {x}, {y}',
  'annotate.keyed.point': 'Tekst w miejscu {x}, {y}',
  'annotate.keys':
    'Strzałki umieszczają i przesuwają kształt, Shift+strzałki przesuwają jego koniec, Enter go dodaje, Esc go odrzuca',
  'annotate.nothingToUndo': 'Nie ma czego cofnąć',
  'annotate.removed': 'Usunięto: {shape}',
  // ---- /annotate

  // ---- lock
  'lock.instructions': 'Wpisz PIN, aby odblokować.',
  'lock.title': 'Program velmora jest zablokowany',
  'lock.unlock': 'Odblokuj',
  'lock.wait': 'Zbyt wiele błędnych PIN-ów. Spróbuj ponownie za {n} s.',
  'lock.wrongPin': 'Nieprawidłowy PIN',
  // ---- /lock

  // ---- bulk
  'bulk.clear': 'Wyczyść zaznaczenie',
  'bulk.confirmDelete': {
    one: 'Usunąć {n} element?',
    few: 'Usunąć {n} elementy?',
    many: 'Usunąć {n} elementów?',
    other: 'Usunąć {n} elementu?',
  },
  'bulk.exportPdf': 'Eksportuj (PDF)',
  'bulk.exportPng': 'Eksportuj (PNG)',
  'bulk.exportText': 'Eksportuj (tekst)',
  'bulk.favorite': 'Do ulubionych',
  'bulk.none': 'Zaznaczono: 0',
  'bulk.select': 'Zaznacz',
  'bulk.selected': 'Zaznaczono: {n}',
  'bulk.tag': 'Dodaj etykietę',
  // ---- /bulk

  // ---- trash
  'trash.confirmEmpty': 'Opróżnić kosz? Tej operacji nie można cofnąć.',
  'trash.confirmPurge': 'Usunąć ten obraz na stałe? Tej operacji nie można cofnąć.',
  'trash.empty': 'Opróżnij kosz',
  'trash.purge': 'Usuń na stałe',
  'trash.restore': 'Przywróć',
  'trash.title': 'Kosz',
  'trash.withCount': 'Kosz ({n})',
  // ---- /trash

  // ---- capture
  'capture.confirmDelete': 'Usunąć ten obraz?',
  'capture.ocrFailed': 'Błąd OCR',
  'capture.ocrPending': 'Oczekuje na OCR',
  'capture.untitled': '(Bez tytułu)',
  // ---- /capture

  // ---- toast
  'toast.annotated': 'Zapisano obraz z adnotacjami',
  'toast.captureCountdown': 'Zrzut za {n} s…',
  'toast.captureFailed': 'Nie udało się wykonać zrzutu: {error}',
  'toast.copied': 'Skopiowano do schowka',
  'toast.copyFailed': 'Nie udało się skopiować: {error}',
  'toast.delayedCaptureFailed': 'Nie udało się wykonać zrzutu z opóźnieniem: {error}',
  'toast.deleteFailed': 'Nie udało się usunąć: {error}',
  'toast.deleted': 'Przeniesiono do kosza',
  'toast.exportFailed': 'Eksport nie powiódł się: {error}',
  'toast.exportNoText': 'Eksport nie powiódł się: żaden z tych zrzutów nie ma jeszcze rozpoznanego tekstu.',
  'toast.exportedNotOpened': 'Wyeksportowano do {path}; nie udało się otworzyć folderu: {error}',
  'toast.captureExcluded': 'Nie przechwycono: ta aplikacja jest wykluczona w ustawieniach.',
  'toast.importFailedFiles': 'Nie zaimportowano: {files}',
  'toast.exported': 'Wyeksportowano: {path}',
  'toast.favoriteFailed': 'Nie udało się zmienić ulubionych: {error}',
  'toast.importFailed': 'Import nie powiódł się: {error}',
  'toast.imported': 'Zaimportowano {done} z {total}',
  'toast.importing': {
    one: 'Importowanie {n} elementu',
    few: 'Importowanie {n} elementów',
    many: 'Importowanie {n} elementów',
    other: 'Importowanie {n} elementu',
  },
  'toast.masked': 'Zapisano zamaskowaną kopię',
  'toast.ocrCopied': 'Skopiowano tekst OCR',
  'toast.purgeFailed': 'Nie udało się usunąć na stałe: {error}',
  'toast.purged': 'Usunięto na stałe',
  'toast.purgedCount': {
    one: 'Usunięto na stałe {n} element',
    few: 'Usunięto na stałe {n} elementy',
    many: 'Usunięto na stałe {n} elementów',
    other: 'Usunięto na stałe {n} elementu',
  },
  'toast.renameFailed': 'Nie udało się zmienić nazwy: {error}',
  'toast.renamed': 'Zmieniono nazwę',
  'toast.reocrFailed': 'Błąd OCR: {error}',
  'toast.reocrStarted': 'Ponownie uruchomiono OCR',
  'toast.restored': 'Przywrócono',
  'toast.restoring': 'Przywracanie biblioteki…',
  'toast.restoringCount': 'Przywracanie biblioteki… {done}/{total}',
  'toast.rebuilding': 'Odbudowywanie biblioteki z jej plików…',
  'toast.rebuildingCount': 'Odbudowywanie biblioteki z jej plików… {done}/{total}',
  'toast.indexing': 'Przygotowywanie wyszukiwania…',
  'toast.indexingCount': 'Przygotowywanie wyszukiwania… {done}/{total}',
  'toast.revealFailed': 'Nie udało się pokazać pliku: {error}',
  'toast.searchFailed': 'Wyszukiwanie nie powiodło się: {error}',
  'toast.tagFailed': 'Nie udało się dodać etykiety: {error}',
  'toast.tagsFailed': 'Nie udało się pobrać etykiet: {error}',
  'toast.updateAvailable': 'Dostępna jest wersja {version} (zainstaluj ją w Ustawienia → Aktualizacja)',
  // ---- /toast

  // ---- filters
  'grid.aria': 'Zrzuty ekranu',
  'filters.all': 'Wszystkie',
  'filters.allTags': 'Etykiety: wszystkie',
  'filters.aria': 'Filtry',
  'filters.favorites': '★ Ulubione',
  // ---- /filters

  // ---- tags
  'tags.add': '＋ Etykieta',
  'tags.prompt': 'Wpisz nazwę etykiety',
  'tags.removeAria': 'Usuń etykietę {name}',
  'tags.added': 'Dodano etykietę „{name}”',
  'tags.addedTo': 'Dodano etykietę „{name}” do {count}',
  'tags.addedToCount': { one: '{n} zrzutu', few: '{n} zrzutów', many: '{n} zrzutów', other: '{n} zrzutu' },
  'tags.removed': 'Usunięto etykietę „{name}”',
  // ---- /tags

  // ---- favorite
  'favorite.add': 'Dodaj do ulubionych',
  'favorite.remove': 'Usuń z ulubionych',
  // ---- /favorite

  // ---- viewer
  'viewer.copyText': 'Kopiuj tekst',
  'viewer.edit': 'Edytuj',
  'viewer.export': 'Eksportuj',
  'viewer.mask': 'Zamaskuj dane poufne',
  'viewer.ocrDone': 'Rozpoznano tekst',
  'viewer.ocrNone': 'Nie rozpoznano tekstu',
  'viewer.ocrText': 'Rozpoznany tekst',
  'viewer.rename': 'Zmień nazwę',
  'viewer.renamePrompt': 'Nowy tytuł (zostaw puste, aby go usunąć)',
  'viewer.reocr': 'Ponów OCR',
  'viewer.reveal': 'Pokaż w menedżerze plików',
  // ---- /viewer

  // ---- titlebar
  'titlebar.closeQuit': 'Zamknij (kończy velmora)',
  'titlebar.closeTitle': 'Zamknij (zminimalizuj do zasobnika)',
  'titlebar.maximize': 'Maksymalizuj',
  'titlebar.minimize': 'Minimalizuj',
  'titlebar.theme': 'Przełącz motyw',
  // ---- /titlebar

  // ---- search
  'search.aria': 'Szukaj zrzutów',
  'search.found': {
    one: 'Znaleziono {n} zrzut',
    few: 'Znaleziono {n} zrzuty',
    many: 'Znaleziono {n} zrzutów',
    other: 'Znaleziono {n} zrzutu',
  },
  'search.foundMore': 'Znaleziono co najmniej {n} zrzutów',
  'search.none': 'Żaden zrzut nie pasuje',
  'search.placeholder': 'Szukaj zrzutów…',
  'search.syntax': '-exclude  app:NazwaAplikacji  "dokładna fraza"',
  // ---- /search

  // ---- topbar
  'topbar.captureRegion': 'Zrzut obszaru',
  'topbar.clipboard': 'Schowek',
  'topbar.clipboardTitle': 'Importuj obraz ze schowka',
  'topbar.delay3': 'Za 3 s',
  'topbar.delay3Title': 'Zrzut całego ekranu za 3 sekundy',
  'topbar.delay5': '5 s',
  'topbar.delay5Title': 'Zrzut całego ekranu za 5 sekund',
  'topbar.fullscreen': 'Cały ekran',
  'topbar.fullscreenTitle': 'Zrzut całego ekranu',
  'topbar.window': 'Okno',
  'topbar.windowTitle': 'Zrzut okna na pierwszym planie',
  // ---- /topbar

  // ---- ocr
  'ocr.openSettings': 'Jak zainstalować',
  'ocr.warning':
    'Nie znaleziono japońskich danych językowych Tesseract do OCR (tesseract-ocr-jpn). Dokładność wyszukiwania w japońskich zrzutach ekranu będzie znacznie mniejsza.',
  // ---- /ocr

  // ---- date
  'date.aria': 'Zakres dat',
  'date.end': 'Data końcowa',
  'date.empty': 'puste',
  'date.range': 'Data',
  'date.start': 'Data początkowa',
  // ---- /date

  // ---- sort
  'sort.aria': 'Kolejność sortowania',
  'sort.newest': 'Od najnowszych',
  'sort.oldest': 'Od najstarszych',
  // ---- /sort

  // ---- empty
  'empty.message':
    'Nic tu jeszcze nie ma. Użyj przycisku <b>Zrzut obszaru</b> lub skrótu <code>Ctrl+Shift+2</code>, aby wykonać zrzut ekranu.',
  'empty.noResults': 'Żaden zrzut nie pasuje do tego wyszukiwania lub filtra.',
  'empty.trash': 'Kosz jest pusty.',
  // ---- /empty

  // ---- onboarding
  'onboarding.capture': 'Naciśnij <code id="onboarding-hotkey">Ctrl+Shift+2</code>, aby wykonać zrzut obszaru.',
  'onboarding.ocr': 'Tekst na każdym zrzucie jest odczytywany w tle przez OCR.',
  'onboarding.search': 'Wyszukiwanie znajduje zrzut po tekście, który był na ekranie.',
  'onboarding.settings': 'Skróty klawiszowe, języki OCR i inne opcje znajdziesz w Ustawieniach.',
  'onboarding.start': 'Zaczynamy',
  'onboarding.title': 'Witaj w programie velmora',
  // ---- /onboarding
};
