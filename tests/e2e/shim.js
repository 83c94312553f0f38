// Test-only transport of the page host. It stands in for the desktop
// program's WebKitGTK script-message bridge: the shell page script's
// postMessage(text) becomes POST /ipc (the reply text is the envelope), and
// the host's Server-Sent Events on /events reach the listeners through
// window.__velmoraShell.runCallback. It runs at document start after the
// labels line and before the shell page script; the pages never see it.
(function () {
  'use strict';
  if (window.webkit && window.webkit.messageHandlers && window.webkit.messageHandlers.velmora) return;
  const labels = window.__VELMORA_LABELS__ || { window: 'main', webview: 'main' };
  const clientId =
    (crypto.randomUUID && crypto.randomUUID()) || String(Date.now()) + '-' + String(Math.random()).slice(2);

  // When each request left and its answer came back (performance.now()),
  // for the page benchmark: [{cmd, sent, answered}].
  const log = [];
  window.__velmoraIpcLog = log;

  async function postMessage(text) {
    const entry = { cmd: null, sent: performance.now(), answered: null };
    try {
      entry.cmd = JSON.parse(text).cmd;
    } catch {}
    if (log.length < 10000) log.push(entry);
    const response = await fetch('/ipc', {
      method: 'POST',
      headers: {
        'Content-Type': 'text/plain;charset=UTF-8',
        'X-Velmora-Client': clientId,
        'X-Velmora-Window': labels.window,
        'X-Velmora-Webview': labels.webview || labels.window,
      },
      body: text,
      cache: 'no-store',
    });
    if (!response.ok) throw 'transport failed: HTTP ' + response.status;
    const reply = await response.text();
    entry.answered = performance.now();
    return reply;
  }

  window.webkit = Object.assign(window.webkit || {}, {
    messageHandlers: Object.assign((window.webkit && window.webkit.messageHandlers) || {}, {
      velmora: { postMessage },
    }),
  });

  const events = new EventSource('/events?client=' + encodeURIComponent(clientId));
  events.onmessage = (message) => {
    let delivery;
    try {
      delivery = JSON.parse(message.data);
    } catch {
      return;
    }
    if (window.__velmoraShell) window.__velmoraShell.runCallback(delivery.handler, delivery.value);
  };
  window.__velmoraTestClient = clientId;
})();
