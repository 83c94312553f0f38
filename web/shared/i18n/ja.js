// The Japanese table. The help window's pages form their own group, merged
// in front of the interface texts. Each namespace has its own block; keep
// every key in every language, with the same placeholders and markup.

const HELP = {
  // ---- help: help window title, navigation and the seven pages (SETTINGS-HELP)
  'help.documentTitle': 'velmora ヘルプ',
  'help.nav.aria': 'ヘルプの目次',
  'help.nav.data': 'データと保存先',
  'help.nav.faq': 'よくある質問',
  'help.nav.features': '機能一覧',
  'help.nav.mcp': 'MCP サーバー',
  'help.nav.organize': '検索・整理',
  'help.nav.shortcuts': 'ショートカット',
  'help.nav.usage': 'はじめに / 使い方',
  'help.page.data':
    '<h1>データと保存先</h1>\n<p class="lead">ライブラリはピクチャフォルダーの中の <code>velmora</code> フォルダーに置かれ、初回起動時に作られます。ピクチャフォルダーはデスクトップが指定するフォルダー（<code>user-dirs.dirs</code> の <code>XDG_PICTURES_DIR</code>）で、指定がなければ <code>~/Pictures</code> です。そのため通常は <code>~/Pictures/velmora</code> ですが、日本語のデスクトップでは <code>~/ピクチャ/velmora</code> や <code>~/画像/velmora</code> になることもあります。<code>$VELMORA_DATA_DIR</code> が設定されていればそのフォルダーを使い、ホームフォルダーがない（<code>$HOME</code> が設定されていない）場合に限り <code>$XDG_DATA_HOME/com.velmora.app</code> を使います。</p>\n<pre><code>~/Pictures/velmora/\n  db.sqlite\n  data/\n    YYYY/MM/ab/\n      ab12…ef.webp   画像\n      ab12…ef.json   サイドカー（データベースの再構築に使用）\n    thumbs/          一覧のサムネイル\n  exports/\n    1767225600/</code></pre>\n<p class="dim"><code>YYYY/MM/</code> の下のフォルダーは画像の SHA-256 の先頭 2 文字、各ファイルは SHA-256 全体の名前です。エクスポートは 1 回ごとに、その Unix 時刻の名前のフォルダーに書かれます。</p>\n<ul>\n<li>画像はこのコンピューターに留まり、ネットワークに送られることはありません。ネットワークを使うのはアップデートの確認だけです。</li>\n<li><code>db.sqlite</code> が壊れていると起動時に検出され、退避して作り直し、画像とサイドカーから再構築します（設定の「取り込みとメンテナンス」から再構築を始めることもできます）。</li>\n<li>設定の「データ」からフォルダーをファイルマネージャーで開けます。</li>\n<li>設定のエクスポート（システムのファイルダイアログで JSON に保存）には、アプリロックの PIN は含まれません。</li>\n<li>バックアップは VACUUM INTO でデータベースの一貫したコピーを作り、<code>data/</code> を選んだフォルダーにコピーします。</li>\n<li>復元はバックアップを確認してからプログラムを再起動し、データベースを開く前にデータを一括で置き換えます（先に現在のデータをバックアップしておいてください）。</li>\n</ul>',
  'help.page.faq':
    '<h1>よくある質問</h1>\n<details open>\n<summary>日本語で検索しても見つからない</summary>\n<p>Tesseract の日本語の言語データをインストールし（Debian や Ubuntu では <code>sudo apt install tesseract-ocr-jpn</code>）、設定の OCR 言語に <code>ja-JP</code> を入れておいてください。その後、設定の「取り込みとメンテナンス」で失敗・未処理のキャプチャの OCR を再実行します。</p>\n</details>\n<details>\n<summary>ウィンドウを閉じても終了しない</summary>\n<p>既定ではトレイに常駐し続けます。トレイメニューの「終了」で終了するか、設定の「常駐」で閉じたときの動作を変えてください。</p>\n</details>\n<details>\n<summary>画像はどこにありますか？アップロードされますか？</summary>\n<p>ピクチャフォルダーの中の <code>velmora</code> フォルダー（通常は <code>~/Pictures/velmora</code>）にローカル保存され、アップロードされることはありません。同期したい場合は、データフォルダーを同期フォルダー（Nextcloud、Dropbox、Syncthing）の中に置き、<code>$VELMORA_DATA_DIR</code> でそこを指定できます。</p>\n</details>\n<details>\n<summary>対応している環境は？</summary>\n<p>X11 セッションの Linux デスクトップです。Wayland セッションでの画面キャプチャには対応していません。文字認識には、コンピューターに入っている Tesseract の言語データだけを使います。</p>\n</details>',
  'help.page.features':
    '<h1>機能一覧</h1>\n<h2>キャプチャ</h2>\n<ul>\n<li>範囲・全画面・最前面ウィンドウ・3 秒／5 秒の遅延キャプチャ</li>\n<li>ドラッグ＆ドロップとクリップボードからの取り込み</li>\n<li>ロスレス WebP で保存し、SHA-256 で重複を排除（同じ画像は二度保存されません）</li>\n<li>複数モニターに対応し、範囲選択は各モニターの拡大率を考慮</li>\n</ul>\n<h2>OCR と検索</h2>\n<ul>\n<li>完全オフラインのバックグラウンド OCR（Tesseract）。小さな画像は 2 倍に拡大してから認識</li>\n<li>NFKC 正規化と、日本語の文字の間の空白の除去</li>\n<li>SQLite FTS5 の trigram トークナイザーによる全文検索、3 文字未満の語は LIKE 検索、ヒット箇所のハイライト</li>\n<li>アプリと日付のフィルター</li>\n<li>演算子 <code>-除外</code>・<code>app:</code>・<code>"フレーズ"</code>。演算子のない語は AND で結合</li>\n<li>グローバル検索ホットキー（変更しなければ <span class="kbd">Ctrl</span>+<span class="kbd">Shift</span>+<span class="kbd">F</span>）</li>\n</ul>\n<h2>ライブラリと編集</h2>\n<ul>\n<li>高速なサムネイル、無限スクロール、新しい順／古い順</li>\n<li>タグ、お気に入り、一括操作</li>\n<li>矢印キー・<span class="kbd">Enter</span>・<span class="kbd">Delete</span> によるキーボード操作</li>\n<li>ビューアーの操作: コピー、テキストをコピー、ファイルマネージャーで表示、OCR 再実行、機密情報のマスク、名前の変更、エクスポート</li>\n<li>矢印・四角形・モザイク・テキストの注釈エディター</li>\n</ul>\n<h2>常駐・設定・データ</h2>\n<ul>\n<li>トレイに常駐（ウィンドウを閉じるとトレイに格納され、トレイメニューの「終了」で完全に終了）、ログイン時の自動起動</li>\n<li>ホットキー・OCR 言語・保存・アップデートの設定</li>\n<li>フォルダーの取り込み、OCR の統計、OCR の再実行、ディスクからの再構築</li>\n<li>初回起動時の案内、設定の JSON エクスポート／インポート、ライブラリのバックアップと復元</li>\n<li>アップデートは起動時に自動で確認されます</li>\n</ul>',
  'help.page.mcp':
    '<h1>MCP サーバー</h1>\n<p class="lead">MCP サーバー <code>velmora-mcp</code> を使うと、Claude や Codex などの外部の AI エージェントがスクリーンショットを検索・取得し、キャプチャ・削除・取り込みもできます。アプリと同じデータベース（ライブラリフォルダーの <code>db.sqlite</code>。通常は <code>~/Pictures/velmora/db.sqlite</code>）を使います。</p>\n<h2>ツール</h2>\n<table class="kv">\n<tr><td><code>search_screenshots</code></td><td>OCR テキスト・ウィンドウ・アプリ・URL を検索（アプリと日付のフィルター付き）</td></tr>\n<tr><td><code>get_capture_text</code></td><td>一つのキャプチャの OCR テキストとメタデータ</td></tr>\n<tr><td><code>hit_lines</code></td><td>検索語が画像のどこにあるか（矩形で）</td></tr>\n<tr><td><code>list_recent</code> / <code>list_apps</code></td><td>最近のキャプチャ／記録されたアプリ名</td></tr>\n<tr><td><code>ocr_stats</code></td><td>状態ごとの OCR の件数</td></tr>\n<tr><td><code>capture_fullscreen</code> / <code>import_folder</code></td><td>画面をキャプチャ、またはフォルダーを取り込み、OCR して索引に登録</td></tr>\n<tr><td><code>reocr_capture</code> / <code>reocr_failed</code></td><td>一つのキャプチャ、または失敗・未処理のすべての OCR を再実行</td></tr>\n<tr><td><code>reindex_from_disk</code></td><td>サイドカー JSON からデータベースを再構築</td></tr>\n<tr><td><code>delete_capture</code></td><td>キャプチャをゴミ箱へ移動</td></tr>\n</table>\n<h2>クライアントの設定</h2>\n<p>Codex の場合（<code>~/.codex/config.toml</code>）:</p>\n<pre><code>[mcp_servers.velmora]\ncommand = "/path/to/velmora-mcp"\n# env = { VELMORA_DATA_DIR = "/home/you/Pictures/velmora" }</code></pre>\n<p>サーバーを JSON ファイルで設定するクライアント（例: プロジェクトの <code>.mcp.json</code>）の場合:</p>\n<pre><code>{\n  "mcpServers": {\n    "velmora": { "command": "/path/to/velmora-mcp" }\n  }\n}</code></pre>\n<p class="dim">プログラムは <code>velmora-mcp</code> です。フルパスを指定するか、PATH にあれば <code>velmora-mcp</code> だけで構いません。通信は標準入出力で、改行区切りの JSON-RPC 2.0、MCP バージョン 2024-11-05 です。詳しくは README を参照してください。</p>',
  'help.page.organize':
    '<h1>検索・整理</h1>\n<h2>検索演算子</h2>\n<table class="kv">\n<tr><td><code>-除外</code></td><td>その語を含む結果を除きます。</td></tr>\n<tr><td><code>app:アプリ名</code></td><td>一つのアプリに絞ります。空白を含む名前は引用符で囲みます: <code>app:"名前 空白"</code></td></tr>\n<tr><td><code>"フレーズ"</code></td><td>語の並びを一つのフレーズとして検索します。</td></tr>\n</table>\n<p>演算子のない語は AND で結合され、演算子は組み合わせられます: <code>請求書 -下書き app:firefox</code>。正規表現と検索条件の保存は今後の予定です。</p>\n<h2>タグ・お気に入り・一括操作</h2>\n<ul>\n<li>タグを付けたり外したりし、タグで一覧を絞り込めます。</li>\n<li>★ お気に入りの印を切り替え、お気に入りだけを表示できます（★ はカードにも表示されます）。</li>\n<li>複数のキャプチャを選択して、まとめてお気に入り・タグ付け・削除ができます。</li>\n</ul>\n<h2>ゴミ箱と保持期間</h2>\n<p>削除したキャプチャはまずゴミ箱に入り、そこで元に戻すか完全に削除できます（ゴミ箱を空にすることもできます）。完全に削除すると、画像・OCR と検索索引の項目・タグ・サイドカー・サムネイルが消え、元に戻せません。</p>\n<p><code>trash_retention_days</code> を設定すると、期限を過ぎた項目が起動時に（可能な範囲で）削除されます。0 で無効です。</p>',
  'help.page.shortcuts':
    '<h1>ショートカット</h1>\n<table class="kv">\n<tr><td><span class="kbd">Ctrl</span>+<span class="kbd">Shift</span>+<span class="kbd">2</span></td><td>範囲キャプチャを開始（変更できます）</td></tr>\n<tr><td><span class="kbd">Ctrl</span>+<span class="kbd">Shift</span>+<span class="kbd">F</span></td><td>メインウィンドウを前面に出して検索ボックスにフォーカス（既定値。変更できます）</td></tr>\n<tr><td><span class="kbd">←</span> <span class="kbd">→</span> <span class="kbd">↑</span> <span class="kbd">↓</span></td><td>一覧の中を移動</td></tr>\n<tr><td><span class="kbd">Enter</span></td><td>ビューアーを開く</td></tr>\n<tr><td><span class="kbd">Delete</span></td><td>ゴミ箱へ移動</td></tr>\n<tr><td><span class="kbd">Esc</span></td><td>範囲選択を取り消す／ビューアーを閉じる</td></tr>\n<tr><td>ドラッグ</td><td>範囲を選択、またはエディターで注釈を描く</td></tr>\n</table>\n<p class="dim">キャプチャのホットキーは、設定の「キャプチャ」にある範囲キャプチャのホットキー欄で変更します。グローバルホットキーは X11 セッションで使えます。</p>',
  'help.page.start':
    '<h1>はじめに / 使い方</h1>\n<p class="lead">velmora は、撮ったスクリーンショットをすべて後から探し出せる完全ローカルのアーカイブです。画像がこのコンピューターの外に出ることはなく、完全オフラインで動く文字認識（OCR）によって、画像の中の文字が検索できるようになります。</p>\n<h2>1. キャプチャ</h2>\n<ul>\n<li><b>範囲</b>: <span class="kbd">Ctrl</span>+<span class="kbd">Shift</span>+<span class="kbd">2</span> または「範囲キャプチャ」ボタンを押し、対象をドラッグで囲みます。</li>\n<li><b>全画面</b>: プライマリモニター全体を撮ります。</li>\n<li><b>ウィンドウ</b>: 最前面のウィンドウを撮ります。</li>\n<li><b>遅延</b>: 3 秒または 5 秒のカウントダウンの後に全画面を撮ります。</li>\n<li><b>取り込み</b>: 画像ファイルやフォルダーをメインウィンドウにドラッグ＆ドロップするか、クリップボードの画像を取り込みます。</li>\n</ul>\n<p>キャプチャはすべてこのコンピューターに保存され、同時にクリップボードにもコピーされます。</p>\n<h2>2. 探す</h2>\n<p>検索ボックスは OCR テキスト・ウィンドウタイトル・アプリ名・URL を検索し、ビューアーは一致した箇所をハイライトします。アプリのチップと日付範囲で絞り込めるほか、演算子 <code>-除外</code>、<code>app:アプリ名</code>、<code>"フレーズ"</code> が使えます。</p>\n<h2>3. ビューアー</h2>\n<p>サムネイルをクリックすると開きます。画像のコピー、OCR テキストのコピー、ファイルマネージャーでファイルを表示、OCR の再実行（言語データを入れた後など）、編集（矢印・四角形・モザイク・テキストを描いて保存またはコピー）、ゴミ箱への移動（後から元に戻せます）ができます。</p>\n<div class="tip"><b>日本語の OCR</b>: 文字認識には、このコンピューターに入っている Tesseract の言語データを使います。日本語が認識されないときは、設定の OCR 言語を確認し、日本語の言語データ（パッケージ <code>tesseract-ocr-jpn</code>。英語は <code>tesseract-ocr-eng</code>）をインストールしてから、設定の「取り込みとメンテナンス」で失敗・未処理のキャプチャの OCR を再実行してください。</div>',
  'help.title': 'velmora ヘルプ',
  // ---- /help
};

const INTERFACE = {
  // ---- settings: settings page; settings.title also labels the main page's Settings button, settings.saved is also the main page's notice when a capture arrives (SETTINGS-HELP)
  'settings.appLock.clear': 'アプリロックを無効にする',
  'settings.appLock.currentState': '現在の状態:',
  'settings.appLock.heading': 'アプリロック',
  'settings.appLock.set': 'PIN を設定',
  'settings.backedUp': 'バックアップを作成しました: {path}',
  'settings.backedUpNotOpened': 'バックアップを作成しました: {path}。フォルダーを開けませんでした: {error}',
  'settings.backup.export': 'エクスポート',
  'settings.backup.heading': 'バックアップ',
  'settings.backup.insideLibrary': 'バックアップ先はライブラリの外を選んでください',
  'settings.backup.import': 'インポート',
  'settings.backup.library': 'バックアップ',
  'settings.backup.libraryHint':
    'データベースとすべての画像を選んだフォルダーにコピーします。復元すると現在のライブラリが置き換えられ、アプリが再起動します。',
  'settings.backup.libraryLabel': 'ライブラリ',
  'settings.backup.restore': '復元',
  'settings.backup.settingsHint':
    'この設定を JSON ファイルに保存、またはファイルから読み込みます。アプリロックの PIN は含まれません。',
  'settings.backup.settingsLabel': '設定ファイル',
  'settings.capture.heading': 'キャプチャ',
  'settings.data.folder': 'データフォルダー',
  'settings.data.folderHint':
    '画像とデータベースはピクチャフォルダーの中の velmora フォルダー（通常は ~/Pictures/velmora）に保存されます（$VELMORA_DATA_DIR が設定されていればそこ）。',
  'settings.data.heading': 'データ',
  'settings.data.openFolder': 'フォルダーを開く',
  'settings.documentTitle': 'velmora 設定',
  'settings.exported': 'エクスポートしました: {path}',
  'settings.hotkey.hint':
    '例: <code>CmdOrCtrl+Shift+2</code> / <code>Alt+S</code>。修飾キーとキーを組み合わせます。F1〜F24 と Print は単独でも使えます。',
  'settings.hotkey.label': '範囲キャプチャのホットキー',
  'settings.import.done': '完了: 追加 {imported} 件 / 重複 {skipped} 件 / 失敗 {failed} 件（全 {total_files} 件）',
  'settings.import.enterPath': 'フォルダーのパスを入力してください',
  'settings.import.placeholder': '/home/you/画像/スクリーンショット',
  'settings.import.progress': '取り込み中: {done} / {total}',
  'settings.import.queued': '{n} 件を取り込みます',
  'settings.import.run': '取り込む',
  'settings.import.startFailed': '取り込みを開始できません: {error}',
  'settings.imported': '設定をインポートしました',
  'settings.language.heading': '言語',
  'settings.language.hint':
    'すべてのウィンドウの表示言語がすぐに切り替わります。「保存して適用」で次回の起動にも残ります。',
  'settings.language.label': '表示言語',
  'settings.lock.currentPin': '現在の PIN を入力してください',
  'settings.lock.disabled': 'アプリロックを無効にしました',
  'settings.lock.pinSet': 'PIN を設定しました',
  'settings.maintenance.description':
    '画像フォルダーの取り込み、文字認識の進み具合の確認、ライブラリの修復を行います。',
  'settings.maintenance.heading': '取り込みとメンテナンス',
  'settings.ocr.hint': 'カンマ区切りで、先頭の言語が優先されます。例: <code>ja-JP,en-US</code>',
  'settings.ocr.label': '認識する言語',
  'settings.privacy.excludedApps': '除外するアプリ（1 行に 1 つのアプリ名）',
  'settings.privacy.excludedAppsHint': 'これらのアプリが最前面にある間は保存しません。大文字と小文字は区別しません。',
  'settings.privacy.heading': 'プライバシー',
  'settings.reindex.done': 'ディスクから {n} 件を再構築しました',
  'settings.reindex.failed': 'ディスクから再構築できません: {error}',
  'settings.reindex.run': 'ディスクから再構築',
  'settings.reocr.failed': 'OCR を開始できません: {error}',
  'settings.reocr.queued': '{n} 件の OCR を再実行します',
  'settings.reocr.run': '失敗・未処理の OCR を再実行',
  'settings.resident.autostart': 'ログイン時に起動',
  'settings.resident.autostartHint': 'ログイン時に velmora をバックグラウンドで起動します。',
  'settings.resident.closeToTray': '閉じてもトレイで動作を続ける',
  'settings.resident.closeToTrayHint':
    '閉じても velmora はトレイで動作を続けます。完全に終了するにはトレイメニューの「終了」を使います。',
  'settings.resident.heading': '常駐',
  'settings.restore.confirm': '現在のライブラリをこのバックアップで置き換えますか？アプリは再起動します。',
  'settings.restore.confirmNamed': '現在のライブラリを {path} のバックアップで置き換えますか？アプリは再起動します。',
  'settings.restore.insideLibrary': '復元元はライブラリの外を選んでください',
  'settings.restore.notABackup': '有効なバックアップフォルダではありません（db.sqlite と data/ が必要です）',
  'settings.restore.restoring': '{path} からライブラリを復元しています… 終わるとアプリが再起動します。',
  'settings.save': '保存して適用',
  'settings.hotkey.refusedUnparsable':
    '保存されていません: 「{hotkey}」はホットキーとして読めません。ほかの設定は保存しました。',
  'settings.hotkey.refusedUnavailable':
    '保存されていません: 「{hotkey}」を登録できませんでした。ほかのプログラムが使っている可能性があります。ほかの設定は保存しました。',
  'settings.hotkey.inactive': '起動時に「{stored}」を登録できなかったため、代わりに {active} が有効です。',
  'settings.hotkey.noneActive': '起動時に「{stored}」を登録できなかったため、このホットキーは今は使えません。',
  'settings.ocr.missing': '{langs} の認識データがインストールされていないため、これらの言語は読み取られません。',
  'settings.savedExcept': '保存しました（上に示した項目を除く）',
  'settings.import.failedTitle': '取り込めなかったファイル:',
  'settings.saved': '保存しました',
  'settings.savedPurged': '保存しました（{n} 件を自動削除しました）',
  'settings.searchHotkey.hint':
    'メインウィンドウを開いて検索にフォーカスします。例: <code>CommandOrControl+Shift+F</code>',
  'settings.searchHotkey.label': '検索ホットキー',
  'settings.stats.done': '完了',
  'settings.stats.failed': '統計を取得できません: {error}',
  'settings.stats.failedLabel': '失敗',
  'settings.stats.failureRate': '失敗率',
  'settings.stats.pending': '未処理',
  'settings.stats.refresh': '統計を更新',
  'settings.stats.total': '合計',
  'settings.status.checking': '確認中…',
  'settings.theme.dark': 'ダーク',
  'settings.theme.heading': '外観',
  'settings.theme.hint': 'すべてのウィンドウにすぐ反映されます。',
  'settings.theme.label': 'テーマ',
  'settings.theme.light': 'ライト',
  'settings.title': '設定',
  'settings.trashRetention.hint': 'これより長くゴミ箱にあるキャプチャは、起動時に完全に削除されます。',
  'settings.trashRetention.label': 'ゴミ箱を自動で空にするまでの日数（0 で無効）',
  'settings.update.check': 'アップデートを確認',
  'settings.update.checking': '確認中…',
  'settings.update.downloading': 'バージョン {version} をダウンロード中…',
  'settings.update.failed': 'アップデートの確認に失敗しました: {error}',
  'settings.update.heading': 'アップデート',
  'settings.update.hint': 'アップデートは署名を確認できたときだけインストールされ、その後アプリが再起動します。',
  'settings.update.latest': '最新の状態です',
  'settings.update.restarting': 'アップデートを適用しました。再起動します…',
  'settings.update.version': 'バージョン',
  // ---- /settings

  // ---- overlay: overlay hint (VIEWER-EDITOR-OVERLAY)
  'overlay.keys': '矢印キーで移動、Shift+矢印キーで大きさを変更、Enter で取り込み',
  'overlay.instructions': 'ドラッグして範囲を選択 · Esc でキャンセル',
  'overlay.windowName': 'velmora — 範囲選択',
  // ---- /overlay

  // ---- common: shared labels: save, copy, close, help, delete, clear, text; load failure; enabled/disabled (SETTINGS-HELP (main page adds what it needs))
  'common.clear': 'クリア',
  'common.close': '閉じる',
  'common.copy': 'コピー',
  'common.delete': '削除',
  'common.disabled': '無効',
  'common.enabled': '有効',
  'common.help': 'ヘルプ',
  'common.loadFailed': '読み込みに失敗しました: {error}',
  'common.save': '保存',
  'common.text': 'テキスト',
  // ---- /common

  // ---- annotate: annotation editor (VIEWER-EDITOR-OVERLAY)
  'annotate.actionFailed': '{action}に失敗しました: {error}',
  'annotate.color': '色',
  'annotate.colorAria': '注釈の色',
  'annotate.confirmDiscard': '保存していない描画を破棄して検索に移りますか？',
  'annotate.copied': 'クリップボードにコピーしました',
  'annotate.dialog': '注釈エディター',
  'annotate.error.createPng': 'PNG を作成できませんでした',
  'annotate.error.loadImage': '画像を読み込めませんでした',
  'annotate.loadFailed': '読み込みに失敗しました: {error}',
  'annotate.loading': '画像を読み込み中…',
  'annotate.promptText': '追加するテキスト',
  'annotate.tool.arrow': '矢印',
  'annotate.tool.mosaic': 'モザイク',
  'annotate.tool.rect': '四角形',
  'annotate.tool.text': 'テキスト',
  'annotate.undo': '元に戻す',
  'annotate.added': '{shape}を追加しました',
  'annotate.canvas': '描画する画像',
  'annotate.dropped': '図形を取り消しました',
  'annotate.keyed.arrow': '{x0}, {y0} から {x1}, {y1} へ',
  'annotate.keyed.box': '{w} × {h}、位置 {x}, {y}',
  'annotate.keyed.point': 'テキストの位置 {x}, {y}',
  'annotate.keys': '矢印キーで図形を置いて移動、Shift+矢印キーで終点を移動、Enter で追加、Esc で取り消し',
  'annotate.nothingToUndo': '元に戻す操作はありません',
  'annotate.removed': '{shape}を取り消しました',
  // ---- /annotate

  // ---- lock: app lock screen of the main page (MAIN-PAGE)
  'lock.instructions': 'ロックを解除するには PIN を入力してください。',
  'lock.title': 'velmora はロックされています',
  'lock.unlock': 'ロック解除',
  'lock.wait': 'PINの入力が続けて違いました。あと{n}秒待ってください',
  'lock.wrongPin': 'PINが違います',
  // ---- /lock

  // ---- bulk: selection mode (MAIN-PAGE)
  'bulk.clear': '選択を解除',
  'bulk.confirmDelete': '{n} 件を削除しますか？',
  'bulk.exportPdf': 'エクスポート (PDF)',
  'bulk.exportPng': 'エクスポート (PNG)',
  'bulk.exportText': 'エクスポート (テキスト)',
  'bulk.favorite': 'お気に入り',
  'bulk.none': '0 件選択中',
  'bulk.select': '選択',
  'bulk.selected': '{n} 件選択中',
  'bulk.tag': 'タグを追加',
  // ---- /bulk

  // ---- trash: trash mode (MAIN-PAGE)
  'trash.confirmEmpty': 'ゴミ箱を空にしますか？この操作は元に戻せません。',
  'trash.confirmPurge': 'この画像を完全に削除しますか？この操作は元に戻せません。',
  'trash.empty': 'ゴミ箱を空にする',
  'trash.purge': '完全に削除',
  'trash.restore': '元に戻す',
  'trash.title': 'ゴミ箱',
  'trash.withCount': 'ゴミ箱 ({n})',
  // ---- /trash

  // ---- capture: capture cards and deletion (MAIN-PAGE)
  'capture.confirmDelete': 'この画像を削除しますか？',
  'capture.ocrFailed': 'OCR 失敗',
  'capture.ocrPending': 'OCR 待ち',
  'capture.untitled': '（無題）',
  // ---- /capture

  // ---- toast: short notices of the main page, viewer and editor (MAIN-PAGE (viewer/editor keys: VIEWER-EDITOR-OVERLAY))
  'toast.annotated': '注釈付きの画像を保存しました',
  'toast.captureCountdown': '{n} 秒後にキャプチャします…',
  'toast.captureFailed': 'キャプチャに失敗しました: {error}',
  'toast.copied': 'クリップボードにコピーしました',
  'toast.copyFailed': 'コピーに失敗しました: {error}',
  'toast.delayedCaptureFailed': '遅延キャプチャに失敗しました: {error}',
  'toast.deleteFailed': '削除に失敗しました: {error}',
  'toast.deleted': 'ゴミ箱に移動しました',
  'toast.exportFailed': 'エクスポートに失敗しました: {error}',
  'toast.exportNoText': 'エクスポートに失敗しました: 認識済みのテキストがあるキャプチャがまだありません。',
  'toast.exportedNotOpened': '{path} にエクスポートしました。フォルダーを開けませんでした: {error}',
  'toast.captureExcluded': 'キャプチャしませんでした: このアプリは設定で除外されています。',
  'toast.importFailedFiles': '取り込めませんでした: {files}',
  'toast.exported': 'エクスポートしました: {path}',
  'toast.favoriteFailed': 'お気に入りを更新できませんでした: {error}',
  'toast.importFailed': '取り込みに失敗しました: {error}',
  'toast.imported': '{total} 件中 {done} 件を取り込みました',
  'toast.importing': '{n} 件を取り込んでいます',
  'toast.masked': 'マスクしたコピーを保存しました',
  'toast.ocrCopied': 'OCR テキストをコピーしました',
  'toast.purgeFailed': '完全削除に失敗しました: {error}',
  'toast.purged': '完全に削除しました',
  'toast.purgedCount': '{n} 件を完全に削除しました',
  'toast.renameFailed': '名前の変更に失敗しました: {error}',
  'toast.renamed': '名前を変更しました',
  'toast.reocrFailed': 'OCR に失敗しました: {error}',
  'toast.reocrStarted': 'OCR を再実行しています',
  'toast.restored': '元に戻しました',
  'toast.restoring': 'ライブラリを復元しています…',
  'toast.restoringCount': 'ライブラリを復元しています… {done}/{total}',
  'toast.rebuilding': 'ファイルからライブラリを再構築しています…',
  'toast.rebuildingCount': 'ファイルからライブラリを再構築しています… {done}/{total}',
  'toast.indexing': '検索の準備をしています…',
  'toast.indexingCount': '検索の準備をしています… {done}/{total}',
  'toast.revealFailed': 'ファイルを表示できませんでした: {error}',
  'toast.searchFailed': '検索に失敗しました: {error}',
  'toast.tagFailed': 'タグを追加できませんでした: {error}',
  'toast.tagsFailed': 'タグを取得できませんでした: {error}',
  'toast.updateAvailable': 'バージョン {version} が利用できます（設定 → アップデート から適用できます）',
  // ---- /toast

  // ---- filters: filter chips (MAIN-PAGE)
  'grid.aria': 'キャプチャ一覧',
  'filters.all': 'すべて',
  'filters.allTags': 'タグ: すべて',
  'filters.aria': '絞り込み',
  'filters.favorites': '★ お気に入り',
  // ---- /filters

  // ---- tags: tag prompt and chips (VIEWER-EDITOR-OVERLAY)
  'tags.add': '＋ タグ',
  'tags.prompt': 'タグ名を入力してください',
  'tags.removeAria': 'タグ「{name}」を外す',
  'tags.added': 'タグ「{name}」を追加しました',
  'tags.addedTo': 'タグ「{name}」を {count}に追加しました',
  'tags.addedToCount': '{n} 件',
  'tags.removed': 'タグ「{name}」を外しました',
  // ---- /tags

  // ---- favorite: favourite toggle (VIEWER-EDITOR-OVERLAY)
  'favorite.add': 'お気に入りに追加',
  'favorite.remove': 'お気に入りから外す',
  // ---- /favorite

  // ---- viewer: viewer actions (VIEWER-EDITOR-OVERLAY)
  'viewer.copyText': 'テキストをコピー',
  'viewer.edit': '編集',
  'viewer.export': 'エクスポート',
  'viewer.mask': '機密情報をマスク',
  'viewer.ocrDone': 'テキストを認識しました',
  'viewer.ocrNone': 'テキストは認識されていません',
  'viewer.ocrText': '認識したテキスト',
  'viewer.rename': '名前を変更',
  'viewer.renamePrompt': '新しいタイトル（空にするとタイトルを消します）',
  'viewer.reocr': 'OCR を再実行',
  'viewer.reveal': 'ファイルマネージャーで表示',
  // ---- /viewer

  // ---- titlebar: the main window's own title bar (MAIN-PAGE)
  'titlebar.closeQuit': '閉じる (velmora を終了)',
  'titlebar.closeTitle': '閉じる（トレイに最小化）',
  'titlebar.maximize': '最大化',
  'titlebar.minimize': '最小化',
  'titlebar.theme': 'テーマを切り替え',
  // ---- /titlebar

  // ---- search: search box and its syntax hint (MAIN-PAGE)
  'search.aria': 'スクリーンショットを検索',
  'search.found': '{n} 件見つかりました',
  'search.foundMore': '{n} 件以上見つかりました',
  'search.none': '一致するキャプチャはありません',
  'search.placeholder': 'スクリーンショットを検索…',
  'search.syntax': '-除外  app:アプリ名  "フレーズ"',
  // ---- /search

  // ---- topbar: capture buttons (MAIN-PAGE)
  'topbar.captureRegion': '範囲キャプチャ',
  'topbar.clipboard': 'クリップボード',
  'topbar.clipboardTitle': 'クリップボードの画像を取り込む',
  'topbar.delay3': '3 秒後',
  'topbar.delay3Title': '3 秒後に全画面をキャプチャ',
  'topbar.delay5': '5 秒後',
  'topbar.delay5Title': '5 秒後に全画面をキャプチャ',
  'topbar.fullscreen': '全画面',
  'topbar.fullscreenTitle': '画面全体をキャプチャ',
  'topbar.window': 'ウィンドウ',
  'topbar.windowTitle': '最前面のウィンドウをキャプチャ',
  // ---- /topbar

  // ---- ocr: missing Japanese OCR warning (MAIN-PAGE)
  'ocr.openSettings': 'インストール方法',
  'ocr.warning':
    'Tesseract の日本語 OCR 言語データ（tesseract-ocr-jpn）が見つかりません。日本語のスクリーンショットの検索精度が大きく下がります。',
  // ---- /ocr

  // ---- date: date range filter (MAIN-PAGE)
  'date.aria': '期間',
  'date.end': '終了日',
  'date.empty': '未設定',
  'date.range': '期間',
  'date.start': '開始日',
  // ---- /date

  // ---- sort: sort order (MAIN-PAGE)
  'sort.aria': '並び順',
  'sort.newest': '新しい順',
  'sort.oldest': '古い順',
  // ---- /sort

  // ---- empty: empty library message (MAIN-PAGE)
  'empty.message':
    'まだ何もありません。<b>範囲キャプチャ</b> または <code>Ctrl+Shift+2</code> でスクリーンショットを撮りましょう。',
  'empty.noResults': 'この検索・絞り込みに一致するスクリーンショットはありません。',
  'empty.trash': 'ゴミ箱は空です。',
  // ---- /empty

  // ---- onboarding: first-start card (MAIN-PAGE)
  'onboarding.capture': '<code id="onboarding-hotkey">Ctrl+Shift+2</code> を押すと範囲をキャプチャできます。',
  'onboarding.ocr': 'キャプチャ内の文字はバックグラウンドで OCR が読み取ります。',
  'onboarding.search': '画面に写っていた文字でスクリーンショットを検索できます。',
  'onboarding.settings': 'ホットキーや OCR の言語などは設定で変更できます。',
  'onboarding.start': 'はじめる',
  'onboarding.title': 'velmora へようこそ',
  // ---- /onboarding
};

export default { ...HELP, ...INTERFACE };
