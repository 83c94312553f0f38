// The Ukrainian table: the same keys, placeholders and markup as the English one.

export default {
  // ---- help
  'help.documentTitle': 'Довідка velmora',
  'help.nav.aria': 'Зміст довідки',
  'help.nav.data': 'Дані та зберігання',
  'help.nav.faq': 'Часті запитання',
  'help.nav.features': 'Можливості',
  'help.nav.mcp': 'Сервер MCP',
  'help.nav.organize': 'Пошук і впорядкування',
  'help.nav.shortcuts': 'Комбінації клавіш',
  'help.nav.usage': 'Початок роботи / Використання',
  'help.page.data': `<h1>Дані та зберігання</h1>
<p class="lead">Бібліотека зберігається в теці <code>velmora</code> у вашій теці «Зображення» і створюється під час першого запуску. Тека «Зображення» — це та, яку задає ваше стільничне середовище (<code>XDG_PICTURES_DIR</code> у <code>user-dirs.dirs</code>), а якщо її не задано — <code>~/Pictures</code>; в українськомовному середовищі бібліотека тому зазвичай лежить у <code>~/Зображення/velmora</code>. Якщо задано <code>$VELMORA_DATA_DIR</code>, натомість використовується ця тека; лише без домашньої теки (змінну <code>$HOME</code> не задано) бібліотека зберігається в <code>$XDG_DATA_HOME/com.velmora.app</code>.</p>
<pre><code>~/Зображення/velmora/
  db.sqlite
  data/
    YYYY/MM/ab/
      ab12…ef.webp   зображення
      ab12…ef.json   супровідний файл
    thumbs/
  exports/
    1767225600/</code></pre>
<p class="dim">Тека під <code>YYYY/MM/</code> названа за першими двома символами SHA-256 зображення, а кожен файл — за повним SHA-256. Кожен експорт отримує власну теку, названу за його часом Unix.</p>
<ul>
<li>Зображення залишаються на цьому комп’ютері й ніколи не надсилаються мережею; єдиний доступ до мережі — перевірка оновлень.</li>
<li>Якщо <code>db.sqlite</code> пошкоджено, файл відкладається, створюється заново й перебудовується із зображень і супровідних файлів.</li>
<li>Розділ «Дані» в налаштуваннях відкриває теку у файловому менеджері.</li>
<li>Експорт налаштувань не містить PIN-коду блокування застосунку.</li>
<li>Резервне копіювання створює узгоджену копію бази даних за допомогою VACUUM INTO і копіює <code>data/</code> у вибрану вами теку.</li>
<li>Відновлення перевіряє резервну копію, перезапускає програму й замінює дані ще до відкриття бази даних.</li>
</ul>`,
  'help.page.faq': `<h1>Часті запитання</h1>
<details open>
<summary>Пошук японського тексту нічого не знаходить</summary>
<p>Установіть японські мовні дані Tesseract (у Debian і Ubuntu: <code>sudo apt install tesseract-ocr-jpn</code>) і залиште <code>ja-JP</code> серед мов OCR у налаштуваннях. Потім у розділі налаштувань «Імпорт і обслуговування» повторно запустіть OCR для знімків із помилкою OCR і тих, що очікують.</p>
</details>
<details>
<summary>Після закриття вікна програма не завершує роботу</summary>
<p>Типово velmora продовжує працювати в системному лотку. Щоб вийти, виберіть «Вийти» в меню системного лотка або вимкніть фоновий режим у налаштуваннях.</p>
</details>
<details>
<summary>Де мої зображення? Чи вивантажуються вони?</summary>
<p>Вони зберігаються локально в теці <code>velmora</code> у теці «Зображення» (зазвичай <code>~/Зображення/velmora</code>) і ніколи не вивантажуються. Якщо хочете їх синхронізувати, помістіть теку даних у синхронізовану теку (Nextcloud, Dropbox, Syncthing) і вкажіть її в <code>$VELMORA_DATA_DIR</code>.</p>
</details>
<details>
<summary>У яких системах працює програма?</summary>
<p>На стільницях Linux із сеансом X11. У сеансах Wayland знімки екрана не підтримуються. Розпізнавання тексту використовує лише мовні дані Tesseract, установлені на комп’ютері.</p>
</details>`,
  'help.page.features': `<h1>Можливості</h1>
<h2>Знімки</h2>
<ul>
<li>Знімок області, усього екрана, переднього вікна та знімок із затримкою 3 або 5 секунд</li>
<li>Імпорт перетягуванням і з буфера обміну</li>
<li>Зберігання у WebP без втрат з усуненням дублікатів за SHA-256: те саме зображення ніколи не зберігається двічі</li>
<li>Кілька моніторів; виділення враховує масштаб кожного монітора</li>
</ul>
<h2>OCR і пошук</h2>
<ul>
<li>Фонове OCR, повністю без мережі (Tesseract); малі зображення перед розпізнаванням збільшуються вдвічі</li>
<li>Нормалізація NFKC і вилучення пробілів між японськими символами</li>
<li>Повнотекстовий пошук SQLite FTS5 з триграмним токенізатором, пошук LIKE для слів, коротших за три символи, і підсвічування збігів</li>
<li>Фільтри за застосунком і датою</li>
<li>Оператори <code>-exclude</code>, <code>app:</code> і <code>"точна фраза"</code>; звичайні слова поєднуються через AND</li>
<li>Глобальна комбінація клавіш для пошуку — <span class="kbd">Ctrl</span>+<span class="kbd">Shift</span>+<span class="kbd">F</span>, якщо ви її не зміните</li>
</ul>
<h2>Бібліотека й редагування</h2>
<ul>
<li>Швидкі мініатюри, нескінченне прокручування, спочатку нові або спочатку старі</li>
<li>Мітки, обране й групові дії</li>
<li>Керування з клавіатури клавішами зі стрілками, <span class="kbd">Enter</span> і <span class="kbd">Delete</span></li>
<li>Дії в переглядачі: копіювати, копіювати текст, показати у файловому менеджері, повторити OCR, приховати особисті дані, перейменувати, експортувати</li>
<li>Редактор приміток зі стрілками, прямокутниками, мозаїкою й текстом</li>
</ul>
<h2>Фоновий режим, налаштування й дані</h2>
<ul>
<li>Працює в системному лотку й може запускатися під час входу в систему</li>
<li>Налаштування комбінацій клавіш, мов OCR, зберігання й оновлень</li>
<li>Імпорт теки, статистика OCR, повторне OCR і перебудова з диска</li>
<li>Коротке знайомство під час першого запуску, експорт та імпорт налаштувань у JSON, резервне копіювання й відновлення бібліотеки</li>
</ul>`,
  'help.page.mcp': `<h1>Сервер MCP</h1>
<p class="lead">Сервер MCP <code>velmora-mcp</code> дає змогу зовнішнім агентам ШІ, як-от Claude і Codex, шукати й отримувати ваші знімки, а також робити, видаляти й імпортувати їх. Він використовує ту саму базу даних, що й застосунок: <code>db.sqlite</code> у теці бібліотеки (зазвичай <code>~/Зображення/velmora/db.sqlite</code>).</p>
<h2>Інструменти</h2>
<table class="kv">
<tr><td><code>search_screenshots</code></td><td>Пошук у тексті OCR, вікні, застосунку й URL, з фільтрами за застосунком і датою</td></tr>
<tr><td><code>get_capture_text</code></td><td>Текст OCR і метадані одного знімка</td></tr>
<tr><td><code>hit_lines</code></td><td>Де в зображенні розташоване шукане слово, у вигляді рамок</td></tr>
<tr><td><code>list_recent</code> / <code>list_apps</code></td><td>Останні знімки; записані назви застосунків</td></tr>
<tr><td><code>ocr_stats</code></td><td>Підсумки OCR за станом</td></tr>
<tr><td><code>capture_fullscreen</code> / <code>import_folder</code></td><td>Зробити знімок екрана або імпортувати теку, потім OCR та індексування</td></tr>
<tr><td><code>reocr_capture</code> / <code>reocr_failed</code></td><td>Повторити OCR для одного знімка або для всіх знімків із помилкою OCR і тих, що очікують</td></tr>
<tr><td><code>reindex_from_disk</code></td><td>Перебудувати базу даних із супровідних файлів JSON</td></tr>
<tr><td><code>delete_capture</code></td><td>Перемістити знімок у кошик</td></tr>
</table>
<h2>Налаштування клієнта</h2>
<p>Codex, у <code>~/.codex/config.toml</code>:</p>
<pre><code>[mcp_servers.velmora]
command = "/path/to/velmora-mcp"
# env = { VELMORA_DATA_DIR = "/home/you/Pictures/velmora" }</code></pre>
<p>Клієнти, що читають файл JSON зі списком серверів (наприклад, файл <code>.mcp.json</code> проєкту):</p>
<pre><code>{
  "mcpServers": {
    "velmora": { "command": "/path/to/velmora-mcp" }
  }
}</code></pre>
<p class="dim">Програма називається <code>velmora-mcp</code>; укажіть повний шлях до неї або просто <code>velmora-mcp</code>, якщо вона є у вашому PATH. Обмін даними відбувається через стандартні ввід і вивід за допомогою JSON-RPC 2.0 з розділенням повідомлень символом нового рядка, версія MCP 2024-11-05; подробиці — у README.</p>`,
  'help.page.organize': `<h1>Пошук і впорядкування</h1>
<h2>Оператори пошуку</h2>
<table class="kv">
<tr><td><code>-exclude</code></td><td>Вилучає результати, що містять це слово.</td></tr>
<tr><td><code>app:НазваЗастосунку</code></td><td>Залишає один застосунок. Назву з пробілами візьміть у лапки: <code>app:"мій застосунок"</code>.</td></tr>
<tr><td><code>"точна фраза"</code></td><td>Шукає слова як одну фразу.</td></tr>
</table>
<p>Слова без оператора поєднуються через AND, а оператори можна комбінувати: <code>рахунок -чернетка app:firefox</code>.</p>
<h2>Мітки, обране й групові дії</h2>
<ul>
<li>Додавайте й вилучайте мітки та фільтруйте список за міткою.</li>
<li>Вмикайте й вимикайте позначку обраного ★ і показуйте лише обране.</li>
<li>Виберіть кілька знімків і разом додайте їх до обраного, позначте міткою або видаліть.</li>
</ul>
<h2>Кошик і термін зберігання</h2>
<p>Видалені знімки спершу потрапляють у кошик, де їх можна відновити або видалити остаточно. Остаточне видалення прибирає зображення, його текст OCR і записи пошукового індексу, мітки, супровідний файл і мініатюру, і його не можна скасувати.</p>
<p><code>trash_retention_days</code> видаляє прострочені елементи кошика під час запуску; 0 вимикає це.</p>`,
  'help.page.shortcuts': `<h1>Комбінації клавіш</h1>
<table class="kv">
<tr><td><span class="kbd">Ctrl</span>+<span class="kbd">Shift</span>+<span class="kbd">2</span></td><td>Починає знімок області (можна змінити).</td></tr>
<tr><td><span class="kbd">Ctrl</span>+<span class="kbd">Shift</span>+<span class="kbd">F</span></td><td>Виводить головне вікно на передній план і ставить фокус у поле пошуку (типово; можна змінити).</td></tr>
<tr><td><span class="kbd">←</span> <span class="kbd">→</span> <span class="kbd">↑</span> <span class="kbd">↓</span></td><td>Переміщення списком.</td></tr>
<tr><td><span class="kbd">Enter</span></td><td>Відкриває переглядач.</td></tr>
<tr><td><span class="kbd">Delete</span></td><td>Переміщує в кошик.</td></tr>
<tr><td><span class="kbd">Esc</span></td><td>Скасовує вибір області або закриває переглядач.</td></tr>
<tr><td>Перетягування</td><td>Вибирає область або малює примітки в редакторі.</td></tr>
</table>
<p class="dim">Комбінації клавіш для знімків змінюються в розділі налаштувань «Знімки». Глобальні комбінації клавіш працюють у сеансах X11.</p>`,
  'help.page.start': `<h1>Початок роботи / Використання</h1>
<p class="lead">velmora — це повністю локальний архів ваших знімків екрана: усе, що ви знімаєте, можна знайти знову. Зображення ніколи не залишають цей комп’ютер, а розпізнавання тексту (OCR) працює повністю без мережі, тож текст кожного знімка стає доступним для пошуку.</p>
<h2>1. Знімок</h2>
<ul>
<li><b>Область</b>: натисніть <span class="kbd">Ctrl</span>+<span class="kbd">Shift</span>+<span class="kbd">2</span> або кнопку <b>Знімок області</b>, а потім виділіть потрібну ділянку перетягуванням.</li>
<li><b>Увесь екран</b>: увесь основний монітор.</li>
<li><b>Вікно</b>: вікно на передньому плані.</li>
<li><b>Із затримкою</b>: знімок усього екрана після зворотного відліку 3 або 5 секунд.</li>
<li><b>Імпорт</b>: перетягніть файли зображень або теки в головне вікно чи імпортуйте зображення з буфера обміну.</li>
</ul>
<p>Кожен знімок зберігається на цьому комп’ютері й одразу копіюється в буфер обміну.</p>
<h2>2. Пошук</h2>
<p>Поле пошуку шукає в тексті OCR, заголовку вікна, назві застосунку та URL; переглядач підсвічує місця збігу. Звужуйте список фільтрами застосунків і діапазоном дат і використовуйте оператори <code>-exclude</code>, <code>app:НазваЗастосунку</code> та <code>"точна фраза"</code>.</p>
<h2>3. Переглядач</h2>
<p>Клацніть мініатюру, щоб відкрити її. Там можна скопіювати зображення, скопіювати текст OCR, показати файл у файловому менеджері, повторити OCR, відредагувати знімок або перемістити його в кошик.</p>
<div class="tip"><b>Японське OCR</b>: текст розпізнає Tesseract за допомогою мовних даних, установлених на цьому комп’ютері. Якщо японський текст не розпізнається, перевірте мови OCR у налаштуваннях і встановіть японські мовні дані (пакет <code>tesseract-ocr-jpn</code>; для англійської — <code>tesseract-ocr-eng</code>), а потім повторно запустіть OCR для знімків із помилкою OCR і тих, що очікують, у розділі налаштувань «Імпорт і обслуговування».</div>`,
  'help.title': 'Довідка velmora',
  // ---- /help

  // ---- settings
  'settings.appLock.clear': 'Вимкнути блокування',
  'settings.appLock.currentState': 'Поточний стан:',
  'settings.appLock.heading': 'Блокування застосунку',
  'settings.appLock.set': 'Установити PIN-код',
  'settings.backedUp': 'Резервну копію створено: {path}',
  'settings.backedUpNotOpened': 'Резервну копію створено: {path}; теку відкрити не вдалося: {error}',
  'settings.backup.export': 'Експортувати',
  'settings.backup.heading': 'Резервне копіювання',
  'settings.backup.insideLibrary': 'Виберіть місце для резервної копії поза бібліотекою.',
  'settings.backup.import': 'Імпортувати',
  'settings.backup.library': 'Створити копію',
  'settings.backup.libraryHint':
    'Копіює базу даних і всі зображення у вибрану вами теку. Відновлення замінює поточну бібліотеку й перезапускає застосунок.',
  'settings.backup.libraryLabel': 'Бібліотека',
  'settings.backup.restore': 'Відновити',
  'settings.backup.settingsHint':
    'Зберігає ці налаштування у файл JSON або завантажує їх із нього. PIN-код блокування застосунку не включається.',
  'settings.backup.settingsLabel': 'Файл налаштувань',
  'settings.capture.heading': 'Знімки',
  'settings.data.folder': 'Тека даних',
  'settings.data.folderHint':
    'Зображення й база даних зберігаються в теці velmora у теці «Зображення», зазвичай ~/Зображення/velmora (або в $VELMORA_DATA_DIR, якщо задано).',
  'settings.data.heading': 'Дані',
  'settings.data.openFolder': 'Відкрити теку',
  'settings.documentTitle': 'Налаштування velmora',
  'settings.exported': 'Експортовано: {path}',
  'settings.hotkey.hint':
    'Приклади: <code>CmdOrCtrl+Shift+2</code> / <code>Alt+S</code>. Модифікатор і клавіша; F1–F24 і Print працюють і самі по собі.',
  'settings.hotkey.label': 'Комбінація клавіш для знімка області',
  'settings.import.done':
    'Готово: додано {imported} / дублікатів {skipped} / з помилкою {failed} (усього {total_files})',
  'settings.import.enterPath': 'Введіть шлях до теки',
  'settings.import.placeholder': '/home/user/Зображення/Знімки екрана',
  'settings.import.progress': 'Імпорт: {done} / {total}',
  'settings.import.queued': {
    one: 'Імпорт {n} елемента',
    few: 'Імпорт {n} елементів',
    many: 'Імпорт {n} елементів',
    other: 'Імпорт {n} елемента',
  },
  'settings.import.run': 'Імпортувати',
  'settings.import.startFailed': 'Не вдалося почати імпорт: {error}',
  'settings.imported': 'Налаштування імпортовано',
  'settings.language.heading': 'Мова',
  'settings.language.hint':
    'Одразу змінює мову всіх вікон; «Зберегти й застосувати» залишає її для наступного запуску.',
  'settings.language.label': 'Мова інтерфейсу',
  'settings.lock.currentPin': 'Введіть поточний PIN-код',
  'settings.lock.disabled': 'Блокування застосунку вимкнено',
  'settings.lock.pinSet': 'PIN-код установлено',
  'settings.maintenance.description':
    'Імпортуйте теку із зображеннями, стежте за розпізнаванням тексту й відновлюйте бібліотеку.',
  'settings.maintenance.heading': 'Імпорт і обслуговування',
  'settings.ocr.hint': 'Через кому, перша мова має перевагу. Приклад: <code>ja-JP,en-US</code>',
  'settings.ocr.label': 'Мови розпізнавання',
  'settings.privacy.excludedApps': 'Виключені застосунки (одна назва в рядку)',
  'settings.privacy.excludedAppsHint':
    'Нічого не зберігається, поки один із цих застосунків на передньому плані. Назви порівнюються без урахування регістру.',
  'settings.privacy.heading': 'Конфіденційність',
  'settings.reindex.done': {
    one: 'Перебудовано з диска {n} елемент',
    few: 'Перебудовано з диска {n} елементи',
    many: 'Перебудовано з диска {n} елементів',
    other: 'Перебудовано з диска {n} елемента',
  },
  'settings.reindex.failed': 'Не вдалося перебудувати з диска: {error}',
  'settings.reindex.run': 'Перебудувати з диска',
  'settings.reocr.failed': 'Не вдалося запустити OCR: {error}',
  'settings.reocr.queued': {
    one: 'Повторне OCR для {n} елемента',
    few: 'Повторне OCR для {n} елементів',
    many: 'Повторне OCR для {n} елементів',
    other: 'Повторне OCR для {n} елемента',
  },
  'settings.reocr.run': 'Повторити OCR (з помилкою та в черзі)',
  'settings.resident.autostart': 'Запускати під час входу в систему',
  'settings.resident.autostartHint': 'Запускає velmora у фоновому режимі, коли ви входите в систему.',
  'settings.resident.closeToTray': 'Після закриття працювати в системному лотку',
  'settings.resident.closeToTrayHint':
    'Після закриття velmora продовжує працювати в системному лотку. Щоб вийти повністю, виберіть «Вийти» в меню системного лотка.',
  'settings.resident.heading': 'Фоновий режим',
  'settings.restore.confirm': 'Замінити поточну бібліотеку цією резервною копією? Застосунок буде перезапущено.',
  'settings.restore.confirmNamed':
    'Замінити поточну бібліотеку резервною копією з {path}? Застосунок буде перезапущено.',
  'settings.restore.insideLibrary': 'Виберіть для відновлення резервну копію поза бібліотекою.',
  'settings.restore.notABackup': 'Це не тека резервної копії (потрібні db.sqlite і data/).',
  'settings.restore.restoring': 'Бібліотека відновлюється з {path}… Потім застосунок перезапуститься.',
  'settings.save': 'Зберегти й застосувати',
  'settings.hotkey.refusedUnparsable': 'Не збережено: «{hotkey}» — не комбінація клавіш. Інші налаштування збережено.',
  'settings.hotkey.refusedUnavailable':
    'Не збережено: не вдалося зареєструвати «{hotkey}»; можливо, його займає інша програма. Інші налаштування збережено.',
  'settings.hotkey.inactive': 'Під час запуску не вдалося зареєструвати «{stored}»; замість нього діє {active}.',
  'settings.hotkey.noneActive': 'Під час запуску не вдалося зареєструвати «{stored}»; зараз ця комбінація не працює.',
  'settings.ocr.missing': 'Для {langs} не встановлено даних розпізнавання; ці мови не читаються.',
  'settings.savedExcept': 'Збережено, крім позначеного вище.',
  'settings.import.failedTitle': 'Не імпортовано:',
  'settings.saved': 'Збережено',
  'settings.savedPurged': {
    one: 'Збережено (автоматично видалено {n} елемент)',
    few: 'Збережено (автоматично видалено {n} елементи)',
    many: 'Збережено (автоматично видалено {n} елементів)',
    other: 'Збережено (автоматично видалено {n} елемента)',
  },
  'settings.searchHotkey.hint':
    'Відкриває головне вікно й ставить фокус у поле пошуку. Приклад: <code>CommandOrControl+Shift+F</code>',
  'settings.searchHotkey.label': 'Комбінація клавіш для пошуку',
  'settings.stats.done': 'Готово',
  'settings.stats.failed': 'Не вдалося отримати статистику: {error}',
  'settings.stats.failedLabel': 'З помилкою',
  'settings.stats.failureRate': 'Частка помилок',
  'settings.stats.pending': 'Очікують',
  'settings.stats.refresh': 'Оновити статистику',
  'settings.stats.total': 'Усього',
  'settings.status.checking': 'Перевірка…',
  'settings.theme.dark': 'Темна',
  'settings.theme.heading': 'Вигляд',
  'settings.theme.hint': 'Одразу застосовується до всіх вікон.',
  'settings.theme.label': 'Тема',
  'settings.theme.light': 'Світла',
  'settings.title': 'Налаштування',
  'settings.trashRetention.hint':
    'Знімки, що лежать у кошику довше за цей термін, остаточно видаляються під час запуску.',
  'settings.trashRetention.label': 'Автоматично очищати кошик через (днів); 0 вимикає',
  'settings.update.check': 'Перевірити оновлення',
  'settings.update.checking': 'Перевірка…',
  'settings.update.downloading': 'Завантаження версії {version}…',
  'settings.update.failed': 'Не вдалося перевірити оновлення: {error}',
  'settings.update.heading': 'Оновлення',
  'settings.update.hint':
    'Оновлення встановлюється, лише якщо його підпис правильний; після цього застосунок перезапускається.',
  'settings.update.latest': 'У вас остання версія',
  'settings.update.restarting': 'Оновлення встановлено. Перезапуск…',
  'settings.update.version': 'Версія',
  // ---- /settings

  // ---- overlay
  'overlay.keys': 'Стрілки переміщують, Shift+стрілки змінюють розмір, Enter робить знімок',
  'overlay.instructions': 'Перетягніть, щоб вибрати область · Esc — скасувати',
  'overlay.windowName': 'velmora — Вибір області',
  // ---- /overlay

  // ---- common
  'common.clear': 'Скинути',
  'common.close': 'Закрити',
  'common.copy': 'Копіювати',
  'common.delete': 'Видалити',
  'common.disabled': 'Вимкнено',
  'common.enabled': 'Увімкнено',
  'common.help': 'Довідка',
  'common.loadFailed': 'Не вдалося завантажити: {error}',
  'common.save': 'Зберегти',
  'common.text': 'Текст',
  // ---- /common

  // ---- annotate
  'annotate.actionFailed': 'Не вдалося виконати дію «{action}»: {error}',
  'annotate.color': 'Колір',
  'annotate.colorAria': 'Колір примітки',
  'annotate.confirmDiscard': 'Скасувати незбережений малюнок і перейти до пошуку?',
  'annotate.copied': 'Скопійовано в буфер обміну',
  'annotate.dialog': 'Редактор приміток',
  'annotate.error.createPng': 'Не вдалося створити PNG',
  'annotate.error.loadImage': 'Не вдалося завантажити зображення',
  'annotate.loadFailed': 'Не вдалося завантажити: {error}',
  'annotate.loading': 'Завантаження зображення…',
  'annotate.promptText': 'Текст для додавання',
  'annotate.tool.arrow': 'Стрілка',
  'annotate.tool.mosaic': 'Мозаїка',
  'annotate.tool.rect': 'Прямокутник',
  'annotate.tool.text': 'Текст',
  'annotate.undo': 'Скасувати',
  'annotate.added': 'Додано: {shape}',
  'annotate.canvas': 'Зображення для малювання',
  'annotate.dropped': 'Фігуру скасовано',
  'annotate.keyed.arrow': 'Від {x0}, {y0} до {x1}, {y1}',
  'annotate.keyed.box': '{w} × {h} у точці {x}, {y}',
  'annotate.keyed.point': 'Текст у точці {x}, {y}',
  'annotate.keys': 'Стрілки ставлять і рухають фігуру, Shift+стрілки рухають її кінець, Enter додає її, Esc скасовує',
  'annotate.nothingToUndo': 'Нічого скасовувати',
  'annotate.removed': 'Вилучено: {shape}',
  // ---- /annotate

  // ---- lock
  'lock.instructions': 'Введіть PIN-код, щоб розблокувати.',
  'lock.title': 'velmora заблоковано',
  'lock.unlock': 'Розблокувати',
  'lock.wait': 'Забагато неправильних PIN-кодів. Спробуйте ще раз через {n} с.',
  'lock.wrongPin': 'Неправильний PIN-код',
  // ---- /lock

  // ---- bulk
  'bulk.clear': 'Зняти виділення',
  'bulk.confirmDelete': {
    one: 'Видалити {n} елемент?',
    few: 'Видалити {n} елементи?',
    many: 'Видалити {n} елементів?',
    other: 'Видалити {n} елемента?',
  },
  'bulk.exportPdf': 'Експорт (PDF)',
  'bulk.exportPng': 'Експорт (PNG)',
  'bulk.exportText': 'Експорт (текст)',
  'bulk.favorite': 'До обраного',
  'bulk.none': 'Вибрано: 0',
  'bulk.select': 'Вибрати',
  'bulk.selected': 'Вибрано: {n}',
  'bulk.tag': 'Додати мітку',
  // ---- /bulk

  // ---- trash
  'trash.confirmEmpty': 'Очистити кошик? Цю дію не можна скасувати.',
  'trash.confirmPurge': 'Остаточно видалити це зображення? Цю дію не можна скасувати.',
  'trash.empty': 'Очистити кошик',
  'trash.purge': 'Видалити остаточно',
  'trash.restore': 'Відновити',
  'trash.title': 'Кошик',
  'trash.withCount': 'Кошик ({n})',
  // ---- /trash

  // ---- capture
  'capture.confirmDelete': 'Видалити це зображення?',
  'capture.ocrFailed': 'Помилка OCR',
  'capture.ocrPending': 'Очікує OCR',
  'capture.untitled': '(Без назви)',
  // ---- /capture

  // ---- toast
  'toast.annotated': 'Зображення з примітками збережено',
  'toast.captureCountdown': {
    one: 'Знімок через {n} секунду…',
    few: 'Знімок через {n} секунди…',
    many: 'Знімок через {n} секунд…',
    other: 'Знімок через {n} секунди…',
  },
  'toast.captureFailed': 'Не вдалося зробити знімок: {error}',
  'toast.copied': 'Скопійовано в буфер обміну',
  'toast.copyFailed': 'Не вдалося скопіювати: {error}',
  'toast.delayedCaptureFailed': 'Не вдалося зробити знімок із затримкою: {error}',
  'toast.deleteFailed': 'Не вдалося видалити: {error}',
  'toast.deleted': 'Переміщено в кошик',
  'toast.exportFailed': 'Не вдалося експортувати: {error}',
  'toast.exportNoText': 'Не вдалося експортувати: жоден із цих знімків ще не має розпізнаного тексту.',
  'toast.exportedNotOpened': 'Експортовано до {path}; теку відкрити не вдалося: {error}',
  'toast.captureExcluded': 'Знімок не зроблено: цю програму виключено в налаштуваннях.',
  'toast.importFailedFiles': 'Не імпортовано: {files}',
  'toast.exported': 'Експортовано: {path}',
  'toast.favoriteFailed': 'Не вдалося оновити обране: {error}',
  'toast.importFailed': 'Не вдалося імпортувати: {error}',
  'toast.imported': 'Імпортовано {done} з {total}',
  'toast.importing': {
    one: 'Імпорт {n} елемента',
    few: 'Імпорт {n} елементів',
    many: 'Імпорт {n} елементів',
    other: 'Імпорт {n} елемента',
  },
  'toast.masked': 'Копію з прихованими даними збережено',
  'toast.ocrCopied': 'Текст OCR скопійовано',
  'toast.purgeFailed': 'Не вдалося видалити остаточно: {error}',
  'toast.purged': 'Видалено остаточно',
  'toast.purgedCount': {
    one: 'Остаточно видалено {n} елемент',
    few: 'Остаточно видалено {n} елементи',
    many: 'Остаточно видалено {n} елементів',
    other: 'Остаточно видалено {n} елемента',
  },
  'toast.renameFailed': 'Не вдалося перейменувати: {error}',
  'toast.renamed': 'Перейменовано',
  'toast.reocrFailed': 'Помилка OCR: {error}',
  'toast.reocrStarted': 'OCR запущено повторно',
  'toast.restored': 'Відновлено',
  'toast.restoring': 'Відновлення бібліотеки…',
  'toast.restoringCount': 'Відновлення бібліотеки… {done}/{total}',
  'toast.rebuilding': 'Бібліотека відбудовується з файлів…',
  'toast.rebuildingCount': 'Бібліотека відбудовується з файлів… {done}/{total}',
  'toast.indexing': 'Підготовка пошуку…',
  'toast.indexingCount': 'Підготовка пошуку… {done}/{total}',
  'toast.revealFailed': 'Не вдалося показати файл: {error}',
  'toast.searchFailed': 'Помилка пошуку: {error}',
  'toast.tagFailed': 'Не вдалося додати мітку: {error}',
  'toast.tagsFailed': 'Не вдалося отримати мітки: {error}',
  'toast.updateAvailable': 'Доступна версія {version} (установіть її в розділі «Налаштування → Оновлення»)',
  // ---- /toast

  // ---- filters
  'grid.aria': 'Знімки',
  'filters.all': 'Усі',
  'filters.allTags': 'Мітки: усі',
  'filters.aria': 'Фільтри',
  'filters.favorites': '★ Обране',
  // ---- /filters

  // ---- tags
  'tags.add': '＋ Мітка',
  'tags.prompt': 'Введіть назву мітки',
  'tags.removeAria': 'Вилучити мітку {name}',
  'tags.added': 'Мітку «{name}» додано',
  'tags.addedTo': 'Мітку «{name}» додано до {count}',
  'tags.addedToCount': { one: '{n} знімка', few: '{n} знімків', many: '{n} знімків', other: '{n} знімка' },
  'tags.removed': 'Мітку «{name}» вилучено',
  // ---- /tags

  // ---- favorite
  'favorite.add': 'Додати до обраного',
  'favorite.remove': 'Вилучити з обраного',
  // ---- /favorite

  // ---- viewer
  'viewer.copyText': 'Копіювати текст',
  'viewer.edit': 'Редагувати',
  'viewer.export': 'Експортувати',
  'viewer.mask': 'Приховати особисті дані',
  'viewer.ocrDone': 'Текст розпізнано',
  'viewer.ocrNone': 'Текст не розпізнано',
  'viewer.ocrText': 'Розпізнаний текст',
  'viewer.rename': 'Перейменувати',
  'viewer.renamePrompt': 'Нова назва (залиште порожнім, щоб вилучити її)',
  'viewer.reocr': 'Повторити OCR',
  'viewer.reveal': 'Показати у файловому менеджері',
  // ---- /viewer

  // ---- titlebar
  'titlebar.closeQuit': 'Закрити (завершує velmora)',
  'titlebar.closeTitle': 'Закрити (згорнути в системний лоток)',
  'titlebar.maximize': 'Розгорнути',
  'titlebar.minimize': 'Згорнути',
  'titlebar.theme': 'Змінити тему',
  // ---- /titlebar

  // ---- search
  'search.aria': 'Пошук знімків',
  'search.found': {
    one: 'Знайдено {n} знімок',
    few: 'Знайдено {n} знімки',
    many: 'Знайдено {n} знімків',
    other: 'Знайдено {n} знімка',
  },
  'search.foundMore': 'Знайдено щонайменше {n} знімків',
  'search.none': 'Відповідних знімків немає',
  'search.placeholder': 'Пошук знімків…',
  'search.syntax': '-exclude  app:НазваЗастосунку  "точна фраза"',
  // ---- /search

  // ---- topbar
  'topbar.captureRegion': 'Знімок області',
  'topbar.clipboard': 'Буфер обміну',
  'topbar.clipboardTitle': 'Імпортувати зображення з буфера обміну',
  'topbar.delay3': 'Через 3 с',
  'topbar.delay3Title': 'Знімок усього екрана через 3 секунди',
  'topbar.delay5': '5 с',
  'topbar.delay5Title': 'Знімок усього екрана через 5 секунд',
  'topbar.fullscreen': 'Увесь екран',
  'topbar.fullscreenTitle': 'Зробити знімок усього екрана',
  'topbar.window': 'Вікно',
  'topbar.windowTitle': 'Зробити знімок вікна на передньому плані',
  // ---- /topbar

  // ---- ocr
  'ocr.openSettings': 'Як установити',
  'ocr.warning':
    'Японські мовні дані OCR для Tesseract (tesseract-ocr-jpn) не знайдено. Точність пошуку в японських знімках буде значно нижчою.',
  // ---- /ocr

  // ---- date
  'date.aria': 'Діапазон дат',
  'date.end': 'Кінцева дата',
  'date.empty': 'порожньо',
  'date.range': 'Дата',
  'date.start': 'Початкова дата',
  // ---- /date

  // ---- sort
  'sort.aria': 'Порядок сортування',
  'sort.newest': 'Спочатку нові',
  'sort.oldest': 'Спочатку старі',
  // ---- /sort

  // ---- empty
  'empty.message':
    'Тут поки нічого немає. Скористайтеся кнопкою <b>Знімок області</b> або <code>Ctrl+Shift+2</code>, щоб зробити знімок екрана.',
  'empty.noResults': 'Немає знімків, що відповідають цьому пошуку чи фільтру.',
  'empty.trash': 'Кошик порожній.',
  // ---- /empty

  // ---- onboarding
  'onboarding.capture': 'Натисніть <code id="onboarding-hotkey">Ctrl+Shift+2</code>, щоб зробити знімок області.',
  'onboarding.ocr': 'Текст кожного знімка розпізнається за допомогою OCR у фоновому режимі.',
  'onboarding.search': 'Пошук знаходить знімок за текстом, який був на екрані.',
  'onboarding.settings': 'Комбінації клавіш, мови OCR та інше — у Налаштуваннях.',
  'onboarding.start': 'Почати',
  'onboarding.title': 'Ласкаво просимо до velmora',
  // ---- /onboarding
};
