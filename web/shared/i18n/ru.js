// The Russian table: the same keys, placeholders and markup as the English one.

export default {
  // ---- help
  'help.documentTitle': 'Справка velmora',
  'help.nav.aria': 'Содержание справки',
  'help.nav.data': 'Данные и хранение',
  'help.nav.faq': 'Частые вопросы',
  'help.nav.features': 'Возможности',
  'help.nav.mcp': 'Сервер MCP',
  'help.nav.organize': 'Поиск и упорядочивание',
  'help.nav.shortcuts': 'Сочетания клавиш',
  'help.nav.usage': 'Начало работы / Использование',
  'help.page.data': `<h1>Данные и хранение</h1>
<p class="lead">Библиотека находится в папке <code>velmora</code> внутри вашей папки «Изображения» и создаётся при первом запуске. Папка «Изображения» — та, которую задаёт ваша среда рабочего стола (<code>XDG_PICTURES_DIR</code> в <code>user-dirs.dirs</code>), а если она не задана — <code>~/Pictures</code>; в русскоязычной среде библиотека поэтому обычно находится в <code>~/Изображения/velmora</code>. Если задана переменная <code>$VELMORA_DATA_DIR</code>, используется указанная в ней папка; только без домашней папки (переменная <code>$HOME</code> не задана) библиотека хранится в <code>$XDG_DATA_HOME/com.velmora.app</code>.</p>
<pre><code>~/Изображения/velmora/
  db.sqlite
  data/
    YYYY/MM/ab/
      ab12…ef.webp   изображение
      ab12…ef.json   сопроводительный файл
    thumbs/
  exports/
    1767225600/</code></pre>
<p class="dim">Папка внутри <code>YYYY/MM/</code> называется по первым двум символам SHA-256 изображения, а каждый файл — по полному SHA-256. Каждый экспорт получает собственную папку, названную по его времени Unix.</p>
<ul>
<li>Изображения остаются на этом компьютере и никогда не отправляются по сети; единственное обращение к сети — проверка обновлений.</li>
<li>Если файл <code>db.sqlite</code> повреждён, он переименовывается и сохраняется, а база данных создаётся заново и перестраивается по изображениям и сопроводительным файлам.</li>
<li>Раздел «Данные» в настройках открывает папку в файловом менеджере.</li>
<li>Экспорт настроек не содержит PIN-код блокировки приложения.</li>
<li>Резервное копирование создаёт согласованную копию базы данных с помощью VACUUM INTO и копирует <code>data/</code> в выбранную вами папку.</li>
<li>Восстановление проверяет резервную копию, перезапускает программу и заменяет данные до того, как открывается база данных.</li>
</ul>`,
  'help.page.faq': `<h1>Частые вопросы</h1>
<details open>
<summary>Поиск японского текста ничего не находит</summary>
<p>Установите японские языковые данные Tesseract (в Debian и Ubuntu: <code>sudo apt install tesseract-ocr-jpn</code>) и оставьте <code>ja-JP</code> среди языков OCR в настройках. Затем повторите OCR для снимков с ошибкой OCR и ожидающих распознавания в разделе настроек «Импорт и обслуживание».</p>
</details>
<details>
<summary>Закрытие окна не завершает программу</summary>
<p>По умолчанию velmora продолжает работать в системном трее. Чтобы выйти, выберите «Выход» в меню трея или отключите работу в фоне в настройках.</p>
</details>
<details>
<summary>Где хранятся мои изображения? Они куда-то загружаются?</summary>
<p>Они хранятся локально в папке <code>velmora</code> внутри папки «Изображения» (обычно <code>~/Изображения/velmora</code>) и никуда не загружаются. Если нужна синхронизация, можно поместить папку данных в синхронизируемую папку (Nextcloud, Dropbox, Syncthing) и указать её в <code>$VELMORA_DATA_DIR</code>.</p>
</details>
<details>
<summary>В каких системах работает программа?</summary>
<p>В графических средах Linux с сеансом X11. Сеансы Wayland для снимков экрана не поддерживаются. Распознавание текста использует только языковые данные Tesseract, установленные на компьютере.</p>
</details>`,
  'help.page.features': `<h1>Возможности</h1>
<h2>Снимки</h2>
<ul>
<li>Снимок области, всего экрана и окна на переднем плане, а также снимок с задержкой 3 или 5 секунд</li>
<li>Импорт перетаскиванием и из буфера обмена</li>
<li>Хранение в WebP без потерь с устранением дубликатов по SHA-256: одно и то же изображение никогда не сохраняется дважды</li>
<li>Несколько мониторов; выделение учитывает масштаб каждого монитора</li>
</ul>
<h2>OCR и поиск</h2>
<ul>
<li>Фоновый OCR полностью офлайн (Tesseract); небольшие изображения перед распознаванием увеличиваются в два раза</li>
<li>Нормализация NFKC и удаление пробелов между японскими символами</li>
<li>Полнотекстовый поиск SQLite FTS5 с токенизатором trigram, поиск LIKE для запросов короче трёх символов и подсветка совпадений</li>
<li>Фильтры по приложению и по дате</li>
<li>Операторы <code>-exclude</code>, <code>app:</code> и <code>"точная фраза"</code>; простые слова объединяются через И</li>
<li>Глобальное сочетание клавиш для поиска — <span class="kbd">Ctrl</span>+<span class="kbd">Shift</span>+<span class="kbd">F</span>, если вы его не измените</li>
</ul>
<h2>Библиотека и редактирование</h2>
<ul>
<li>Быстрые миниатюры, бесконечная прокрутка, сначала новые или сначала старые</li>
<li>Метки, избранное и групповые действия</li>
<li>Управление с клавиатуры: стрелки, <span class="kbd">Enter</span> и <span class="kbd">Delete</span></li>
<li>Действия в окне просмотра: копировать, копировать текст, показать в файловом менеджере, повторить OCR, скрыть личные данные, переименовать, экспортировать</li>
<li>Редактор аннотаций со стрелками, прямоугольниками, мозаикой и текстом</li>
</ul>
<h2>Работа в фоне, настройки и данные</h2>
<ul>
<li>Работает в системном трее и может запускаться при входе в систему</li>
<li>Настройки сочетаний клавиш, языков OCR, хранения и обновлений</li>
<li>Импорт папок, статистика OCR, повтор OCR и перестроение с диска</li>
<li>Краткое знакомство при первом запуске, экспорт и импорт настроек в JSON, резервное копирование и восстановление библиотеки</li>
</ul>`,
  'help.page.mcp': `<h1>Сервер MCP</h1>
<p class="lead">Сервер MCP <code>velmora-mcp</code> позволяет внешним ИИ-агентам, таким как Claude и Codex, искать и получать ваши снимки экрана, а также делать, удалять и импортировать их. Он использует ту же базу данных, что и приложение: <code>db.sqlite</code> в папке библиотеки (обычно <code>~/Изображения/velmora/db.sqlite</code>).</p>
<h2>Инструменты</h2>
<table class="kv">
<tr><td><code>search_screenshots</code></td><td>Поиск по тексту OCR, окну, приложению и URL с фильтрами по приложению и дате</td></tr>
<tr><td><code>get_capture_text</code></td><td>Текст OCR и метаданные одного снимка</td></tr>
<tr><td><code>hit_lines</code></td><td>Где на изображении находится искомое слово — в виде рамок</td></tr>
<tr><td><code>list_recent</code> / <code>list_apps</code></td><td>Недавние снимки; записанные названия приложений</td></tr>
<tr><td><code>ocr_stats</code></td><td>Итоги OCR по состояниям</td></tr>
<tr><td><code>capture_fullscreen</code> / <code>import_folder</code></td><td>Снимок экрана или импорт папки, затем OCR и индексирование</td></tr>
<tr><td><code>reocr_capture</code> / <code>reocr_failed</code></td><td>Повторный OCR одного снимка или всех снимков с ошибкой OCR и ожидающих распознавания</td></tr>
<tr><td><code>reindex_from_disk</code></td><td>Перестроение базы данных по сопроводительным файлам JSON</td></tr>
<tr><td><code>delete_capture</code></td><td>Перемещение снимка в корзину</td></tr>
</table>
<h2>Настройка клиента</h2>
<p>Codex, в файле <code>~/.codex/config.toml</code>:</p>
<pre><code>[mcp_servers.velmora]
command = "/path/to/velmora-mcp"
# env = { VELMORA_DATA_DIR = "/home/you/Pictures/velmora" }</code></pre>
<p>Клиенты, которые читают JSON-файл со списком серверов (например, <code>.mcp.json</code> проекта):</p>
<pre><code>{
  "mcpServers": {
    "velmora": { "command": "/path/to/velmora-mcp" }
  }
}</code></pre>
<p class="dim">Программа называется <code>velmora-mcp</code>; укажите полный путь к ней или просто <code>velmora-mcp</code>, если она находится в PATH. Обмен идёт через стандартный ввод и вывод: JSON-RPC 2.0, сообщения разделяются переводом строки, версия MCP 2024-11-05; подробности — в README.</p>`,
  'help.page.organize': `<h1>Поиск и упорядочивание</h1>
<h2>Операторы поиска</h2>
<table class="kv">
<tr><td><code>-exclude</code></td><td>Исключает результаты, содержащие это слово.</td></tr>
<tr><td><code>app:Приложение</code></td><td>Оставляет одно приложение. Название с пробелами заключите в кавычки: <code>app:"моё приложение"</code>.</td></tr>
<tr><td><code>"точная фраза"</code></td><td>Ищет слова как одну фразу.</td></tr>
</table>
<p>Слова без оператора объединяются через И, а операторы можно сочетать: <code>счёт -черновик app:firefox</code>.</p>
<h2>Метки, избранное и групповые действия</h2>
<ul>
<li>Добавляйте и удаляйте метки, фильтруйте список по метке.</li>
<li>Ставьте и снимайте отметку избранного ★ и показывайте только избранное.</li>
<li>Выделите несколько снимков, чтобы разом добавить их в избранное, присвоить им метку или удалить их.</li>
</ul>
<h2>Корзина и срок хранения</h2>
<p>Удалённые снимки сначала попадают в корзину, откуда их можно восстановить или удалить навсегда. Окончательное удаление стирает изображение, его текст OCR и записи в поисковом индексе, его метки, сопроводительный файл и миниатюру; отменить его нельзя.</p>
<p><code>trash_retention_days</code> при запуске удаляет из корзины элементы с истёкшим сроком хранения; 0 отключает эту очистку.</p>`,
  'help.page.shortcuts': `<h1>Сочетания клавиш</h1>
<table class="kv">
<tr><td><span class="kbd">Ctrl</span>+<span class="kbd">Shift</span>+<span class="kbd">2</span></td><td>Начинает снимок области (можно изменить).</td></tr>
<tr><td><span class="kbd">Ctrl</span>+<span class="kbd">Shift</span>+<span class="kbd">F</span></td><td>Выводит главное окно на передний план и ставит фокус в поле поиска (по умолчанию; можно изменить).</td></tr>
<tr><td><span class="kbd">←</span> <span class="kbd">→</span> <span class="kbd">↑</span> <span class="kbd">↓</span></td><td>Перемещение по списку.</td></tr>
<tr><td><span class="kbd">Enter</span></td><td>Открывает окно просмотра.</td></tr>
<tr><td><span class="kbd">Delete</span></td><td>Перемещает в корзину.</td></tr>
<tr><td><span class="kbd">Esc</span></td><td>Отменяет выделение области или закрывает окно просмотра.</td></tr>
<tr><td>Перетаскивание</td><td>Выделяет область или рисует аннотации в редакторе.</td></tr>
</table>
<p class="dim">Сочетания клавиш для снимков меняются в разделе настроек «Снимки». Глобальные сочетания клавиш работают в сеансах X11.</p>`,
  'help.page.start': `<h1>Начало работы / Использование</h1>
<p class="lead">velmora — полностью локальный архив ваших снимков экрана: всё, что вы сняли, можно найти снова. Изображения никогда не покидают этот компьютер, а распознавание текста (OCR) работает полностью без сети, поэтому по тексту любого снимка можно искать.</p>
<h2>1. Снимок</h2>
<ul>
<li><b>Область</b>: нажмите <span class="kbd">Ctrl</span>+<span class="kbd">Shift</span>+<span class="kbd">2</span> или кнопку <b>Снимок области</b>, затем выделите нужную часть экрана мышью.</li>
<li><b>Весь экран</b>: весь основной монитор.</li>
<li><b>Окно</b>: окно на переднем плане.</li>
<li><b>С задержкой</b>: снимок всего экрана после обратного отсчёта 3 или 5 секунд.</li>
<li><b>Импорт</b>: перетащите файлы изображений или папки в главное окно или импортируйте изображение из буфера обмена.</li>
</ul>
<p>Каждый снимок сохраняется на этом компьютере и сразу копируется в буфер обмена.</p>
<h2>2. Поиск</h2>
<p>Поле поиска ищет по тексту OCR, заголовку окна, названию приложения и URL; окно просмотра подсвечивает найденные места. Сужайте список кнопками приложений и диапазоном дат и используйте операторы <code>-exclude</code>, <code>app:Приложение</code> и <code>"точная фраза"</code>.</p>
<h2>3. Окно просмотра</h2>
<p>Щёлкните миниатюру, чтобы открыть её. Там можно скопировать изображение, скопировать текст OCR, показать файл в файловом менеджере, повторить OCR, отредактировать снимок или переместить его в корзину.</p>
<div class="tip"><b>OCR японского текста</b>: текст распознаёт Tesseract с языковыми данными, установленными на этом компьютере. Если японский текст не распознаётся, проверьте языки OCR в настройках и установите японские языковые данные (пакет <code>tesseract-ocr-jpn</code>; для английского — <code>tesseract-ocr-eng</code>), затем повторите OCR для снимков с ошибкой OCR и ожидающих распознавания в разделе настроек «Импорт и обслуживание».</div>`,
  'help.title': 'Справка velmora',
  // ---- /help

  // ---- settings
  'settings.appLock.clear': 'Отключить блокировку',
  'settings.appLock.currentState': 'Текущее состояние:',
  'settings.appLock.heading': 'Блокировка приложения',
  'settings.appLock.set': 'Задать PIN-код',
  'settings.backedUp': 'Резервная копия создана: {path}',
  'settings.backedUpNotOpened': 'Резервная копия создана: {path}; папку открыть не удалось: {error}',
  'settings.backup.export': 'Экспорт',
  'settings.backup.heading': 'Резервное копирование',
  'settings.backup.insideLibrary': 'Выберите место для резервной копии вне библиотеки.',
  'settings.backup.import': 'Импорт',
  'settings.backup.library': 'Создать копию',
  'settings.backup.libraryHint':
    'Копирует базу данных и все изображения в выбранную вами папку. Восстановление заменяет текущую библиотеку и перезапускает приложение.',
  'settings.backup.libraryLabel': 'Библиотека',
  'settings.backup.restore': 'Восстановить',
  'settings.backup.settingsHint':
    'Сохраняет эти настройки в файл JSON или загружает их из такого файла. PIN-код блокировки приложения в файл не попадает.',
  'settings.backup.settingsLabel': 'Файл настроек',
  'settings.capture.heading': 'Снимки',
  'settings.data.folder': 'Папка данных',
  'settings.data.folderHint':
    'Изображения и база данных хранятся в папке velmora внутри папки «Изображения», обычно ~/Изображения/velmora (или в $VELMORA_DATA_DIR, если переменная задана).',
  'settings.data.heading': 'Данные',
  'settings.data.openFolder': 'Открыть папку',
  'settings.documentTitle': 'Настройки velmora',
  'settings.exported': 'Экспортировано: {path}',
  'settings.hotkey.hint':
    'Примеры: <code>CmdOrCtrl+Shift+2</code> / <code>Alt+S</code>. Модификатор и клавиша; F1–F24 и Print работают и сами по себе.',
  'settings.hotkey.label': 'Сочетание клавиш для снимка области',
  'settings.import.done': 'Готово: добавлено {imported} / дубликатов {skipped} / ошибок {failed} (всего {total_files})',
  'settings.import.enterPath': 'Введите путь к папке',
  'settings.import.placeholder': '/home/ivan/Изображения/Снимки экрана',
  'settings.import.progress': 'Импорт: {done} / {total}',
  'settings.import.queued': {
    one: 'Импорт {n} элемента',
    few: 'Импорт {n} элементов',
    many: 'Импорт {n} элементов',
    other: 'Импорт {n} элемента',
  },
  'settings.import.run': 'Импортировать',
  'settings.import.startFailed': 'Не удалось начать импорт: {error}',
  'settings.imported': 'Настройки импортированы',
  'settings.language.heading': 'Язык',
  'settings.language.hint':
    'Меняет язык сразу во всех окнах; кнопка «Сохранить и применить» сохраняет его для следующего запуска.',
  'settings.language.label': 'Язык интерфейса',
  'settings.lock.currentPin': 'Введите текущий PIN-код',
  'settings.lock.disabled': 'Блокировка приложения отключена',
  'settings.lock.pinSet': 'PIN-код задан',
  'settings.maintenance.description':
    'Импортируйте папку с изображениями, следите за распознаванием текста и восстанавливайте библиотеку.',
  'settings.maintenance.heading': 'Импорт и обслуживание',
  'settings.ocr.hint': 'Через запятую, первый язык — предпочтительный. Пример: <code>ja-JP,en-US</code>',
  'settings.ocr.label': 'Языки распознавания',
  'settings.privacy.excludedApps': 'Исключённые приложения (по одному названию в строке)',
  'settings.privacy.excludedAppsHint':
    'Пока одно из этих приложений на переднем плане, ничего не сохраняется. Названия сравниваются без учёта регистра.',
  'settings.privacy.heading': 'Конфиденциальность',
  'settings.reindex.done': {
    one: 'Перестроен с диска {n} элемент',
    few: 'Перестроено с диска {n} элемента',
    many: 'Перестроено с диска {n} элементов',
    other: 'Перестроено с диска {n} элемента',
  },
  'settings.reindex.failed': 'Не удалось перестроить с диска: {error}',
  'settings.reindex.run': 'Перестроить с диска',
  'settings.reocr.failed': 'Не удалось запустить OCR: {error}',
  'settings.reocr.queued': {
    one: 'Повторный OCR для {n} элемента',
    few: 'Повторный OCR для {n} элементов',
    many: 'Повторный OCR для {n} элементов',
    other: 'Повторный OCR для {n} элемента',
  },
  'settings.reocr.run': 'Повторить OCR (ошибки и ожидающие)',
  'settings.resident.autostart': 'Запускать при входе в систему',
  'settings.resident.autostartHint': 'Запускает velmora в фоне при входе в систему.',
  'settings.resident.closeToTray': 'При закрытии оставаться в системном трее',
  'settings.resident.closeToTrayHint':
    'После закрытия окна velmora продолжает работать в системном трее. Чтобы полностью выйти, выберите «Выход» в меню трея.',
  'settings.resident.heading': 'Работа в фоне',
  'settings.restore.confirm': 'Заменить текущую библиотеку этой резервной копией? Приложение будет перезапущено.',
  'settings.restore.confirmNamed':
    'Заменить текущую библиотеку резервной копией из {path}? Приложение будет перезапущено.',
  'settings.restore.insideLibrary': 'Выберите для восстановления резервную копию вне библиотеки.',
  'settings.restore.notABackup': 'Это не папка резервной копии (нужны db.sqlite и data/).',
  'settings.restore.restoring': 'Библиотека восстанавливается из {path}… Затем приложение перезапустится.',
  'settings.save': 'Сохранить и применить',
  'settings.hotkey.refusedUnparsable': 'Не сохранено: «{hotkey}» — не сочетание клавиш. Остальные настройки сохранены.',
  'settings.hotkey.refusedUnavailable':
    'Не сохранено: не удалось зарегистрировать «{hotkey}»; возможно, его занимает другая программа. Остальные настройки сохранены.',
  'settings.hotkey.inactive': 'При запуске не удалось зарегистрировать «{stored}»; вместо него действует {active}.',
  'settings.hotkey.noneActive': 'При запуске не удалось зарегистрировать «{stored}»; сейчас это сочетание не работает.',
  'settings.ocr.missing': 'Для {langs} не установлены данные распознавания; эти языки не читаются.',
  'settings.savedExcept': 'Сохранено, кроме отмеченного выше.',
  'settings.import.failedTitle': 'Не импортированы:',
  'settings.saved': 'Сохранено',
  'settings.savedPurged': {
    one: 'Сохранено (автоматически удалён {n} элемент)',
    few: 'Сохранено (автоматически удалено {n} элемента)',
    many: 'Сохранено (автоматически удалено {n} элементов)',
    other: 'Сохранено (автоматически удалено {n} элемента)',
  },
  'settings.searchHotkey.hint':
    'Открывает главное окно и ставит фокус в поле поиска. Пример: <code>CommandOrControl+Shift+F</code>',
  'settings.searchHotkey.label': 'Сочетание клавиш для поиска',
  'settings.stats.done': 'Готово',
  'settings.stats.failed': 'Не удалось получить статистику: {error}',
  'settings.stats.failedLabel': 'С ошибкой',
  'settings.stats.failureRate': 'Доля ошибок',
  'settings.stats.pending': 'Ожидают',
  'settings.stats.refresh': 'Обновить статистику',
  'settings.stats.total': 'Всего',
  'settings.status.checking': 'Проверка…',
  'settings.theme.dark': 'Тёмная',
  'settings.theme.heading': 'Оформление',
  'settings.theme.hint': 'Применяется сразу ко всем окнам.',
  'settings.theme.label': 'Тема',
  'settings.theme.light': 'Светлая',
  'settings.title': 'Настройки',
  'settings.trashRetention.hint': 'Снимки, пролежавшие в корзине дольше этого срока, при запуске удаляются навсегда.',
  'settings.trashRetention.label': 'Срок хранения в корзине, дней (0 — не очищать)',
  'settings.update.check': 'Проверить обновления',
  'settings.update.checking': 'Проверка…',
  'settings.update.downloading': 'Загрузка версии {version}…',
  'settings.update.failed': 'Не удалось проверить обновления: {error}',
  'settings.update.heading': 'Обновление',
  'settings.update.hint':
    'Обновление устанавливается, только если его подпись верна; затем приложение перезапускается.',
  'settings.update.latest': 'У вас последняя версия',
  'settings.update.restarting': 'Обновление установлено. Перезапуск…',
  'settings.update.version': 'Версия',
  // ---- /settings

  // ---- overlay
  'overlay.keys': 'Стрелки перемещают, Shift+стрелки меняют размер, Enter делает снимок',
  'overlay.instructions': 'Выделите область мышью · Esc — отмена',
  'overlay.windowName': 'velmora — Выбор области',
  // ---- /overlay

  // ---- common
  'common.clear': 'Сбросить',
  'common.close': 'Закрыть',
  'common.copy': 'Копировать',
  'common.delete': 'Удалить',
  'common.disabled': 'Отключено',
  'common.enabled': 'Включено',
  'common.help': 'Справка',
  'common.loadFailed': 'Не удалось загрузить: {error}',
  'common.save': 'Сохранить',
  'common.text': 'Текст',
  // ---- /common

  // ---- annotate
  'annotate.actionFailed': 'Ошибка действия «{action}»: {error}',
  'annotate.color': 'Цвет',
  'annotate.colorAria': 'Цвет аннотации',
  'annotate.confirmDiscard': 'Отменить несохранённый рисунок и перейти к поиску?',
  'annotate.copied': 'Скопировано в буфер обмена',
  'annotate.dialog': 'Редактор аннотаций',
  'annotate.error.createPng': 'Не удалось создать PNG',
  'annotate.error.loadImage': 'Не удалось загрузить изображение',
  'annotate.loadFailed': 'Не удалось загрузить: {error}',
  'annotate.loading': 'Загрузка изображения…',
  'annotate.promptText': 'Добавляемый текст',
  'annotate.tool.arrow': 'Стрелка',
  'annotate.tool.mosaic': 'Мозаика',
  'annotate.tool.rect': 'Прямоугольник',
  'annotate.tool.text': 'Текст',
  'annotate.undo': 'Отменить',
  'annotate.added': 'Добавлено: {shape}',
  'annotate.canvas': 'Изображение для рисования',
  'annotate.dropped': 'Фигура отменена',
  'annotate.keyed.arrow': 'От {x0}, {y0} до {x1}, {y1}',
  'annotate.keyed.box': '{w} × {h} в точке {x}, {y}',
  'annotate.keyed.point': 'Текст в точке {x}, {y}',
  'annotate.keys': 'Стрелки ставят и двигают фигуру, Shift+стрелки двигают её конец, Enter добавляет её, Esc отменяет',
  'annotate.nothingToUndo': 'Нечего отменять',
  'annotate.removed': 'Удалено: {shape}',
  // ---- /annotate

  // ---- lock
  'lock.instructions': 'Введите PIN-код, чтобы разблокировать.',
  'lock.title': 'Приложение velmora заблокировано',
  'lock.unlock': 'Разблокировать',
  'lock.wait': 'Слишком много неверных PIN-кодов. Повторите через {n} с.',
  'lock.wrongPin': 'Неверный PIN-код',
  // ---- /lock

  // ---- bulk
  'bulk.clear': 'Снять выделение',
  'bulk.confirmDelete': {
    one: 'Удалить {n} элемент?',
    few: 'Удалить {n} элемента?',
    many: 'Удалить {n} элементов?',
    other: 'Удалить {n} элемента?',
  },
  'bulk.exportPdf': 'Экспорт (PDF)',
  'bulk.exportPng': 'Экспорт (PNG)',
  'bulk.exportText': 'Экспорт (текст)',
  'bulk.favorite': 'В избранное',
  'bulk.none': 'Выбрано: 0',
  'bulk.select': 'Выбрать',
  'bulk.selected': 'Выбрано: {n}',
  'bulk.tag': 'Добавить метку',
  // ---- /bulk

  // ---- trash
  'trash.confirmEmpty': 'Очистить корзину? Это действие нельзя отменить.',
  'trash.confirmPurge': 'Удалить это изображение навсегда? Это действие нельзя отменить.',
  'trash.empty': 'Очистить корзину',
  'trash.purge': 'Удалить навсегда',
  'trash.restore': 'Восстановить',
  'trash.title': 'Корзина',
  'trash.withCount': 'Корзина ({n})',
  // ---- /trash

  // ---- capture
  'capture.confirmDelete': 'Удалить это изображение?',
  'capture.ocrFailed': 'Ошибка OCR',
  'capture.ocrPending': 'Ожидает OCR',
  'capture.untitled': '(Без названия)',
  // ---- /capture

  // ---- toast
  'toast.annotated': 'Изображение с аннотациями сохранено',
  'toast.captureCountdown': {
    one: 'Снимок через {n} секунду…',
    few: 'Снимок через {n} секунды…',
    many: 'Снимок через {n} секунд…',
    other: 'Снимок через {n} секунды…',
  },
  'toast.captureFailed': 'Не удалось сделать снимок: {error}',
  'toast.copied': 'Скопировано в буфер обмена',
  'toast.copyFailed': 'Не удалось скопировать: {error}',
  'toast.delayedCaptureFailed': 'Не удалось сделать снимок с задержкой: {error}',
  'toast.deleteFailed': 'Не удалось удалить: {error}',
  'toast.deleted': 'Перемещено в корзину',
  'toast.exportFailed': 'Не удалось экспортировать: {error}',
  'toast.exportNoText': 'Не удалось экспортировать: ни у одного из этих снимков ещё нет распознанного текста.',
  'toast.exportedNotOpened': 'Экспортировано в {path}; папку открыть не удалось: {error}',
  'toast.captureExcluded': 'Снимок не сделан: это приложение исключено в настройках.',
  'toast.importFailedFiles': 'Не импортированы: {files}',
  'toast.exported': 'Экспортировано: {path}',
  'toast.favoriteFailed': 'Не удалось обновить избранное: {error}',
  'toast.importFailed': 'Ошибка импорта: {error}',
  'toast.imported': 'Импортировано {done} из {total}',
  'toast.importing': {
    one: 'Импорт {n} элемента',
    few: 'Импорт {n} элементов',
    many: 'Импорт {n} элементов',
    other: 'Импорт {n} элемента',
  },
  'toast.masked': 'Копия со скрытыми данными сохранена',
  'toast.ocrCopied': 'Текст OCR скопирован',
  'toast.purgeFailed': 'Не удалось удалить навсегда: {error}',
  'toast.purged': 'Удалено навсегда',
  'toast.purgedCount': {
    one: 'Удалён навсегда {n} элемент',
    few: 'Удалено навсегда {n} элемента',
    many: 'Удалено навсегда {n} элементов',
    other: 'Удалено навсегда {n} элемента',
  },
  'toast.renameFailed': 'Не удалось переименовать: {error}',
  'toast.renamed': 'Переименовано',
  'toast.reocrFailed': 'Ошибка OCR: {error}',
  'toast.reocrStarted': 'OCR запущен повторно',
  'toast.restored': 'Восстановлено',
  'toast.restoring': 'Восстановление библиотеки…',
  'toast.restoringCount': 'Восстановление библиотеки… {done}/{total}',
  'toast.rebuilding': 'Библиотека восстанавливается из файлов…',
  'toast.rebuildingCount': 'Библиотека восстанавливается из файлов… {done}/{total}',
  'toast.indexing': 'Подготовка поиска…',
  'toast.indexingCount': 'Подготовка поиска… {done}/{total}',
  'toast.revealFailed': 'Не удалось показать файл: {error}',
  'toast.searchFailed': 'Ошибка поиска: {error}',
  'toast.tagFailed': 'Не удалось добавить метку: {error}',
  'toast.tagsFailed': 'Не удалось получить метки: {error}',
  'toast.updateAvailable': 'Доступна версия {version} (установите её в разделе «Настройки → Обновление»)',
  // ---- /toast

  // ---- filters
  'grid.aria': 'Снимки',
  'filters.all': 'Все',
  'filters.allTags': 'Метки: все',
  'filters.aria': 'Фильтры',
  'filters.favorites': '★ Избранное',
  // ---- /filters

  // ---- tags
  'tags.add': '＋ Метка',
  'tags.prompt': 'Введите название метки',
  'tags.removeAria': 'Удалить метку {name}',
  'tags.added': 'Метка «{name}» добавлена',
  'tags.addedTo': 'Метка «{name}» добавлена к {count}',
  'tags.addedToCount': { one: '{n} снимку', few: '{n} снимкам', many: '{n} снимкам', other: '{n} снимка' },
  'tags.removed': 'Метка «{name}» удалена',
  // ---- /tags

  // ---- favorite
  'favorite.add': 'Добавить в избранное',
  'favorite.remove': 'Убрать из избранного',
  // ---- /favorite

  // ---- viewer
  'viewer.copyText': 'Копировать текст',
  'viewer.edit': 'Редактировать',
  'viewer.export': 'Экспорт',
  'viewer.mask': 'Скрыть личные данные',
  'viewer.ocrDone': 'Текст распознан',
  'viewer.ocrNone': 'Текст не распознан',
  'viewer.ocrText': 'Распознанный текст',
  'viewer.rename': 'Переименовать',
  'viewer.renamePrompt': 'Новое название (оставьте пустым, чтобы удалить его)',
  'viewer.reocr': 'Повторить OCR',
  'viewer.reveal': 'Показать в файловом менеджере',
  // ---- /viewer

  // ---- titlebar
  'titlebar.closeQuit': 'Закрыть (завершает velmora)',
  'titlebar.closeTitle': 'Закрыть (свернуть в трей)',
  'titlebar.maximize': 'Развернуть',
  'titlebar.minimize': 'Свернуть',
  'titlebar.theme': 'Сменить тему',
  // ---- /titlebar

  // ---- search
  'search.aria': 'Поиск по снимкам',
  'search.found': {
    one: 'Найден {n} снимок',
    few: 'Найдено {n} снимка',
    many: 'Найдено {n} снимков',
    other: 'Найдено {n} снимка',
  },
  'search.foundMore': 'Найдено не меньше {n} снимков',
  'search.none': 'Подходящих снимков нет',
  'search.placeholder': 'Поиск по снимкам…',
  'search.syntax': '-exclude  app:Приложение  "точная фраза"',
  // ---- /search

  // ---- topbar
  'topbar.captureRegion': 'Снимок области',
  'topbar.clipboard': 'Буфер обмена',
  'topbar.clipboardTitle': 'Импортировать изображение из буфера обмена',
  'topbar.delay3': 'Через 3 с',
  'topbar.delay3Title': 'Снимок всего экрана через 3 секунды',
  'topbar.delay5': '5 с',
  'topbar.delay5Title': 'Снимок всего экрана через 5 секунд',
  'topbar.fullscreen': 'Весь экран',
  'topbar.fullscreenTitle': 'Снимок всего экрана',
  'topbar.window': 'Окно',
  'topbar.windowTitle': 'Снимок окна на переднем плане',
  // ---- /topbar

  // ---- ocr
  'ocr.openSettings': 'Как установить',
  'ocr.warning':
    'Японские языковые данные Tesseract для OCR (tesseract-ocr-jpn) не найдены. Точность поиска по японским снимкам экрана будет значительно ниже.',
  // ---- /ocr

  // ---- date
  'date.aria': 'Диапазон дат',
  'date.end': 'Дата окончания',
  'date.empty': 'пусто',
  'date.range': 'Дата',
  'date.start': 'Дата начала',
  // ---- /date

  // ---- sort
  'sort.aria': 'Порядок сортировки',
  'sort.newest': 'Сначала новые',
  'sort.oldest': 'Сначала старые',
  // ---- /sort

  // ---- empty
  'empty.message':
    'Здесь пока ничего нет. Нажмите <b>Снимок области</b> или <code>Ctrl+Shift+2</code>, чтобы сделать снимок экрана.',
  'empty.noResults': 'Нет снимков, подходящих под этот поиск или фильтр.',
  'empty.trash': 'Корзина пуста.',
  // ---- /empty

  // ---- onboarding
  'onboarding.capture': 'Нажмите <code id="onboarding-hotkey">Ctrl+Shift+2</code>, чтобы сделать снимок области.',
  'onboarding.ocr': 'Текст на каждом снимке распознаётся с помощью OCR в фоне.',
  'onboarding.search': 'Поиск находит снимок по тексту, который был на экране.',
  'onboarding.settings': 'Сочетания клавиш, языки OCR и многое другое — в настройках.',
  'onboarding.start': 'Начать',
  'onboarding.title': 'Добро пожаловать в velmora',
  // ---- /onboarding
};
