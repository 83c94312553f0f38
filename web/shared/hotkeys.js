// Hotkeys as a Linux user reads them. The settings store the accelerator text
// the user typed, in the portable spelling the back end parses
// ("CmdOrCtrl+Shift+2"); a page that shows a hotkey shows it the way the
// desktop's own menus do ("Ctrl+Shift+2"). Only what is shown changes: the
// stored text and what the back end registers stay as they are.

// The same names the back end accepts, compared without case. "Cmd" alone
// is the Super key there: Linux keyboards have no Command key.
const MODIFIERS = new Map([
  ['cmdorctrl', 'Ctrl'],
  ['commandorcontrol', 'Ctrl'],
  ['commandorctrl', 'Ctrl'],
  ['cmdorcontrol', 'Ctrl'],
  ['ctrl', 'Ctrl'],
  ['control', 'Ctrl'],
  ['alt', 'Alt'],
  ['option', 'Alt'],
  ['shift', 'Shift'],
  ['super', 'Super'],
  ['meta', 'Super'],
  ['cmd', 'Super'],
  ['command', 'Super'],
]);

const KEYS = new Map([
  ['space', 'Space'],
  ['enter', 'Enter'],
  ['return', 'Enter'],
  ['tab', 'Tab'],
  ['escape', 'Esc'],
  ['esc', 'Esc'],
  ['backspace', 'Backspace'],
  ['delete', 'Delete'],
  ['del', 'Delete'],
  ['insert', 'Insert'],
  ['home', 'Home'],
  ['end', 'End'],
  ['pageup', 'Page Up'],
  ['pagedown', 'Page Down'],
  ['up', 'Up'],
  ['arrowup', 'Up'],
  ['down', 'Down'],
  ['arrowdown', 'Down'],
  ['left', 'Left'],
  ['arrowleft', 'Left'],
  ['right', 'Right'],
  ['arrowright', 'Right'],
  ['printscreen', 'Print'],
  ['print', 'Print'],
  ['minus', '-'],
  ['equal', '='],
  ['comma', ','],
  ['period', '.'],
  ['slash', '/'],
  ['semicolon', ';'],
  ['quote', "'"],
  ['bracketleft', '['],
  ['bracketright', ']'],
  ['backslash', '\\'],
  ['backquote', '`'],
]);

function keyLabel(part) {
  const lower = part.toLowerCase();
  if (MODIFIERS.has(lower)) return MODIFIERS.get(lower);
  if (KEYS.has(lower)) return KEYS.get(lower);
  let m = /^key([a-z])$/.exec(lower) ?? /^([a-z])$/.exec(lower);
  if (m) return m[1].toUpperCase();
  m = /^(?:digit)?([0-9])$/.exec(lower);
  if (m) return m[1];
  m = /^numpad([0-9])$/.exec(lower);
  if (m) return `Num ${m[1]}`;
  m = /^f([1-9][0-9]?)$/.exec(lower);
  if (m) return `F${m[1]}`;
  // A name we do not know is shown as it was written.
  return part;
}

/**
 * The hotkey text `accelerator` (as stored, e.g. "CmdOrCtrl+Shift+2") as it is
 * shown to the user ("Ctrl+Shift+2"). Parts are joined by "+" without blanks;
 * an empty or missing text gives "".
 */
export function formatHotkey(accelerator) {
  if (accelerator === null || accelerator === undefined) return '';
  const parts = String(accelerator)
    .split('+')
    .map((p) => p.trim());
  if (parts.every((p) => p === '')) return '';
  return parts.map((p) => (p === '' ? '' : keyLabel(p))).join('+');
}
