// Whether the web view keeps a stored picture it has shown: the library window
// loads the thumbnails of its first cards, their files are then taken away, and
// fresh img elements ask for the same addresses. A picture that still loads came
// from the web view's cache; one that fails was asked of the program again.
// Prints, for each program, how many of the pictures loaded again.
//
//   scripts/with-display node bench/picture_cache_probe.mjs [--binary build/src/velmora[,OTHER...]]
import { unlinkSync } from 'node:fs';
import { dirname, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';

const root = resolve(dirname(fileURLToPath(import.meta.url)), '..');
const args = process.argv.slice(2);
const i = args.indexOf('--binary');
const binaries = (i >= 0 ? args[i + 1] : 'build/src/velmora')
  .split(',')
  .filter(Boolean)
  .map((b) => resolve(root, b));
process.env.VELMORA_BINARY = binaries[0];
const { startProgram, waitFor } = await import('../tests/webkit/webkit.support.mjs');

for (const binary of binaries) {
  const app = await startProgram({ binary });
  try {
    await app.importPictures(12, { width: 400, height: 300 });
    await app.switchTo('main');
    await app.driver.navigate().refresh();
    const shown =
      'return [...document.querySelectorAll("#grid .card img")].slice(0, 12).filter((i) => i.complete && i.naturalWidth > 0).length === 12';
    await waitFor(() => app.exec(shown), { message: 'the thumbnails' });
    const rows = await app.invoke('list_recent', { limit: 12, offset: 0, filters: {}, order: 'desc' });
    const urls = await app.exec(
      'return [...document.querySelectorAll("#grid .card img")].slice(0, 12).map((i) => i.src)',
    );
    for (const r of rows) unlinkSync(r.thumb_abs);
    const again = await app.driver.executeAsyncScript(
      `const done = arguments[arguments.length - 1];
       Promise.all(arguments[0].map((url) => new Promise((res) => {
         const img = new Image();
         img.onload = () => res(true);
         img.onerror = () => res(false);
         img.src = url;
       }))).then((r) => done(r.filter(Boolean).length));`,
      urls,
    );
    console.log(`${binary}: ${again} of ${urls.length} pictures loaded again after their files were gone`);
  } finally {
    await app.stop();
  }
}
