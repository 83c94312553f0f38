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
  // ---- /common

  // ---- annotate: annotation editor (VIEWER-EDITOR-OVERLAY)
  // ---- /annotate

  // ---- lock: app lock screen of the main page (MAIN-PAGE)
  // ---- /lock

  // ---- bulk: selection mode (MAIN-PAGE)
  // ---- /bulk

  // ---- trash: trash mode (MAIN-PAGE)
  // ---- /trash

  // ---- capture: capture cards and deletion (MAIN-PAGE)
  // ---- /capture

  // ---- toast: short notices of the main page, viewer and editor (MAIN-PAGE (viewer/editor keys: VIEWER-EDITOR-OVERLAY))
  // ---- /toast

  // ---- filters: filter chips (MAIN-PAGE)
  // ---- /filters

  // ---- tags: tag prompt and chips (VIEWER-EDITOR-OVERLAY)
  // ---- /tags

  // ---- favorite: favourite toggle (VIEWER-EDITOR-OVERLAY)
  // ---- /favorite

  // ---- viewer: viewer actions (VIEWER-EDITOR-OVERLAY)
  // ---- /viewer

  // ---- titlebar: the main window's own title bar (MAIN-PAGE)
  // ---- /titlebar

  // ---- search: search box and its syntax hint (MAIN-PAGE)
  // ---- /search

  // ---- topbar: capture buttons (MAIN-PAGE)
  // ---- /topbar

  // ---- ocr: missing Japanese OCR warning (MAIN-PAGE)
  // ---- /ocr

  // ---- date: date range filter (MAIN-PAGE)
  // ---- /date

  // ---- sort: sort order (MAIN-PAGE)
  // ---- /sort

  // ---- empty: empty library message (MAIN-PAGE)
  // ---- /empty

  // ---- onboarding: first-start card (MAIN-PAGE)
  // ---- /onboarding
};

export default { ...HELP, ...INTERFACE };
