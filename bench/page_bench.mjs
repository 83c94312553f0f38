// Page benchmark: the main page on a 100,000-capture library through the
// page host, in headless chromium. Prints, for each step, the time the page
// took beside the back end's own time for the same command (measured by the
// host around the command on its executor), so the page's overhead shows.
// No step asserts a time.
//
//   node bench/page_bench.mjs [--build build] [--captures 100000] [--library DIR] [--runs 5]
//
// The library is generated once with bench/make_library into DIR (default
// /tmp/velmora-bench-<captures>) and reused; its image and thumbnail files
// are hard links to one small picture, so the page loads real images and no
// thumbnail is missing.
import { execFileSync } from 'node:child_process';
import { existsSync, linkSync, mkdirSync, readFileSync, writeFileSync } from 'node:fs';
import { dirname, join, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';
import { launchBrowser, openPage, startHost, waitFor } from '../tests/e2e/harness.mjs';

const root = resolve(dirname(fileURLToPath(import.meta.url)), '..');
const args = process.argv.slice(2);
const opt = (name, fallback) => {
  const i = args.indexOf('--' + name);
  return i >= 0 ? args[i + 1] : fallback;
};
const build = resolve(root, opt('build', existsSync(join(root, 'build', 'bench', 'make_library')) ? 'build' : 'build-web'));
const captures = Number(opt('captures', 100000));
const library = opt('library', `/tmp/velmora-bench-${captures}`);
const runs = Number(opt('runs', 5));
process.env.VELMORA_PAGEHOST ??= join(build, 'tests', 'pagehost', 'velmora-pagehost');

const DEBOUNCE_MS = 120;
const RARE = 'zephyrquartz';
const COMMON = 'invoice';

function median(values) {
  const s = [...values].sort((a, b) => a - b);
  return s.length ? s[Math.floor(s.length / 2)] : NaN;
}
const fmt = (ms) => (Number.isFinite(ms) ? ms.toFixed(1).padStart(8) + ' ms' : '       - ');

function ensureLibrary() {
  if (existsSync(join(library, 'db.sqlite'))) return;
  mkdirSync(library, { recursive: true });
  console.log(`generating ${captures} captures in ${library} ...`);
  execFileSync(join(build, 'bench', 'make_library'), [library, String(captures)], { stdio: 'inherit' });
}

async function ensureFiles(host) {
  const marker = join(library, '.bench-files');
  if (existsSync(marker)) return;
  const rows = await host.command('list_recent', { limit: captures, offset: 0, filters: {} });
  // One real stored picture (the program's own encoder), kept as a plain
  // file while its capture is purged again.
  const { rows: [seeded] } = await host.seed([{ width: 320, height: 200 }]);
  const source = join(library, 'bench-picture.webp');
  writeFileSync(source, readFileSync(seeded.abs_path));
  await host.command('delete_capture', { id: seeded.id });
  await host.command('purge_capture', { id: seeded.id });
  for (const row of rows) {
    for (const path of [row.abs_path, row.thumb_abs]) {
      if (existsSync(path)) continue;
      mkdirSync(dirname(path), { recursive: true });
      linkSync(source, path);
    }
  }
  writeFileSync(marker, String(rows.length));
}

// In the page from document start: when the first card is painted, when the
// last change to the grid after an input event is painted.
const PROBE = `(() => {
  const bench = (window.__bench = { firstCard: null, inputAt: null, paintedAt: null, cards: 0 });
  window.addEventListener('input', (e) => {
    if (e.target && e.target.id === 'q') { bench.inputAt = performance.now(); bench.paintedAt = null; }
  }, true);
  const watch = () => {
    const grid = document.getElementById('grid');
    if (!grid) return requestAnimationFrame(watch);
    new MutationObserver(() => {
      bench.cards = grid.querySelectorAll('.card').length;
      // The frame after the change is the one that shows it.
      requestAnimationFrame(() => requestAnimationFrame(() => {
        const now = performance.now();
        if (bench.firstCard === null && bench.cards > 0) bench.firstCard = now;
        bench.paintedAt = now;
      }));
    }).observe(grid, { childList: true, subtree: true });
  };
  watch();
})();`;

async function lastRequest(host, cmd, since) {
  const all = await host.requests(cmd);
  return all.filter((r) => r.seq > since).at(-1);
}
async function lastSeq(host) {
  const all = await host.requests();
  return all.length ? all.at(-1).seq : 0;
}

async function settle(page, ms = 400) {
  // Quiet: no grid change for `ms`.
  let last = await page.evaluate(() => window.__bench.paintedAt);
  for (;;) {
    await page.waitForTimeout(ms);
    const now = await page.evaluate(() => window.__bench.paintedAt);
    if (now === last) return now;
    last = now;
  }
}

async function main() {
  ensureLibrary();
  const host = await startHost({ dataDir: library });
  const browser = await launchBrowser();
  try {
    await ensureFiles(host);
    await host.command('set_onboarded');
    const results = { load: [], loadBackend: [], rare: [], rareBackend: [], common: [], commonBackend: [], scroll: [], scrollBackend: [], scrollPages: [] };

    for (let run = 0; run < runs; run++) {
      await host.clearCalls();
      const view = await openPage(browser, host, 'index.html', { goto: false });
      await view.context.addInitScript({ content: PROBE });
      await view.goto();
      const page = view.page;
      await waitFor(() => page.evaluate(() => window.__bench.firstCard), { timeout: 60000, message: 'first card' });
      results.load.push(await page.evaluate(() => window.__bench.firstCard));
      const first = (await host.requests('list_recent')).find((r) => r.args.offset === 0);
      results.loadBackend.push(first?.run_ms ?? NaN);
      await settle(page);

      for (const [word, key] of [
        [RARE, 'rare'],
        [COMMON, 'common'],
      ]) {
        const since = await lastSeq(host);
        await page.fill('#q', word);
        await waitFor(async () => (await lastRequest(host, 'search', since))?.run_ms !== undefined, {
          timeout: 60000,
          message: 'search ' + word,
        });
        const painted = await settle(page);
        const inputAt = await page.evaluate(() => window.__bench.inputAt);
        results[key].push(painted - inputAt);
        results[key + 'Backend'].push((await lastRequest(host, 'search', since)).run_ms);
      }

      // Back to the whole library, then scroll until 1,000 cards are listed.
      await page.fill('#q', '');
      await waitFor(async () => (await page.evaluate(() => document.querySelectorAll('#grid .card').length)) > 0, {
        timeout: 60000,
      });
      await settle(page);
      const since = await lastSeq(host);
      const t0 = await page.evaluate(() => performance.now());
      let pages = 0;
      for (;;) {
        const count = await page.evaluate(() => document.querySelectorAll('#grid .card').length);
        if (count >= 1000) break;
        await page.evaluate(() => window.scrollTo(0, document.documentElement.scrollHeight));
        await waitFor(async () => (await page.evaluate(() => document.querySelectorAll('#grid .card').length)) > count, {
          timeout: 60000,
          message: 'next page of cards',
        });
        pages++;
      }
      const painted = await settle(page, 250);
      results.scroll.push(painted - t0);
      const listed = (await host.requests('list_recent')).filter((r) => r.seq > since && r.args.offset > 0);
      results.scrollBackend.push(listed.reduce((sum, r) => sum + (r.run_ms ?? 0), 0));
      results.scrollPages.push(pages);
      await view.expectClean().catch((e) => console.log('note: ' + e.message.split('\n')[0]));
      await view.close();
    }

    console.log(`\npage benchmark: ${captures} captures, ${runs} runs, medians (back end = the command on the host's executor)`);
    console.log('step                                   page        back end    page - back end');
    const row = (name, page, backend, extra = 0) =>
      console.log(`${name.padEnd(34)} ${fmt(page)} ${fmt(backend)} ${fmt(page - backend - extra)}`);
    row('load to first card painted', median(results.load), median(results.loadBackend));
    row(`keystroke to results ("${RARE}")`, median(results.rare), median(results.rareBackend));
    row(`keystroke to results ("${COMMON}")`, median(results.common), median(results.commonBackend));
    console.log(`  (keystroke rows include the ${DEBOUNCE_MS} ms debounce; overhead beyond it:` +
      ` rare ${fmt(median(results.rare) - median(results.rareBackend) - DEBOUNCE_MS)},` +
      ` common ${fmt(median(results.common) - median(results.commonBackend) - DEBOUNCE_MS)})`);
    row(`scroll to 1,000 cards (${median(results.scrollPages)} pages)`, median(results.scroll), median(results.scrollBackend));
    console.log(`  per page of 100: page ${fmt(median(results.scroll) / median(results.scrollPages))},` +
      ` back end ${fmt(median(results.scrollBackend) / median(results.scrollPages))}`);
  } finally {
    await browser.close();
    await host.stop();
  }
}

main().catch((e) => {
  console.error(e);
  process.exit(1);
});
