// The translation tables: every language has the English keys with the same
// placeholders and markup, keeps the fixed words as written, translates every
// text it is not expected to share with English; the English table is what
// the four pages show before any translation; and in the browser each page
// shows each language with no key shown raw and no English text left over.
//
// A language counts as written once web/shared/i18n/index.js registers a
// loader of a non-empty table for it; the last static case asks for all of
// them. Every table is fetched here through the runtime's own loader, so the
// runtime below holds them all.
import { describe, it, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import { join } from 'node:path';

import { ROOT, startHost, launchBrowser, openPage, waitFor } from './harness.mjs';
import { CHUNK_URL } from '../support/chunk-url.mjs';
import { LOADERS } from '../../web/shared/i18n/index.js';
import { LANGUAGES } from '../../web/shared/languages.js';
import { TRANSLATIONS, loadLanguage, translate, setLanguage } from '../../web/shared/translation.js';

await Promise.all(Object.keys(LOADERS).map(loadLanguage));

// The selector's languages, in its order, each labelled in its own language.
const EXPECTED_LANGUAGES = [
  ['en', 'English'],
  ['ja', '日本語'],
  ['zh-CN', '简体中文'],
  ['zh-TW', '繁體中文'],
  ['ko', '한국어'],
  ['de', 'Deutsch'],
  ['fr', 'Français'],
  ['es', 'Español'],
  ['pt-BR', 'Português (BR)'],
  ['ru', 'Русский'],
  ['pl', 'Polski'],
  ['tr', 'Türkçe'],
  ['vi', 'Tiếng Việt'],
  ['id', 'Bahasa Indonesia'],
  ['it', 'Italiano'],
  ['nl', 'Nederlands'],
  ['uk', 'Українська'],
];

// Texts a language writes exactly as English does, key -> why. Anything else
// equal to English is taken for a forgotten translation.
const SAME_AS_ENGLISH = {
  ja: {},
  'zh-CN': {},
  'zh-TW': {},
  ko: {},
  de: {
    'common.text': 'German "Text"',
    'annotate.tool.text': 'German "Text"',
    'settings.update.version': 'German "Version"',
    'settings.update.heading': 'German "Update"',
    'tags.add': 'German "Tag" after the plus sign',
  },
  fr: {
    'settings.capture.heading': 'French "Capture"',
    'annotate.tool.rect': 'French "Rectangle"',
    'date.range': 'French "Date"',
    'settings.stats.total': 'French "Total"',
    'settings.update.version': 'French "Version"',
  },
  es: {
    'settings.stats.total': 'Spanish "Total"',
    'annotate.color': 'Spanish "Color"',
  },
  'pt-BR': {
    'settings.backup.heading': 'Brazilian Portuguese uses the word "Backup"',
    'settings.stats.total': 'Portuguese "Total"',
  },
  ru: {},
  pl: {},
  tr: {},
  vi: {},
  id: {
    'settings.data.heading': 'Indonesian "Data"',
  },
  it: {
    'settings.privacy.heading': 'Italian "Privacy"',
  },
  nl: {
    'common.help': 'Dutch "Help"',
    'settings.privacy.heading': 'Dutch "Privacy"',
    'filters.aria': 'Dutch "Filters"',
  },
  uk: {},
};

// Written as they are in every language wherever the English text has them.
const KEPT_AS_WRITTEN = [
  'velmora',
  'CmdOrCtrl+Shift+2',
  'Alt+S',
  'CommandOrControl+Shift+F',
  'Ctrl+Shift+2',
  'ja-JP,en-US',
  'OCR',
  'PIN',
  'PNG',
  'PDF',
  'JSON',
];

const en = TRANSLATIONS.en;
const EN_KEYS = Object.keys(en).sort();
const ALL_CODES = EXPECTED_LANGUAGES.map(([code]) => code);
// The languages written so far (always English and Japanese).
const WRITTEN = ALL_CODES.filter((code) => TRANSLATIONS[code] && Object.keys(TRANSLATIONS[code]).length > 0);
const OTHERS = WRITTEN.filter((code) => code !== 'en');

// ---- plural forms ----
// A text with a count may be a set of plural forms {one, few, many, other,
// ...}, chosen by the plural rules of its language; "other" is the form shown
// without a count, and the one the structure checks compare with English.

const isForms = (value) => value !== null && typeof value === 'object' && !Array.isArray(value);
/** Every text of an entry: the text itself, or each of its plural forms. */
const formsOf = (value) => (isForms(value) ? Object.values(value) : [value]);
/** The text an entry shows without a count. */
const plain = (value) => (isForms(value) ? value.other : value);
const COUNTED = EN_KEYS.filter((k) => plain(en[k]).includes('{n}'));
const COUNTS = [0, 1, 2, 5, 21];
/** The categories the language's rules give whole numbers (0 to 1000), which a set of forms must hold. */
const wholeNumberCategories = (code) => {
  const rules = new Intl.PluralRules(code);
  return [...new Set(Array.from({ length: 1001 }, (_, n) => rules.select(n)))].sort();
};

// ---- a small HTML tokenizer (our own pages and tables only) ----

const VOID = new Set([
  'area',
  'base',
  'br',
  'col',
  'embed',
  'hr',
  'img',
  'input',
  'link',
  'meta',
  'source',
  'track',
  'wbr',
]);
const RAW_TEXT = new Set(['script', 'style']);
const ENTITIES = {
  amp: '&',
  lt: '<',
  gt: '>',
  quot: '"',
  apos: "'",
  nbsp: '\u00a0',
  hellip: '…',
  mdash: '—',
  ndash: '–',
  rarr: '→',
  larr: '←',
  uarr: '↑',
  darr: '↓',
  middot: '·',
  times: '×',
  copy: '©',
};

function decode(text) {
  return text.replace(/&(#x[0-9a-fA-F]+|#[0-9]+|[a-zA-Z]+);/g, (all, name) => {
    if (name[0] === '#')
      return String.fromCodePoint(
        name[1] === 'x' || name[1] === 'X' ? parseInt(name.slice(2), 16) : parseInt(name.slice(1), 10),
      );
    return ENTITIES[name] ?? all;
  });
}

/** Tokens: {type:'open', name, attrs, selfClosing} | {type:'close', name} | {type:'text', text (decoded)}. */
function tokenize(html) {
  const tokens = [];
  const re =
    /<!--[\s\S]*?-->|<![^>]*>|<\/([a-zA-Z][a-zA-Z0-9-]*)\s*>|<([a-zA-Z][a-zA-Z0-9-]*)((?:\s+[^\s=/>]+(?:\s*=\s*(?:"[^"]*"|'[^']*'|[^\s>"']+))?)*)\s*(\/?)>/g;
  let last = 0;
  let m;
  while ((m = re.exec(html))) {
    if (m.index > last) tokens.push({ type: 'text', text: decode(html.slice(last, m.index)) });
    last = re.lastIndex;
    if (m[1]) tokens.push({ type: 'close', name: m[1].toLowerCase() });
    else if (m[2]) {
      const name = m[2].toLowerCase();
      const attrs = {};
      for (const a of m[3].matchAll(/([^\s=/>]+)(?:\s*=\s*(?:"([^"]*)"|'([^']*)'|([^\s>"']+)))?/g)) {
        attrs[a[1].toLowerCase()] = decode(a[2] ?? a[3] ?? a[4] ?? '');
      }
      tokens.push({ type: 'open', name, attrs, selfClosing: m[4] === '/' || VOID.has(name) });
      if (RAW_TEXT.has(name)) {
        const end = html.toLowerCase().indexOf(`</${name}`, last);
        const stop = end < 0 ? html.length : end;
        if (stop > last) tokens.push({ type: 'text', text: html.slice(last, stop) });
        re.lastIndex = last = stop;
      }
    }
  }
  if (last < html.length) tokens.push({ type: 'text', text: decode(html.slice(last)) });
  return tokens;
}

/** Elements of a document with the token range of their content: {name, attrs, from, to}. */
function elements(tokens) {
  const out = [];
  const stack = [];
  tokens.forEach((t, i) => {
    if (t.type === 'open') {
      const node = { name: t.name, attrs: t.attrs, from: i + 1, to: i + 1 };
      out.push(node);
      if (!t.selfClosing) stack.push(node);
    } else if (t.type === 'close') {
      const at = stack.map((n) => n.name).lastIndexOf(t.name);
      if (at < 0) return;
      for (const node of stack.splice(at)) node.to = i;
    }
  });
  for (const node of stack) node.to = tokens.length;
  return out;
}

const squash = (text) => text.replace(/\s+/g, ' ').trim();
const textOf = (tokens) =>
  squash(
    tokens
      .filter((t) => t.type === 'text')
      .map((t) => t.text)
      .join(''),
  );

const BLOCK = 'h1|h2|h3|p|ul|ol|li|pre|table|tr|td|th|div|details|summary|section';
/** Markup in one comparable form: tags with sorted attributes, decoded text, whitespace normalised. */
function canonical(tokens) {
  const parts = tokens.map((t) => {
    if (t.type === 'text') return t.text.replace(/[<>&]/g, (c) => ({ '<': '&lt;', '>': '&gt;', '&': '&amp;' })[c]);
    if (t.type === 'close') return `</${t.name}>`;
    const attrs = Object.keys(t.attrs)
      .sort()
      .map((a) => (t.attrs[a] === '' ? ` ${a}` : ` ${a}="${t.attrs[a]}"`))
      .join('');
    return `<${t.name}${attrs}>`;
  });
  return squash(parts.join('')).replace(new RegExp(`\\s*(</?(?:${BLOCK})\\b[^>]*>)\\s*`, 'g'), '$1');
}

/** One signature per tag: its name, its attribute names, and the values of id, class and href. */
function tagSignatures(markup) {
  return tokenize(markup)
    .filter((t) => t.type !== 'text')
    .map((t) => {
      if (t.type === 'close') return `/${t.name}`;
      const attrs = Object.keys(t.attrs)
        .sort()
        .map((a) => (['id', 'class', 'href'].includes(a) ? `${a}=${t.attrs[a]}` : a));
      return [t.name, ...attrs].join(' ');
    });
}

const isMarkup = (text) => /<[a-zA-Z]/.test(text);
const placeholders = (text) => [...text.matchAll(/\{([^{}]*)\}/g)].map((m) => m[0]).sort();
const backslashes = (text) => (text.match(/\\/g) ?? []).length;
const codeTexts = (markup) => {
  const tokens = tokenize(markup);
  return elements(tokens)
    .filter((e) => e.name === 'code')
    .map((e) => textOf(tokens.slice(e.from, e.to)));
};
const count = (list) => list.reduce((c, x) => ((c[x] = (c[x] ?? 0) + 1), c), {});

// ---- static checks over the tables ----

describe('translation tables', () => {
  it('LANGUAGES lists the 17 languages in order with their own labels', () => {
    assert.deepEqual(
      LANGUAGES.map(({ code, label }) => [code, label]),
      EXPECTED_LANGUAGES,
    );
    assert.deepEqual(Object.keys(TRANSLATIONS).sort(), [...ALL_CODES].sort());
  });

  it('English has 285 keys of the form area.word(.word), each a string or the plural forms of a text with a count', () => {
    assert.equal(EN_KEYS.length, 285);
    for (const key of EN_KEYS) {
      assert.match(key, /^[a-z][a-zA-Z0-9]*(\.[a-z][a-zA-Z0-9]*)+$/, key);
      if (isForms(en[key])) assert.ok(COUNTED.includes(key), `${key} has plural forms but no {n}`);
      else assert.equal(typeof en[key], 'string', key);
      for (const text of formsOf(en[key])) assert.ok(typeof text === 'string' && text.length > 0, `${key} is empty`);
    }
  });

  for (const code of OTHERS) {
    describe(code, () => {
      const table = TRANSLATIONS[code];

      it('has exactly the English keys, each a non-empty string (or plural forms of non-empty strings)', () => {
        const keys = Object.keys(table).sort();
        const missing = EN_KEYS.filter((k) => !Object.hasOwn(table, k));
        const extra = keys.filter((k) => !Object.hasOwn(en, k));
        assert.deepEqual({ missing, extra }, { missing: [], extra: [] });
        for (const key of keys) {
          for (const text of formsOf(table[key]))
            assert.ok(typeof text === 'string' && text.trim() !== '', `${code} ${key} is empty`);
        }
      });

      it('keeps the placeholders, brace groups and backslashes of every key, in every plural form', () => {
        const wrong = [];
        for (const k of EN_KEYS.filter((key) => Object.hasOwn(table, key))) {
          const want = plain(en[k]);
          for (const text of formsOf(table[k])) {
            if (
              JSON.stringify(placeholders(text)) !== JSON.stringify(placeholders(want)) ||
              backslashes(text) !== backslashes(want)
            ) {
              wrong.push(
                `${k}: ${JSON.stringify(placeholders(text))} ${backslashes(text)}\\ vs en ${JSON.stringify(placeholders(want))} ${backslashes(want)}\\`,
              );
            }
          }
        }
        assert.deepEqual(wrong, []);
      });

      it('keeps the markup elements, attributes and ids of every key', () => {
        const wrong = [];
        for (const key of EN_KEYS.filter((k) => Object.hasOwn(table, k))) {
          if (isForms(table[key]) || isForms(en[key])) {
            // A text with a count is plain text in every form.
            for (const text of formsOf(table[key]))
              if (isMarkup(text)) wrong.push(`${key}: markup in a plural form: ${text}`);
            continue;
          }
          const ours = tagSignatures(table[key]);
          const theirs = tagSignatures(en[key]);
          if (!isMarkup(en[key])) {
            if (ours.length) wrong.push(`${key}: markup in a plain text: ${ours.join(', ')}`);
            continue;
          }
          if (key.startsWith('help.page.')) {
            // A help page may say a thing in more or fewer list items, but
            // uses the same kinds of elements and the same outline.
            const kinds = (list) => [...new Set(list)].sort().join(' | ');
            if (kinds(ours) !== kinds(theirs)) wrong.push(`${key}: elements ${kinds(ours)} vs en ${kinds(theirs)}`);
            const outline = (list) => {
              const c = count(list);
              return ['h1', 'h2', 'pre', 'table class=kv', 'details', 'details open', 'summary', 'div class=tip']
                .map((t) => `${t}:${c[t] ?? 0}`)
                .join(' ');
            };
            if (outline(ours) !== outline(theirs))
              wrong.push(`${key}: outline ${outline(ours)} vs en ${outline(theirs)}`);
          } else {
            if (JSON.stringify(ours.sort()) !== JSON.stringify(theirs.sort()))
              wrong.push(`${key}: ${ours.join(', ')} vs en ${theirs.join(', ')}`);
            // Code elements hold hotkeys and examples, written as they are.
            const codes = codeTexts(table[key]).sort();
            const enCodes = codeTexts(en[key]).sort();
            if (JSON.stringify(codes) !== JSON.stringify(enCodes))
              wrong.push(`${key}: code ${JSON.stringify(codes)} vs en ${JSON.stringify(enCodes)}`);
          }
        }
        assert.deepEqual(wrong, []);
      });

      it('writes the product name, hotkeys and abbreviations as they are', () => {
        const wrong = [];
        for (const key of EN_KEYS.filter((k) => Object.hasOwn(table, k))) {
          for (const word of KEPT_AS_WRITTEN) {
            if (plain(en[key]).includes(word) && formsOf(table[key]).some((text) => !text.includes(word)))
              wrong.push(`${key}: ${word}`);
          }
        }
        // The search hint keeps its operators; only Japanese translates the word after the minus.
        const syntax = table['search.syntax'] ?? '';
        if (!/(^|\s)app:\S/.test(syntax)) wrong.push('search.syntax: app:');
        if (code !== 'ja' && !/(^|\s)-exclude(\s|$)/.test(syntax)) wrong.push('search.syntax: -exclude');
        if (/app:AppName|"phrase"/.test(syntax))
          wrong.push('search.syntax: the example name and phrase are translated');
        assert.deepEqual(wrong, []);
      });

      it('translates every text it does not share with English on purpose', () => {
        const allowed = SAME_AS_ENGLISH[code] ?? {};
        const equal = (k) => JSON.stringify(table[k]) === JSON.stringify(en[k]);
        const same = EN_KEYS.filter((k) => equal(k) && !Object.hasOwn(allowed, k)).map(
          (k) => `${k}: ${JSON.stringify(en[k])}`,
        );
        assert.deepEqual(
          same,
          [],
          `${code}: texts equal to English (translate them, or list them in SAME_AS_ENGLISH with the reason)`,
        );
        const stale = Object.keys(allowed).filter((k) => !equal(k));
        assert.deepEqual(stale, [], `${code}: SAME_AS_ENGLISH lists texts that differ from English`);
      });
    });
  }

  it('the English table is the default text of every marked element of the four pages', () => {
    const kinds = [
      ['data-i18n', 'text'],
      ['data-i18n-html', 'html'],
      ['data-i18n-placeholder', 'placeholder'],
      ['data-i18n-title', 'title'],
      ['data-i18n-aria', 'aria-label'],
    ];
    const wrong = [];
    let marked = 0;
    for (const file of ['index.html', 'overlay.html', 'settings.html', 'help.html']) {
      const tokens = tokenize(readFileSync(join(ROOT, 'web', file), 'utf8'));
      for (const el of elements(tokens)) {
        for (const [attribute, kind] of kinds) {
          const key = el.attrs[attribute];
          if (!key) continue;
          marked += 1;
          if (!Object.hasOwn(en, key)) {
            wrong.push(`${file} <${el.name} ${attribute}="${key}">: no such key`);
            continue;
          }
          const content = tokens.slice(el.from, el.to);
          let shown;
          let expected;
          const english = plain(en[key]);
          if (kind === 'text') [shown, expected] = [textOf(content), squash(english)];
          else if (kind === 'html') [shown, expected] = [canonical(content), canonical(tokenize(english))];
          else [shown, expected] = [el.attrs[kind] === undefined ? undefined : squash(el.attrs[kind]), squash(english)];
          if (shown !== expected)
            wrong.push(
              `${file} <${el.name} ${attribute}="${key}">: ${JSON.stringify(shown)} vs en ${JSON.stringify(expected)}`,
            );
        }
      }
    }
    assert.ok(marked > 100, `only ${marked} marked elements found`);
    assert.deepEqual(wrong, []);
  });

  it('all 17 languages are written', () => {
    const missing = ALL_CODES.filter((code) => !WRITTEN.includes(code));
    assert.deepEqual(missing, [], 'languages whose table is still empty');
  });
});

// ---- texts with a count ----

// Forms a reader of each language expects, by count: the plural rules of the
// table's own language choose them (fr 0 and 1 singular; pl 2-4 few, 5 and
// 21 many; ru and uk 21 singular again).
const KNOWN_FORMS = [
  ['en', 'bulk.confirmDelete', 1, 'Delete 1 item?'],
  ['en', 'bulk.confirmDelete', 0, 'Delete 0 items?'],
  ['en', 'bulk.confirmDelete', 2, 'Delete 2 items?'],
  ['en', 'toast.captureCountdown', 1, 'Capturing in 1 second...'],
  ['en', 'toast.captureCountdown', 3, 'Capturing in 3 seconds...'],
  ['en', 'bulk.selected', 1, '1 selected'],
  ['en', 'trash.withCount', 1, 'Trash (1)'],
  ['ja', 'bulk.selected', 1, '1 件選択中'],
  ['ja', 'bulk.confirmDelete', 5, '5 件を削除しますか？'],
  ['de', 'bulk.confirmDelete', 1, '1 Element löschen?'],
  ['de', 'bulk.confirmDelete', 5, '5 Elemente löschen?'],
  ['de', 'toast.purgedCount', 1, '1 Element endgültig gelöscht'],
  ['de', 'toast.captureCountdown', 1, 'Aufnahme in 1 Sekunde …'],
  ['fr', 'bulk.confirmDelete', 1, 'Supprimer 1 élément\u202f?'],
  ['fr', 'bulk.confirmDelete', 2, 'Supprimer 2 éléments\u202f?'],
  ['fr', 'toast.purgedCount', 1, '1 élément supprimé définitivement'],
  ['fr', 'toast.captureCountdown', 1, 'Capture dans 1 seconde…'],
  ['fr', 'bulk.selected', 1, 'Sélection\u00a0: 1'],
  ['es', 'bulk.confirmDelete', 1, '¿Eliminar 1 elemento?'],
  ['es', 'bulk.selected', 1, 'Seleccionados: 1'],
  ['it', 'bulk.confirmDelete', 1, 'Eliminare 1 elemento?'],
  ['pt-BR', 'toast.purgedCount', 1, '1 item excluído definitivamente'],
  ['nl', 'bulk.confirmDelete', 1, '1 item verwijderen?'],
  ['pl', 'bulk.confirmDelete', 1, 'Usunąć 1 element?'],
  ['pl', 'bulk.confirmDelete', 2, 'Usunąć 2 elementy?'],
  ['pl', 'bulk.confirmDelete', 5, 'Usunąć 5 elementów?'],
  ['pl', 'bulk.confirmDelete', 21, 'Usunąć 21 elementów?'],
  ['pl', 'bulk.confirmDelete', 22, 'Usunąć 22 elementy?'],
  ['ru', 'bulk.confirmDelete', 1, 'Удалить 1 элемент?'],
  ['ru', 'bulk.confirmDelete', 2, 'Удалить 2 элемента?'],
  ['ru', 'bulk.confirmDelete', 5, 'Удалить 5 элементов?'],
  ['ru', 'bulk.confirmDelete', 21, 'Удалить 21 элемент?'],
  ['ru', 'toast.captureCountdown', 1, 'Снимок через 1 секунду…'],
  ['ru', 'toast.captureCountdown', 2, 'Снимок через 2 секунды…'],
  ['ru', 'toast.captureCountdown', 5, 'Снимок через 5 секунд…'],
  ['uk', 'bulk.confirmDelete', 1, 'Видалити 1 елемент?'],
  ['uk', 'bulk.confirmDelete', 2, 'Видалити 2 елементи?'],
  ['uk', 'bulk.confirmDelete', 5, 'Видалити 5 елементів?'],
  ['uk', 'bulk.confirmDelete', 21, 'Видалити 21 елемент?'],
];

// Runs `fn` with `code` as the current language, English again afterwards.
function inLanguage(code, fn) {
  setLanguage(code);
  try {
    return fn();
  } finally {
    setLanguage('en');
  }
}

describe('texts with a count', () => {
  let ownDocument = false;
  before(() => {
    // setLanguage marks the document's language; outside a browser it
    // marks a stand-in.
    if (globalThis.document === undefined) {
      globalThis.document = { documentElement: { setAttribute() {} } };
      ownDocument = true;
    }
  });
  after(() => {
    if (ownDocument) delete globalThis.document;
  });

  it('only texts with {n} have plural forms; each set has "other", only its language\'s categories and every one whole numbers need', () => {
    const wrong = [];
    for (const code of WRITTEN) {
      const categories = new Intl.PluralRules(code).resolvedOptions().pluralCategories;
      const needed = wholeNumberCategories(code);
      for (const [key, value] of Object.entries(TRANSLATIONS[code])) {
        if (!isForms(value)) continue;
        if (!COUNTED.includes(key)) wrong.push(`${code} ${key}: plural forms without a count`);
        const forms = Object.keys(value);
        for (const form of forms)
          if (!categories.includes(form)) wrong.push(`${code} ${key}: no category ${form} in ${code}`);
        for (const form of new Set(['other', ...needed]))
          if (!forms.includes(form)) wrong.push(`${code} ${key}: lacks ${form}`);
      }
    }
    assert.deepEqual(wrong, []);
  });

  it('every text with a count shows the number and no placeholder for 0, 1, 2, 5 and 21 in every language', () => {
    assert.ok(COUNTED.length >= 10, `only ${COUNTED.length} texts with a count found`);
    const wrong = [];
    for (const code of WRITTEN) {
      inLanguage(code, () => {
        for (const key of COUNTED) {
          for (const n of COUNTS) {
            const text = translate(key, { n });
            if (!new RegExp(`(^|[^0-9])${n}([^0-9]|$)`).test(text) || /\{[^{}]+\}/.test(text))
              wrong.push(`${code} ${key} ${n}: ${JSON.stringify(text)}`);
          }
        }
      });
    }
    assert.deepEqual(wrong, []);
  });

  it('the forms chosen are the ones a reader of the language expects', () => {
    const got = KNOWN_FORMS.map(([code, key, n]) => inLanguage(code, () => translate(key, { n })));
    assert.deepEqual(
      got,
      KNOWN_FORMS.map(([, , , want]) => want),
    );
  });

  describe('translate with plural forms', () => {
    const added = [];
    const add = (code, key, value) => {
      TRANSLATIONS[code][key] = value;
      added.push([code, key]);
    };
    before(() => {
      add('en', 'test.count', { one: '{n} thing', other: '{n} things' });
      add('en', 'test.plainCount', '{n} things');
      add('ru', 'test.count', { one: '{n} штука', few: '{n} штуки', many: '{n} штук', other: '{n} штуки' });
      add('pl', 'test.count', { one: '{n} rzecz', other: '{n} rzeczy' });
      add('de', 'test.count', { one: '{n} Ding' });
      add('nl', 'test.count', Object.create({ other: '{n} geërfd' }));
      add('ja', 'test.plainCount', { other: '{n} 件' });
    });
    after(() => {
      for (const [code, key] of added) delete TRANSLATIONS[code][key];
    });

    const cases = [
      ['one by English rules', 'en', 'test.count', { n: 1 }, '1 thing'],
      ['0 is plural in English', 'en', 'test.count', { n: 0 }, '0 things'],
      ['a decimal takes its own category', 'en', 'test.count', { n: 1.5 }, '1.5 things'],
      ['a count given as text', 'en', 'test.count', { n: '1' }, '1 thing'],
      ['no params: "other", placeholder kept', 'en', 'test.count', undefined, '{n} things'],
      ['no n: "other", placeholder kept', 'en', 'test.count', { m: 1 }, '{n} things'],
      ['an n that is no number: "other"', 'en', 'test.count', { n: '{n}' }, '{n} things'],
      ['an inherited n is no count', 'en', 'test.count', Object.create({ n: 1 }), '{n} things'],
      ['ru 21 is singular', 'ru', 'test.count', { n: 21 }, '21 штука'],
      ['ru 22 is few', 'ru', 'test.count', { n: 22 }, '22 штуки'],
      ['ru 11 is many', 'ru', 'test.count', { n: 11 }, '11 штук'],
      ['a category the set lacks takes "other"', 'pl', 'test.count', { n: 5 }, '5 rzeczy'],
      ['a language without the key uses English forms by English rules', 'fr', 'test.count', { n: 0 }, '0 things'],
      ['a set without "other" is no entry', 'de', 'test.count', { n: 1 }, '1 thing'],
      ['inherited forms are no entry', 'nl', 'test.count', { n: 2 }, '2 things'],
      ['a set of one form in a language of one category', 'ja', 'test.plainCount', { n: 1 }, '1 件'],
    ];
    for (const [name, code, key, params, want] of cases) {
      it(name, () =>
        assert.equal(
          inLanguage(code, () => translate(key, params)),
          want,
        ),
      );
    }
  });
});

// ---- every page in every written language, in the browser ----

const RAW_KEY = /^[a-z]+(\.[a-zA-Z]+)+$/;

// What the page shows: visible text nodes and the translated attributes of
// every element, plus the document title; each item {where, text, key?}.
function shownTexts() {
  const out = [];
  const walker = document.createTreeWalker(document.body, NodeFilter.SHOW_TEXT);
  for (let n = walker.nextNode(); n; n = walker.nextNode()) {
    const text = n.textContent.replace(/\s+/g, ' ').trim();
    const parent = n.parentElement;
    if (!text || !parent || parent.closest('script, style')) continue;
    // Words inside translated markup (key caps, a bold button name in the
    // help) are compared as whole markup texts, not word by word.
    const inMarkup = parent.closest('[data-i18n-html]') !== null;
    out.push({
      where: `${parent.tagName.toLowerCase()}${parent.id ? '#' + parent.id : ''}`,
      text,
      inMarkup,
      visible: parent.checkVisibility?.() ?? true,
    });
  }
  for (const el of document.querySelectorAll('[placeholder], [title], [aria-label]')) {
    for (const attr of ['placeholder', 'title', 'aria-label']) {
      const value = el.getAttribute(attr);
      if (value)
        out.push({
          where: `${el.tagName.toLowerCase()}${el.id ? '#' + el.id : ''}[${attr}]`,
          text: value.replace(/\s+/g, ' ').trim(),
          inMarkup: false,
          visible: true,
        });
    }
  }
  if (document.title) out.push({ where: 'title', text: document.title, inMarkup: false, visible: true });
  return out;
}

// Problems of one page in one language: keys shown raw; English texts left
// (a text equal to an English table text that this language translates).
function problems(shown, code) {
  const table = TRANSLATIONS[code];
  const allowed = SAME_AS_ENGLISH[code] ?? {};
  const ownTexts = new Set(
    Object.values(table)
      .flatMap(formsOf)
      .map((t) => t.replace(/\s+/g, ' ').trim()),
  );
  const englishLeft = new Map();
  if (code !== 'en') {
    for (const key of EN_KEYS) {
      for (const form of formsOf(en[key])) {
        const text = form.replace(/\s+/g, ' ').trim();
        if (!Object.hasOwn(allowed, key) && !ownTexts.has(text) && !isMarkup(form)) englishLeft.set(text, key);
      }
    }
  }
  const found = [];
  for (const item of shown) {
    if (RAW_KEY.test(item.text) && item.visible) found.push(`${item.where}: raw key ${item.text}`);
    if (!item.inMarkup && englishLeft.has(item.text))
      found.push(`${item.where}: English text of ${englishLeft.get(item.text)}: ${JSON.stringify(item.text)}`);
  }
  return found;
}

// Marked elements still showing the English text of their own key where
// the language has its own (markup compared as the browser serialises it).
function markedLeftInEnglish({ en: english, table }) {
  const left = [];
  const serialise = (html) => {
    const t = document.createElement('template');
    t.innerHTML = html;
    return t.innerHTML.replace(/\s+/g, ' ').trim();
  };
  const norm = (s) => (s ?? '').replace(/\s+/g, ' ').trim();
  const passes = [
    ['data-i18n', (el) => norm(el.textContent), norm],
    ['data-i18n-html', (el) => norm(el.innerHTML), serialise],
    ['data-i18n-placeholder', (el) => norm(el.getAttribute('placeholder')), norm],
    ['data-i18n-title', (el) => norm(el.getAttribute('title')), norm],
    ['data-i18n-aria', (el) => norm(el.getAttribute('aria-label')), norm],
  ];
  for (const [attribute, read, form] of passes) {
    for (const el of document.querySelectorAll(`[${attribute}]`)) {
      const key = el.getAttribute(attribute);
      if (!key || table[key] === undefined || table[key] === english[key]) continue;
      if (read(el) === form(english[key])) left.push(`${attribute}="${key}"`);
    }
  }
  return left;
}

/** A table as the marked elements see it: each key's text without a count. */
const plainTable = (table) => Object.fromEntries(Object.entries(table).map(([k, v]) => [k, plain(v)]));

const PAGES = [
  { file: 'index.html', label: 'main', how: 'event' },
  { file: 'overlay.html', label: 'overlay-0', how: 'event' },
  { file: 'help.html', label: 'help', how: 'event' },
  { file: 'settings.html', label: 'settings', how: 'stored' },
];

describe('pages in every written language', () => {
  let host;
  let browser;

  before(async () => {
    const now = Math.floor(Date.now() / 1000);
    host = await startHost({
      seed: [
        { window_title: 'Quarterly report', app_name: 'Editor', created_at: now - 60, tags: ['work'], favorite: true },
        {
          window_title: null,
          app_name: 'Browser',
          created_at: now - 120,
          ocr: { state: 2, error: 'no language data' },
        },
      ],
    });
    browser = await launchBrowser();
  });

  after(async () => {
    await browser?.close();
    await host?.stop();
  });

  it('the browser chooses the same plural forms', async () => {
    const view = await openPage(browser, host, 'help.html', { label: 'help' });
    try {
      // The page's own copy of the runtime, reached over the debugging
      // protocol, which the page's policy (no eval) does not govern.
      const got = await view.page.evaluate(`(async (cases) => {
        ${CHUNK_URL};
        const m = await import(await chunkUrl('i18n'));
        await Promise.all(cases.map(([code]) => m.loadLanguage(code)));
        const out = cases.map(([code, key, n]) => { m.setLanguage(code); return m.translate(key, { n }); });
        m.setLanguage('en');
        return out;
      })(${JSON.stringify(KNOWN_FORMS)})`);
      assert.deepEqual(
        got,
        KNOWN_FORMS.map(([, , , want]) => want),
      );
    } finally {
      await view.close();
    }
  });

  async function storeLanguage(language) {
    const s = await host.command('get_settings');
    await host.command('save_settings', { s: { ...s, language } });
  }

  for (const { file, label, how } of PAGES) {
    it(`${file}: every written language replaces every English text, no key shown raw`, async () => {
      await storeLanguage('en');
      const view = await openPage(browser, host, file, { label });
      const page = view.page;
      try {
        await page.waitForFunction(() => document.documentElement.hasAttribute('data-theme'));
        await page.waitForLoadState('networkidle');
        // English first: nothing raw.
        const english = problems(await page.evaluate(shownTexts), 'en');
        assert.deepEqual(english, [], `${file} in English`);

        const report = {};
        for (const code of OTHERS) {
          if (how === 'event') {
            await host.emit('velmora://language-changed', code);
          } else {
            await storeLanguage(code);
            await page.reload({ waitUntil: 'load' });
          }
          await page.waitForFunction((c) => document.documentElement.lang === c, code);
          // The main page builds some of its texts again after the change:
          // wait until the page is clean, and report what is left if never.
          let last = [];
          await waitFor(
            async () => {
              const shown = await page.evaluate(shownTexts);
              const left = await page.evaluate(markedLeftInEnglish, {
                en: plainTable(en),
                table: plainTable(TRANSLATIONS[code]),
              });
              last = [...problems(shown, code), ...left.map((l) => `still English: ${l}`)];
              return last.length === 0;
            },
            { timeout: 5000, message: `${file} in ${code}` },
          ).catch(() => {});
          if (last.length) report[code] = last;
        }
        assert.deepEqual(report, {}, `${file}: texts left in English or shown as keys`);
        await view.expectClean();
      } finally {
        await view.close();
        await storeLanguage('en');
      }
    });
  }
});
