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
const build = resolve(
  root,
  opt('build', existsSync(join(root, 'build', 'bench', 'make_library')) ? 'build' : 'build-web'),
);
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
  const rows = [];
  for (let offset = 0; ; offset += 5000) {
    const page = await host.command('list_recent', { limit: 5000, offset, filters: {} });
    rows.push(...page);
    if (page.length < 5000) break;
  }
  // One real stored picture (the program's own encoder), kept as a plain
  // file while its capture is purged again.
  const {
    rows: [seeded],
  } = await host.seed([{ width: 320, height: 200 }]);
  const picture = readFileSync(seeded.abs_path);
  await host.command('delete_capture', { id: seeded.id });
  await host.command('purge_capture', { id: seeded.id });
  // A file system allows only so many links to one file: a new source
  // every 30,000 links.
  let source = null;
  let sources = 0;
  let links = 0;
  for (const row of rows) {
    for (const path of [row.abs_path, row.thumb_abs]) {
      if (existsSync(path)) continue;
      if (source === null || links === 30000) {
        source = join(library, `bench-picture-${++sources}.webp`);
        writeFileSync(source, picture);
        links = 0;
      }
      mkdirSync(dirname(path), { recursive: true });
      linkSync(source, path);
      links++;
    }
  }
  writeFileSync(marker, String(rows.length));
}

// In the page from document start: when the first card is painted, when each
// change to the grid after an input event is painted (a new listing may come
// in steps: the first screenful, then the rest of its page).
const PROBE = `(() => {
  const bench = (window.__bench = { firstCard: null, inputAt: null, paintedAt: null, paints: [], cards: 0 });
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
        bench.paints.push(now);
        if (bench.paints.length > 50) bench.paints.shift();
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

// Waits until the answer of the last `cmd` request sent after `since`
// (page clock) has come back and the grid has changed after it; returns
// {sent, answered, painted} with the first change painted after the answer.
async function paintedAfterAnswer(page, cmd, since) {
  return waitFor(
    () =>
      page.evaluate(
        ({ cmd, since }) => {
          const e = window.__velmoraIpcLog.filter((x) => x.cmd === cmd && x.sent >= since).at(-1);
          if (!e || e.answered === null) return null;
          const painted = window.__bench.paints.find((t) => t >= e.answered);
          return painted !== undefined ? { sent: e.sent, answered: e.answered, painted } : null;
        },
        { cmd, since },
      ),
    { timeout: 60000, message: 'results of ' + cmd },
  );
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
    const results = {
      load: [],
      loadBackend: [],
      loadAfterAnswer: [],
      loadSlowest: [],
      rare: [],
      rareBackend: [],
      rareSent: [],
      rareAfterAnswer: [],
      rareWhole: [],
      common: [],
      commonBackend: [],
      commonSent: [],
      commonAfterAnswer: [],
      commonWhole: [],
      scroll: [],
      scrollBackend: [],
      scrollPages: [],
      scrollToSent: [],
      scrollInFlight: [],
      scrollToPainted: [],
    };

    for (let run = 0; run < runs; run++) {
      await host.clearCalls();
      const view = await openPage(browser, host, 'index.html', { goto: false });
      await view.context.addInitScript({ content: PROBE });
      await view.goto();
      const page = view.page;
      await waitFor(() => page.evaluate(() => window.__bench.firstCard), { timeout: 60000, message: 'first card' });
      const firstCard = await page.evaluate(() => window.__bench.firstCard);
      results.load.push(firstCard);
      // The listing whose answer the first card shows: the last one answered before it.
      const answered = await page.evaluate(
        (t) =>
          window.__velmoraIpcLog
            .filter((e) => e.cmd === 'list_recent' && e.answered !== null && e.answered <= t)
            .at(-1),
        firstCard,
      );
      const listings = (await host.requests('list_recent')).filter((r) => r.args.offset === 0);
      results.loadBackend.push(listings.at(-1)?.run_ms ?? NaN);
      results.loadAfterAnswer.push(answered ? firstCard - answered.answered : NaN);
      results.loadSlowest.push(
        (await host.requests())
          .filter((r) => r.run_ms !== undefined)
          .sort((a, b) => b.run_ms - a.run_ms)
          .slice(0, 3)
          .map((r) => `${r.cmd} ${r.run_ms.toFixed(0)} ms`)
          .join(', '),
      );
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
        const inputAt = await page.evaluate(() => window.__bench.inputAt);
        const searched = await paintedAfterAnswer(page, 'search', inputAt);
        results[key].push(searched.painted - inputAt);
        // The rest of the page of cards, once the grid is quiet again.
        results[key + 'Whole'].push((await settle(page)) - inputAt);
        results[key + 'Backend'].push((await lastRequest(host, 'search', since)).run_ms);
        results[key + 'Sent'].push(searched.sent - inputAt);
        results[key + 'AfterAnswer'].push(searched.painted - searched.answered);
        await settle(page);
      }

      // Back to the whole library, then scroll until 1,000 cards are listed.
      // The search's cards stay until the whole library's listing takes their place.
      const clearedAt = await page.evaluate(() => performance.now());
      await page.fill('#q', '');
      await paintedAfterAnswer(page, 'list_recent', clearedAt);
      await settle(page);
      const since = await lastSeq(host);
      const t0 = await page.evaluate(() => performance.now());
      let pages = 0;
      const perPage = [];
      for (;;) {
        const count = await page.evaluate(() => document.querySelectorAll('#grid .card').length);
        if (count >= 1000) break;
        const scrolledAt = await page.evaluate(() => {
          window.scrollTo(0, document.documentElement.scrollHeight);
          return performance.now();
        });
        await waitFor(
          async () => (await page.evaluate(() => document.querySelectorAll('#grid .card').length)) > count,
          {
            timeout: 60000,
            message: 'next page of cards',
          },
        );
        const listed = await paintedAfterAnswer(page, 'list_recent', scrolledAt);
        perPage.push({
          toSent: listed.sent - scrolledAt,
          inFlight: listed.answered - listed.sent,
          toPainted: listed.painted - listed.answered,
        });
        pages++;
      }
      results.scrollToSent.push(median(perPage.map((p) => p.toSent)));
      results.scrollInFlight.push(median(perPage.map((p) => p.inFlight)));
      results.scrollToPainted.push(median(perPage.map((p) => p.toPainted)));
      const painted = await settle(page, 250);
      results.scroll.push(painted - t0);
      const listed = (await host.requests('list_recent')).filter((r) => r.seq > since && r.args.offset > 0);
      results.scrollBackend.push(listed.reduce((sum, r) => sum + (r.run_ms ?? 0), 0));
      results.scrollPages.push(pages);
      await view.expectClean().catch((e) => console.log('note: ' + e.message.split('\n')[0]));
      await view.close();
    }

    console.log(
      `\npage benchmark: ${captures} captures, ${runs} runs, medians (back end = the command on the host's executor)`,
    );
    console.log('step                                   page        back end    page - back end');
    const row = (name, page, backend, extra = 0) =>
      console.log(`${name.padEnd(34)} ${fmt(page)} ${fmt(backend)} ${fmt(page - backend - extra)}`);
    row('load to first card painted', median(results.load), median(results.loadBackend));
    console.log(`  answer of that listing to its first card painted: ${fmt(median(results.loadAfterAnswer))}`);
    console.log(`  slowest commands during the load (they queue on the one executor): ${results.loadSlowest.at(-1)}`);
    for (const [key, word] of [
      ['rare', RARE],
      ['common', COMMON],
    ]) {
      row(`keystroke to results ("${word}")`, median(results[key]), median(results[key + 'Backend']));
      console.log(
        `  keystroke to request sent ${fmt(median(results[key + 'Sent']))} (debounce ${DEBOUNCE_MS} ms),` +
          ` answer to results painted ${fmt(median(results[key + 'AfterAnswer']))},` +
          ` overhead beyond debounce and back end ${fmt(median(results[key]) - median(results[key + 'Backend']) - DEBOUNCE_MS)},` +
          ` keystroke to the whole page of cards painted ${fmt(median(results[key + 'Whole']))}`,
      );
    }
    row(
      `scroll to 1,000 cards (${median(results.scrollPages)} pages)`,
      median(results.scroll),
      median(results.scrollBackend),
    );
    console.log(
      `  per page of 100: page ${fmt(median(results.scroll) / median(results.scrollPages))},` +
        ` back end ${fmt(median(results.scrollBackend) / median(results.scrollPages))};` +
        ` scroll to request ${fmt(median(results.scrollToSent))}, request in flight ${fmt(median(results.scrollInFlight))},` +
        ` answer to cards painted ${fmt(median(results.scrollToPainted))}`,
    );
  } finally {
    await browser.close();
    await host.stop();
  }
}

main().catch((e) => {
  console.error(e);
  process.exit(1);
});
