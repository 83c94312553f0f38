// Help page (filled by the help page's own work).
import { api, initTheme, initLanguage } from '../shared/index.js';

initTheme();
initLanguage(api.getLanguage);
