// The four pages of the real program in WebKitGTK, as assistive technology
// and a keyboard-only user meet them: axe-core (the package's own build,
// injected into each view) over every state of the pages in both themes,
// with nothing serious or critical left beyond the design's fixed colour
// pairs and the card structure the pages prescribe; and the keyboard roads
// walked with real key presses through the X server (xdotool), which reach
// the view as a user's keys do, focus moves and default actions included.
import { after, before, describe, test } from 'node:test';
import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
import { mkdirSync, readFileSync } from 'node:fs';
import { createRequire } from 'node:module';
import { join } from 'node:path';

import { By } from 'selenium-webdriver';

import { answerDialog, startProgram, waitFor, sleep, windowGeometry } from './webkit.support.mjs';

const AXE = readFileSync(createRequire(import.meta.url).resolve('axe-core/axe.min.js'), 'utf8');

const MAIN_TITLE = 'velmora';
const SETTINGS_TITLE = 'velmora 設定';
const HELP_TITLE = 'velmora ヘルプ';
const OVERLAY_TITLE = 'velmora — 範囲選択';

// What the design fixes and the pages keep: each a rule, the elements it may
// be found on and, for colour pairs, the exact pair (text on background).
const DESIGN_EXCEPTIONS = [
  // White text on the accent: the primary buttons, the active chip and the
  // overlay's size label (its dark-theme colour).
  { rule: 'color-contrast', selector: '.btn:not(.ghost)', fg: '#ffffff', bg: '#5b8cff' },
  { rule: 'color-contrast', selector: '.chip.active', fg: '#ffffff', bg: '#5b8cff' },
  { rule: 'color-contrast', selector: '#size', fg: '#ffffff', bg: '#5b8cff' },
  // A danger chip's error colour on the chip background, in the light theme.
  { rule: 'color-contrast', selector: '.chip.danger', fg: '#d92d20', bg: '#eef1f5' },
  // A capture card is one button (it opens the viewer); in the trash it
  // carries its Restore and Delete chips.
  { rule: 'nested-interactive', selector: '#grid .card' },
];

let app;
let shots = null;

before(async () => {
  app = await startProgram();
  await app.importPictures(30, { width: 160, height: 100 });
  const [newest] = await app.invoke('list_recent', { limit: 1, offset: 0, filters: {}, order: 'desc' });
  await app.invoke('add_tag', { id: newest.id, name: 'receipts' });
  if (process.env.VELMORA_A11Y_SHOTS) {
    shots = process.env.VELMORA_A11Y_SHOTS;
    mkdirSync(shots, { recursive: true });
  }
});
after(async () => {
  await app?.stop();
});

const cardIds = () =>
  app.exec('return [...document.querySelectorAll("#grid .card")].map((c) => Number(c.dataset.captureId))');
const visible = (id) => app.exec('return !document.getElementById(arguments[0]).hidden', id);

// Behind a PIN nothing of the library is listed until the unlock: a locked page is
// ready once its prompt shows.
async function fresh({ locked = false } = {}) {
  await app.switchTo('main');
  await app.driver.navigate().refresh();
  if (locked) {
    await waitFor(() => visible('app-lock'), { message: 'the lock' });
    return;
  }
  await waitFor(
    () =>
      app.exec(
        'return document.querySelectorAll("#grid .card").length >= 10 && !!document.querySelector("#filters .chip")',
      ),
    { message: 'the grid and its chips' },
  );
}

async function setTheme(theme) {
  await app.switchTo('main');
  await app.invoke('set_theme', { theme });
  for (const label of ['main', 'settings', 'help', 'overlay-0']) {
    await app.switchTo(label);
    await waitFor(() => app.exec('return document.documentElement.dataset.theme === arguments[0]', theme), {
      message: `${theme} in ${label}`,
    });
  }
}

function shot(name) {
  if (shots) app.screenshot(join(shots, `${name}.png`));
}

// The serious and critical findings of axe-core in the current view, less
// the design's exceptions; each as "rule: target (summary)".
async function axeFindings() {
  if (!(await app.exec('return typeof window.axe === "object"'))) await app.exec(`${AXE}\n;return typeof window.axe;`);
  const found = await app.driver.executeAsyncScript(
    `
    const [allowed, done] = arguments;
    const options = { runOnly: { type: 'tag', values: ['wcag2a', 'wcag2aa', 'wcag21a', 'wcag21aa', 'best-practice'] }, resultTypes: ['violations'] };
    const hex = (c) => String(c || '').toLowerCase();
    window.axe.run(document, options).then((result) => {
      const left = [];
      for (const v of result.violations) {
        if (v.impact !== 'serious' && v.impact !== 'critical') continue;
        for (const node of v.nodes) {
          const el = node.target.length === 1 ? document.querySelector(node.target[0]) : null;
          const data = (node.any[0] && node.any[0].data) || {};
          const excepted = allowed.some((a) => a.rule === v.id && el && el.matches(a.selector)
            && (!a.fg || (hex(data.fgColor) === a.fg && hex(data.bgColor) === a.bg)));
          if (!excepted) left.push(v.id + ': ' + node.target.join(' ') + ' (' + node.failureSummary.replace(/\\s+/g, ' ').slice(0, 220) + ')');
        }
      }
      done(left);
    }, (e) => done(['axe failed: ' + e]));`,
    DESIGN_EXCEPTIONS,
  );
  return found;
}

// Runs axe in the view of `label` in both themes; the state stays as it is.
async function checkState(label, name, findings) {
  for (const theme of ['dark', 'light']) {
    await setTheme(theme);
    await app.switchTo(label);
    await sleep(150); // the theme's transitions
    for (const f of await axeFindings()) findings.push(`${name} (${theme}) ${f}`);
    shot(`${name}-${theme}`);
  }
}

// ---- the X server's keyboard

/** Gives the X input focus to the window titled `title`, as a click on it would. */
async function activate(title) {
  const w = await waitFor(() => windowGeometry(title), { message: `the window ${title}` });
  spawnSync('xdotool', ['windowraise', w.id]);
  spawnSync('xdotool', ['windowactivate', '--sync', w.id]);
  spawnSync('xdotool', ['windowfocus', '--sync', w.id]);
  await sleep(100);
  return w;
}

/** Hides the settings and help windows, as their close buttons do. */
async function closeSideWindows() {
  for (const label of ['help', 'settings']) {
    await app.switchTo(label);
    await app.invoke('plugin:window|close', {});
  }
  await waitFor(() => !windowGeometry(HELP_TITLE) && !windowGeometry(SETTINGS_TITLE), {
    message: 'the side windows hidden',
  });
  await app.switchTo('main');
}

/** Presses keys (xdotool key names) on the window that has the X focus. */
async function press(...keys) {
  for (const key of keys) {
    spawnSync('xdotool', ['key', '--clearmodifiers', key]);
    await sleep(120);
  }
}

const focused = () =>
  app.exec(`const a = document.activeElement;
  return a ? { id: a.id, cls: a.className, filter: a.dataset.filter ?? null, card: a.closest('.card')?.dataset.captureId ?? null,
    inOnboarding: !!a.closest('#onboarding'), body: a === document.body } : null;`);

// ---- colours, as computed styles give them

function parseColour(text) {
  let m = /^rgba?\(([\d.]+),\s*([\d.]+),\s*([\d.]+)/.exec(text);
  if (m) return [Number(m[1]), Number(m[2]), Number(m[3])];
  m = /^color\(srgb\s+([\d.]+)\s+([\d.]+)\s+([\d.]+)/.exec(text);
  if (m) return [Number(m[1]) * 255, Number(m[2]) * 255, Number(m[3]) * 255];
  throw new Error('not a colour: ' + text);
}
function luminance([r, g, b]) {
  const lin = (c) => {
    c /= 255;
    return c <= 0.03928 ? c / 12.92 : ((c + 0.055) / 1.055) ** 2.4;
  };
  return 0.2126 * lin(r) + 0.7152 * lin(g) + 0.0722 * lin(b);
}
function contrast(a, b) {
  const [x, y] = [luminance(parseColour(a)), luminance(parseColour(b))];
  return (Math.max(x, y) + 0.05) / (Math.min(x, y) + 0.05);
}

describe('accessibility of the pages in WebKitGTK', () => {
  test("axe finds nothing serious or critical in any state of the four pages, in either theme, beyond the design's fixed pairs", async () => {
    const { driver } = app;
    const findings = [];
    try {
      await fresh();
      await checkState('main', 'main-grid', findings);

      await driver.findElement(By.css('#q')).sendKeys('shot');
      await sleep(800);
      await checkState('main', 'main-search', findings);

      await fresh();
      await driver.findElement(By.css('#select-toggle')).click();
      const [a, b] = await cardIds();
      await driver.findElement(By.css(`#grid .card[data-capture-id="${a}"]`)).click();
      await driver.findElement(By.css(`#grid .card[data-capture-id="${b}"]`)).click();
      await waitFor(() => visible('bulk-actions'), { message: 'the bulk bar' });
      await checkState('main', 'main-selection', findings);

      await fresh();
      const [gone] = await cardIds();
      await app.invoke('delete_capture', { id: gone });
      await fresh();
      await driver.findElement(By.css('#trash-toggle')).click();
      await waitFor(async () => (await cardIds()).includes(gone), { message: 'the trash' });
      await checkState('main', 'main-trash', findings);
      await app.invoke('restore_capture', { id: gone });

      await fresh();
      const [first] = await cardIds();
      await driver.findElement(By.css(`#grid .card[data-capture-id="${first}"]`)).click();
      await waitFor(() => visible('viewer'), { message: 'the viewer' });
      await waitFor(() => app.exec('return document.querySelectorAll("#viewer-tags .chip").length > 0'), {
        message: "the viewer's tags",
      });
      await checkState('main', 'viewer', findings);

      await driver.findElement(By.css('#viewer-annotate')).click();
      await waitFor(() => app.exec('const c = document.querySelector(".annotate-canvas"); return c && !c.hidden'), {
        message: 'the editor',
      });
      await checkState('main', 'editor', findings);

      const stored = await app.invoke('get_settings', {});
      await app.invoke('save_settings', { s: { ...stored, onboarded: false } });
      await fresh();
      await waitFor(() => visible('onboarding'), { message: 'the first-run card' });
      await checkState('main', 'first-run', findings);
      await app.invoke('set_onboarded', {});

      await app.invoke('set_app_pin', { pin: '2468' });
      await fresh({ locked: true });
      await waitFor(() => visible('app-lock'), { message: 'the lock' });
      await checkState('main', 'lock', findings);
      await app.invoke('clear_app_pin', { pin: '2468' });

      await app.invoke('open_settings', {});
      await app.switchTo('settings');
      await waitFor(() => app.exec('return document.getElementById("language").options.length > 1'), {
        message: 'the settings form',
      });
      await checkState('settings', 'settings', findings);

      await app.switchTo('main');
      await app.invoke('open_help', {});
      for (const section of ['start', 'features', 'organize', 'shortcuts', 'mcp', 'data', 'faq']) {
        await app.switchTo('help');
        await driver.findElement(By.css(`.help-nav .nav-item[data-target="${section}"]`)).click();
        await checkState('help', `help-${section}`, findings);
      }

      await app.switchTo('main');
      await app.invoke('begin_region_capture', {});
      await app.switchTo('overlay-0');
      await waitFor(() => app.exec('return document.visibilityState === "visible"'), { message: 'the overlay shown' });
      await checkState('overlay-0', 'overlay', findings);
      // A drag under way: the box and its size label.
      spawnSync('xdotool', [
        'mousemove',
        '300',
        '300',
        'mousedown',
        '1',
        'mousemove',
        '420',
        '380',
        'mousemove',
        '460',
        '400',
      ]);
      await waitFor(() => app.exec('return !document.getElementById("size").hidden'), { message: 'the size label' });
      await checkState('overlay-0', 'overlay-drag', findings);
      await app.switchTo('main');
      await app.invoke('cancel_region_capture', {});
      await waitFor(() => !windowGeometry(OVERLAY_TITLE), { message: 'the overlay hidden' });
      spawnSync('xdotool', ['mouseup', '1']);
    } finally {
      await app.switchTo('main');
      await app.invoke('set_theme', { theme: 'dark' });
      await app.invoke('clear_app_pin', { pin: '2468' }).catch(() => {});
      await app.invoke('set_onboarded', {});
      await closeSideWindows();
    }
    assert.deepEqual(findings, []);
    await app.expectClean();
  });

  test('the search box is named by its translated label, the editor by its own, in every language', async () => {
    const de = (await import('../../web/shared/i18n/de.js')).default;
    await fresh();
    assert.equal(
      await app.exec('return document.getElementById("q").getAttribute("aria-label")'),
      'Search screenshots',
    );
    await app.invoke('plugin:event|emit', { event: 'velmora://language-changed', payload: 'de' });
    try {
      await waitFor(() => app.exec('return document.documentElement.lang === "de"'), { message: 'German' });
      assert.equal(await app.exec('return document.getElementById("q").getAttribute("aria-label")'), de['search.aria']);
      const [first] = await cardIds();
      await app.driver.findElement(By.css(`#grid .card[data-capture-id="${first}"]`)).click();
      await app.driver.findElement(By.css('#viewer-annotate')).click();
      await waitFor(() => app.exec('return !!document.querySelector(".annotate-layer")'), { message: 'the editor' });
      assert.equal(
        await app.exec('return document.querySelector(".annotate-layer").getAttribute("aria-label")'),
        de['annotate.dialog'],
      );
      assert.equal(
        await app.exec('return document.querySelector(".annotate-color-button").getAttribute("aria-label")'),
        de['annotate.colorAria'],
      );
    } finally {
      await app.invoke('plugin:event|emit', { event: 'velmora://language-changed', payload: 'en' });
    }
    await app.expectClean();
  });

  test('help: a section link takes the keyboard to its text, which Page Down, Down and Space scroll', async () => {
    await app.switchTo('main');
    await app.invoke('open_help', {});
    await app.switchTo('help');
    await app.exec(
      'document.querySelector(".help-nav .nav-item[data-target=\'start\']").click(); document.activeElement?.blur();',
    );
    await activate(HELP_TITLE);
    await app.switchTo('help');
    const where = () =>
      app.exec(`const m = document.querySelector('.help-main');
      return { top: m.scrollTop, inText: document.activeElement === m, section: document.querySelector('.help-main .page.active').id,
        name: m.getAttribute('aria-label'), ring: getComputedStyle(m).outlineStyle };`);
    // Tab goes through the links in order: the second one is Features.
    await press('Tab', 'Tab', 'Return');
    let now = await waitFor(
      async () => {
        const w = await where();
        return w.section === 'features' && w;
      },
      { message: 'the Features section' },
    );
    assert.equal(now.inText, true, 'the focus is on the text');
    assert.equal(now.name, 'Features');
    assert.equal(now.ring, 'solid', 'and shows its ring');
    assert.equal(now.top, 0);
    for (const key of ['Next', 'Down', 'space']) {
      await app.exec('document.querySelector(".help-main").scrollTop = 0');
      await press(key);
      await waitFor(async () => (await where()).top > 0, { message: `${key} scrolls the text` });
    }
    // Page Down and Up from the links scroll the text too.
    await app.exec('document.querySelector(".help-main").scrollTop = 0');
    await press('shift+Tab');
    await waitFor(async () => !(await where()).inText, { timeout: 5000, message: 'Shift+Tab back to the links' });
    await press('Next');
    const down = await waitFor(
      async () => {
        const w = await where();
        return w.top > 0 && w.top;
      },
      { message: 'Page Down from the links' },
    );
    await press('Prior');
    await waitFor(async () => (await where()).top < down, { message: 'Page Up from the links' });
    await closeSideWindows();
    await app.expectClean();
  });

  test('settings: every Tab stop is in sight, above the footer', async () => {
    await app.switchTo('main');
    await app.invoke('open_settings', {});
    await app.switchTo('settings');
    await waitFor(() => app.exec('return document.getElementById("language").options.length > 1'), {
      message: 'the settings form',
    });
    await app.exec('window.scrollTo(0, 0); document.activeElement?.blur();');
    await activate(SETTINGS_TITLE);
    await app.switchTo('settings');
    const hidden = [];
    const seen = new Set();
    for (let i = 0; i < 60; i++) {
      await press('Tab');
      const stop = await app.exec(`const a = document.activeElement;
        if (!a || a === document.body) return null;
        const shown = a.closest('label') ?? a;
        const r = shown.getBoundingClientRect();
        const foot = document.querySelector('.footer').getBoundingClientRect();
        const inFooter = !!a.closest('.footer');
        return { id: a.id || a.name || a.className, top: r.top, bottom: r.bottom, footTop: foot.top, inFooter };`);
      if (!stop) continue;
      if (seen.has(stop.id) && stop.id === [...seen][0]) break; // round again
      seen.add(stop.id);
      if (!stop.inFooter && (stop.bottom > stop.footTop + 0.5 || stop.top < -0.5)) hidden.push(stop);
    }
    assert.ok(seen.size > 15, `Tab stops seen: ${[...seen].join(', ')}`);
    assert.deepEqual(hidden, [], 'stops under the footer or above the window');
    await closeSideWindows();
    await app.expectClean();
  });

  test('main: the top bar never covers the card the keyboard moves to', async () => {
    await fresh();
    await app.exec('document.querySelector("#grid .card:nth-child(12)").focus()');
    const cols = await app.exec(`const cards = [...document.querySelectorAll('#grid .card')];
      return cards.filter((c) => c.offsetTop === cards[0].offsetTop).length;`);
    // The row above the focused card slides under the bars.
    await app.exec(
      `const card = document.querySelectorAll('#grid .card')[11 - arguments[0]];
      window.scrollBy(0, card.getBoundingClientRect().top - 40);`,
      cols,
    );
    await activate(MAIN_TITLE);
    await app.switchTo('main');
    await press('Up');
    const placed = await app.exec(`const r = document.activeElement.getBoundingClientRect();
      const bar = document.querySelector('.topbar').getBoundingClientRect();
      return { top: r.top, barBottom: bar.bottom, card: !!document.activeElement.closest('.card') };`);
    assert.equal(placed.card, true);
    assert.ok(
      placed.top >= placed.barBottom,
      `the card's top ${placed.top} is below the top bar's bottom ${placed.barBottom}`,
    );
    await app.expectClean();
  });

  test('main: the first-run card holds the focus; Get Started hands it to the grid', async () => {
    const stored = await app.invoke('get_settings', {});
    await app.invoke('save_settings', { s: { ...stored, onboarded: false } });
    try {
      await fresh();
      await waitFor(() => visible('onboarding'), { message: 'the first-run card' });
      await app.exec(`window.__behind = [];
        const card = document.getElementById('onboarding');
        for (const type of ['keydown', 'click'])
          document.addEventListener(type, (e) => { if (!card.contains(e.target) && e.target !== document.body) window.__behind.push(type + ' ' + (e.target.id || e.target.className)); }, true);`);
      await activate(MAIN_TITLE);
      await app.switchTo('main');
      for (const key of ['Tab', 'Tab', 'Tab', 'shift+Tab', 'shift+Tab', 'shift+Tab', 'shift+Tab']) {
        await press(key);
        const now = await focused();
        assert.ok(now.inOnboarding || now.body, `${key} left the card for ${now.id || now.cls}`);
      }
      await waitFor(
        async () => {
          if ((await focused()).id === 'onboarding-start') return true;
          await press('Tab');
          return false;
        },
        { message: 'Get Started focused' },
      );
      await press('Return');
      await waitFor(async () => !(await visible('onboarding')), { message: 'the card gone' });
      const [first] = await cardIds();
      assert.equal((await focused()).card, String(first), 'the focus is on the first card');
      assert.deepEqual(await app.exec('return window.__behind'), [], 'no key reached the page behind the card');
    } finally {
      await app.invoke('set_onboarded', {});
    }
    await app.expectClean();
  });

  test('main: Enter and Space on a filter chip leave the focus on that chip, rebuilt', async () => {
    await fresh();
    await activate(MAIN_TITLE);
    await app.switchTo('main');
    for (const [filter, key] of [
      ['favorite', 'Return'],
      ['favorite', 'space'],
      ['tag:receipts', 'space'],
      ['tag:', 'Return'],
    ]) {
      const before = await app.exec(
        `const c = document.querySelector('#filters .chip[data-filter="' + arguments[0] + '"]'); c.focus(); window.__old = c; return c.classList.contains('active');`,
        filter,
      );
      await press(key);
      await waitFor(
        () =>
          app.exec(
            `const c = document.querySelector('#filters .chip[data-filter="' + arguments[0] + '"]');
        return c !== window.__old && c.classList.contains('active') !== arguments[1];`,
            filter,
            before,
          ),
        { message: `${key} on ${filter} applied` },
      );
      const now = await focused();
      assert.equal(now.filter, filter, `${key} on ${filter}: the focus is on ${now.filter ?? now.id}`);
    }
    await app.expectClean();
  });

  test('main: Restore in the trash hands the focus to the same chip of the card that takes its place', async () => {
    const { driver } = app;
    await fresh();
    const ids = await cardIds();
    for (const id of ids.slice(0, 2)) await app.invoke('delete_capture', { id });
    await fresh();
    await driver.findElement(By.css('#trash-toggle')).click();
    await waitFor(async () => (await cardIds()).length === 2, { message: 'the trash' });
    const trashed = await cardIds();
    await app.exec('document.querySelector("#grid .card .trash-restore").focus()');
    await activate(MAIN_TITLE);
    await app.switchTo('main');
    await press('Return');
    await waitFor(async () => (await cardIds()).length === 1, { message: 'restored' });
    const now = await focused();
    assert.deepEqual(
      [now.card, /trash-restore/.test(now.cls)],
      [String(trashed[1]), true],
      'on the Restore chip of the next card',
    );
    await press('Return');
    await waitFor(async () => (await cardIds()).length === 0, { message: 'both restored' });
    assert.equal((await focused()).id, 'trash-toggle', 'with the trash empty, on the Trash chip');
    await driver.findElement(By.css('#trash-toggle')).click();
    await app.expectClean();
  });

  test('main: the right PIN hands the focus to the grid', async () => {
    await app.invoke('set_app_pin', { pin: '4821' });
    try {
      await fresh({ locked: true });
      await waitFor(() => visible('app-lock'), { message: 'the lock' });
      await activate(MAIN_TITLE);
      await app.switchTo('main');
      assert.equal((await focused()).id, 'app-lock-pin');
      await press('4', '8', '2', '1', 'Return');
      await waitFor(async () => !(await visible('app-lock')), { message: 'unlocked' });
      // Nothing is listed behind the lock: the grid comes with the unlock, and the focus with it.
      await waitFor(async () => (await cardIds()).length > 0, { message: 'the grid listed' });
      const [first] = await cardIds();
      await waitFor(async () => (await focused()).card === String(first), { message: 'the focus on the first card' });
    } finally {
      await app.invoke('clear_app_pin', { pin: '4821' });
    }
    await app.expectClean();
  });

  test("the viewer opened from the keyboard shows its focus; the editor's colour is chosen from the keyboard", async () => {
    await fresh();
    const [first] = await cardIds();
    await app.exec('document.querySelector("#grid .card").focus()');
    await activate(MAIN_TITLE);
    await app.switchTo('main');
    await press('Return');
    await waitFor(() => visible('viewer'), { message: 'the viewer' });
    const ring = await app.exec(`const v = document.getElementById('viewer'); const s = getComputedStyle(v);
      return { focused: document.activeElement === v, visible: v.matches(':focus-visible'), style: s.outlineStyle, colour: s.outlineColor };`);
    assert.deepEqual([ring.focused, ring.visible, ring.style], [true, true, 'solid'], JSON.stringify(ring));
    // The layer is black at 82 % over the page.
    assert.ok(contrast(ring.colour, 'rgb(46, 46, 46)') >= 3, `the ring ${ring.colour} on the layer`);
    assert.equal(await app.exec('return document.getElementById("viewer-img").getAttribute("src") !== null'), true);

    await app.exec('document.getElementById("viewer-annotate").focus()');
    await press('Return');
    await waitFor(() => app.exec('return !!document.querySelector(".annotate-layer")'), { message: 'the editor' });
    await app.exec(`window.__pickerOpened = 0;
      document.querySelector('.annotate-color').addEventListener('click', () => { window.__pickerOpened += 1; });`);
    for (const key of ['Tab', 'shift+Tab']) {
      await app.exec('document.querySelector(".annotate-layer").focus()');
      await waitFor(
        async () => {
          if (/annotate-color-button/.test((await focused()).cls)) return true;
          await press(key);
          return false;
        },
        { timeout: 10000, message: `${key} reaching the colour` },
      );
    }
    const windows = () =>
      spawnSync('xdotool', ['search', '--onlyvisible', '--name', '.'], { encoding: 'utf8' })
        .stdout.split('\n')
        .filter(Boolean);
    const before = windows();
    await press('space');
    await waitFor(() => app.exec('return window.__pickerOpened === 1'), { message: 'the colour chooser asked for' });
    const chooser = await waitFor(() => windows().find((id) => !before.includes(id)), {
      timeout: 10000,
      message: 'the colour chooser shown',
    });
    spawnSync('xdotool', ['windowactivate', '--sync', chooser]);
    await press('Escape');
    await waitFor(() => !windows().includes(chooser), { message: 'the chooser closed' });
    assert.equal(await app.exec('return !!document.querySelector(".annotate-layer")'), true, 'the editor stays open');
    await app.exec('document.querySelector(".annotate-close").click()');
    await app.exec('document.getElementById("viewer-close").click()');
    assert.equal(first > 0, true);
    await app.expectClean();
  });

  test('the focus ring stands out at least 3:1 from the page in both themes', async () => {
    const cases = [
      { label: 'main', title: MAIN_TITLE, el: '#open-help', bg: '--bg' },
      { label: 'main', title: MAIN_TITLE, el: '#grid .card', bg: '--bg' },
      { label: 'settings', title: SETTINGS_TITLE, el: '#theme-dark', bg: '--panel' },
      { label: 'help', title: HELP_TITLE, el: '.help-nav .nav-item', bg: '--panel' },
    ];
    const ratios = [];
    await fresh();
    for (const theme of ['dark', 'light']) {
      await setTheme(theme);
      for (const c of cases) {
        if (c.label === 'main') await app.switchTo('main');
        else {
          await app.switchTo('main');
          await app.invoke(c.label === 'settings' ? 'open_settings' : 'open_help', {});
        }
        await activate(c.title);
        await app.switchTo(c.label);
        // A Tab and back: the element then has the focus as from the keyboard.
        await app.exec('document.querySelector(arguments[0]).focus()', c.el);
        await press('Tab', 'shift+Tab');
        const got = await app.exec(
          `const a = document.activeElement; const s = getComputedStyle(a);
          return { match: a.matches(arguments[0]), visible: a.matches(':focus-visible'), colour: s.outlineColor, style: s.outlineStyle,
            bg: getComputedStyle(document.documentElement).getPropertyValue(arguments[1]).trim() };`,
          c.el,
          c.bg,
        );
        assert.deepEqual(
          [got.match, got.visible, got.style],
          [true, true, 'solid'],
          `${theme} ${c.el}: ${JSON.stringify(got)}`,
        );
        const hex = got.bg.length === 4 ? '#' + [...got.bg.slice(1)].map((d) => d + d).join('') : got.bg;
        const bg = /^#/.test(hex) ? `rgb(${[1, 3, 5].map((i) => parseInt(hex.slice(i, i + 2), 16)).join(', ')})` : hex;
        ratios.push({ theme, el: c.el, ratio: Number(contrast(got.colour, bg).toFixed(2)) });
      }
    }
    await app.switchTo('main');
    await app.invoke('set_theme', { theme: 'dark' });
    assert.deepEqual(
      ratios.filter((r) => r.ratio < 3),
      [],
      JSON.stringify(ratios),
    );
    await app.expectClean();
  });
  test("main: after bulk Delete the focus is on the card that took the first one's place", async () => {
    const { driver } = app;
    await fresh();
    await driver.findElement(By.css('#select-toggle')).click();
    const ids = await cardIds();
    await driver.findElement(By.css(`#grid .card[data-capture-id="${ids[1]}"]`)).click();
    await driver.findElement(By.css(`#grid .card[data-capture-id="${ids[2]}"]`)).click();
    await app.exec('document.getElementById("bulk-delete").focus()');
    await activate(MAIN_TITLE);
    await press('Return');
    // The question is the program's own dialog, answered as a user does (Cancel is the
    // default of a deletion; OK is one Tab on).
    await answerDialog('Tab Return');
    await app.switchTo('main');
    await waitFor(async () => !(await cardIds()).includes(ids[1]), { message: 'the cards gone' });
    await waitFor(async () => (await focused()).card === String(ids[3]), { message: 'the focus on the next card' });
    await driver.findElement(By.css('#select-toggle')).click();
    await app.expectClean();
  });
});
