// The English table. The help window's pages form their own group, merged
// in front of the interface texts. Each namespace has its own block; keep
// every key in every language, with the same placeholders and markup.

const HELP = {
  // ---- help: help window title, navigation and the seven pages (SETTINGS-HELP)
  // ---- /help
};

const INTERFACE = {
  // ---- settings: settings page; settings.title also labels the main page's Settings button, settings.saved is also the main page's notice when a capture arrives (SETTINGS-HELP)
  // ---- /settings

  // ---- overlay: overlay hint (VIEWER-EDITOR-OVERLAY)
  // ---- /overlay

  // ---- common: shared labels: save, copy, close, help, delete, clear, text; load failure; enabled/disabled (SETTINGS-HELP (main page adds what it needs))
  "common.clear": "Clear",
  "common.help": "Help",
  // ---- /common

  // ---- annotate: annotation editor (VIEWER-EDITOR-OVERLAY)
  // ---- /annotate

  // ---- lock: app lock screen of the main page (MAIN-PAGE)
  "lock.instructions": "Enter your PIN to unlock.",
  "lock.title": "velmora is locked",
  "lock.unlock": "Unlock",
  "lock.wrongPin": "Incorrect PIN",
  // ---- /lock

  // ---- bulk: selection mode (MAIN-PAGE)
  "bulk.clear": "Clear Selection",
  "bulk.confirmDelete": "Delete {n} items?",
  "bulk.exportPdf": "Export (PDF)",
  "bulk.exportPng": "Export (PNG)",
  "bulk.exportText": "Export (Text)",
  "bulk.favorite": "Favorite",
  "bulk.none": "0 selected",
  "bulk.select": "Select",
  "bulk.selected": "{n} selected",
  "bulk.tag": "Add Tag",
  // ---- /bulk

  // ---- trash: trash mode (MAIN-PAGE)
  "trash.confirmEmpty": "Empty the trash? This cannot be undone.",
  "trash.confirmPurge": "Permanently delete this image? This cannot be undone.",
  "trash.empty": "Empty Trash",
  "trash.purge": "Delete permanently",
  "trash.restore": "Restore",
  "trash.title": "Trash",
  "trash.withCount": "Trash ({n})",
  // ---- /trash

  // ---- capture: capture cards and deletion (MAIN-PAGE)
  "capture.confirmDelete": "Delete this image?",
  "capture.ocrFailed": "OCR failed",
  "capture.ocrPending": "OCR pending",
  "capture.untitled": "(Untitled)",
  // ---- /capture

  // ---- toast: short notices of the main page, viewer and editor (MAIN-PAGE (viewer/editor keys: VIEWER-EDITOR-OVERLAY))
  "toast.annotated": "Annotated image saved",
  "toast.captureCountdown": "Capturing in {n} seconds...",
  "toast.captureFailed": "Capture failed: {error}",
  "toast.copied": "Copied to clipboard",
  "toast.copyFailed": "Copy failed: {error}",
  "toast.delayedCaptureFailed": "Delayed capture failed: {error}",
  "toast.deleteFailed": "Delete failed: {error}",
  "toast.deleted": "Moved to trash",
  "toast.exported": "Exported: {path}",
  "toast.favoriteFailed": "Could not update favorite: {error}",
  "toast.importFailed": "Import failed: {error}",
  "toast.importing": "Importing {n} items",
  "toast.masked": "Masked copy saved",
  "toast.ocrCopied": "OCR text copied",
  "toast.purgeFailed": "Permanent deletion failed: {error}",
  "toast.purged": "Permanently deleted",
  "toast.purgedCount": "Permanently deleted {n} items",
  "toast.renameFailed": "Rename failed: {error}",
  "toast.renamed": "Renamed",
  "toast.reocrFailed": "OCR failed: {error}",
  "toast.reocrStarted": "OCR started again",
  "toast.restored": "Restored",
  "toast.revealFailed": "Could not show file: {error}",
  "toast.searchFailed": "Search failed: {error}",
  "toast.tagFailed": "Could not add tag: {error}",
  "toast.tagsFailed": "Could not get tags: {error}",
  "toast.updateAvailable": "Version {version} is available (apply it from Settings → Update)",
  // ---- /toast

  // ---- filters: filter chips (MAIN-PAGE)
  "filters.all": "All",
  "filters.allTags": "Tags: All",
  "filters.favorites": "★ Favorites",
  // ---- /filters

  // ---- tags: tag prompt and chips (VIEWER-EDITOR-OVERLAY)
  // ---- /tags

  // ---- favorite: favourite toggle (VIEWER-EDITOR-OVERLAY)
  // ---- /favorite

  // ---- viewer: viewer actions (VIEWER-EDITOR-OVERLAY)
  // ---- /viewer

  // ---- titlebar: the main window's own title bar (MAIN-PAGE)
  "titlebar.closeTitle": "Close (minimize to tray)",
  "titlebar.maximize": "Maximize",
  "titlebar.minimize": "Minimize",
  "titlebar.theme": "Toggle theme",
  // ---- /titlebar

  // ---- search: search box and its syntax hint (MAIN-PAGE)
  "search.placeholder": "Search screenshots… (OCR text / window / app / URL)",
  "search.syntax": "-exclude  app:AppName  \"phrase\"",
  // ---- /search

  // ---- topbar: capture buttons (MAIN-PAGE)
  "topbar.captureRegion": "Capture Region",
  "topbar.clipboard": "Clipboard",
  "topbar.clipboardTitle": "Import the image on the clipboard",
  "topbar.delay3": "Delay 3s",
  "topbar.delay3Title": "Capture full screen in 3 seconds",
  "topbar.delay5": "5s",
  "topbar.delay5Title": "Capture full screen in 5 seconds",
  "topbar.fullscreen": "Full Screen",
  "topbar.fullscreenTitle": "Capture the whole screen",
  "topbar.window": "Window",
  "topbar.windowTitle": "Capture the window in front",
  // ---- /topbar

  // ---- ocr: missing Japanese OCR warning (MAIN-PAGE)
  "ocr.openSettings": "How to install",
  "ocr.warning": "The Japanese OCR language data for Tesseract (tesseract-ocr-jpn) was not found. Search accuracy for Japanese screenshots will be significantly reduced.",
  // ---- /ocr

  // ---- date: date range filter (MAIN-PAGE)
  "date.aria": "Date range",
  "date.end": "End date",
  "date.range": "Date",
  "date.start": "Start date",
  // ---- /date

  // ---- sort: sort order (MAIN-PAGE)
  "sort.aria": "Sort order",
  "sort.newest": "Newest first",
  "sort.oldest": "Oldest first",
  // ---- /sort

  // ---- empty: empty library message (MAIN-PAGE)
  "empty.message": "Nothing here yet. Use <b>Capture Region</b> or <code>Ctrl+Shift+2</code> to take a screenshot.",
  // ---- /empty

  // ---- onboarding: first-start card (MAIN-PAGE)
  "onboarding.capture": "Press <code id=\"onboarding-hotkey\">Ctrl+Shift+2</code> to capture a region.",
  "onboarding.ocr": "The text in every capture is read by OCR in the background.",
  "onboarding.search": "Search finds a screenshot by the text that was on the screen.",
  "onboarding.settings": "Hotkeys, OCR languages and more are in Settings.",
  "onboarding.start": "Get Started",
  "onboarding.title": "Welcome to velmora",
  // ---- /onboarding
};

export default { ...HELP, ...INTERFACE };
