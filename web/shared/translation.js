// The translation runtime.
// The translation runtime over TRANSLATIONS. Keys and language codes are
// looked up as own properties only: a key such as "constructor" or
// "__proto__" is simply missing, never a member of Object.prototype.
import { ENGLISH, LOADERS } from './i18n/index.js';

const hasOwn = (object, key) => object != null && Object.prototype.hasOwnProperty.call(object, key);

// The tables this page has so far: English from the start, any other one
// from the moment it was fetched. Lookups never wait: a table that is not
// here yet is simply not the current language yet.
export const TRANSLATIONS = { en: ENGLISH };

let current = 'en';

// A code counts only when a table exists for exactly that code.
const hasTable = (code) => typeof code === 'string' && (code === 'en' || hasOwn(LOADERS, code));

// One fetch per table however many switches ask for it at once.
const fetching = new Map();

/**
 * Resolves with the table of `code` once this page has it, or null when no
 * table exists for that code or its chunk could not be fetched (the next call
 * tries again).
 */
export function loadLanguage(code) {
  if (!hasTable(code)) return Promise.resolve(null);
  if (hasOwn(TRANSLATIONS, code)) return Promise.resolve(TRANSLATIONS[code]);
  if (!fetching.has(code)) {
    const load = LOADERS[code]()
      .then(
        (module) => {
          TRANSLATIONS[code] = module.default;
          return module.default;
        },
        (e) => {
          console.error('translation table not loaded', code, String(e));
          return null;
        },
      )
      .finally(() => fetching.delete(code));
    fetching.set(code, load);
  }
  return fetching.get(code);
}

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
  return (
    value !== null &&
    typeof value === 'object' &&
    !Array.isArray(value) &&
    hasOwn(value, 'other') &&
    typeof value.other === 'string'
  );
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
  return translateIn(current, key, params);
}

// translate() in the language `code` (whose table must have been loaded),
// whatever the page's current language is.
export function translateIn(code, key, params) {
  const name = String(key);
  let language = code;
  let found = entry(hasOwn(TRANSLATIONS, code) ? TRANSLATIONS[code] : null, name);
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
  [
    'data-i18n',
    (el, text) => {
      el.textContent = text;
    },
  ],
  // Only the built-in tables carry markup, never data.
  [
    'data-i18n-html',
    (el, text) => {
      el.innerHTML = text;
    },
  ],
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

function makeCurrent(code) {
  current = code;
  document.documentElement.setAttribute('lang', current);
}

// Counts the switches asked for, so that a table arriving late never undoes
// a later switch.
let switches = 0;

/**
 * The current language becomes `code` when a table exists for exactly that
 * code, English otherwise (also when its table cannot be fetched); the root's
 * lang attribute follows. A table the page already has switches at once,
 * before the returned promise settles; another one is fetched first, and the
 * page keeps its language until it is here, so nothing is shown in English on
 * the way. Resolves true when this switch took effect, false when a later one
 * was asked for meanwhile (that one then redraws the page).
 */
export function setLanguage(code) {
  switches += 1;
  const ticket = switches;
  const wanted = hasTable(code) ? code : 'en';
  if (hasOwn(TRANSLATIONS, wanted)) {
    makeCurrent(wanted);
    return Promise.resolve(true);
  }
  return loadLanguage(wanted).then((table) => {
    if (ticket !== switches) return false;
    makeCurrent(table ? wanted : 'en');
    return true;
  });
}

export function currentLanguage() {
  return current;
}

// Waits for the stored language (English when the getter fails) and its
// table, makes it current and translates the whole page. A switch asked for
// while the stored language was on its way is newer than that answer and
// wins: it has translated the page itself.
export async function initLanguage(getter) {
  const before = switches;
  let code = 'en';
  try {
    code = await getter();
  } catch {
    code = 'en';
  }
  if (switches !== before) return;
  if (await setLanguage(code)) applyTranslations();
}
