// The Traditional Chinese table: the same keys, placeholders and markup as the English one.

export default {
  // ---- help
  'help.documentTitle': 'velmora 說明',
  'help.nav.aria': '說明目錄',
  'help.nav.data': '資料與儲存位置',
  'help.nav.faq': '常見問題',
  'help.nav.features': '功能一覽',
  'help.nav.mcp': 'MCP 伺服器',
  'help.nav.organize': '搜尋與整理',
  'help.nav.shortcuts': '快速鍵',
  'help.nav.usage': '入門 / 使用方式',
  'help.page.data': `<h1>資料與儲存位置</h1>
<p class="lead">截圖庫位於圖片資料夾中的 <code>velmora</code> 資料夾，會在第一次啟動時建立。圖片資料夾是桌面環境指定的資料夾（<code>user-dirs.dirs</code> 中的 <code>XDG_PICTURES_DIR</code>），未指定時為 <code>~/Pictures</code>；因此在中文桌面上，截圖庫通常位於 <code>~/圖片/velmora</code>。設定了 <code>$VELMORA_DATA_DIR</code> 時改用該資料夾；只有在沒有家目錄（未設定 <code>$HOME</code>）時，截圖庫才會位於 <code>$XDG_DATA_HOME/com.velmora.app</code>。</p>
<pre><code>~/圖片/velmora/
  db.sqlite
  data/
    YYYY/MM/ab/
      ab12…ef.webp   圖片
      ab12…ef.json   附屬檔案
    thumbs/
  exports/
    1767225600/</code></pre>
<p class="dim"><code>YYYY/MM/</code> 底下的資料夾以圖片 SHA-256 的前兩個字元命名，每個檔案則以完整的 SHA-256 命名。每次匯出都有自己的資料夾，以其 Unix 時間命名。</p>
<ul>
<li>圖片只保存在這台電腦上，絕不會透過網路傳送；唯一的網路存取是檢查更新。</li>
<li><code>db.sqlite</code> 損毀時，會先將它改名備份，再重新建立，並依據圖片和附屬檔案重建。</li>
<li>設定的「資料」區段可在檔案管理員中開啟該資料夾。</li>
<li>匯出的設定不包含應用程式鎖定的 PIN。</li>
<li>備份會以 VACUUM INTO 製作資料庫的一致副本，並將 <code>data/</code> 複製到您選擇的資料夾。</li>
<li>還原時會先檢查備份，然後重新啟動程式，在開啟資料庫之前取代資料。</li>
</ul>`,
  'help.page.faq': `<h1>常見問題</h1>
<details open>
<summary>搜尋日文內容時找不到任何結果</summary>
<p>請安裝 Tesseract 的日文語言資料（Debian 和 Ubuntu 上為 <code>sudo apt install tesseract-ocr-jpn</code>），並在設定的 OCR 語言中保留 <code>ja-JP</code>。接著在設定的「匯入與維護」區段，對失敗和待處理的截圖重新執行 OCR。</p>
</details>
<details>
<summary>關閉視窗後程式沒有結束</summary>
<p>預設情況下，velmora 會在系統匣中繼續執行。請使用系統匣選單中的「結束」來結束程式，或在設定中關閉背景執行。</p>
</details>
<details>
<summary>我的圖片在哪裡？會被上傳嗎？</summary>
<p>圖片儲存在本機圖片資料夾中的 <code>velmora</code> 資料夾裡（通常是 <code>~/圖片/velmora</code>），絕不會上傳。若需要同步，可以把整個 velmora 資料夾放進同步資料夾（Nextcloud、Dropbox、Syncthing），並讓 <code>$VELMORA_DATA_DIR</code> 指向它。</p>
</details>
<details>
<summary>支援哪些系統？</summary>
<p>支援使用 X11 工作階段的 Linux 桌面。Wayland 工作階段無法擷取螢幕。文字辨識只使用這台電腦上已安裝的 Tesseract 語言資料。</p>
</details>`,
  'help.page.features': `<h1>功能一覽</h1>
<h2>截圖</h2>
<ul>
<li>範圍、全螢幕、前景視窗截圖，以及 3 秒或 5 秒延遲截圖</li>
<li>透過拖放和剪貼簿匯入</li>
<li>以無損 WebP 儲存，並以 SHA-256 排除重複：同一張圖片絕不會儲存兩次</li>
<li>支援多台螢幕；選取範圍時會考量每台螢幕的縮放比例</li>
</ul>
<h2>OCR 與搜尋</h2>
<ul>
<li>完全離線的背景 OCR（Tesseract）；較小的圖片會先放大到兩倍再辨識</li>
<li>NFKC 正規化，並移除日文字元之間的空格</li>
<li>以 SQLite FTS5 和 trigram 斷詞器進行全文搜尋，少於三個字元的詞使用 LIKE 搜尋，並醒目標示相符之處</li>
<li>依應用程式和日期篩選</li>
<li>運算子 <code>-exclude</code>、<code>app:</code> 和 <code>"片語"</code>；一般搜尋詞以 AND 組合</li>
<li>全域搜尋快速鍵，未變更時為 <span class="kbd">Ctrl</span>+<span class="kbd">Shift</span>+<span class="kbd">F</span></li>
</ul>
<h2>截圖庫與編輯</h2>
<ul>
<li>快速的縮圖、無限捲動、依最新或最舊排序</li>
<li>標籤、我的最愛和批次操作</li>
<li>以方向鍵、<span class="kbd">Enter</span> 和 <span class="kbd">Delete</span> 進行鍵盤操作</li>
<li>檢視器的操作：複製、複製文字、在檔案管理員中顯示、重新 OCR、遮蔽敏感資訊、重新命名、匯出</li>
<li>可繪製箭頭、矩形、馬賽克和文字的註解編輯器</li>
</ul>
<h2>背景執行、設定與資料</h2>
<ul>
<li>在系統匣中執行，並可在登入時啟動</li>
<li>快速鍵、OCR 語言、儲存位置和更新的設定</li>
<li>資料夾匯入、OCR 統計、重新 OCR 以及從磁碟重建</li>
<li>第一次啟動時的簡短介紹、以 JSON 匯出和匯入設定、截圖庫的備份與還原</li>
</ul>`,
  'help.page.mcp': `<h1>MCP 伺服器</h1>
<p class="lead">MCP 伺服器 <code>velmora-mcp</code> 讓 Claude、Codex 等外部 AI 代理程式能搜尋和取得您的截圖，也能截圖、刪除和匯入。它與應用程式共用同一個資料庫，也就是截圖庫資料夾中的 <code>db.sqlite</code>（通常是 <code>~/圖片/velmora/db.sqlite</code>）。</p>
<h2>工具</h2>
<table class="kv">
<tr><td><code>search_screenshots</code></td><td>搜尋 OCR 文字、視窗、應用程式和 URL，可依應用程式和日期篩選</td></tr>
<tr><td><code>get_capture_text</code></td><td>一張截圖的 OCR 文字和中繼資料</td></tr>
<tr><td><code>hit_lines</code></td><td>搜尋詞在圖片中的位置，以方框表示</td></tr>
<tr><td><code>list_recent</code> / <code>list_apps</code></td><td>最近的截圖；已記錄的應用程式名稱</td></tr>
<tr><td><code>ocr_stats</code></td><td>依狀態統計的 OCR 總數</td></tr>
<tr><td><code>capture_fullscreen</code> / <code>import_folder</code></td><td>擷取螢幕或匯入資料夾，接著進行 OCR 和建立索引</td></tr>
<tr><td><code>reocr_capture</code> / <code>reocr_failed</code></td><td>對一張截圖，或對所有失敗和待處理的截圖重新執行 OCR</td></tr>
<tr><td><code>reindex_from_disk</code></td><td>依據 JSON 附屬檔案重建資料庫</td></tr>
<tr><td><code>delete_capture</code></td><td>將一張截圖移到垃圾桶</td></tr>
</table>
<h2>用戶端設定</h2>
<p>Codex，在 <code>~/.codex/config.toml</code> 中：</p>
<pre><code>[mcp_servers.velmora]
command = "/path/to/velmora-mcp"
# env = { VELMORA_DATA_DIR = "/home/you/Pictures/velmora" }</code></pre>
<p>讀取 JSON 伺服器清單檔的用戶端（例如專案中的 <code>.mcp.json</code>）：</p>
<pre><code>{
  "mcpServers": {
    "velmora": { "command": "/path/to/velmora-mcp" }
  }
}</code></pre>
<p class="dim">程式名稱為 <code>velmora-mcp</code>；請填入它的完整路徑，若它位於 PATH 中，只寫 <code>velmora-mcp</code> 即可。傳輸方式為標準輸入和輸出，使用以換行分隔的 JSON-RPC 2.0，MCP 版本為 2024-11-05；詳細說明請見 README。</p>`,
  'help.page.organize': `<h1>搜尋與整理</h1>
<h2>搜尋運算子</h2>
<table class="kv">
<tr><td><code>-exclude</code></td><td>排除包含該詞的結果。</td></tr>
<tr><td><code>app:應用程式名稱</code></td><td>只保留一個應用程式。名稱含有空格時請加上引號：<code>app:"我的 App"</code>。</td></tr>
<tr><td><code>"片語"</code></td><td>將這些詞當作一個片語搜尋。</td></tr>
</table>
<p>不帶運算子的詞以 AND 組合，運算子也可以組合使用：<code>發票 -草稿 app:firefox</code>。</p>
<h2>標籤、我的最愛和批次操作</h2>
<ul>
<li>新增和移除標籤，並依標籤篩選清單。</li>
<li>切換 ★ 我的最愛標記，並只顯示我的最愛。</li>
<li>選取多張截圖，一次加入我的最愛、加上標籤或刪除。</li>
</ul>
<h2>垃圾桶與保留期限</h2>
<p>刪除的截圖會先移到垃圾桶，可以在那裡還原或永久刪除。永久刪除會移除圖片、它的 OCR 文字和搜尋索引項目、標籤、附屬檔案和縮圖，且無法復原。</p>
<p><code>trash_retention_days</code> 會在啟動時刪除垃圾桶中已過期的項目；設為 0 則不刪除。</p>`,
  'help.page.shortcuts': `<h1>快速鍵</h1>
<table class="kv">
<tr><td><span class="kbd">Ctrl</span>+<span class="kbd">Shift</span>+<span class="kbd">2</span></td><td>開始範圍截圖（可變更）。</td></tr>
<tr><td><span class="kbd">Ctrl</span>+<span class="kbd">Shift</span>+<span class="kbd">F</span></td><td>將主視窗移到最前面並將焦點移到搜尋框（預設值；可變更）。</td></tr>
<tr><td><span class="kbd">←</span> <span class="kbd">→</span> <span class="kbd">↑</span> <span class="kbd">↓</span></td><td>在清單中移動。</td></tr>
<tr><td><span class="kbd">Enter</span></td><td>開啟檢視器。</td></tr>
<tr><td><span class="kbd">Delete</span></td><td>移到垃圾桶。</td></tr>
<tr><td><span class="kbd">Esc</span></td><td>取消範圍選取或關閉檢視器。</td></tr>
<tr><td>拖曳</td><td>選取範圍，或在編輯器中繪製註解。</td></tr>
</table>
<p class="dim">截圖快速鍵可在設定的「截圖」區段變更。全域快速鍵在 X11 工作階段中有效。</p>`,
  'help.page.start': `<h1>入門 / 使用方式</h1>
<p class="lead">velmora 是完全在本機運作的截圖封存庫：擷取過的所有內容都能再次找到。圖片絕不會離開這台電腦，文字辨識（OCR）也完全離線執行，因此每張截圖中的文字都能搜尋。</p>
<h2>1. 截圖</h2>
<ul>
<li><b>範圍</b>：按下 <span class="kbd">Ctrl</span>+<span class="kbd">Shift</span>+<span class="kbd">2</span> 或 <b>範圍截圖</b> 按鈕，然後拖曳框選範圍。</li>
<li><b>全螢幕</b>：整個主要螢幕。</li>
<li><b>視窗</b>：最前面的視窗。</li>
<li><b>延遲</b>：倒數 3 秒或 5 秒後擷取全螢幕。</li>
<li><b>匯入</b>：將圖片檔或資料夾拖放到主視窗，或匯入剪貼簿中的圖片。</li>
</ul>
<p>每張截圖都會儲存在這台電腦上，並立即複製到剪貼簿。</p>
<h2>2. 尋找</h2>
<p>搜尋框會搜尋 OCR 文字、視窗標題、應用程式名稱和 URL；檢視器會醒目標示相符之處。可以用應用程式篩選按鈕和日期範圍縮小清單，也可以使用運算子 <code>-exclude</code>、<code>app:應用程式名稱</code> 和 <code>"片語"</code>。</p>
<h2>3. 檢視器</h2>
<p>按一下縮圖即可開啟。在檢視器中可以複製圖片、複製 OCR 文字、在檔案管理員中顯示檔案、重新執行 OCR、編輯，或將它移到垃圾桶。</p>
<div class="tip"><b>日文 OCR</b>：文字由 Tesseract 以這台電腦上已安裝的語言資料辨識。若無法辨識日文，請檢查設定中的 OCR 語言並安裝日文語言資料（套件 <code>tesseract-ocr-jpn</code>；英文為 <code>tesseract-ocr-eng</code>），然後在設定的「匯入與維護」區段，對失敗和待處理的截圖重新執行 OCR。</div>`,
  'help.title': 'velmora 說明',
  // ---- /help

  // ---- settings
  'settings.appLock.clear': '停用應用程式鎖定',
  'settings.appLock.currentState': '目前狀態：',
  'settings.appLock.heading': '應用程式鎖定',
  'settings.appLock.set': '設定 PIN',
  'settings.backedUp': '已建立備份：{path}',
  'settings.backedUpNotOpened': '已建立備份：{path}；無法開啟該資料夾：{error}',
  'settings.backup.export': '匯出',
  'settings.backup.heading': '備份',
  'settings.backup.insideLibrary': '請選擇截圖庫以外的備份位置。',
  'settings.backup.import': '匯入',
  'settings.backup.library': '備份',
  'settings.backup.libraryHint': '將資料庫和所有圖片複製到您選擇的資料夾。還原會取代目前的截圖庫並重新啟動應用程式。',
  'settings.backup.libraryLabel': '截圖庫',
  'settings.backup.restore': '還原',
  'settings.backup.settingsHint': '將這些設定儲存為 JSON 檔，或從 JSON 檔載入。不包含應用程式鎖定的 PIN。',
  'settings.backup.settingsLabel': '設定檔',
  'settings.capture.heading': '截圖',
  'settings.data.folder': '資料儲存位置',
  'settings.data.folderHint':
    '圖片和資料庫位於圖片資料夾中的 velmora 資料夾，通常是 ~/圖片/velmora（設定了 $VELMORA_DATA_DIR 時則位於該處）。',
  'settings.data.heading': '資料',
  'settings.data.openFolder': '開啟資料夾',
  'settings.documentTitle': 'velmora 設定',
  'settings.exported': '已匯出：{path}',
  'settings.hotkey.hint':
    '範例：<code>CmdOrCtrl+Shift+2</code> / <code>Alt+S</code>。輔助鍵加上一個按鍵；F1–F24 與 Print 也可單獨使用。',
  'settings.hotkey.label': '範圍截圖快速鍵',
  'settings.import.done': '完成：新增 {imported} 項 / 重複 {skipped} 項 / 失敗 {failed} 項（共 {total_files} 個檔案）',
  'settings.import.enterPath': '請輸入資料夾路徑',
  'settings.import.placeholder': '/home/you/圖片/螢幕擷圖',
  'settings.import.progress': '正在匯入：{done} / {total}',
  'settings.import.queued': '正在匯入 {n} 項',
  'settings.import.run': '匯入',
  'settings.import.startFailed': '無法開始匯入：{error}',
  'settings.imported': '已匯入設定',
  'settings.language.heading': '語言',
  'settings.language.hint': '立即變更所有視窗的語言；按下「儲存並套用」後，下次啟動時仍會使用。',
  'settings.language.label': '顯示語言',
  'settings.lock.currentPin': '請輸入目前的 PIN',
  'settings.lock.disabled': '已停用應用程式鎖定',
  'settings.lock.pinSet': '已設定 PIN',
  'settings.maintenance.description': '匯入圖片資料夾、檢視文字辨識的進度，並修復截圖庫。',
  'settings.maintenance.heading': '匯入與維護',
  'settings.ocr.hint': '以逗號分隔，排在前面的語言優先。範例：<code>ja-JP,en-US</code>',
  'settings.ocr.label': '辨識語言',
  'settings.privacy.excludedApps': '排除的應用程式（每行一個應用程式名稱）',
  'settings.privacy.excludedAppsHint': '這些應用程式位於前景時不會儲存任何內容。比對名稱時不區分大小寫。',
  'settings.privacy.heading': '隱私權',
  'settings.reindex.done': '已從磁碟重建 {n} 項',
  'settings.reindex.failed': '無法從磁碟重建：{error}',
  'settings.reindex.run': '從磁碟重建',
  'settings.reocr.failed': '無法開始 OCR：{error}',
  'settings.reocr.queued': '正在為 {n} 項重新執行 OCR',
  'settings.reocr.run': '對失敗和待處理的項目重新執行 OCR',
  'settings.resident.autostart': '登入時啟動',
  'settings.resident.autostartHint': '登入時在背景啟動 velmora。',
  'settings.resident.closeToTray': '關閉視窗後在系統匣中繼續執行',
  'settings.resident.closeToTrayHint':
    '關閉視窗後 velmora 會在系統匣中繼續執行。若要完全結束，請使用系統匣選單中的「結束」。',
  'settings.resident.heading': '背景執行',
  'settings.restore.confirm': '要以這份備份取代目前的截圖庫嗎？應用程式將重新啟動。',
  'settings.restore.confirmNamed': '要以 {path} 中的備份取代目前的截圖庫嗎？應用程式將重新啟動。',
  'settings.restore.insideLibrary': '請選擇截圖庫以外的備份來還原。',
  'settings.restore.notABackup': '不是有效的備份資料夾（需要 db.sqlite 與 data/）。',
  'settings.restore.restoring': '正在從 {path} 還原截圖庫… 完成後應用程式將重新啟動。',
  'settings.save': '儲存並套用',
  'settings.hotkey.refusedUnparsable': '未儲存：「{hotkey}」不是有效的快速鍵。其他設定已儲存。',
  'settings.hotkey.refusedUnavailable': '未儲存：無法註冊「{hotkey}」，可能已被其他程式使用。其他設定已儲存。',
  'settings.hotkey.inactive': '啟動時無法註冊「{stored}」，目前生效的是 {active}。',
  'settings.hotkey.noneActive': '啟動時無法註冊「{stored}」，此快速鍵目前無法使用。',
  'settings.ocr.missing': '未安裝 {langs} 的辨識資料，這些語言不會被辨識。',
  'settings.savedExcept': '已儲存（上方標示的項目除外）',
  'settings.import.failedTitle': '未能匯入：',
  'settings.saved': '已儲存',
  'settings.savedPurged': '已儲存（自動刪除了 {n} 項）',
  'settings.searchHotkey.hint': '開啟主視窗並將焦點移到搜尋框。範例：<code>CommandOrControl+Shift+F</code>',
  'settings.searchHotkey.label': '搜尋快速鍵',
  'settings.stats.done': '已完成',
  'settings.stats.failed': '無法取得統計資料：{error}',
  'settings.stats.failedLabel': '失敗',
  'settings.stats.failureRate': '失敗率',
  'settings.stats.pending': '待處理',
  'settings.stats.refresh': '重新整理統計',
  'settings.stats.total': '總數',
  'settings.status.checking': '正在檢查…',
  'settings.theme.dark': '深色',
  'settings.theme.heading': '外觀',
  'settings.theme.hint': '立即套用到所有視窗。',
  'settings.theme.label': '主題',
  'settings.theme.light': '淺色',
  'settings.title': '設定',
  'settings.trashRetention.hint': '在垃圾桶中存放超過此天數的截圖，會在啟動時永久刪除。',
  'settings.trashRetention.label': '自動清空垃圾桶的天數（0 表示停用）',
  'settings.update.check': '檢查更新',
  'settings.update.checking': '正在檢查…',
  'settings.update.downloading': '正在下載版本 {version}…',
  'settings.update.failed': '檢查更新失敗：{error}',
  'settings.update.heading': '更新',
  'settings.update.hint': '只有簽章驗證通過的更新才會安裝；安裝後應用程式會重新啟動。',
  'settings.update.latest': '已是最新版本',
  'settings.update.restarting': '已套用更新，正在重新啟動…',
  'settings.update.version': '版本',
  // ---- /settings

  // ---- overlay
  'overlay.keys': '方向鍵移動，Shift+方向鍵調整大小，Enter 擷取',
  'overlay.instructions': '拖曳以選取範圍 · 按 Esc 取消',
  'overlay.windowName': 'velmora — 選取範圍',
  // ---- /overlay

  // ---- common
  'common.clear': '清除',
  'common.close': '關閉',
  'common.copy': '複製',
  'common.delete': '刪除',
  'common.disabled': '已停用',
  'common.enabled': '已啟用',
  'common.help': '說明',
  'common.loadFailed': '載入失敗：{error}',
  'common.save': '儲存',
  'common.text': '文字',
  // ---- /common

  // ---- annotate
  'annotate.actionFailed': '{action}失敗：{error}',
  'annotate.color': '顏色',
  'annotate.colorAria': '註解顏色',
  'annotate.confirmDiscard': '捨棄未儲存的繪製並前往搜尋？',
  'annotate.copied': '已複製到剪貼簿',
  'annotate.dialog': '註解編輯器',
  'annotate.error.createPng': '無法建立 PNG',
  'annotate.error.loadImage': '無法載入圖片',
  'annotate.loadFailed': '載入失敗：{error}',
  'annotate.loading': '正在載入圖片…',
  'annotate.promptText': '要加入的文字',
  'annotate.tool.arrow': '箭頭',
  'annotate.tool.mosaic': '馬賽克',
  'annotate.tool.rect': '矩形',
  'annotate.tool.text': '文字',
  'annotate.undo': '復原',
  'annotate.added': '已新增{shape}',
  'annotate.canvas': '要繪製的圖片',
  'annotate.dropped': '已放棄圖形',
  'annotate.keyed.arrow': '從 {x0}, {y0} 到 {x1}, {y1}',
  'annotate.keyed.box': '{w} × {h}，位於 {x}, {y}',
  'annotate.keyed.point': '文字位於 {x}, {y}',
  'annotate.keys': '方向鍵放置並移動圖形，Shift+方向鍵移動其終點，Enter 新增，Esc 放棄',
  'annotate.nothingToUndo': '沒有可復原的操作',
  'annotate.removed': '已移除{shape}',
  // ---- /annotate

  // ---- lock
  'lock.instructions': '請輸入 PIN 以解除鎖定。',
  'lock.title': 'velmora 已鎖定',
  'lock.unlock': '解除鎖定',
  'lock.wait': 'PIN 錯誤次數過多。請在 {n} 秒後重試。',
  'lock.wrongPin': 'PIN 不正確',
  // ---- /lock

  // ---- bulk
  'bulk.clear': '取消選取',
  'bulk.confirmDelete': '要刪除 {n} 項嗎？',
  'bulk.exportPdf': '匯出（PDF）',
  'bulk.exportPng': '匯出（PNG）',
  'bulk.exportText': '匯出（文字）',
  'bulk.favorite': '加入我的最愛',
  'bulk.none': '已選取 0 項',
  'bulk.select': '選取',
  'bulk.selected': '已選取 {n} 項',
  'bulk.tag': '加上標籤',
  // ---- /bulk

  // ---- trash
  'trash.confirmEmpty': '要清空垃圾桶嗎？此動作無法復原。',
  'trash.confirmPurge': '要永久刪除這張圖片嗎？此動作無法復原。',
  'trash.empty': '清空垃圾桶',
  'trash.purge': '永久刪除',
  'trash.restore': '還原',
  'trash.title': '垃圾桶',
  'trash.withCount': '垃圾桶（{n}）',
  // ---- /trash

  // ---- capture
  'capture.confirmDelete': '要刪除這張圖片嗎？',
  'capture.ocrFailed': 'OCR 失敗',
  'capture.ocrPending': 'OCR 待處理',
  'capture.untitled': '（無標題）',
  // ---- /capture

  // ---- toast
  'toast.annotated': '已儲存加上註解的圖片',
  'toast.captureCountdown': '{n} 秒後截圖…',
  'toast.captureFailed': '截圖失敗：{error}',
  'toast.copied': '已複製到剪貼簿',
  'toast.copyFailed': '複製失敗：{error}',
  'toast.delayedCaptureFailed': '延遲截圖失敗：{error}',
  'toast.deleteFailed': '刪除失敗：{error}',
  'toast.deleted': '已移到垃圾桶',
  'toast.exportFailed': '匯出失敗：{error}',
  'toast.exportNoText': '匯出失敗：這些截圖都還沒有辨識出的文字。',
  'toast.exportedNotOpened': '已匯出到 {path}；無法開啟該資料夾：{error}',
  'toast.captureExcluded': '未截圖：此應用程式已在設定中排除。',
  'toast.importFailedFiles': '未能匯入：{files}',
  'toast.exported': '已匯出：{path}',
  'toast.favoriteFailed': '無法更新我的最愛：{error}',
  'toast.importFailed': '匯入失敗：{error}',
  'toast.imported': '已匯入 {done} / {total}',
  'toast.importing': '正在匯入 {n} 項',
  'toast.masked': '已儲存遮蔽後的副本',
  'toast.ocrCopied': '已複製 OCR 文字',
  'toast.purgeFailed': '永久刪除失敗：{error}',
  'toast.purged': '已永久刪除',
  'toast.purgedCount': '已永久刪除 {n} 項',
  'toast.renameFailed': '重新命名失敗：{error}',
  'toast.renamed': '已重新命名',
  'toast.reocrFailed': 'OCR 失敗：{error}',
  'toast.reocrStarted': '已重新開始 OCR',
  'toast.restored': '已還原',
  'toast.restoring': '正在還原截圖庫…',
  'toast.restoringCount': '正在還原截圖庫… {done}/{total}',
  'toast.rebuilding': '正在從檔案重建截圖庫…',
  'toast.rebuildingCount': '正在從檔案重建截圖庫… {done}/{total}',
  'toast.indexing': '正在準備搜尋…',
  'toast.indexingCount': '正在準備搜尋… {done}/{total}',
  'toast.revealFailed': '無法顯示檔案：{error}',
  'toast.searchFailed': '搜尋失敗：{error}',
  'toast.tagFailed': '無法加上標籤：{error}',
  'toast.tagsFailed': '無法取得標籤：{error}',
  'toast.updateAvailable': '已推出版本 {version}（請到「設定 → 更新」套用）',
  // ---- /toast

  // ---- filters
  'grid.aria': '截圖列表',
  'filters.all': '全部',
  'filters.allTags': '標籤：全部',
  'filters.aria': '篩選',
  'filters.favorites': '★ 我的最愛',
  // ---- /filters

  // ---- tags
  'tags.add': '＋ 標籤',
  'tags.prompt': '請輸入標籤名稱',
  'tags.removeAria': '移除標籤 {name}',
  'tags.added': '已新增標籤「{name}」',
  'tags.addedTo': '已為 {count}新增標籤「{name}」',
  'tags.addedToCount': '{n} 張擷取畫面',
  'tags.removed': '已移除標籤「{name}」',
  // ---- /tags

  // ---- favorite
  'favorite.add': '加入我的最愛',
  'favorite.remove': '從我的最愛移除',
  // ---- /favorite

  // ---- viewer
  'viewer.copyText': '複製文字',
  'viewer.edit': '編輯',
  'viewer.export': '匯出',
  'viewer.mask': '遮蔽敏感資訊',
  'viewer.ocrDone': '已辨識出文字',
  'viewer.ocrNone': '未辨識出文字',
  'viewer.ocrText': '辨識出的文字',
  'viewer.rename': '重新命名',
  'viewer.renamePrompt': '新標題（留空則移除標題）',
  'viewer.reocr': '重新執行 OCR',
  'viewer.reveal': '在檔案管理員中顯示',
  // ---- /viewer

  // ---- titlebar
  'titlebar.closeQuit': '關閉（結束 velmora）',
  'titlebar.closeTitle': '關閉（最小化至系統匣）',
  'titlebar.maximize': '最大化',
  'titlebar.minimize': '最小化',
  'titlebar.theme': '切換主題',
  // ---- /titlebar

  // ---- search
  'search.aria': '搜尋截圖',
  'search.found': '找到 {n} 張截圖',
  'search.foundMore': '找到至少 {n} 張截圖',
  'search.none': '沒有符合的截圖',
  'search.placeholder': '搜尋截圖…',
  'search.syntax': '-exclude  app:應用程式名稱  "片語"',
  // ---- /search

  // ---- topbar
  'topbar.captureRegion': '範圍截圖',
  'topbar.clipboard': '剪貼簿',
  'topbar.clipboardTitle': '匯入剪貼簿中的圖片',
  'topbar.delay3': '延遲 3 秒',
  'topbar.delay3Title': '3 秒後擷取全螢幕',
  'topbar.delay5': '5 秒',
  'topbar.delay5Title': '5 秒後擷取全螢幕',
  'topbar.fullscreen': '全螢幕',
  'topbar.fullscreenTitle': '擷取整個螢幕',
  'topbar.window': '視窗',
  'topbar.windowTitle': '擷取最前面的視窗',
  // ---- /topbar

  // ---- ocr
  'ocr.openSettings': '安裝方式',
  'ocr.warning': '找不到 Tesseract 的日文 OCR 語言資料（tesseract-ocr-jpn）。日文截圖的搜尋準確度將大幅降低。',
  // ---- /ocr

  // ---- date
  'date.aria': '日期範圍',
  'date.end': '結束日期',
  'date.empty': '未設定',
  'date.range': '日期',
  'date.start': '開始日期',
  // ---- /date

  // ---- sort
  'sort.aria': '排序方式',
  'sort.newest': '最新的在前',
  'sort.oldest': '最舊的在前',
  // ---- /sort

  // ---- empty
  'empty.message': '這裡還沒有任何內容。使用 <b>範圍截圖</b> 或 <code>Ctrl+Shift+2</code> 來截圖吧。',
  'empty.noResults': '沒有符合此搜尋或篩選條件的截圖。',
  'empty.trash': '垃圾桶是空的。',
  // ---- /empty

  // ---- onboarding
  'onboarding.capture': '按下 <code id="onboarding-hotkey">Ctrl+Shift+2</code> 即可範圍截圖。',
  'onboarding.ocr': '每張截圖中的文字都會在背景以 OCR 讀取。',
  'onboarding.search': '搜尋可以依據曾經出現在螢幕上的文字找到截圖。',
  'onboarding.settings': '快速鍵、OCR 語言等都在設定中。',
  'onboarding.start': '開始使用',
  'onboarding.title': '歡迎使用 velmora',
  // ---- /onboarding
};
