// The shared page chunk: every page imports it, and it has no effect until a
// page calls it. It carries, in this order, the shell's core page interface,
// the stored-image URLs, the command wrapper, the theme helpers, the language
// list and the translation runtime with the English table (the other tables
// are chunks of their own, fetched by the runtime when a page shows them),
// the app lock's PIN prompt that the library and settings windows share, and
// the hand-over of the pages' outcomes to a screen reader.
export {
  invoke,
  listen,
  once,
  emit,
  Channel,
  Resource,
  ShellEvent,
  convertFileSrc,
  getVersion,
  relaunch,
  currentLabels,
  errorText,
} from './shell-core.js';
export { imageUrl, thumbUrl, keepHandedThumbnail } from './images.js';
export { api } from './api.js';
export { initTheme, toggleTheme } from './theme.js';
export { LANGUAGES } from './languages.js';
export {
  TRANSLATIONS,
  translate,
  translateIn,
  applyTranslations,
  setLanguage,
  loadLanguage,
  initLanguage,
  currentLanguage,
} from './translation.js';
export { el, append, clear } from './dom.js';
export { formatHotkey } from './hotkeys.js';
export { createPinLock } from './pin-lock.js';
export { announce, announceLiveRegions, nameWindow, renewNamesAfterLanguageSwitch } from './announce.js';
