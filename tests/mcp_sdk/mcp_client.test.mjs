// velmora-mcp driven by the official MCP TypeScript SDK client, as an AI
// assistant would drive it: a real process on a real library, seeded through
// the program's own import tool with images that hold known text.
//
//   VELMORA_MCP=build/src/velmora-mcp node --test tests/mcp_sdk/*.test.mjs
import assert from 'node:assert/strict';
import { copyFileSync, mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { dirname, join } from 'node:path';
import { after, before, describe, it } from 'node:test';
import { fileURLToPath } from 'node:url';

import { Client } from '@modelcontextprotocol/sdk/client/index.js';
import { StdioClientTransport } from '@modelcontextprotocol/sdk/client/stdio.js';

const here = dirname(fileURLToPath(import.meta.url));
const fixtures = join(here, '..', 'fixtures');
const binary = process.env.VELMORA_MCP ?? join(here, '..', '..', 'build', 'src', 'velmora-mcp');

const CATALOGUE = [
  'search_screenshots', 'get_capture_text', 'list_recent', 'ocr_stats', 'list_apps', 'capture_fullscreen',
  'delete_capture', 'hit_lines', 'import_folder', 'reocr_capture', 'reocr_failed', 'reindex_from_disk',
];

describe('velmora-mcp with the MCP SDK client', () => {
  let dataDir;
  let imageDir;
  let client;
  let stderr = '';

  // The tool's JSON value; fails the test when the tool reports an error.
  async function tool(name, args = {}) {
    const result = await client.callTool({ name, arguments: args });
    assert.equal(result.content.length, 1);
    assert.equal(result.content[0].type, 'text');
    assert.equal(result.isError, false, `${name}: ${result.content[0].text}`);
    return JSON.parse(result.content[0].text);
  }

  before(async () => {
    dataDir = mkdtempSync(join(tmpdir(), 'velmora-mcp-data-'));
    imageDir = mkdtempSync(join(tmpdir(), 'velmora-mcp-images-'));
    copyFileSync(join(fixtures, 'ocr_english_lines.png'), join(imageDir, 'english.png'));
    copyFileSync(join(fixtures, 'ocr_japanese_line.png'), join(imageDir, 'japanese.png'));
    const transport = new StdioClientTransport({
      command: binary,
      args: [],
      env: { ...process.env, VELMORA_DATA_DIR: dataDir },
      stderr: 'pipe',
    });
    transport.stderr?.on('data', (chunk) => { stderr += chunk; });
    client = new Client({ name: 'velmora-test-client', version: '1.0.0' });
    await client.connect(transport);
  });

  after(async () => {
    await client?.close();
    rmSync(dataDir, { recursive: true, force: true });
    rmSync(imageDir, { recursive: true, force: true });
  });

  it('introduces itself and lists the twelve tools in catalogue order', async () => {
    assert.deepEqual(client.getServerVersion(), { name: 'velmora', version: '0.3.0' });
    assert.deepEqual(client.getServerCapabilities(), { tools: {} });
    const { tools } = await client.listTools();
    assert.deepEqual(tools.map((t) => t.name), CATALOGUE);
    const search = tools[0];
    assert.equal(search.description, 'Search screenshots by OCR text and metadata.');
    assert.deepEqual(search.inputSchema.required, ['query']);
    assert.deepEqual(search.inputSchema.properties.limit, { default: 20, type: 'integer' });
  });

  it('answers the reading tools on an empty library', async () => {
    assert.deepEqual(await tool('ocr_stats'), { done: 0, failed: 0, pending: 0, skipped: 0, total: 0 });
    assert.deepEqual(await tool('list_recent'), []);
    assert.deepEqual(await tool('list_apps'), []);
    assert.deepEqual(await tool('search_screenshots', { query: 'anything' }), []);
  });

  it('imports a folder of images and recognises their text within the call', async () => {
    assert.deepEqual(await tool('import_folder', { dir: imageDir }),
      { failed: 0, imported: 2, skipped: 0, total_files: 2 });
    assert.deepEqual(await tool('ocr_stats'), { done: 2, failed: 0, pending: 0, skipped: 0, total: 2 });
    assert.deepEqual(await tool('list_apps'), ['import']);
    const recent = await tool('list_recent', { limit: 5 });
    assert.equal(recent.length, 2);
    assert.deepEqual(Object.keys(recent[0]), ['abs_path', 'app_name', 'bytes', 'created_at', 'favorite', 'format',
      'height', 'id', 'ocr_state', 'rel_path', 'sha256', 'source_url', 'thumb_abs', 'width', 'window_title']);
    assert.ok(recent.every((c) => c.format === 'webp' && c.app_name === 'import' && c.ocr_state === 1));
  });

  it('finds the imported images by their text through every search path', async () => {
    const byTitle = async (query) => (await tool('search_screenshots', { query })).map((h) => h.window_title);
    // Trigram full-text path (every word three characters or more).
    assert.deepEqual(await byTitle('Invoice'), ['english.png']);
    assert.deepEqual(await byTitle('"brown fox"'), ['english.png']);
    assert.deepEqual(await byTitle('日本語'), ['japanese.png']);
    // Substring path (a word shorter than three characters).
    assert.deepEqual(await byTitle('12 lazy'), ['english.png']);
    assert.deepEqual(await byTitle('認識'), ['japanese.png']);
    assert.deepEqual(await byTitle('invoice -fox'), []);
    const [hit] = await tool('search_screenshots', { query: 'Invoice', app: 'import', limit: 1 });
    assert.deepEqual(Object.keys(hit).sort(),
      ['abs_path', 'app_name', 'created_at', 'id', 'ocr_state', 'rel_path', 'snippet', 'window_title']);
    assert.match(hit.snippet, /Invoice 2024 total due The quick brown fox/);
    assert.deepEqual(await tool('search_screenshots', { query: 'Invoice', app: 'other' }), []);
  });

  it('reads one capture: its text, its matching lines and a new recognition', async () => {
    const [hit] = await tool('search_screenshots', { query: 'Invoice' });
    const text = await tool('get_capture_text', { id: hit.id });
    assert.equal(text.id, hit.id);
    assert.match(text.text, /^Invoice 2024 total due\nThe quick brown fox jumps .* 12 lazy \w+$/);
    const lines = await tool('hit_lines', { id: hit.id, query: 'FOX' });
    assert.equal(lines.length, 1);
    assert.match(lines[0].text, /brown fox/);
    for (const key of ['x', 'y', 'w', 'h']) assert.equal(typeof lines[0][key], 'number');
    assert.ok(lines[0].w > 100 && lines[0].h > 5, JSON.stringify(lines[0]));
    const again = await tool('reocr_capture', { id: hit.id });
    assert.equal(again.id, hit.id);
    assert.match(again.text, /quick brown fox/);
  });

  it('moves a capture to the trash and brings it back on a new import', async () => {
    const [hit] = await tool('search_screenshots', { query: '日本語' });
    assert.deepEqual(await tool('delete_capture', { id: hit.id }), { deleted: hit.id });
    assert.deepEqual(await tool('search_screenshots', { query: '日本語' }), []);
    assert.equal((await tool('get_capture_text', { id: hit.id })).id, hit.id);  // the trash is still readable
    assert.deepEqual(await tool('import_folder', { dir: imageDir }),
      { failed: 0, imported: 1, skipped: 1, total_files: 2 });
    assert.equal((await tool('search_screenshots', { query: '日本語' }))[0].id, hit.id);
  });

  it('runs the maintenance tools', async () => {
    assert.deepEqual(await tool('reocr_failed'), { reocred: 0 });
    assert.deepEqual(await tool('reindex_from_disk'), { ocred: 0, reindexed: 0 });
  });

  it('reports failures inside the tool result', async () => {
    const unknown = await client.callTool({ name: 'nope', arguments: {} });
    assert.equal(unknown.isError, true);
    assert.deepEqual(unknown.content, [{ type: 'text', text: 'Unknown tool: nope' }]);
    const wrong = await client.callTool({ name: 'get_capture_text', arguments: { id: '7' } });
    assert.equal(wrong.isError, true);
    assert.equal(wrong.content[0].text, "Argument 'id' must be an integer");
    const missing = await client.callTool({ name: 'import_folder', arguments: { dir: join(imageDir, 'none') } });
    assert.equal(missing.content[0].text, `Import path is not a directory: ${join(imageDir, 'none')}`);
  });

  it('captures the screen and recognises it at once', { skip: !process.env.DISPLAY && 'no X display' }, async () => {
    const captured = await tool('capture_fullscreen');
    assert.ok(Number.isInteger(captured.id));
    assert.ok(captured.width > 0 && captured.height > 0, JSON.stringify(captured));
    assert.equal(typeof captured.text, 'string');
    // The same screen again is the same capture, not recognised anew.
    assert.deepEqual(await tool('capture_fullscreen'), { id: captured.id });
    const row = (await tool('list_recent', { limit: 100 })).find((c) => c.id === captured.id);
    assert.equal(row.width, captured.width);
  });

  it('wrote only its own lines to standard error', () => {
    for (const line of stderr.split('\n').filter(Boolean)) assert.match(line, /^velmora-mcp: |^Skipping /);
  });
});
