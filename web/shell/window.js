// The window module: the page's own window and web view, and the file
// drag-and-drop events of its view. Every call is a shell command checked
// against the page grant.
import { invoke, listen, ShellEvent, currentLabels } from '../shared/index.js';

export class ShellWindow {
  constructor(label) {
    this.label = label;
  }

  #call(command, args = {}) {
    return invoke('plugin:window|' + command, { label: this.label, ...args });
  }

  minimize() {
    return this.#call('minimize');
  }
  maximize() {
    return this.#call('maximize');
  }
  unmaximize() {
    return this.#call('unmaximize');
  }
  toggleMaximize() {
    return this.#call('toggle_maximize');
  }
  isMaximized() {
    return this.#call('is_maximized');
  }
  show() {
    return this.#call('show');
  }
  hide() {
    return this.#call('hide');
  }
  setFocus() {
    return this.#call('set_focus');
  }
  // Raises the window's close request: the program decides whether the
  // window hides or the program ends.
  close() {
    return this.#call('close');
  }
  // The window follows the pointer until the button is released.
  startDragging() {
    return invoke('plugin:window|start_dragging', {});
  }

  // Events sent to this window's label.
  listen(event, handler) {
    return listen(event, handler, { target: { kind: 'Window', label: this.label } });
  }

  // File drags over the window's view. The handler receives
  // {event, id, payload}, payload {type: "enter"|"over"|"drop"|"leave",
  // paths (enter and drop), position {x, y} (all but leave)}. Resolves with
  // a function that ends all four subscriptions.
  async onDragDropEvent(handler) {
    const target = { kind: 'Webview', label: currentLabels().webview };
    const kinds = [
      [ShellEvent.DRAG_ENTER, 'enter'],
      [ShellEvent.DRAG_OVER, 'over'],
      [ShellEvent.DRAG_DROP, 'drop'],
      [ShellEvent.DRAG_LEAVE, 'leave'],
    ];
    const stops = [];
    try {
      for (const [event, type] of kinds) {
        stops.push(
          await listen(
            event,
            (delivery) => {
              const payload = delivery.payload ?? {};
              const mapped = { type };
              if (type === 'enter' || type === 'drop') mapped.paths = Array.isArray(payload.paths) ? payload.paths : [];
              if (type !== 'leave') mapped.position = payload.position ?? null;
              handler({ ...delivery, payload: mapped });
            },
            { target },
          ),
        );
      }
    } catch (reason) {
      for (const stop of stops) stop().catch(() => {});
      throw reason;
    }
    return async () => {
      for (const stop of stops) await stop();
    };
  }
}

// The page's own window.
export function getCurrentWindow() {
  return new ShellWindow(currentLabels().window);
}
