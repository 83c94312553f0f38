// The translation tables, one per language code of LANGUAGES. English is the
// fallback of every lookup, so it comes with the shared page chunk; every
// other table is a chunk of its own, fetched only when a page shows that
// language (a page would otherwise load all seventeen before its first paint
// to show one). The literal paths let the build split each table off.
import en from './en.js';

export const ENGLISH = en;

/** Language code -> a function that fetches that table's module. */
export const LOADERS = Object.freeze({
  ja: () => import('./ja.js'),
  'zh-CN': () => import('./zh-CN.js'),
  'zh-TW': () => import('./zh-TW.js'),
  ko: () => import('./ko.js'),
  de: () => import('./de.js'),
  fr: () => import('./fr.js'),
  es: () => import('./es.js'),
  'pt-BR': () => import('./pt-BR.js'),
  ru: () => import('./ru.js'),
  pl: () => import('./pl.js'),
  tr: () => import('./tr.js'),
  vi: () => import('./vi.js'),
  id: () => import('./id.js'),
  it: () => import('./it.js'),
  nl: () => import('./nl.js'),
  uk: () => import('./uk.js'),
});
