// The translation runtime.
// The translation runtime over TRANSLATIONS. Keys and language codes are
// looked up as own properties only: a key such as "constructor" or
// "__proto__" is simply missing, never a member of Object.prototype.
import { TRANSLATIONS } from './i18n/index.js';

const hasOwn = (object, key) => object != null && Object.prototype.hasOwnProperty.call(object, key);

let current = 'en';

// An entry is a text, or for a text with a count the plural forms of its
// language ({one, few, many, other, ...}); "other" is the form every set has,
// so a set without it is no entry at all.
function entry(table, key) {
  if (!hasOwn(table, key)) return undefined;
  const value = table[key];
  if (typeof value === 'string') return value;
  return isForms(value) ? value : undefined;
}

function isForms(value) {
  return value !== null && typeof value === 'object' && !Array.isArray(value) && hasOwn(value, 'other') && typeof value.other === 'string';
}

const pluralRules = new Map();

// The plural category of `n` by the rules of `language`; "other" where the
// runtime knows no rules, so a text is always found.
function pluralCategory(language, n) {
  if (!pluralRules.has(language)) {
    let rules = null;
    try {
      rules = new Intl.PluralRules(language);
    } catch {
      rules = null;
    }
    pluralRules.set(language, rules);
  }
  const rules = pluralRules.get(language);
  return rules ? rules.select(n) : 'other';
}

// The count a set of forms is chosen by: the `n` param as a number, a text
// only when it reads as one; anything else has no count and takes "other".
function countOf(params) {
  if (params == null || typeof params !== 'object' || !hasOwn(params, 'n')) return NaN;
  const n = params.n;
  if (typeof n === 'number') return n;
  if (typeof n === 'string' && n.trim() !== '') return Number(n);
  return NaN;
}

// The form of `forms` for the count in `params` by the rules of `language`,
// "other" when there is no count or the set lacks the category.
function pick(forms, language, params) {
  if (typeof forms === 'string') return forms;
  const n = countOf(params);
  if (!Number.isFinite(n)) return forms.other;
  const category = pluralCategory(language, n);
  return hasOwn(forms, category) && typeof forms[category] === 'string' ? forms[category] : forms.other;
}

// The text of `key` in the current language, else in English, else the key
// itself (an empty text counts as present); plural forms are chosen by the
// rules of the language whose table gave the entry, since a form only makes
// sense in its own language. Placeholders "{name}" with a value in `params`
// are replaced in one left-to-right pass; inserted values are not scanned
// again, and a placeholder without a value stays as written.
export function translate(key, params) {
  const name = String(key);
  let language = current;
  let found = entry(hasOwn(TRANSLATIONS, current) ? TRANSLATIONS[current] : null, name);
  if (found === undefined) {
    language = 'en';
    found = entry(TRANSLATIONS.en, name);
  }
  const text = found === undefined ? name : pick(found, language, params);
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
