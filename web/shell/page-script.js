// The shell page script. The shell runs it at document start in the top frame
// of every view, before any page module, after one line that sets
// window.__VELMORA_LABELS__ = {"window": ..., "webview": ..., ...}. It is not part
// of the pages' build.
//
// It defines window.__velmoraShell: the view's labels, the transport of
// requests to the shell, the registry of callbacks through which the shell
// delivers events and channel messages, and the drag regions of page markup.
(function () {
  'use strict';
  if (window.__velmoraShell) return;

  const labels = window.__VELMORA_LABELS__ || {};

  // The theme stored when the view was made goes on the document before any
  // style sheet applies, so the first paint is already in it; the page's own
  // theme code then follows the stored value and its changes. At document
  // start the root element may not exist yet: then it gets the theme as soon
  // as the parser inserts it, before anything is laid out.
  if (labels.theme === 'light' || labels.theme === 'dark') {
    const mark = () => {
      const root = document.documentElement;
      if (!root) return false;
      if (!root.hasAttribute('data-theme')) root.setAttribute('data-theme', labels.theme);
      return true;
    };
    if (!mark()) {
      const watch = new MutationObserver(() => {
        if (mark()) watch.disconnect();
      });
      watch.observe(document, { childList: true });
    }
  }

  // The page has painted what it first shows: the shell loads the pages of
  // the hidden windows, which share this page's web process, only then.
  let settledSent = false;
  function settled() {
    if (settledSent) return;
    settledSent = true;
    const handlers = window.webkit && window.webkit.messageHandlers;
    const handler = handlers && handlers.velmoraSettled;
    if (handler) handler.postMessage('');
  }

  const callbacks = new Map();
  // Callback numbers start at a random point so that a stale number from an
  // earlier load of the page never reaches a new callback.
  let nextId = 1 + Math.floor(Math.random() * 0x40000000);

  // The shell answers a command as the message's error text behind this
  // mark (it then keeps no script value of the page on its side); any other
  // rejection is the transport's own failure.
  const REPLY_MARK = 'velmora-reply:';

  function markedAnswer(reason) {
    const message =
      typeof reason === 'string' ? reason : reason && typeof reason.message === 'string' ? reason.message : null;
    return message !== null && message.startsWith(REPLY_MARK) ? message.slice(REPLY_MARK.length) : null;
  }

  function postMessage(text) {
    const handlers = window.webkit && window.webkit.messageHandlers;
    const handler = handlers && handlers.velmora;
    if (!handler) return Promise.reject('the shell transport is missing');
    return Promise.resolve(handler.postMessage(text)).catch((reason) => {
      const answer = markedAnswer(reason);
      if (answer === null) throw reason;
      return answer;
    });
  }

  function registerCallback(fn, once) {
    const id = nextId++;
    callbacks.set(id, { fn, once: !!once });
    return id;
  }

  function unregisterCallback(id) {
    callbacks.delete(id);
  }

  function runCallback(id, value) {
    const entry = callbacks.get(id);
    if (!entry) return;
    if (entry.once) callbacks.delete(id);
    try {
      entry.fn(value);
    } catch (error) {
      console.error(error);
    }
  }

  Object.defineProperty(window, '__velmoraShell', {
    value: Object.freeze({
      windowLabel: typeof labels.window === 'string' ? labels.window : '',
      webviewLabel: typeof labels.webview === 'string' ? labels.webview : labels.window || '',
      // False where the view is not composited and so cannot blur what lies
      // behind a translucent element.
      backdropBlur: labels.backdropBlur !== false,
      postMessage,
      registerCallback,
      unregisterCallback,
      runCallback,
      settled,
    }),
    writable: false,
    configurable: false,
    enumerable: false,
  });

  // ---- drag regions: elements marked data-velmora-drag-region move the
  // window on a press and maximise or restore it on a double press.
  const MARK = 'data-velmora-drag-region';
  const CLICKABLE_TAGS = new Set(['A', 'BUTTON', 'INPUT', 'SELECT', 'TEXTAREA', 'LABEL', 'SUMMARY']);
  const CLICKABLE_ROLES = new Set(['button', 'link', 'menuitem', 'tab', 'checkbox', 'radio', 'switch', 'option']);

  function clickable(el) {
    if (CLICKABLE_TAGS.has(el.tagName.toUpperCase())) return true;
    if (el.isContentEditable) return true;
    const tabindex = el.getAttribute('tabindex');
    if (tabindex !== null && tabindex.trim() !== '-1') return true;
    const role = el.getAttribute('role');
    return role !== null && CLICKABLE_ROLES.has(role.trim().toLowerCase());
  }

  // Whether a press on `pressed` belongs to a drag region.
  function inDragRegion(pressed) {
    for (let el = pressed; el && el.nodeType === Node.ELEMENT_NODE; el = el.parentElement) {
      const mark = el.getAttribute(MARK);
      if (mark === null) {
        if (clickable(el)) return false;
        continue;
      }
      if (mark === 'false') return false;
      if (mark === 'deep') return true;
      if (el === pressed) return true;
      // A plain mark on an ancestor covers only the marked element itself.
    }
    return false;
  }

  // ---- the page's language (its document's lang attribute), for the
  // buttons of the program's own confirm and prompt dialogs.
  function reportLanguage() {
    const handlers = window.webkit && window.webkit.messageHandlers;
    const handler = handlers && handlers.velmoraLanguage;
    const code = document.documentElement && document.documentElement.getAttribute('lang');
    if (handler && code) handler.postMessage(code);
  }
  // The document itself is watched: at document start its root element may
  // not be the one the parser ends up with.
  new MutationObserver(reportLanguage).observe(document, {
    subtree: true,
    attributes: true,
    attributeFilter: ['lang'],
  });
  document.addEventListener('DOMContentLoaded', reportLanguage, { once: true });

  function send(cmd) {
    postMessage(JSON.stringify({ cmd, args: {} })).catch(() => {});
  }

  window.addEventListener(
    'mousedown',
    (event) => {
      if (event.button !== 0 || (event.detail !== 1 && event.detail !== 2)) return;
      const pressed = event.target instanceof Element ? event.target : null;
      if (!pressed || !inDragRegion(pressed)) return;
      event.preventDefault();
      event.stopImmediatePropagation();
      send(event.detail === 2 ? 'plugin:window|internal_toggle_maximize' : 'plugin:window|start_dragging');
    },
    true,
  );
})();
