// Help window: seven sections, one shown at a time. The window is created
// hidden at program start and only hidden again when closed, so the section
// and scroll position of the last visit are still there when it is shown.
import {
  api,
  initLanguage,
  initTheme,
  setLanguage,
  applyTranslations,
  listen,
  renewNamesAfterLanguageSwitch,
} from '../shared/index.js';
import { closeOnEscape } from '../shared/escape-closes.js';

let links = [];
let sections = [];

function showHelpSection(id) {
  for (const section of sections) section.classList.toggle('active', section.id === id);
  for (const link of links) {
    const on = link.dataset.target === id;
    link.classList.toggle('active', on);
    if (on) link.setAttribute('aria-current', 'page');
    else link.removeAttribute('aria-current');
  }
  const main = document.querySelector('.help-main');
  if (main) main.scrollTop = 0;
  nameReadingArea();
}

// The reading area is the window's one scrolling region: it takes the focus
// (so the keyboard scrolls it) and is named by the heading of the section it
// shows, in the language shown.
function nameReadingArea() {
  const main = document.querySelector('.help-main');
  const heading = document.querySelector('.help-main .page.active h1');
  if (main && heading) main.setAttribute('aria-label', heading.textContent.trim());
  markDisclosures();
}

// The FAQ's questions are disclosures: the engine exposes a summary with no
// role, so each says it is a button that shows or hides its answer. The
// markup comes anew with each language.
function markDisclosures() {
  for (const details of document.querySelectorAll('.help-main details')) {
    const summary = details.querySelector(':scope > summary');
    if (!summary) continue;
    summary.setAttribute('role', 'button');
    summary.setAttribute('aria-expanded', String(details.open));
    if (details.dataset.disclosure !== 'marked') {
      details.dataset.disclosure = 'marked';
      details.addEventListener('toggle', () => summary.setAttribute('aria-expanded', String(details.open)));
    }
  }
}

initTheme();
initLanguage(api.getLanguage).then(nameReadingArea, nameReadingArea);
renewNamesAfterLanguageSwitch();

listen('velmora://language-changed', async (event) => {
  if (await setLanguage(event.payload)) {
    applyTranslations();
    nameReadingArea();
  }
}).catch((e) => console.error('event listen failed', String(e)));

// The back end opens the help window on a given section (the one that names
// the OCR language packages when a language is missing); only known
// sections are shown, anything else leaves the current one.
listen('velmora://show-help-section', (event) => {
  const id = typeof event.payload === 'string' ? event.payload : '';
  if (sections.some((section) => section.id === id)) showHelpSection(id);
}).catch((e) => console.error('event listen failed', String(e)));

closeOnEscape();
links = [...document.querySelectorAll('.help-nav .nav-item')];
sections = [...document.querySelectorAll('.help-main .page')];
const readingArea = document.querySelector('.help-main');
readingArea.tabIndex = 0;
nameReadingArea();
// Page Up and Page Down scroll the text wherever the focus is (the links
// included); the other scrolling keys work once the text has the focus.
document.addEventListener('keydown', (event) => {
  if (event.key !== 'PageDown' && event.key !== 'PageUp') return;
  if (readingArea.contains(event.target) || event.altKey || event.ctrlKey || event.metaKey) return;
  event.preventDefault();
  const step = Math.max(40, readingArea.clientHeight - 40);
  readingArea.scrollBy({ top: event.key === 'PageDown' ? step : -step });
});
// The links have no href (nothing to navigate to), so they are made
// reachable with Tab and usable with Enter and Space here.
for (const link of links) {
  // Opening a section takes the keyboard to its text, which the arrow keys,
  // Page Down and Space then scroll; Shift+Tab goes back to the links.
  const open = () => {
    const target = link.dataset.target;
    if (!target) return;
    showHelpSection(target);
    readingArea.focus({ preventScroll: true });
  };
  link.tabIndex = 0;
  link.setAttribute('role', 'link');
  if (link.classList.contains('active')) link.setAttribute('aria-current', 'page');
  link.addEventListener('click', open);
  link.addEventListener('keydown', (event) => {
    if (event.key !== 'Enter' && event.key !== ' ') return;
    event.preventDefault(); // Space would scroll the page
    open();
  });
}
