// Page-side source of `chunkUrl(name)`: the address of one of the build's
// chunks (i18n, window, index), read from the imports of the page's entry
// script. The pages carry no preload links that would name them, and their
// policy runs no eval, so tests pass this text to the engine's own
// evaluation (WebDriver's executeScript, Playwright's evaluate).
export const CHUNK_URL = String.raw`async function chunkUrl(name) {
  const entry = document.querySelector('script[type="module"][src*="/assets/"]').src;
  const code = await (await fetch(entry)).text();
  const found = code.match(new RegExp('"\\./(' + name + '-[\\w-]+\\.js)"'));
  if (!found) throw new Error('the entry imports no chunk ' + name);
  return new URL(found[1], entry).href;
}`;
