// The core page interface: what a page needs of the shell, over the object
// `window.__velmoraShell` that the shell page script defines in every view
// before any page module runs (the GTK shell injects it at document start; the
// page tests inject the same script).
//
// Every request is the text {"cmd": name, "args": {...}}; every reply is an
// envelope {"ok": true, "value": ...} or {"ok": false, "error": "..."}. A
// failed request rejects with the bare error text, never an Error object, so
// a page that shows String(reason) shows the back end's own message.

function shell() {
  const s = window.__velmoraShell;
  if (!s) throw 'the shell page interface is missing';
  return s;
}

// Registers `fn` in the page's callback registry; the shell calls it by the
// returned number. A `once` callback is dropped after its first call.
export function transformCallback(fn, once = false) {
  return shell().registerCallback(fn, once);
}

export function unregisterCallback(id) {
  shell().unregisterCallback(id);
}

// A rejected command carries its error text; anything else is shown in its
// text form.
export function errorText(reason) {
  if (typeof reason === 'string') return reason;
  if (reason && typeof reason.message === 'string') return reason.message;
  return String(reason);
}

// Invokes a program command (snake_case name) or a shell command
// ("plugin:<module>|<command>") with a JSON object of named arguments.
// Resolves with the command's JSON result; rejects with its error text.
export async function invoke(cmd, args = {}) {
  let reply;
  try {
    reply = await shell().postMessage(JSON.stringify({ cmd, args: args ?? {} }));
  } catch (reason) {
    throw errorText(reason);
  }
  let envelope;
  try {
    envelope = typeof reply === 'string' ? JSON.parse(reply) : reply;
  } catch {
    throw 'unreadable reply to ' + cmd;
  }
  if (!envelope || typeof envelope !== 'object') throw 'unreadable reply to ' + cmd;
  if (envelope.ok === true) return envelope.value ?? null;
  throw typeof envelope.error === 'string' ? envelope.error : String(envelope.error);
}

// An ordered stream of messages from a running command. Pass the channel as
// an argument value; the shell delivers {index, message} and the channel
// hands the messages to `onmessage` in index order.
export class Channel {
  #id;
  #next = 0;
  #pending = new Map();
  onmessage = () => {};

  constructor(onmessage) {
    if (typeof onmessage === 'function') this.onmessage = onmessage;
    this.#id = transformCallback((delivery) => this.#deliver(delivery));
  }

  get id() {
    return this.#id;
  }

  #deliver(delivery) {
    if (!delivery || typeof delivery.index !== 'number') return;
    this.#pending.set(delivery.index, delivery.message);
    while (this.#pending.has(this.#next)) {
      const message = this.#pending.get(this.#next);
      this.#pending.delete(this.#next);
      this.#next += 1;
      this.onmessage(message);
    }
  }

  toJSON() {
    return { __channel__: this.#id };
  }
}

// A handle of something the shell holds for the page (a pending update, for
// instance), by its resource number.
export class Resource {
  #rid;

  constructor(rid) {
    this.#rid = rid;
  }

  get rid() {
    return this.#rid;
  }

  async close() {
    return invoke('plugin:resources|close', { rid: this.#rid });
  }
}

// The shell's own event names: window changes and the file drag-and-drop of a
// view (payload of the drop: {paths: [...], position: {x, y}}).
export const ShellEvent = Object.freeze({
  WINDOW_RESIZED: 'shell://resize',
  WINDOW_MOVED: 'shell://move',
  WINDOW_CLOSE_REQUESTED: 'shell://close-requested',
  WINDOW_DESTROYED: 'shell://destroyed',
  WINDOW_FOCUS: 'shell://focus',
  WINDOW_BLUR: 'shell://blur',
  WINDOW_SCALE_FACTOR_CHANGED: 'shell://scale-change',
  WINDOW_THEME_CHANGED: 'shell://theme-changed',
  DRAG_ENTER: 'shell://drag-enter',
  DRAG_OVER: 'shell://drag-over',
  DRAG_DROP: 'shell://drag-drop',
  DRAG_LEAVE: 'shell://drag-leave',
});

function eventTarget(target) {
  if (target == null) return { kind: 'Any' };
  if (typeof target === 'string') return { kind: 'AnyLabel', label: target };
  return target;
}

// Subscribes `handler` to `event`. The handler receives {event, id, payload}.
// Without options.target the page receives every broadcast; a target
// {kind: "Webview", label} (or "Window", or "AnyLabel") narrows it to events
// sent to that label. Resolves with a function that ends the subscription.
export async function listen(event, handler, options = {}) {
  const handlerId = transformCallback(handler);
  let eventId;
  try {
    eventId = await invoke('plugin:event|listen', {
      event,
      target: eventTarget(options.target),
      handler: handlerId,
    });
  } catch (reason) {
    unregisterCallback(handlerId);
    throw reason;
  }
  return async () => {
    unregisterCallback(handlerId);
    await invoke('plugin:event|unlisten', { event, eventId });
  };
}

// As listen, ending the subscription after the first delivery.
// Stays for tests: no page uses it, and they check listening through it.
export async function once(event, handler, options = {}) {
  let unlisten = null;
  let done = false;
  unlisten = await listen(
    event,
    (delivery) => {
      if (done) return;
      done = true;
      if (unlisten) unlisten().catch(() => {});
      handler(delivery);
    },
    options,
  );
  if (done) unlisten().catch(() => {});
  return unlisten;
}

// Broadcasts to every view, the sender's included.
export async function emit(event, payload) {
  await invoke('plugin:event|emit', { event, payload: payload ?? null });
}

// The URL under which the shell serves a file of the local disk: a path
// below the pages' own origin, so that fetch() and canvas export of a stored
// image work without crossing origins. The shell serves only files inside
// the scope granted at set-up.
export function convertFileSrc(filePath, protocol = 'asset') {
  return new URL('/' + protocol + '/' + encodeURIComponent(String(filePath)), window.location.href).href;
}

// The program's version, as the shell reports it.
export async function getVersion() {
  return invoke('plugin:app|version', {});
}

// Ends the program and starts it again; never answers.
export async function relaunch() {
  return invoke('plugin:process|restart', {});
}

// The labels of the page's own window and web view, given by the shell.
export function currentLabels() {
  const s = shell();
  return { window: s.windowLabel, webview: s.webviewLabel };
}
