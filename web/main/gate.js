// The PIN lock that covers the window at start when a PIN is set, and the first-run
// card. Both hold only their visibility; the texts the script puts in them are kept
// here so they can be set again after a language change re-translates the markup.

import { api, formatHotkey, createPinLock } from '../shared/index.js';
import { focusGridStart } from './page.js';
import { holdFocus, releaseFocus } from './modal.js';

const $ = (id) => document.getElementById(id);

// The region hotkey shown in the first-run card (as a Linux user reads it), once the
// settings answered.
let onboardingHotkey = null;

// The PIN field had the focus and is gone; the grid is listed only after the unlock, so
// the focus goes to its first card once that is there.
let focusGridOnceListed = false;

const lock = createPinLock({
  // While locked, nothing behind the overlay can be reached with the keyboard.
  shown: (layer) => holdFocus(layer),
  hidden: (layer) => {
    releaseFocus(layer);
    const start = $('onboarding-start');
    if (!$('onboarding').hidden && start) start.focus();
    else if (focusIsLost()) focusGridOnceListed = true;
  },
});

// Nothing has the focus, or the hidden prompt still holds it (the engine may let it go
// only at its next layout).
function focusIsLost() {
  const active = document.activeElement;
  return !active || active === document.body || !!active.closest('#app-lock');
}

/** After the unlock: hands the focus to the grid's start if nothing else took it meanwhile. */
export function focusGridAfterUnlock() {
  if (!focusGridOnceListed) return;
  focusGridOnceListed = false;
  if (focusIsLost()) focusGridStart();
}

export function wireLock() {
  lock.wire();
}

/**
 * Locks the page when a PIN is set and not yet given in this run.
 * `opened` runs once the library may be shown: at once when there is no lock (a failed
 * check leaves the page unlocked), otherwise after the right PIN. `locked`: the promise
 * of the lock's state when the page has asked for it already.
 */
export function checkLock(opened, locked) {
  return lock.check(opened, locked);
}

function renderOnboardingHotkey() {
  const code = $('onboarding-hotkey');
  if (code && onboardingHotkey !== null) code.textContent = onboardingHotkey;
}

/** Shows the first-run card, when the library opens, until Get Started has been stored. */
export async function checkOnboarding() {
  let settings;
  try {
    settings = await api.getSettings();
  } catch {
    return;
  }
  if (!settings || settings.onboarded === true) return;
  onboardingHotkey = formatHotkey(settings.region_hotkey);
  renderOnboardingHotkey();
  const card = $('onboarding');
  card.hidden = false;
  // Like the lock, the card keeps Tab and Enter from the controls behind it.
  holdFocus(card);
  const start = $('onboarding-start');
  start.addEventListener(
    'click',
    () => {
      card.hidden = true;
      releaseFocus(card);
      focusGridStart();
      api.setOnboarded().catch(() => {}); // a failure brings the card back next start
    },
    { once: true },
  );
  if ($('app-lock').hidden) start.focus();
}

/** Texts the script set are put back after applyTranslations replaced them. */
export function reapplyGateTexts() {
  lock.render();
  renderOnboardingHotkey();
}
