// What the user hears of a region capture the settings refuse, while the user
// works in that application and the library window is behind it: the desktop's
// notification tells it, in the language of the pages, as it does in the real
// program with the real hotkey, overlay and a notification server on the bus.
import { after, before, describe, test } from 'node:test';
import assert from 'node:assert/strict';
import { spawn, spawnSync } from 'node:child_process';
import { existsSync, mkdtempSync, readFileSync, realpathSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { basename, dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';

import { mouseDrag, startProgram, waitFor, windowGeometry } from './webkit.support.mjs';

const here = dirname(fileURLToPath(import.meta.url));
const PYTHON = '/usr/bin/python3';
const dir = mkdtempSync(join(tmpdir(), 'velmora-notices-'));
const shownLog = join(dir, 'notifications.jsonl');
const children = [];
let bus;
let app;

function spawnReady(command, args, env, ready) {
  const child = spawn(command, args, { env: { ...process.env, ...env }, stdio: ['ignore', 'pipe', 'inherit'] });
  children.push(child);
  let out = '';
  child.stdout.on('data', (d) => (out += d));
  return waitFor(() => ready(out), { timeout: 15000, message: `${basename(command)} ready` }).then(() => child);
}

const shown = () =>
  existsSync(shownLog)
    ? readFileSync(shownLog, 'utf8')
        .split('\n')
        .filter(Boolean)
        .map((line) => JSON.parse(line))
    : [];

// Another program's window, in front: a GTK window of Python's, whose
// executable's file stem (python3.11 -> python3) names the application the
// settings exclude.
const otherApp = basename(realpathSync(PYTHON)).replace(/\.[^.]*$/, '');
const OTHER_TITLE = 'Kennwörter';
const otherWindow = `
import gi
gi.require_version("Gtk", "3.0")
from gi.repository import Gtk
w = Gtk.Window(title=${JSON.stringify(OTHER_TITLE)})
w.set_default_size(420, 300)
w.move(40, 40)
w.connect("destroy", Gtk.main_quit)
w.show_all()
print("ready", flush=True)
Gtk.main()
`;

before(async () => {
  bus = `unix:path=${join(dir, 'bus')}`;
  await spawnReady(
    'dbus-daemon',
    ['--session', '--nofork', '--nopidfile', '--print-address=1', `--address=${bus}`],
    {},
    (out) => out.includes('\n'),
  );
  await spawnReady(PYTHON, [join(here, 'notification_server.py'), shownLog], { DBUS_SESSION_BUS_ADDRESS: bus }, (out) =>
    out.includes('ready'),
  );
  app = await startProgram({ sessionBus: bus });
  await spawnReady(PYTHON, ['-c', otherWindow], { DBUS_SESSION_BUS_ADDRESS: '' }, (out) => out.includes('ready'));
});
after(async () => {
  await app?.stop();
  for (const child of children.reverse()) child.kill();
  rmSync(dir, { recursive: true, force: true });
});

async function refusedRegionCapture() {
  const other = await waitFor(() => windowGeometry(OTHER_TITLE), { message: 'the other program’s window' });
  spawnSync('xdotool', ['windowactivate', '--sync', other.id]);
  const before = shown().length;
  spawnSync('xdotool', ['key', '--clearmodifiers', 'ctrl+shift+2']);
  await app.switchTo('overlay-0');
  await waitFor(() => app.exec('return document.visibilityState === "visible"'), { message: 'the overlay shown' });
  await waitFor(() => windowGeometry('velmora — 範囲選択'), { message: 'the overlay window' });
  await mouseDrag([other.x + 20, other.y + 20], [other.x + 220, other.y + 160]);
  return waitFor(() => shown().length > before && shown().at(-1), { message: 'the notification' });
}

describe('a region capture of an excluded application', () => {
  test('is told by the desktop in the language of the pages, and nothing is stored', async () => {
    const settings = await app.invoke('get_settings', {});
    await app.invoke('save_settings', { s: { ...settings, excluded_apps: otherApp } });
    const rows = (await app.invoke('list_recent', { limit: 10, offset: 0, filters: {}, order: 'desc' })).length;

    const english = await refusedRegionCapture();
    assert.equal(english.summary, 'velmora');
    assert.equal(english.body, 'Not captured: this application is excluded in the settings.');

    await app.switchTo('main');
    await app.invoke('plugin:event|emit', { event: 'velmora://language-changed', payload: 'de' });
    await waitFor(() => app.exec('return document.documentElement.lang === "de"'), { message: 'the page in de' });
    const german = await refusedRegionCapture();
    assert.equal(german.body, 'Nicht aufgenommen: Diese Anwendung ist in den Einstellungen ausgeschlossen.');
    // The second notice takes the place of the first instead of piling up.
    assert.notEqual(german.replaces, 0);

    const after = await app.invoke('list_recent', { limit: 10, offset: 0, filters: {}, order: 'desc' });
    assert.equal(after.length, rows, 'nothing was stored');
    await app.invoke('save_settings', { s: settings });
  });
});
