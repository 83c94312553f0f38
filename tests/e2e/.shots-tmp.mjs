// temporary screenshot script (not committed)
import { startHost, launchBrowser, openPage } from './harness.mjs';
import { openMain, NOW } from './main.support.mjs';
const out = '/tmp/mainpage/shots2';
const fs = await import('node:fs'); fs.mkdirSync(out, { recursive: true });
const browser = await launchBrowser();
const host = await startHost();
const titles = ['Quarterly invoice — Mozilla Firefox', 'main.cpp — velmora — Code', null, 'Terminal — build', 'Design review notes', 'チャット — 社内連絡', 'Dashboard · Grafana', 'README.md — Editor'];
const apps = ['firefox', 'code', null, 'gnome-terminal', 'firefox', 'slack', 'firefox', 'code'];
const caps = titles.map((t, i) => ({ width: [1600, 1280, 640, 900, 300, 1200, 1920, 800][i], height: [900, 800, 480, 560, 1200, 700, 1080, 600][i], window_title: t, app_name: apps[i], created_at: NOW - 3600 * i, ocr: i === 2 ? { state: 0 } : i === 4 ? { state: 2, error: 'x' } : { lines: [] }, favorite: i === 1, tags: i < 3 ? ['work'] : [] , thumbnail: i !== 6 }));
const { rows } = await host.seed(caps);
async function shot(name, { theme = 'dark', lang = 'en', prep, firstRun = false, ocrMissing = false } = {}) {
  await host.command('set_theme', { theme });
  const s = await host.command('get_settings');
  await host.command('save_settings', { s: { ...s, language: lang } });
  const view = await openMain(browser, host, { firstRun, before: ocrMissing ? (ipc) => ipc.answer('ocr_status', { value: { japanese: false } }) : undefined });
  if (prep) await prep(view.page);
  await view.page.waitForTimeout(500);
  await view.page.screenshot({ path: `${out}/${name}.png` });
  await view.close();
}
await shot('dark-seeded');
await shot('light-seeded', { theme: 'light' });
await shot('dark-select', { prep: async (p) => { await p.click('#select-toggle'); await p.locator('.card').nth(0).click(); await p.locator('.card').nth(3).click({ modifiers: ['Shift'] }); } });
for (const r of rows.slice(5)) await host.command('delete_capture', { id: r.id });
await shot('dark-trash', { prep: async (p) => { await p.click('#trash-toggle'); await p.waitForTimeout(300); } });
await shot('light-trash', { theme: 'light', prep: async (p) => { await p.click('#trash-toggle'); await p.waitForTimeout(300); } });
await host.command('set_app_pin', { pin: '1234' });
await shot('dark-lock', { prep: async (p) => { await p.fill('#app-lock-pin', '9'); await p.click('#app-lock-submit'); await p.waitForTimeout(200); } });
await shot('light-lock', { theme: 'light' });
await host.command('clear_app_pin', { pin: '1234' });
const s0 = await host.command('get_settings');
await host.command('save_settings', { s: { ...s0, onboarded: false } });
await shot('dark-onboarding', { firstRun: true });
await shot('light-onboarding-ja', { theme: 'light', lang: 'ja', firstRun: true });
await host.command('set_onboarded', {});
for (const r of rows) { await host.command('delete_capture', { id: r.id }); }
await host.command('empty_trash', {});
await shot('dark-empty', { ocrMissing: true });
await shot('light-empty', { theme: 'light', lang: 'ja' });
await browser.close(); await host.stop();
