// TRANSLATIONS: one table per language code of LANGUAGES. Every page loads
// all of them with the shared chunk; nothing is fetched later.
import en from './en.js';
import ja from './ja.js';
import de from './de.js';
import fr from './fr.js';
import zhCN from './zh-CN.js';
import zhTW from './zh-TW.js';
import ko from './ko.js';
import es from './es.js';
import ptBR from './pt-BR.js';
import it from './it.js';
import ru from './ru.js';
import nl from './nl.js';
import pl from './pl.js';
import id from './id.js';
import vi from './vi.js';
import tr from './tr.js';
import uk from './uk.js';

export const TRANSLATIONS = {
  en,
  ja,
  'zh-CN': zhCN,
  'zh-TW': zhTW,
  ko,
  de,
  fr,
  es,
  'pt-BR': ptBR,
  ru,
  pl,
  tr,
  vi,
  id,
  it,
  nl,
  uk,
};
