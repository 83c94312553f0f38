// The command wrapper: one method per back-end command, named in lower camel
// case after the command. A method puts its positional arguments under the
// command's argument names, invokes it and returns the promise unchanged: no
// checks, retries or caching here.
import { invoke } from './shell-core.js';

const none = (cmd) => () => invoke(cmd, {});
const byId = (cmd) => (id) => invoke(cmd, { id });

export const api = Object.freeze({
  // No arguments.
  captureFullscreen: none('capture_fullscreen'),
  captureWindow: none('capture_window'),
  importClipboard: none('import_clipboard'),
  beginRegionCapture: none('begin_region_capture'),
  cancelRegionCapture: none('cancel_region_capture'),
  trashCount: none('trash_count'),
  emptyTrash: none('empty_trash'),
  runRetentionNow: none('run_retention_now'),
  reocrFailed: none('reocr_failed'),
  reindexFromDisk: none('reindex_from_disk'),
  appNames: none('app_names'),
  allTags: none('all_tags'),
  ocrStatus: none('ocr_status'),
  openLanguageSettings: none('open_language_settings'),
  openSettings: none('open_settings'),
  openHelp: none('open_help'),
  closeAction: none('close_action'),
  getTheme: none('get_theme'),
  getSettings: none('get_settings'),
  settingsNotes: none('settings_notes'),
  getLanguage: none('get_language'),
  exportSettings: none('export_settings'),
  importSettings: none('import_settings'),
  backupLibrary: none('backup_library'),
  // {} opens the dialog and restores; {choose: true} only chooses and checks,
  // answering the folder; {folder} restores that folder.
  restoreLibrary: (how = {}) => invoke('restore_library', how ?? {}),
  appLockEnabled: none('app_lock_enabled'),
  appLocked: none('app_locked'),
  appLockWait: none('app_lock_wait'),
  setOnboarded: none('set_onboarded'),
  openDataDir: none('open_data_dir'),
  generateThumbnails: none('generate_thumbnails'),
  ocrStats: none('ocr_stats'),

  // One capture id.
  deleteCapture: byId('delete_capture'),
  restoreCapture: byId('restore_capture'),
  purgeCapture: byId('purge_capture'),
  copyCapture: byId('copy_capture'),
  maskCapture: byId('mask_capture'),
  revealCapture: byId('reveal_capture'),
  reocrCapture: byId('reocr_capture'),
  copyOcrText: byId('copy_ocr_text'),
  ocrText: byId('ocr_text'),
  tagsFor: byId('tags_for'),

  // Other arguments; a default applies to an argument left out.
  captureRegion: (monitor, x, y, w, h) => invoke('capture_region', { monitor, x, y, w, h }),
  captureFullscreenDelayed: (seconds) => invoke('capture_fullscreen_delayed', { seconds }),
  listTrash: (limit = 200, offset = 0) => invoke('list_trash', { limit, offset }),
  renameCapture: (id, title) => invoke('rename_capture', { id, title }),
  saveAnnotated: (png, title) => invoke('save_annotated', { png, title }),
  copyPng: (png) => invoke('copy_png', { png }),
  exportCaptures: (ids, format) => invoke('export_captures', { ids, format }),
  listRecent: (limit, offset, filters = {}, order = 'desc') => invoke('list_recent', { limit, offset, filters, order }),
  search: (query, filters = {}, offset = 0, order = 'desc') => invoke('search', { query, filters, offset, order }),
  hitLines: (id, query) => invoke('hit_lines', { id, query }),
  toggleFavorite: (id, on) => invoke('toggle_favorite', { id, on }),
  addTag: (id, name) => invoke('add_tag', { id, name }),
  removeTag: (id, name) => invoke('remove_tag', { id, name }),
  setTheme: (theme) => invoke('set_theme', { theme }),
  saveSettings: (s) => invoke('save_settings', { s }),
  verifyAppPin: (pin) => invoke('verify_app_pin', { pin }),
  // While a PIN is set, the current one must come with the new one.
  setAppPin: (pin, currentPin) =>
    invoke('set_app_pin', currentPin === undefined ? { pin } : { pin, current_pin: currentPin }),
  clearAppPin: (pin) => invoke('clear_app_pin', { pin }),
  importFolder: (dir) => invoke('import_folder', { dir }),
  importPaths: (paths) => invoke('import_paths', { paths }),
});
