// Help window: seven sections, one shown at a time. The window is created
// hidden at program start and only hidden again when closed, so the section
// and scroll position of the last visit are still there when it is shown.
import { api, initLanguage, initTheme, setLanguage, applyTranslations, listen } from '../shared/index.js';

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
}

initTheme();
initLanguage(api.getLanguage);

listen('velmora://language-changed', async (event) => {
  if (await setLanguage(event.payload)) applyTranslations();
}).catch((e) => console.error('event listen failed', String(e)));

// The back end opens the help window on a given section (the one that names
// the OCR language packages when a language is missing); only known
// sections are shown, anything else leaves the current one.
listen('velmora://show-help-section', (event) => {
  const id = typeof event.payload === 'string' ? event.payload : '';
  if (sections.some((section) => section.id === id)) showHelpSection(id);
}).catch((e) => console.error('event listen failed', String(e)));

links = [...document.querySelectorAll('.help-nav .nav-item')];
sections = [...document.querySelectorAll('.help-main .page')];
// The links have no href (nothing to navigate to), so they are made
// reachable with Tab and usable with Enter and Space here.
for (const link of links) {
  const open = () => {
    const target = link.dataset.target;
    if (target) showHelpSection(target);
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
