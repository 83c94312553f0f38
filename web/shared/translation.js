// The translation runtime.
// The translation runtime over TRANSLATIONS. Keys and language codes are
// looked up as own properties only: a key such as "constructor" or
// "__proto__" is simply missing, never a member of Object.prototype.
import { TRANSLATIONS } from './i18n/index.js';

const hasOwn = (object, key) => object != null && Object.prototype.hasOwnProperty.call(object, key);

let current = 'en';

function entry(table, key) {
  return hasOwn(table, key) && typeof table[key] === 'string' ? table[key] : undefined;
}

// The text of `key` in the current language, else in English, else the key
// itself (an empty text counts as present). Placeholders "{name}" with a
// value in `params` are replaced in one left-to-right pass; inserted values
// are not scanned again, and a placeholder without a value stays as written.
export function translate(key, params) {
  const name = String(key);
  let text = entry(hasOwn(TRANSLATIONS, current) ? TRANSLATIONS[current] : null, name);
  if (text === undefined) text = entry(TRANSLATIONS.en, name);
  if (text === undefined) text = name;
  if (params == null || typeof params !== 'object') return text;
  return text.replace(/\{([^{}]+)\}/g, (placeholder, param) =>
    hasOwn(params, param) && params[param] !== undefined ? String(params[param]) : placeholder,
  );
}

const PASSES = [
  ['data-i18n', (el, text) => { el.textContent = text; }],
  // Only the built-in tables carry markup, never data.
  ['data-i18n-html', (el, text) => { el.innerHTML = text; }],
  ['data-i18n-placeholder', (el, text) => el.setAttribute('placeholder', text)],
  ['data-i18n-title', (el, text) => el.setAttribute('title', text)],
  ['data-i18n-aria', (el, text) => el.setAttribute('aria-label', text)],
];

// Translates the marked elements below `root` (the whole document when
// absent), one pass per attribute kind. Texts get no params, so brace pairs
// in them are shown as written.
export function applyTranslations(root) {
  const scope = root ?? document;
  for (const [attribute, apply] of PASSES) {
    const marked = [...scope.querySelectorAll(`[${attribute}]`)];
    if (scope.nodeType === Node.ELEMENT_NODE && scope.hasAttribute(attribute)) marked.unshift(scope);
    for (const el of marked) {
      const key = el.getAttribute(attribute);
      if (key) apply(el, translate(key));
    }
  }
}

// The current language becomes `code` when a table exists for exactly that
// code, English otherwise; the root's lang attribute follows.
export function setLanguage(code) {
  current = typeof code === 'string' && hasOwn(TRANSLATIONS, code) ? code : 'en';
  document.documentElement.setAttribute('lang', current);
}

export function currentLanguage() {
  return current;
}

// Waits for the stored language (English when the getter fails), makes it
// current and translates the whole page.
export async function initLanguage(getter) {
  let code = 'en';
  try {
    code = await getter();
  } catch {
    code = 'en';
  }
  setLanguage(code);
  applyTranslations();
}
