// The Simplified Chinese table: the same keys, placeholders and markup as the English one.

export default {
  // ---- help
  'help.documentTitle': 'velmora 帮助',
  'help.nav.aria': '帮助目录',
  'help.nav.data': '数据与存储',
  'help.nav.faq': '常见问题',
  'help.nav.features': '功能一览',
  'help.nav.mcp': 'MCP 服务器',
  'help.nav.organize': '搜索与整理',
  'help.nav.shortcuts': '快捷键',
  'help.nav.usage': '入门 / 使用方法',
  'help.page.data': `<h1>数据与存储</h1>
<p class="lead">截图库位于图片文件夹中的 <code>velmora</code> 文件夹，首次启动时创建。图片文件夹是桌面环境指定的文件夹（<code>user-dirs.dirs</code> 中的 <code>XDG_PICTURES_DIR</code>），未指定时为 <code>~/Pictures</code>；因此在中文桌面上，截图库通常位于 <code>~/图片/velmora</code>。设置了 <code>$VELMORA_DATA_DIR</code> 时改用该文件夹；只有在没有主文件夹（未设置 <code>$HOME</code>）时，截图库才位于 <code>$XDG_DATA_HOME/com.velmora.app</code>。</p>
<pre><code>~/图片/velmora/
  db.sqlite
  data/
    YYYY/MM/ab/
      ab12…ef.webp   图像
      ab12…ef.json   附属文件
    thumbs/
  exports/
    1767225600/</code></pre>
<p class="dim"><code>YYYY/MM/</code> 下的文件夹以图像 SHA-256 的前两个字符命名，每个文件以完整的 SHA-256 命名。每次导出都有单独的文件夹，以其 Unix 时间命名。</p>
<ul>
<li>图像只保存在这台电脑上，绝不会通过网络发送；唯一的网络访问是检查更新。</li>
<li><code>db.sqlite</code> 损坏时，会先将其改名备份，再新建数据库，并根据图像和附属文件重建。</li>
<li>设置的“数据”部分可在文件管理器中打开该文件夹。</li>
<li>导出的设置不包含应用锁的 PIN。</li>
<li>备份会用 VACUUM INTO 生成数据库的一致副本，并把 <code>data/</code> 复制到你选择的文件夹。</li>
<li>恢复时会先检查备份，然后重启程序，在打开数据库之前替换数据。</li>
</ul>`,
  'help.page.faq': `<h1>常见问题</h1>
<details open>
<summary>搜索日文内容时什么也找不到</summary>
<p>请安装 Tesseract 的日语语言数据（Debian 和 Ubuntu 上为 <code>sudo apt install tesseract-ocr-jpn</code>），并在设置的 OCR 语言中保留 <code>ja-JP</code>。然后在设置的“导入与维护”部分，对失败和待处理的截图重新运行 OCR。</p>
</details>
<details>
<summary>关闭窗口后程序没有退出</summary>
<p>默认情况下，velmora 会在托盘中继续运行。请使用托盘菜单中的“退出”来退出，或在设置中关闭后台运行。</p>
</details>
<details>
<summary>我的图像在哪里？会被上传吗？</summary>
<p>图像保存在本地图片文件夹中的 <code>velmora</code> 文件夹里（通常是 <code>~/图片/velmora</code>），绝不会上传。如果需要同步，可以把数据文件夹放进同步文件夹（Nextcloud、Dropbox、Syncthing），并让 <code>$VELMORA_DATA_DIR</code> 指向它。</p>
</details>
<details>
<summary>支持哪些系统？</summary>
<p>支持使用 X11 会话的 Linux 桌面。Wayland 会话下无法截取屏幕。文字识别只使用这台电脑上已安装的 Tesseract 语言数据。</p>
</details>`,
  'help.page.features': `<h1>功能一览</h1>
<h2>截图</h2>
<ul>
<li>区域、全屏、前台窗口截图，以及 3 秒或 5 秒延时截图</li>
<li>通过拖放和剪贴板导入</li>
<li>以无损 WebP 保存，并用 SHA-256 去重：同一张图像不会保存两次</li>
<li>支持多台显示器；选取区域时会考虑每台显示器的缩放比例</li>
</ul>
<h2>OCR 与搜索</h2>
<ul>
<li>完全离线的后台 OCR（Tesseract）；较小的图像在识别前放大到两倍</li>
<li>NFKC 规范化，并去除日文字符之间的空格</li>
<li>基于 SQLite FTS5 和 trigram 分词器的全文搜索，少于三个字符的词使用 LIKE 搜索，并高亮命中位置</li>
<li>按应用和日期筛选</li>
<li>运算符 <code>-exclude</code>、<code>app:</code> 和 <code>"短语"</code>；普通搜索词以 AND 组合</li>
<li>全局搜索快捷键，未更改时为 <span class="kbd">Ctrl</span>+<span class="kbd">Shift</span>+<span class="kbd">F</span></li>
</ul>
<h2>截图库与编辑</h2>
<ul>
<li>快速生成缩略图、无限滚动、按最新或最早排序</li>
<li>标签、收藏和批量操作</li>
<li>用方向键、<span class="kbd">Enter</span> 和 <span class="kbd">Delete</span> 进行键盘操作</li>
<li>查看器中的操作：复制、复制文本、在文件管理器中显示、重新 OCR、敏感信息打码、重命名、导出</li>
<li>可绘制箭头、矩形、马赛克和文字的标注编辑器</li>
</ul>
<h2>后台运行、设置与数据</h2>
<ul>
<li>在托盘中运行，并可在登录时启动</li>
<li>快捷键、OCR 语言、存储和更新的设置</li>
<li>文件夹导入、OCR 统计、重新 OCR 以及从磁盘重建</li>
<li>首次启动时的简短介绍，以 JSON 导出和导入设置，截图库的备份与恢复</li>
</ul>`,
  'help.page.mcp': `<h1>MCP 服务器</h1>
<p class="lead">MCP 服务器 <code>velmora-mcp</code> 让 Claude、Codex 等外部 AI 代理可以搜索和获取你的截图，也可以截图、删除和导入。它与应用共用同一个数据库，即截图库文件夹中的 <code>db.sqlite</code>（通常是 <code>~/图片/velmora/db.sqlite</code>）。</p>
<h2>工具</h2>
<table class="kv">
<tr><td><code>search_screenshots</code></td><td>搜索 OCR 文本、窗口、应用和 URL，可按应用和日期筛选</td></tr>
<tr><td><code>get_capture_text</code></td><td>一张截图的 OCR 文本和元数据</td></tr>
<tr><td><code>hit_lines</code></td><td>搜索词在图像中的位置，以矩形框表示</td></tr>
<tr><td><code>list_recent</code> / <code>list_apps</code></td><td>最近的截图；已记录的应用名称</td></tr>
<tr><td><code>ocr_stats</code></td><td>按状态统计的 OCR 总数</td></tr>
<tr><td><code>capture_fullscreen</code> / <code>import_folder</code></td><td>截取屏幕或导入文件夹，然后进行 OCR 和索引</td></tr>
<tr><td><code>reocr_capture</code> / <code>reocr_failed</code></td><td>对一张截图，或对所有失败和待处理的截图重新运行 OCR</td></tr>
<tr><td><code>reindex_from_disk</code></td><td>根据 JSON 附属文件重建数据库</td></tr>
<tr><td><code>delete_capture</code></td><td>将一张截图移到回收站</td></tr>
</table>
<h2>客户端配置</h2>
<p>Codex，在 <code>~/.codex/config.toml</code> 中：</p>
<pre><code>[mcp_servers.velmora]
command = "/path/to/velmora-mcp"
# env = { VELMORA_DATA_DIR = "/home/you/Pictures/velmora" }</code></pre>
<p>读取 JSON 服务器列表文件的客户端（例如项目中的 <code>.mcp.json</code>）：</p>
<pre><code>{
  "mcpServers": {
    "velmora": { "command": "/path/to/velmora-mcp" }
  }
}</code></pre>
<p class="dim">程序名为 <code>velmora-mcp</code>；请填写它的完整路径，如果它在 PATH 中，只写 <code>velmora-mcp</code> 即可。传输方式为标准输入和输出，使用按换行分隔的 JSON-RPC 2.0，MCP 版本为 2024-11-05；详情见 README。</p>`,
  'help.page.organize': `<h1>搜索与整理</h1>
<h2>搜索运算符</h2>
<table class="kv">
<tr><td><code>-exclude</code></td><td>排除包含该词的结果。</td></tr>
<tr><td><code>app:应用名</code></td><td>只保留一个应用。名称含空格时请加引号：<code>app:"我的 App"</code>。</td></tr>
<tr><td><code>"短语"</code></td><td>把这些词作为一个短语搜索。</td></tr>
</table>
<p>不带运算符的词以 AND 组合，运算符也可以组合使用：<code>发票 -草稿 app:firefox</code>。</p>
<h2>标签、收藏和批量操作</h2>
<ul>
<li>添加和移除标签，并按标签筛选列表。</li>
<li>切换 ★ 收藏标记，并只显示收藏的截图。</li>
<li>选择多张截图，一并收藏、添加标签或删除。</li>
</ul>
<h2>回收站与保留期限</h2>
<p>删除的截图会先进入回收站，可以在那里恢复或永久删除。永久删除会移除图像、它的 OCR 文本和搜索索引条目、标签、附属文件和缩略图，且无法撤销。</p>
<p><code>trash_retention_days</code> 会在启动时删除回收站中已过期的项目；设为 0 则不删除。</p>`,
  'help.page.shortcuts': `<h1>快捷键</h1>
<table class="kv">
<tr><td><span class="kbd">Ctrl</span>+<span class="kbd">Shift</span>+<span class="kbd">2</span></td><td>开始区域截图（可更改）。</td></tr>
<tr><td><span class="kbd">Ctrl</span>+<span class="kbd">Shift</span>+<span class="kbd">F</span></td><td>将主窗口调到前台并聚焦搜索框（默认值；可更改）。</td></tr>
<tr><td><span class="kbd">←</span> <span class="kbd">→</span> <span class="kbd">↑</span> <span class="kbd">↓</span></td><td>在列表中移动。</td></tr>
<tr><td><span class="kbd">Enter</span></td><td>打开查看器。</td></tr>
<tr><td><span class="kbd">Delete</span></td><td>移到回收站。</td></tr>
<tr><td><span class="kbd">Esc</span></td><td>取消区域选择或关闭查看器。</td></tr>
<tr><td>拖动</td><td>选择区域，或在编辑器中绘制标注。</td></tr>
</table>
<p class="dim">截图快捷键可在设置的“截图”部分更改。全局快捷键在 X11 会话中有效。</p>`,
  'help.page.start': `<h1>入门 / 使用方法</h1>
<p class="lead">velmora 是一个完全本地的截图档案库：截取的所有内容都能再次找到。图像绝不会离开这台电脑，文字识别（OCR）完全离线运行，因此每张截图中的文字都可以搜索。</p>
<h2>1. 截图</h2>
<ul>
<li><b>区域</b>：按 <span class="kbd">Ctrl</span>+<span class="kbd">Shift</span>+<span class="kbd">2</span> 或点击 <b>截取区域</b> 按钮，然后拖动框选范围。</li>
<li><b>全屏</b>：整个主显示器。</li>
<li><b>窗口</b>：前台窗口。</li>
<li><b>延时</b>：倒计时 3 秒或 5 秒后截取全屏。</li>
<li><b>导入</b>：把图像文件或文件夹拖放到主窗口，或导入剪贴板中的图像。</li>
</ul>
<p>每张截图都保存在这台电脑上，并立即复制到剪贴板。</p>
<h2>2. 查找</h2>
<p>搜索框会搜索 OCR 文本、窗口标题、应用名称和 URL；查看器会高亮匹配的位置。可以用应用筛选按钮和日期范围缩小列表，也可以使用运算符 <code>-exclude</code>、<code>app:应用名</code> 和 <code>"短语"</code>。</p>
<h2>3. 查看器</h2>
<p>点击缩略图即可打开。在查看器中可以复制图像、复制 OCR 文本、在文件管理器中显示文件、重新运行 OCR、编辑，或将其移到回收站。</p>
<div class="tip"><b>日文 OCR</b>：文字由 Tesseract 使用这台电脑上已安装的语言数据识别。如果无法识别日文，请检查设置中的 OCR 语言并安装日语语言数据（软件包 <code>tesseract-ocr-jpn</code>；英语为 <code>tesseract-ocr-eng</code>），然后在设置的“导入与维护”部分，对失败和待处理的截图重新运行 OCR。</div>`,
  'help.title': 'velmora 帮助',
  // ---- /help

  // ---- settings
  'settings.appLock.clear': '关闭应用锁',
  'settings.appLock.currentState': '当前状态：',
  'settings.appLock.heading': '应用锁',
  'settings.appLock.set': '设置 PIN',
  'settings.backedUp': '已创建备份：{path}',
  'settings.backedUpNotOpened': '已创建备份：{path}；无法打开该文件夹：{error}',
  'settings.backup.export': '导出',
  'settings.backup.heading': '备份',
  'settings.backup.insideLibrary': '请选择截图库以外的备份位置。',
  'settings.backup.import': '导入',
  'settings.backup.library': '备份',
  'settings.backup.libraryHint': '把数据库和所有图像复制到你选择的文件夹。恢复会替换当前的截图库并重启应用。',
  'settings.backup.libraryLabel': '截图库',
  'settings.backup.restore': '恢复',
  'settings.backup.settingsHint': '将这些设置保存到 JSON 文件，或从 JSON 文件载入。不包含应用锁的 PIN。',
  'settings.backup.settingsLabel': '设置文件',
  'settings.capture.heading': '截图',
  'settings.data.folder': '数据文件夹',
  'settings.data.folderHint':
    '图像和数据库位于图片文件夹中的 velmora 文件夹，通常是 ~/图片/velmora（设置了 $VELMORA_DATA_DIR 时位于该处）。',
  'settings.data.heading': '数据',
  'settings.data.openFolder': '打开文件夹',
  'settings.documentTitle': 'velmora 设置',
  'settings.exported': '已导出：{path}',
  'settings.hotkey.hint':
    '示例：<code>CmdOrCtrl+Shift+2</code> / <code>Alt+S</code>。修饰键加一个按键；F1–F24 和 Print 也可单独使用。',
  'settings.hotkey.label': '区域截图快捷键',
  'settings.import.done': '完成：新增 {imported} 项 / 重复 {skipped} 项 / 失败 {failed} 项（共 {total_files} 个文件）',
  'settings.import.enterPath': '请输入文件夹路径',
  'settings.import.placeholder': '/home/you/图片/截图',
  'settings.import.progress': '正在导入：{done} / {total}',
  'settings.import.queued': '正在导入 {n} 项',
  'settings.import.run': '导入',
  'settings.import.startFailed': '无法开始导入：{error}',
  'settings.imported': '已导入设置',
  'settings.language.heading': '语言',
  'settings.language.hint': '立即更改所有窗口的语言；点击“保存并应用”后，下次启动时仍使用该语言。',
  'settings.language.label': '显示语言',
  'settings.lock.currentPin': '请输入当前的 PIN',
  'settings.lock.disabled': '已关闭应用锁',
  'settings.lock.pinSet': '已设置 PIN',
  'settings.maintenance.description': '导入图像文件夹、查看文字识别进度并修复截图库。',
  'settings.maintenance.heading': '导入与维护',
  'settings.ocr.hint': '以逗号分隔，排在前面的语言优先。示例：<code>ja-JP,en-US</code>',
  'settings.ocr.label': '识别语言',
  'settings.privacy.excludedApps': '排除的应用（每行一个应用名称）',
  'settings.privacy.excludedAppsHint': '这些应用位于前台时不会保存任何内容。名称比较不区分大小写。',
  'settings.privacy.heading': '隐私',
  'settings.reindex.done': '已从磁盘重建 {n} 项',
  'settings.reindex.failed': '无法从磁盘重建：{error}',
  'settings.reindex.run': '从磁盘重建',
  'settings.reocr.failed': '无法开始 OCR：{error}',
  'settings.reocr.queued': '正在为 {n} 项重新运行 OCR',
  'settings.reocr.run': '对失败和待处理的项目重新运行 OCR',
  'settings.resident.autostart': '登录时启动',
  'settings.resident.autostartHint': '登录时在后台启动 velmora。',
  'settings.resident.closeToTray': '关闭窗口后在托盘中继续运行',
  'settings.resident.closeToTrayHint': '关闭窗口后 velmora 会在托盘中继续运行。要完全退出，请使用托盘菜单中的“退出”。',
  'settings.resident.heading': '后台运行',
  'settings.restore.confirm': '要用此备份替换当前的截图库吗？应用将会重启。',
  'settings.restore.confirmNamed': '要用 {path} 中的备份替换当前的截图库吗？应用将会重启。',
  'settings.restore.insideLibrary': '请选择截图库以外的备份进行恢复。',
  'settings.restore.notABackup': '不是有效的备份文件夹（需要 db.sqlite 和 data/）。',
  'settings.restore.restoring': '正在从 {path} 恢复截图库… 完成后应用将重启。',
  'settings.save': '保存并应用',
  'settings.hotkey.refusedUnparsable': '未保存：“{hotkey}”不是有效的快捷键。其他设置已保存。',
  'settings.hotkey.refusedUnavailable': '未保存：无法注册“{hotkey}”，可能已被其他程序占用。其他设置已保存。',
  'settings.hotkey.inactive': '启动时无法注册“{stored}”，当前生效的是 {active}。',
  'settings.hotkey.noneActive': '启动时无法注册“{stored}”，此快捷键目前无法使用。',
  'settings.ocr.missing': '未安装 {langs} 的识别数据，这些语言不会被识别。',
  'settings.savedExcept': '已保存（上方标出的项目除外）',
  'settings.import.failedTitle': '未能导入：',
  'settings.saved': '已保存',
  'settings.savedPurged': '已保存（自动删除了 {n} 项）',
  'settings.searchHotkey.hint': '打开主窗口并聚焦搜索框。示例：<code>CommandOrControl+Shift+F</code>',
  'settings.searchHotkey.label': '搜索快捷键',
  'settings.stats.done': '已完成',
  'settings.stats.failed': '无法获取统计信息：{error}',
  'settings.stats.failedLabel': '失败',
  'settings.stats.failureRate': '失败率',
  'settings.stats.pending': '待处理',
  'settings.stats.refresh': '刷新统计',
  'settings.stats.total': '总数',
  'settings.status.checking': '正在检查……',
  'settings.theme.dark': '深色',
  'settings.theme.heading': '外观',
  'settings.theme.hint': '立即应用于所有窗口。',
  'settings.theme.label': '主题',
  'settings.theme.light': '浅色',
  'settings.title': '设置',
  'settings.trashRetention.hint': '在回收站中超过此天数的截图会在启动时被永久删除。',
  'settings.trashRetention.label': '自动清空回收站的天数（0 表示不清空）',
  'settings.update.check': '检查更新',
  'settings.update.checking': '正在检查……',
  'settings.update.downloading': '正在下载版本 {version}……',
  'settings.update.failed': '检查更新失败：{error}',
  'settings.update.heading': '更新',
  'settings.update.hint': '只有签名验证通过的更新才会安装；安装后应用会重启。',
  'settings.update.latest': '已是最新版本',
  'settings.update.restarting': '更新已安装，正在重启……',
  'settings.update.version': '版本',
  // ---- /settings

  // ---- overlay
  'overlay.keys': '方向键移动，Shift+方向键调整大小，Enter 截取',
  'overlay.instructions': '拖动以选择区域 · 按 Esc 取消',
  'overlay.windowName': 'velmora — 选择区域',
  // ---- /overlay

  // ---- common
  'common.clear': '清除',
  'common.close': '关闭',
  'common.copy': '复制',
  'common.delete': '删除',
  'common.disabled': '已关闭',
  'common.enabled': '已开启',
  'common.help': '帮助',
  'common.loadFailed': '加载失败：{error}',
  'common.save': '保存',
  'common.text': '文本',
  // ---- /common

  // ---- annotate
  'annotate.actionFailed': '{action}失败：{error}',
  'annotate.color': '颜色',
  'annotate.colorAria': '标注颜色',
  'annotate.confirmDiscard': '放弃未保存的绘制并转到搜索？',
  'annotate.copied': '已复制到剪贴板',
  'annotate.dialog': '标注编辑器',
  'annotate.error.createPng': '无法生成 PNG',
  'annotate.error.loadImage': '无法加载图像',
  'annotate.loadFailed': '加载失败：{error}',
  'annotate.loading': '正在加载图像……',
  'annotate.promptText': '要添加的文字',
  'annotate.tool.arrow': '箭头',
  'annotate.tool.mosaic': '马赛克',
  'annotate.tool.rect': '矩形',
  'annotate.tool.text': '文字',
  'annotate.undo': '撤销',
  'annotate.added': '已添加{shape}',
  'annotate.canvas': '要绘制的图片',
  'annotate.dropped': '已放弃图形',
  'annotate.keyed.arrow': '从 {x0}, {y0} 到 {x1}, {y1}',
  'annotate.keyed.box': '{w} × {h}，位于 {x}, {y}',
  'annotate.keyed.point': '文字位于 {x}, {y}',
  'annotate.keys': '方向键放置并移动图形，Shift+方向键移动其终点，Enter 添加，Esc 放弃',
  'annotate.nothingToUndo': '没有可撤销的操作',
  'annotate.removed': '已移除{shape}',
  // ---- /annotate

  // ---- lock
  'lock.instructions': '请输入 PIN 以解锁。',
  'lock.title': 'velmora 已锁定',
  'lock.unlock': '解锁',
  'lock.wait': 'PIN 错误次数过多。请在 {n} 秒后重试。',
  'lock.wrongPin': 'PIN 不正确',
  // ---- /lock

  // ---- bulk
  'bulk.clear': '取消选择',
  'bulk.confirmDelete': '要删除 {n} 项吗？',
  'bulk.exportPdf': '导出（PDF）',
  'bulk.exportPng': '导出（PNG）',
  'bulk.exportText': '导出（文本）',
  'bulk.favorite': '收藏',
  'bulk.none': '已选择 0 项',
  'bulk.select': '选择',
  'bulk.selected': '已选择 {n} 项',
  'bulk.tag': '添加标签',
  // ---- /bulk

  // ---- trash
  'trash.confirmEmpty': '要清空回收站吗？此操作无法撤销。',
  'trash.confirmPurge': '要永久删除这张图像吗？此操作无法撤销。',
  'trash.empty': '清空回收站',
  'trash.purge': '永久删除',
  'trash.restore': '恢复',
  'trash.title': '回收站',
  'trash.withCount': '回收站（{n}）',
  // ---- /trash

  // ---- capture
  'capture.confirmDelete': '要删除这张图像吗？',
  'capture.ocrFailed': 'OCR 失败',
  'capture.ocrPending': 'OCR 待处理',
  'capture.untitled': '（无标题）',
  // ---- /capture

  // ---- toast
  'toast.annotated': '已保存标注后的图像',
  'toast.captureCountdown': '{n} 秒后截图……',
  'toast.captureFailed': '截图失败：{error}',
  'toast.copied': '已复制到剪贴板',
  'toast.copyFailed': '复制失败：{error}',
  'toast.delayedCaptureFailed': '延时截图失败：{error}',
  'toast.deleteFailed': '删除失败：{error}',
  'toast.deleted': '已移到回收站',
  'toast.exportFailed': '导出失败：{error}',
  'toast.exportNoText': '导出失败：这些截图都还没有识别出的文字。',
  'toast.exportedNotOpened': '已导出到 {path}；无法打开该文件夹：{error}',
  'toast.captureExcluded': '未截图：此应用已在设置中排除。',
  'toast.importFailedFiles': '未能导入：{files}',
  'toast.exported': '已导出：{path}',
  'toast.favoriteFailed': '无法更新收藏：{error}',
  'toast.importFailed': '导入失败：{error}',
  'toast.imported': '已导入 {done} / {total}',
  'toast.importing': '正在导入 {n} 项',
  'toast.masked': '已保存打码后的副本',
  'toast.ocrCopied': '已复制 OCR 文本',
  'toast.purgeFailed': '永久删除失败：{error}',
  'toast.purged': '已永久删除',
  'toast.purgedCount': '已永久删除 {n} 项',
  'toast.renameFailed': '重命名失败：{error}',
  'toast.renamed': '已重命名',
  'toast.reocrFailed': 'OCR 失败：{error}',
  'toast.reocrStarted': '已重新开始 OCR',
  'toast.restored': '已恢复',
  'toast.restoring': '正在恢复截图库…',
  'toast.restoringCount': '正在恢复截图库… {done}/{total}',
  'toast.rebuilding': '正在根据文件重建截图库…',
  'toast.rebuildingCount': '正在根据文件重建截图库… {done}/{total}',
  'toast.indexing': '正在准备搜索…',
  'toast.indexingCount': '正在准备搜索… {done}/{total}',
  'toast.revealFailed': '无法显示文件：{error}',
  'toast.searchFailed': '搜索失败：{error}',
  'toast.tagFailed': '无法添加标签：{error}',
  'toast.tagsFailed': '无法获取标签：{error}',
  'toast.updateAvailable': '新版本 {version} 可用（可在“设置 → 更新”中安装）',
  // ---- /toast

  // ---- filters
  'grid.aria': '截图列表',
  'filters.all': '全部',
  'filters.allTags': '标签：全部',
  'filters.aria': '筛选',
  'filters.favorites': '★ 收藏',
  // ---- /filters

  // ---- tags
  'tags.add': '＋ 标签',
  'tags.prompt': '请输入标签名称',
  'tags.removeAria': '移除标签 {name}',
  'tags.added': '已添加标签“{name}”',
  'tags.addedTo': '已为 {count}添加标签“{name}”',
  'tags.addedToCount': '{n} 张截图',
  'tags.removed': '已移除标签“{name}”',
  // ---- /tags

  // ---- favorite
  'favorite.add': '加入收藏',
  'favorite.remove': '取消收藏',
  // ---- /favorite

  // ---- viewer
  'viewer.copyText': '复制文本',
  'viewer.edit': '编辑',
  'viewer.export': '导出',
  'viewer.mask': '敏感信息打码',
  'viewer.ocrDone': '已识别出文字',
  'viewer.ocrNone': '未识别出文字',
  'viewer.ocrText': '识别出的文字',
  'viewer.rename': '重命名',
  'viewer.renamePrompt': '新标题（留空则移除标题）',
  'viewer.reocr': '重新运行 OCR',
  'viewer.reveal': '在文件管理器中显示',
  // ---- /viewer

  // ---- titlebar
  'titlebar.closeQuit': '关闭（退出 velmora）',
  'titlebar.closeTitle': '关闭（最小化到托盘）',
  'titlebar.maximize': '最大化',
  'titlebar.minimize': '最小化',
  'titlebar.theme': '切换主题',
  // ---- /titlebar

  // ---- search
  'search.aria': '搜索截图',
  'search.found': '找到 {n} 张截图',
  'search.foundMore': '找到至少 {n} 张截图',
  'search.none': '没有匹配的截图',
  'search.placeholder': '搜索截图…',
  'search.syntax': '-exclude  app:应用名  "短语"',
  // ---- /search

  // ---- topbar
  'topbar.captureRegion': '截取区域',
  'topbar.clipboard': '剪贴板',
  'topbar.clipboardTitle': '导入剪贴板中的图像',
  'topbar.delay3': '延时 3 秒',
  'topbar.delay3Title': '3 秒后截取全屏',
  'topbar.delay5': '5 秒',
  'topbar.delay5Title': '5 秒后截取全屏',
  'topbar.fullscreen': '全屏',
  'topbar.fullscreenTitle': '截取整个屏幕',
  'topbar.window': '窗口',
  'topbar.windowTitle': '截取前台窗口',
  // ---- /topbar

  // ---- ocr
  'ocr.openSettings': '安装方法',
  'ocr.warning': '未找到 Tesseract 的日语 OCR 语言数据（tesseract-ocr-jpn）。日文截图的搜索准确度将大幅下降。',
  // ---- /ocr

  // ---- date
  'date.aria': '日期范围',
  'date.end': '结束日期',
  'date.empty': '未设置',
  'date.range': '日期',
  'date.start': '开始日期',
  // ---- /date

  // ---- sort
  'sort.aria': '排序方式',
  'sort.newest': '最新优先',
  'sort.oldest': '最早优先',
  // ---- /sort

  // ---- empty
  'empty.message': '这里还没有内容。使用 <b>截取区域</b> 或 <code>Ctrl+Shift+2</code> 截图吧。',
  'empty.noResults': '没有与此搜索或筛选条件匹配的截图。',
  'empty.trash': '回收站是空的。',
  // ---- /empty

  // ---- onboarding
  'onboarding.capture': '按 <code id="onboarding-hotkey">Ctrl+Shift+2</code> 截取区域。',
  'onboarding.ocr': '每张截图中的文字都会在后台通过 OCR 读取。',
  'onboarding.search': '搜索可以根据屏幕上出现过的文字找到截图。',
  'onboarding.settings': '快捷键、OCR 语言等都在设置中。',
  'onboarding.start': '开始使用',
  'onboarding.title': '欢迎使用 velmora',
  // ---- /onboarding
};
