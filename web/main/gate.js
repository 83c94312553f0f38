// The PIN lock that covers the window at start when a PIN is set, and the first-run
// card. Both hold only their visibility; the texts the script puts in them are kept
// here so they can be set again after a language change re-translates the markup.

import { api, translate, formatHotkey } from "../shared/index.js";
import { errorText, focusGridStart } from "./page.js";
import { holdFocus, releaseFocus } from "./modal.js";

const $ = (id) => document.getElementById(id);

// What the lock's error line shows: nothing, the wrong-PIN text, or an error text.
let lockError = { kind: "none", text: "" };
// The region hotkey shown in the first-run card (as a Linux user reads it), once the
// settings answered.
let onboardingHotkey = null;


function renderLockError() {
  const line = $("app-lock-error");
  if (!line) return;
  if (lockError.kind === "wrong") line.textContent = translate("lock.wrongPin");
  else line.textContent = lockError.text;
}

function showLock() {
  const layer = $("app-lock");
  layer.hidden = false;
  // While locked, nothing behind the overlay can be reached with the keyboard.
  holdFocus(layer);
  $("app-lock-pin").focus();
}

function hideLock() {
  const held = $("app-lock").contains(document.activeElement);
  $("app-lock").hidden = true;
  // The field that had the focus is hidden: it goes to the first-run card when that
  // is waiting, and to the grid otherwise.
  releaseFocus($("app-lock"), () => ($("onboarding").hidden ? null : $("onboarding-start")));
  $("app-lock-pin").value = "";
  lockError = { kind: "none", text: "" };
  renderLockError();
  const start = $("onboarding-start");
  if (!$("onboarding").hidden && start) start.focus();
  else if (held || !document.activeElement || document.activeElement === document.body) focusGridStart();
}

async function unlock() {
  const field = $("app-lock-pin");
  let ok;
  try {
    ok = await api.verifyAppPin(field.value);
  } catch (e) {
    lockError = { kind: "error", text: errorText(e) };
    renderLockError();
    return; // the field keeps its text
  }
  if (ok === true) {
    hideLock();
    return;
  }
  lockError = { kind: "wrong", text: "" };
  renderLockError();
  field.value = "";
  field.focus();
}

export function wireLock() {
  $("app-lock-form").addEventListener("submit", (ev) => {
    ev.preventDefault();
    unlock();
  });
}

/** Start-up step 5: lock the page when a PIN is set; a failure leaves it unlocked. */
export async function checkLock() {
  let on = false;
  try {
    on = await api.appLockEnabled();
  } catch {
    return;
  }
  if (on === true) showLock();
}

function renderOnboardingHotkey() {
  const code = $("onboarding-hotkey");
  if (code && onboardingHotkey !== null) code.textContent = onboardingHotkey;
}

/** Start-up step 8: the first-run card until Get Started has been stored. */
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
  const card = $("onboarding");
  card.hidden = false;
  // Like the lock, the card keeps Tab and Enter from the controls behind it.
  holdFocus(card);
  const start = $("onboarding-start");
  start.addEventListener("click", () => {
    card.hidden = true;
    releaseFocus(card);
    focusGridStart();
    api.setOnboarded().catch(() => {}); // a failure brings the card back next start
  }, { once: true });
  if ($("app-lock").hidden) start.focus();
}

/** Texts the script set are put back after applyTranslations replaced them. */
export function reapplyGateTexts() {
  renderLockError();
  renderOnboardingHotkey();
}
