// The English table. The help window's pages form their own group, merged
// in front of the interface texts. Each namespace has its own block; keep
// every key in every language, with the same placeholders and markup.

const HELP = {
  // ---- help: help window title, navigation and the seven pages (SETTINGS-HELP)
  'help.documentTitle': 'velmora Help',
  'help.nav.aria': 'Help contents',
  'help.nav.data': 'Data & Storage',
  'help.nav.faq': 'FAQ',
  'help.nav.features': 'Features',
  'help.nav.mcp': 'MCP Server',
  'help.nav.organize': 'Search & Organize',
  'help.nav.shortcuts': 'Shortcuts',
  'help.nav.usage': 'Getting Started / Usage',
  'help.page.data':
    '<h1>Data &amp; Storage</h1>\n<p class="lead">The library lives in the <code>velmora</code> folder in your Pictures folder and is created at the first start. The Pictures folder is the one your desktop names (<code>XDG_PICTURES_DIR</code> in <code>user-dirs.dirs</code>), else <code>~/Pictures</code>, so the library is usually <code>~/Pictures/velmora</code>. When <code>$VELMORA_DATA_DIR</code> is set, that folder is used instead; only without a home folder (<code>$HOME</code> not set) does the library go to <code>$XDG_DATA_HOME/com.velmora.app</code>.</p>\n<pre><code>~/Pictures/velmora/\n  db.sqlite\n  data/\n    YYYY/MM/ab/\n      ab12…ef.webp   the image\n      ab12…ef.json   the sidecar\n    thumbs/\n  exports/\n    1767225600/</code></pre>\n<p class="dim">The folder under <code>YYYY/MM/</code> is named by the first two characters of the image\'s SHA-256, and each file by the whole SHA-256. Each export gets a folder of its own, named by its Unix time.</p>\n<ul>\n<li>Images stay on this computer and are never sent over the network; the only network access is the update check.</li>\n<li>When <code>db.sqlite</code> is damaged it is set aside, created anew and rebuilt from the images and sidecars.</li>\n<li>The settings\' Data section opens the folder in the file manager.</li>\n<li>The settings export does not contain the app lock PIN.</li>\n<li>A backup makes a consistent copy of the database with VACUUM INTO and copies <code>data/</code> into the folder you choose.</li>\n<li>A restore checks the backup, restarts the program and replaces the data before the database is opened.</li>\n</ul>',
  'help.page.faq':
    "<h1>FAQ</h1>\n<details open>\n<summary>Japanese searches find nothing</summary>\n<p>Install the Japanese language data of Tesseract (on Debian and Ubuntu: <code>sudo apt install tesseract-ocr-jpn</code>) and keep <code>ja-JP</code> in the OCR languages of the settings. Then run OCR again for failed and pending captures in the settings' import and maintenance section.</p>\n</details>\n<details>\n<summary>Closing the window does not quit the program</summary>\n<p>By default velmora keeps running in the tray. Quit with Exit in the tray menu, or switch off the background setting in the settings.</p>\n</details>\n<details>\n<summary>Where are my images? Are they uploaded?</summary>\n<p>They are stored locally in the <code>velmora</code> folder in your Pictures folder (usually <code>~/Pictures/velmora</code>) and never uploaded. If you want them synchronised, you can put the data folder inside a synchronised folder (Nextcloud, Dropbox, Syncthing) and point <code>$VELMORA_DATA_DIR</code> at it.</p>\n</details>\n<details>\n<summary>Which systems does it run on?</summary>\n<p>Linux desktops with an X11 session. Wayland sessions are not supported for screen capture. Text recognition uses only the Tesseract language data installed on the computer.</p>\n</details>",
  'help.page.features':
    '<h1>Features</h1>\n<h2>Capture</h2>\n<ul>\n<li>Region, full-screen, front-window and 3 or 5 second delayed capture</li>\n<li>Import by drag and drop and from the clipboard</li>\n<li>Lossless WebP storage with SHA-256 de-duplication: the same image is never stored twice</li>\n<li>Multiple monitors; selection respects each monitor\'s scaling</li>\n</ul>\n<h2>OCR and search</h2>\n<ul>\n<li>Background OCR, fully offline (Tesseract); small images are enlarged two times before recognition</li>\n<li>NFKC normalisation and removal of the spaces between Japanese characters</li>\n<li>SQLite FTS5 full-text search with the trigram tokenizer, a LIKE search for terms under three characters, and hit highlighting</li>\n<li>Application and date filters</li>\n<li>The operators <code>-exclude</code>, <code>app:</code> and <code>"phrase"</code>; plain terms are combined with AND</li>\n<li>A global search hotkey, <span class="kbd">Ctrl</span>+<span class="kbd">Shift</span>+<span class="kbd">F</span> unless you change it</li>\n</ul>\n<h2>Library and editing</h2>\n<ul>\n<li>Fast thumbnails, endless scrolling, newest or oldest first</li>\n<li>Tags, favourites and bulk actions</li>\n<li>Keyboard navigation with the arrow keys, <span class="kbd">Enter</span> and <span class="kbd">Delete</span></li>\n<li>Viewer actions: copy, copy text, show in the file manager, OCR again, mask sensitive text, rename, export</li>\n<li>Annotation editor with arrows, rectangles, mosaic and text</li>\n</ul>\n<h2>Background operation, settings and data</h2>\n<ul>\n<li>Runs in the tray and can start at login</li>\n<li>Settings for hotkeys, OCR languages, storage and updates</li>\n<li>Folder import, OCR statistics, OCR retry and rebuild from disk</li>\n<li>A short introduction at the first start, settings export and import as JSON, library backup and restore</li>\n</ul>',
  'help.page.mcp':
    '<h1>MCP Server</h1>\n<p class="lead">The MCP server <code>velmora-mcp</code> lets external AI agents such as Claude and Codex search and fetch your screenshots, and capture, delete and import them. It shares the app\'s database, <code>db.sqlite</code> in the library folder (usually <code>~/Pictures/velmora/db.sqlite</code>).</p>\n<h2>Tools</h2>\n<table class="kv">\n<tr><td><code>search_screenshots</code></td><td>Search OCR text, window, application and URL, with application and date filters</td></tr>\n<tr><td><code>get_capture_text</code></td><td>OCR text and metadata of one capture</td></tr>\n<tr><td><code>hit_lines</code></td><td>Where a search term lies in the image, as boxes</td></tr>\n<tr><td><code>list_recent</code> / <code>list_apps</code></td><td>Recent captures; recorded application names</td></tr>\n<tr><td><code>ocr_stats</code></td><td>OCR totals by state</td></tr>\n<tr><td><code>capture_fullscreen</code> / <code>import_folder</code></td><td>Capture the screen or import a folder, then OCR and index</td></tr>\n<tr><td><code>reocr_capture</code> / <code>reocr_failed</code></td><td>Run OCR again for one capture, or for all failed and pending ones</td></tr>\n<tr><td><code>reindex_from_disk</code></td><td>Rebuild the database from the sidecar JSON files</td></tr>\n<tr><td><code>delete_capture</code></td><td>Move a capture to the trash</td></tr>\n</table>\n<h2>Client configuration</h2>\n<p>Codex, in <code>~/.codex/config.toml</code>:</p>\n<pre><code>[mcp_servers.velmora]\ncommand = "/path/to/velmora-mcp"\n# env = { VELMORA_DATA_DIR = "/home/you/Pictures/velmora" }</code></pre>\n<p>Clients that read a JSON file of servers (for example a project\'s <code>.mcp.json</code>):</p>\n<pre><code>{\n  "mcpServers": {\n    "velmora": { "command": "/path/to/velmora-mcp" }\n  }\n}</code></pre>\n<p class="dim">The program is <code>velmora-mcp</code>; give its full path, or just <code>velmora-mcp</code> when it is on your PATH. The transport is standard input and output with newline-delimited JSON-RPC 2.0 and MCP version 2024-11-05; the README has the details.</p>',
  'help.page.organize':
    '<h1>Search &amp; Organize</h1>\n<h2>Search operators</h2>\n<table class="kv">\n<tr><td><code>-exclude</code></td><td>Leaves out results that contain the term.</td></tr>\n<tr><td><code>app:AppName</code></td><td>Keeps one application. Put a name with spaces in quotes: <code>app:"my app"</code>.</td></tr>\n<tr><td><code>"phrase"</code></td><td>Searches the words as one phrase.</td></tr>\n</table>\n<p>Terms without an operator are combined with AND, and operators can be combined: <code>invoice -draft app:firefox</code>.</p>\n<h2>Tags, favourites and bulk actions</h2>\n<ul>\n<li>Add and remove tags, and filter the list by tag.</li>\n<li>Toggle the ★ favourite mark and show favourites only.</li>\n<li>Select several captures and favourite, tag or delete them together.</li>\n</ul>\n<h2>Trash and retention</h2>\n<p>Deleted captures go to the trash first, where they can be restored or deleted for good. Deleting for good removes the image, its OCR text and search index entries, its tags, its sidecar and its thumbnail, and cannot be undone.</p>\n<p><code>trash_retention_days</code> deletes expired trash items at start-up; 0 turns this off.</p>',
  'help.page.shortcuts':
    '<h1>Shortcuts</h1>\n<table class="kv">\n<tr><td><span class="kbd">Ctrl</span>+<span class="kbd">Shift</span>+<span class="kbd">2</span></td><td>Starts a region capture (can be changed).</td></tr>\n<tr><td><span class="kbd">Ctrl</span>+<span class="kbd">Shift</span>+<span class="kbd">F</span></td><td>Brings the main window forward and focuses the search box (the default; can be changed).</td></tr>\n<tr><td><span class="kbd">←</span> <span class="kbd">→</span> <span class="kbd">↑</span> <span class="kbd">↓</span></td><td>Move through the list.</td></tr>\n<tr><td><span class="kbd">Enter</span></td><td>Opens the viewer.</td></tr>\n<tr><td><span class="kbd">Delete</span></td><td>Moves to the trash.</td></tr>\n<tr><td><span class="kbd">Esc</span></td><td>Cancels the region selection or closes the viewer.</td></tr>\n<tr><td>Drag</td><td>Selects a region, or draws annotations in the editor.</td></tr>\n</table>\n<p class="dim">Change the capture hotkeys in the settings\' Capture section. The global hotkeys work in X11 sessions.</p>',
  'help.page.start':
    '<h1>Getting Started / Usage</h1>\n<p class="lead">velmora is a fully local archive of your screenshots: everything you capture can be found again. Images never leave this computer, and text recognition (OCR) runs fully offline, so the text in every screenshot becomes searchable.</p>\n<h2>1. Capture</h2>\n<ul>\n<li><b>Region</b>: press <span class="kbd">Ctrl</span>+<span class="kbd">Shift</span>+<span class="kbd">2</span> or the <b>Capture Region</b> button, then drag over the area.</li>\n<li><b>Full screen</b>: the whole primary monitor.</li>\n<li><b>Window</b>: the window in front.</li>\n<li><b>Delayed</b>: a full-screen capture after a 3 or 5 second countdown.</li>\n<li><b>Import</b>: drop image files or folders on the main window, or import the image on the clipboard.</li>\n</ul>\n<p>Every capture is stored on this computer and copied to the clipboard at once.</p>\n<h2>2. Find</h2>\n<p>The search box searches the OCR text, the window title, the application name and the URL; the viewer highlights the places that match. Narrow the list with the application chips and the date range, and use the operators <code>-exclude</code>, <code>app:AppName</code> and <code>"phrase"</code>.</p>\n<h2>3. Viewer</h2>\n<p>Click a thumbnail to open it. From there you can copy the image, copy the OCR text, show the file in the file manager, run OCR again, edit it, or move it to the trash.</p>\n<div class="tip"><b>Japanese OCR</b>: text is recognised by Tesseract with the language data installed on this computer. When Japanese text is not recognised, check the OCR languages in the settings and install the Japanese language data (the package <code>tesseract-ocr-jpn</code>; English is <code>tesseract-ocr-eng</code>), then run OCR again for failed and pending captures in the settings\' import and maintenance section.</div>',
  'help.title': 'velmora Help',
  // ---- /help
};

const INTERFACE = {
  // ---- settings: settings page; settings.title also labels the main page's Settings button, settings.saved is also the main page's notice when a capture arrives (SETTINGS-HELP)
  'settings.appLock.clear': 'Turn off app lock',
  'settings.appLock.currentState': 'Current state:',
  'settings.appLock.heading': 'App lock',
  'settings.appLock.set': 'Set PIN',
  'settings.backedUp': 'Backup created: {path}',
  'settings.backedUpNotOpened': 'Backup created: {path}; the folder could not be opened: {error}',
  'settings.backup.export': 'Export',
  'settings.backup.heading': 'Backup',
  'settings.backup.insideLibrary': 'Choose a backup destination outside the library.',
  'settings.backup.import': 'Import',
  'settings.backup.library': 'Back up',
  'settings.backup.libraryHint':
    'Copies the database and every image into a folder you choose. Restoring replaces the current library and restarts the app.',
  'settings.backup.libraryLabel': 'Library',
  'settings.backup.restore': 'Restore',
  'settings.backup.settingsHint':
    'Saves these settings to a JSON file or loads them from one. The app lock PIN is not included.',
  'settings.backup.settingsLabel': 'Settings file',
  'settings.capture.heading': 'Capture',
  'settings.data.folder': 'Data folder',
  'settings.data.folderHint':
    'Images and the database live in the velmora folder in your Pictures folder, usually ~/Pictures/velmora ($VELMORA_DATA_DIR when set).',
  'settings.data.heading': 'Data',
  'settings.data.openFolder': 'Open folder',
  'settings.documentTitle': 'velmora Settings',
  'settings.exported': 'Exported: {path}',
  'settings.hotkey.hint':
    'Examples: <code>CmdOrCtrl+Shift+2</code> / <code>Alt+S</code>. A modifier plus a key; F1–F24 and Print also work alone.',
  'settings.hotkey.label': 'Region capture hotkey',
  'settings.import.done': 'Done: {imported} added / {skipped} duplicates / {failed} failed ({total_files} total)',
  'settings.import.enterPath': 'Enter a folder path',
  'settings.import.placeholder': '/home/you/Pictures/Screenshots',
  'settings.import.progress': 'Importing: {done} / {total}',
  'settings.import.queued': { one: 'Importing {n} item', other: 'Importing {n} items' },
  'settings.import.run': 'Import',
  'settings.import.startFailed': 'Could not start import: {error}',
  'settings.imported': 'Settings imported',
  'settings.language.heading': 'Language',
  'settings.language.hint': 'Changes the language of every window at once; Save and Apply keeps it for the next start.',
  'settings.language.label': 'Display language',
  'settings.lock.currentPin': 'Enter your current PIN',
  'settings.lock.disabled': 'App lock disabled',
  'settings.lock.pinSet': 'PIN set',
  'settings.maintenance.description': 'Import a folder of images, follow text recognition, and repair the library.',
  'settings.maintenance.heading': 'Import & maintenance',
  'settings.ocr.hint': 'Comma-separated, with the first language preferred. Example: <code>ja-JP,en-US</code>',
  'settings.ocr.label': 'Recognition languages',
  'settings.privacy.excludedApps': 'Excluded apps (one app name per line)',
  'settings.privacy.excludedAppsHint':
    'Nothing is saved while one of these apps is in front. Names are compared without regard to case.',
  'settings.privacy.heading': 'Privacy',
  'settings.reindex.done': { one: 'Rebuilt {n} item from disk', other: 'Rebuilt {n} items from disk' },
  'settings.reindex.failed': 'Could not rebuild from disk: {error}',
  'settings.reindex.run': 'Rebuild from disk',
  'settings.reocr.failed': 'Could not start OCR: {error}',
  'settings.reocr.queued': { one: 'Re-running OCR for {n} item', other: 'Re-running OCR for {n} items' },
  'settings.reocr.run': 'Re-run OCR for failed and pending',
  'settings.resident.autostart': 'Start at login',
  'settings.resident.autostartHint': 'Starts velmora in the background when you sign in.',
  'settings.resident.closeToTray': 'Keep running in the tray when closed',
  'settings.resident.closeToTrayHint':
    'Closing keeps velmora running in the tray. Use Exit in the tray menu to quit completely.',
  'settings.resident.heading': 'Background',
  'settings.restore.confirm': 'Replace the current library with this backup? The app will restart.',
  'settings.restore.confirmNamed': 'Replace the current library with the backup in {path}? The app will restart.',
  'settings.restore.insideLibrary': 'Choose a backup outside the library to restore from.',
  'settings.restore.notABackup': 'This is not a valid backup folder (it needs db.sqlite and data/).',
  'settings.restore.restoring': 'Restoring the library from {path}… The app restarts when it is done.',
  'settings.save': 'Save and Apply',
  'settings.hotkey.refusedUnparsable': 'Not saved: “{hotkey}” is not a hotkey. The other settings were saved.',
  'settings.hotkey.refusedUnavailable':
    'Not saved: “{hotkey}” could not be registered; another program may be using it. The other settings were saved.',
  'settings.hotkey.inactive': '“{stored}” could not be registered at start; {active} is active instead.',
  'settings.hotkey.noneActive': '“{stored}” could not be registered at start; this hotkey does not work now.',
  'settings.ocr.missing': 'No recognition data is installed for {langs}; these languages are not read.',
  'settings.savedExcept': 'Saved, except what is marked above.',
  'settings.import.failedTitle': 'Not imported:',
  'settings.saved': 'Saved',
  'settings.savedPurged': {
    one: 'Saved ({n} item automatically deleted)',
    other: 'Saved ({n} items automatically deleted)',
  },
  'settings.searchHotkey.hint':
    'Opens the main window and focuses search. Example: <code>CommandOrControl+Shift+F</code>',
  'settings.searchHotkey.label': 'Search hotkey',
  'settings.stats.done': 'Done',
  'settings.stats.failed': 'Could not get statistics: {error}',
  'settings.stats.failedLabel': 'Failed',
  'settings.stats.failureRate': 'Failure rate',
  'settings.stats.pending': 'Pending',
  'settings.stats.refresh': 'Refresh statistics',
  'settings.stats.total': 'Total',
  'settings.status.checking': 'Checking…',
  'settings.theme.dark': 'Dark',
  'settings.theme.heading': 'Appearance',
  'settings.theme.hint': 'Applies to every window at once.',
  'settings.theme.label': 'Theme',
  'settings.theme.light': 'Light',
  'settings.title': 'Settings',
  'settings.trashRetention.hint': 'Captures kept in the trash longer than this are deleted for good at start-up.',
  'settings.trashRetention.label': 'Automatically empty trash after (days); 0 disables',
  'settings.update.check': 'Check for updates',
  'settings.update.checking': 'Checking…',
  'settings.update.downloading': 'Downloading version {version}…',
  'settings.update.failed': 'Update check failed: {error}',
  'settings.update.heading': 'Update',
  'settings.update.hint': 'An update is installed only when its signature checks out; the app then restarts.',
  'settings.update.latest': 'You’re up to date',
  'settings.update.restarting': 'Update applied. Restarting…',
  'settings.update.version': 'Version',
  // ---- /settings

  // ---- overlay: overlay hint (VIEWER-EDITOR-OVERLAY)
  'overlay.keys': 'Arrow keys move, Shift+arrow keys resize, Enter captures',
  'overlay.instructions': 'Drag to select a region · Esc to cancel',
  'overlay.windowName': 'velmora — Select a region',
  // ---- /overlay

  // ---- common: shared labels: save, copy, close, help, delete, clear, text; load failure; enabled/disabled (SETTINGS-HELP (main page adds what it needs))
  'common.clear': 'Clear',
  'common.close': 'Close',
  'common.copy': 'Copy',
  'common.delete': 'Delete',
  'common.disabled': 'Disabled',
  'common.enabled': 'Enabled',
  'common.help': 'Help',
  'common.loadFailed': 'Loading failed: {error}',
  'common.save': 'Save',
  'common.text': 'Text',
  // ---- /common

  // ---- annotate: annotation editor (VIEWER-EDITOR-OVERLAY)
  'annotate.actionFailed': '{action} failed: {error}',
  'annotate.color': 'Color',
  'annotate.colorAria': 'Annotation color',
  'annotate.confirmDiscard': 'Discard the unsaved drawing and go to search?',
  'annotate.copied': 'Copied to the clipboard',
  'annotate.dialog': 'Annotation editor',
  'annotate.error.createPng': 'Could not create PNG',
  'annotate.error.loadImage': 'Could not load the image',
  'annotate.loadFailed': 'Loading failed: {error}',
  'annotate.loading': 'Loading image…',
  'annotate.promptText': 'Text to add',
  'annotate.tool.arrow': 'Arrow',
  'annotate.tool.mosaic': 'Mosaic',
  'annotate.tool.rect': 'Rectangle',
  'annotate.tool.text': 'Text',
  'annotate.undo': 'Undo',
  'annotate.added': '{shape} added',
  'annotate.canvas': 'Picture to draw on',
  'annotate.dropped': 'Shape dropped',
  'annotate.keyed.arrow': 'From {x0}, {y0} to {x1}, {y1}',
  'annotate.keyed.box': '{w} × {h} at {x}, {y}',
  'annotate.keyed.point': 'Text at {x}, {y}',
  'annotate.keys': 'Arrow keys place and move a shape, Shift+arrow keys move its end, Enter adds it, Esc drops it',
  'annotate.nothingToUndo': 'Nothing to undo',
  'annotate.removed': '{shape} removed',
  // ---- /annotate

  // ---- lock: app lock screen of the main page (MAIN-PAGE)
  'lock.instructions': 'Enter your PIN to unlock.',
  'lock.title': 'velmora is locked',
  'lock.unlock': 'Unlock',
  'lock.wait': 'Too many incorrect PINs. Try again in {n} s.',
  'lock.wrongPin': 'Incorrect PIN',
  // ---- /lock

  // ---- bulk: selection mode (MAIN-PAGE)
  'bulk.clear': 'Clear Selection',
  'bulk.confirmDelete': { one: 'Delete {n} item?', other: 'Delete {n} items?' },
  'bulk.exportPdf': 'Export (PDF)',
  'bulk.exportPng': 'Export (PNG)',
  'bulk.exportText': 'Export (Text)',
  'bulk.favorite': 'Favorite',
  'bulk.none': '0 selected',
  'bulk.select': 'Select',
  'bulk.selected': '{n} selected',
  'bulk.tag': 'Add Tag',
  // ---- /bulk

  // ---- trash: trash mode (MAIN-PAGE)
  'trash.confirmEmpty': 'Empty the trash? This cannot be undone.',
  'trash.confirmPurge': 'Permanently delete this image? This cannot be undone.',
  'trash.empty': 'Empty Trash',
  'trash.purge': 'Delete permanently',
  'trash.restore': 'Restore',
  'trash.title': 'Trash',
  'trash.withCount': 'Trash ({n})',
  // ---- /trash

  // ---- capture: capture cards and deletion (MAIN-PAGE)
  'capture.confirmDelete': 'Delete this image?',
  'capture.ocrFailed': 'OCR failed',
  'capture.ocrPending': 'OCR pending',
  'capture.untitled': '(Untitled)',
  // ---- /capture

  // ---- toast: short notices of the main page, viewer and editor (MAIN-PAGE (viewer/editor keys: VIEWER-EDITOR-OVERLAY))
  'toast.annotated': 'Annotated image saved',
  'toast.captureCountdown': { one: 'Capturing in {n} second...', other: 'Capturing in {n} seconds...' },
  'toast.captureFailed': 'Capture failed: {error}',
  'toast.copied': 'Copied to clipboard',
  'toast.copyFailed': 'Copy failed: {error}',
  'toast.delayedCaptureFailed': 'Delayed capture failed: {error}',
  'toast.deleteFailed': 'Delete failed: {error}',
  'toast.deleted': 'Moved to trash',
  'toast.exportFailed': 'Export failed: {error}',
  'toast.exportNoText': 'Export failed: none of these captures has recognised text yet.',
  'toast.exportedNotOpened': 'Exported to {path}; the folder could not be opened: {error}',
  'toast.captureExcluded': 'Not captured: this application is excluded in the settings.',
  'toast.importFailedFiles': 'Not imported: {files}',
  'toast.exported': 'Exported: {path}',
  'toast.favoriteFailed': 'Could not update favorite: {error}',
  'toast.importFailed': 'Import failed: {error}',
  'toast.imported': 'Imported {done} of {total}',
  'toast.importing': { one: 'Importing {n} item', other: 'Importing {n} items' },
  'toast.masked': 'Masked copy saved',
  'toast.ocrCopied': 'OCR text copied',
  'toast.purgeFailed': 'Permanent deletion failed: {error}',
  'toast.purged': 'Permanently deleted',
  'toast.purgedCount': { one: 'Permanently deleted {n} item', other: 'Permanently deleted {n} items' },
  'toast.renameFailed': 'Rename failed: {error}',
  'toast.renamed': 'Renamed',
  'toast.reocrFailed': 'OCR failed: {error}',
  'toast.reocrStarted': 'OCR started again',
  'toast.restored': 'Restored',
  'toast.restoring': 'Restoring the library…',
  'toast.restoringCount': 'Restoring the library… {done}/{total}',
  'toast.rebuilding': 'Rebuilding the library from its files…',
  'toast.rebuildingCount': 'Rebuilding the library from its files… {done}/{total}',
  'toast.indexing': 'Preparing the search…',
  'toast.indexingCount': 'Preparing the search… {done}/{total}',
  'toast.revealFailed': 'Could not show file: {error}',
  'toast.searchFailed': 'Search failed: {error}',
  'toast.tagFailed': 'Could not add tag: {error}',
  'toast.tagsFailed': 'Could not get tags: {error}',
  'toast.updateAvailable': 'Version {version} is available (apply it from Settings → Update)',
  // ---- /toast

  // ---- filters: filter chips (MAIN-PAGE)
  'grid.aria': 'Captures',
  'filters.all': 'All',
  'filters.allTags': 'Tags: All',
  'filters.aria': 'Filters',
  'filters.favorites': '★ Favorites',
  // ---- /filters

  // ---- tags: tag prompt and chips (VIEWER-EDITOR-OVERLAY)
  'tags.add': '＋ Tag',
  'tags.prompt': 'Enter a tag name',
  'tags.removeAria': 'Remove {name} tag',
  'tags.added': 'Tag “{name}” added',
  'tags.addedTo': 'Tag “{name}” added to {count}',
  'tags.addedToCount': { one: '{n} capture', other: '{n} captures' },
  'tags.removed': 'Tag “{name}” removed',
  // ---- /tags

  // ---- favorite: favourite toggle (VIEWER-EDITOR-OVERLAY)
  'favorite.add': 'Add to favorites',
  'favorite.remove': 'Remove from favorites',
  // ---- /favorite

  // ---- viewer: viewer actions (VIEWER-EDITOR-OVERLAY)
  'viewer.copyText': 'Copy Text',
  'viewer.edit': 'Edit',
  'viewer.export': 'Export',
  'viewer.mask': 'Mask Sensitive Text',
  'viewer.ocrDone': 'Text recognized',
  'viewer.ocrNone': 'No text was recognized',
  'viewer.ocrText': 'Recognized text',
  'viewer.rename': 'Rename',
  'viewer.renamePrompt': 'New title (leave empty to remove it)',
  'viewer.reocr': 'Run OCR Again',
  'viewer.reveal': 'Show in File Manager',
  // ---- /viewer

  // ---- titlebar: the main window's own title bar (MAIN-PAGE)
  'titlebar.closeQuit': 'Close (quits velmora)',
  'titlebar.closeTitle': 'Close (minimize to tray)',
  'titlebar.maximize': 'Maximize',
  'titlebar.minimize': 'Minimize',
  'titlebar.theme': 'Toggle theme',
  // ---- /titlebar

  // ---- search: search box and its syntax hint (MAIN-PAGE)
  'search.aria': 'Search screenshots',
  'search.found': {
    one: '{n} capture found',
    other: '{n} captures found',
  },
  'search.foundMore': 'At least {n} captures found',
  'search.none': 'No captures match',
  'search.placeholder': 'Search screenshots…',
  'search.syntax': '-exclude  app:AppName  "phrase"',
  // ---- /search

  // ---- topbar: capture buttons (MAIN-PAGE)
  'topbar.captureRegion': 'Capture Region',
  'topbar.clipboard': 'Clipboard',
  'topbar.clipboardTitle': 'Import the image on the clipboard',
  'topbar.delay3': 'Delay 3s',
  'topbar.delay3Title': 'Capture full screen in 3 seconds',
  'topbar.delay5': '5s',
  'topbar.delay5Title': 'Capture full screen in 5 seconds',
  'topbar.fullscreen': 'Full Screen',
  'topbar.fullscreenTitle': 'Capture the whole screen',
  'topbar.window': 'Window',
  'topbar.windowTitle': 'Capture the window in front',
  // ---- /topbar

  // ---- ocr: missing Japanese OCR warning (MAIN-PAGE)
  'ocr.openSettings': 'How to install',
  'ocr.warning':
    'The Japanese OCR language data for Tesseract (tesseract-ocr-jpn) was not found. Search accuracy for Japanese screenshots will be significantly reduced.',
  // ---- /ocr

  // ---- date: date range filter (MAIN-PAGE)
  'date.aria': 'Date range',
  'date.end': 'End date',
  'date.empty': 'empty',
  'date.range': 'Date',
  'date.start': 'Start date',
  // ---- /date

  // ---- sort: sort order (MAIN-PAGE)
  'sort.aria': 'Sort order',
  'sort.newest': 'Newest first',
  'sort.oldest': 'Oldest first',
  // ---- /sort

  // ---- empty: empty library message (MAIN-PAGE)
  'empty.message': 'Nothing here yet. Use <b>Capture Region</b> or <code>Ctrl+Shift+2</code> to take a screenshot.',
  'empty.noResults': 'No screenshots match this search or filter.',
  'empty.trash': 'The trash is empty.',
  // ---- /empty

  // ---- onboarding: first-start card (MAIN-PAGE)
  'onboarding.capture': 'Press <code id="onboarding-hotkey">Ctrl+Shift+2</code> to capture a region.',
  'onboarding.ocr': 'The text in every capture is read by OCR in the background.',
  'onboarding.search': 'Search finds a screenshot by the text that was on the screen.',
  'onboarding.settings': 'Hotkeys, OCR languages and more are in Settings.',
  'onboarding.start': 'Get Started',
  'onboarding.title': 'Welcome to velmora',
  // ---- /onboarding
};

export default { ...HELP, ...INTERFACE };
