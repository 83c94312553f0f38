// The PIN prompt that covers a window while the app lock is on and not yet opened in
// this run: the library window and the settings window show the same one (markup ids
// app-lock, app-lock-form, app-lock-pin, app-lock-submit, app-lock-error). One right
// PIN opens every window: the back end remembers it for the run and tells the others
// with velmora://app-unlocked.
//
// After too many wrong PINs the back end refuses every PIN for a while; the prompt then
// says how long and takes no PIN until the time is up.

import { api } from './api.js';
import { listen } from './shell-core.js';
import { translate } from './translation.js';

const $ = (id) => document.getElementById(id);

const messageOf = (e) => (typeof e === 'string' ? e : e && typeof e.message === 'string' ? e.message : String(e));

/**
 * hooks.shown(layer) and hooks.hidden(layer) run when the prompt appears and goes.
 * Returns { wire, check, render }: wire() attaches the handlers once; check(opened)
 * shows the prompt when the window is locked and calls opened() once the window may
 * show the library (at once when there is no lock; a failed check counts as none);
 * check(opened, locked) takes the lock's state from the promise `locked` instead of
 * asking for it;
 * render() puts the texts of the error line back after a re-translation.
 */
export function createPinLock(hooks = {}) {
  // What the error line shows: nothing, the wrong-PIN text, the wait (until `until`, a
  // Date.now() time), or an error text as it came.
  let error = { kind: 'none', text: '' };
  let waitTimer = null;
  let onUnlocked = null;

  const waitSeconds = () => Math.max(0, Math.ceil((error.until - Date.now()) / 1000));

  function render() {
    const line = $('app-lock-error');
    if (!line) return;
    if (error.kind === 'wrong') line.textContent = translate('lock.wrongPin');
    else if (error.kind === 'wait') line.textContent = translate('lock.wait', { n: waitSeconds() });
    else line.textContent = error.text;
  }

  function stopWait() {
    if (waitTimer !== null) clearInterval(waitTimer);
    waitTimer = null;
    $('app-lock-submit').disabled = false;
  }

  async function showWaitIfAny() {
    let seconds = 0;
    try {
      seconds = await api.appLockWait();
    } catch {
      return false;
    }
    if (!(typeof seconds === 'number' && seconds > 0)) return false;
    stopWait();
    error = { kind: 'wait', text: '', until: Date.now() + seconds * 1000 };
    $('app-lock-submit').disabled = true;
    render();
    waitTimer = setInterval(() => {
      if (waitSeconds() > 0) {
        render();
        return;
      }
      stopWait();
      error = { kind: 'none', text: '' };
      render();
      $('app-lock-pin').focus();
    }, 1000);
    return true;
  }

  function show() {
    const layer = $('app-lock');
    layer.hidden = false;
    hooks.shown?.(layer);
    $('app-lock-pin').focus();
  }

  function hide() {
    const layer = $('app-lock');
    if (layer.hidden) return;
    stopWait();
    layer.hidden = true;
    $('app-lock-pin').value = '';
    error = { kind: 'none', text: '' };
    render();
    hooks.hidden?.(layer);
    const opened = onUnlocked;
    onUnlocked = null;
    opened?.();
  }

  async function unlock() {
    const field = $('app-lock-pin');
    if ($('app-lock-submit').disabled) return;
    let ok;
    try {
      ok = await api.verifyAppPin(field.value);
    } catch (e) {
      if (await showWaitIfAny()) {
        field.value = '';
        return;
      }
      error = { kind: 'error', text: messageOf(e) };
      render();
      return; // the field keeps its text
    }
    if (ok === true) {
      hide();
      return;
    }
    error = { kind: 'wrong', text: '' };
    render();
    field.value = '';
    field.focus();
    await showWaitIfAny();
  }

  function wire() {
    $('app-lock-form').addEventListener('submit', (ev) => {
      ev.preventDefault();
      unlock();
    });
    Promise.resolve(listen('velmora://app-unlocked', () => hide())).catch(() => {});
  }

  async function check(opened, locked) {
    let on = false;
    try {
      on = await (locked ?? api.appLocked());
    } catch {
      on = false;
    }
    if (on !== true) {
      opened();
      return;
    }
    onUnlocked = opened;
    show();
    await showWaitIfAny();
  }

  return { wire, check, render };
}
