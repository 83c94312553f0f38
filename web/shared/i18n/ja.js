// The Japanese table. The help window's pages form their own group, merged
// in front of the interface texts. Each namespace has its own block; keep
// every key in every language, with the same placeholders and markup.

const HELP = {
  // ---- help: help window title, navigation and the seven pages (SETTINGS-HELP)
  // ---- /help
};

const INTERFACE = {
  // ---- settings: settings page; settings.title also labels the main page's Settings button, settings.saved is also the main page's notice when a capture arrives (SETTINGS-HELP)
  // ---- /settings

  // ---- overlay: overlay hint (VIEWER-EDITOR-OVERLAY)
  // ---- /overlay

  // ---- common: shared labels: save, copy, close, help, delete, clear, text; load failure; enabled/disabled (SETTINGS-HELP (main page adds what it needs))
  "common.clear": "クリア",
  "common.help": "ヘルプ",
  // ---- /common

  // ---- annotate: annotation editor (VIEWER-EDITOR-OVERLAY)
  // ---- /annotate

  // ---- lock: app lock screen of the main page (MAIN-PAGE)
  "lock.instructions": "ロックを解除するにはPINを入力してください。",
  "lock.title": "velmora はロックされています",
  "lock.unlock": "ロック解除",
  "lock.wrongPin": "PINが違います",
  // ---- /lock

  // ---- bulk: selection mode (MAIN-PAGE)
  "bulk.clear": "選択を解除",
  "bulk.confirmDelete": "{n}件を削除しますか？",
  "bulk.exportPdf": "エクスポート (PDF)",
  "bulk.exportPng": "エクスポート (PNG)",
  "bulk.exportText": "エクスポート (テキスト)",
  "bulk.favorite": "お気に入り",
  "bulk.none": "0件選択中",
  "bulk.select": "選択",
  "bulk.selected": "{n}件選択中",
  "bulk.tag": "タグを追加",
  // ---- /bulk

  // ---- trash: trash mode (MAIN-PAGE)
  "trash.confirmEmpty": "ゴミ箱を空にしますか？この操作は元に戻せません。",
  "trash.confirmPurge": "この画像を完全に削除しますか？この操作は元に戻せません。",
  "trash.empty": "ゴミ箱を空にする",
  "trash.purge": "完全に削除",
  "trash.restore": "元に戻す",
  "trash.title": "ゴミ箱",
  "trash.withCount": "ゴミ箱 ({n})",
  // ---- /trash

  // ---- capture: capture cards and deletion (MAIN-PAGE)
  "capture.confirmDelete": "この画像を削除しますか？",
  "capture.ocrFailed": "OCR失敗",
  "capture.ocrPending": "OCR待ち",
  "capture.untitled": "(無題)",
  // ---- /capture

  // ---- toast: short notices of the main page, viewer and editor (MAIN-PAGE (viewer/editor keys: VIEWER-EDITOR-OVERLAY))
  "toast.annotated": "注釈付きの画像を保存しました",
  "toast.captureCountdown": "{n}秒後にキャプチャします...",
  "toast.captureFailed": "キャプチャに失敗しました: {error}",
  "toast.copied": "クリップボードにコピーしました",
  "toast.copyFailed": "コピーに失敗しました: {error}",
  "toast.delayedCaptureFailed": "遅延キャプチャに失敗しました: {error}",
  "toast.deleteFailed": "削除に失敗しました: {error}",
  "toast.deleted": "ゴミ箱に移動しました",
  "toast.exported": "エクスポートしました: {path}",
  "toast.favoriteFailed": "お気に入りを更新できませんでした: {error}",
  "toast.importFailed": "インポートに失敗しました: {error}",
  "toast.importing": "{n}件をインポートしています",
  "toast.masked": "マスクしたコピーを保存しました",
  "toast.ocrCopied": "OCRテキストをコピーしました",
  "toast.purgeFailed": "完全削除に失敗しました: {error}",
  "toast.purged": "完全に削除しました",
  "toast.purgedCount": "{n}件を完全に削除しました",
  "toast.renameFailed": "名前の変更に失敗しました: {error}",
  "toast.renamed": "名前を変更しました",
  "toast.reocrFailed": "OCRに失敗しました: {error}",
  "toast.reocrStarted": "OCRを再実行しています",
  "toast.restored": "元に戻しました",
  "toast.revealFailed": "ファイルを表示できませんでした: {error}",
  "toast.searchFailed": "検索に失敗しました: {error}",
  "toast.tagFailed": "タグを追加できませんでした: {error}",
  "toast.tagsFailed": "タグを取得できませんでした: {error}",
  "toast.updateAvailable": "バージョン {version} が利用できます（設定 → アップデート から適用できます）",
  // ---- /toast

  // ---- filters: filter chips (MAIN-PAGE)
  "filters.all": "すべて",
  "filters.allTags": "タグ: すべて",
  "filters.favorites": "★ お気に入り",
  // ---- /filters

  // ---- tags: tag prompt and chips (VIEWER-EDITOR-OVERLAY)
  // ---- /tags

  // ---- favorite: favourite toggle (VIEWER-EDITOR-OVERLAY)
  // ---- /favorite

  // ---- viewer: viewer actions (VIEWER-EDITOR-OVERLAY)
  // ---- /viewer

  // ---- titlebar: the main window's own title bar (MAIN-PAGE)
  "titlebar.closeTitle": "閉じる（トレイに最小化）",
  "titlebar.maximize": "最大化",
  "titlebar.minimize": "最小化",
  "titlebar.theme": "テーマを切り替え",
  // ---- /titlebar

  // ---- search: search box and its syntax hint (MAIN-PAGE)
  "search.placeholder": "スクリーンショットを検索…（OCRテキスト / ウィンドウ / アプリ / URL）",
  "search.syntax": "-除外する語  app:アプリ名  \"フレーズ\"",
  // ---- /search

  // ---- topbar: capture buttons (MAIN-PAGE)
  "topbar.captureRegion": "範囲キャプチャ",
  "topbar.clipboard": "クリップボード",
  "topbar.clipboardTitle": "クリップボードの画像を取り込む",
  "topbar.delay3": "3秒後",
  "topbar.delay3Title": "3秒後に全画面をキャプチャ",
  "topbar.delay5": "5秒後",
  "topbar.delay5Title": "5秒後に全画面をキャプチャ",
  "topbar.fullscreen": "全画面",
  "topbar.fullscreenTitle": "画面全体をキャプチャ",
  "topbar.window": "ウィンドウ",
  "topbar.windowTitle": "最前面のウィンドウをキャプチャ",
  // ---- /topbar

  // ---- ocr: missing Japanese OCR warning (MAIN-PAGE)
  "ocr.openSettings": "インストール方法",
  "ocr.warning": "Tesseract の日本語OCR言語データ（tesseract-ocr-jpn）が見つかりません。日本語のスクリーンショットの検索精度が大きく下がります。",
  // ---- /ocr

  // ---- date: date range filter (MAIN-PAGE)
  "date.aria": "期間",
  "date.end": "終了日",
  "date.range": "期間",
  "date.start": "開始日",
  // ---- /date

  // ---- sort: sort order (MAIN-PAGE)
  "sort.aria": "並び順",
  "sort.newest": "新しい順",
  "sort.oldest": "古い順",
  // ---- /sort

  // ---- empty: empty library message (MAIN-PAGE)
  "empty.message": "まだ何もありません。<b>範囲キャプチャ</b> または <code>Ctrl+Shift+2</code> でスクリーンショットを撮りましょう。",
  // ---- /empty

  // ---- onboarding: first-start card (MAIN-PAGE)
  "onboarding.capture": "<code id=\"onboarding-hotkey\">Ctrl+Shift+2</code> を押すと範囲をキャプチャできます。",
  "onboarding.ocr": "キャプチャ内の文字はバックグラウンドでOCRが読み取ります。",
  "onboarding.search": "画面に写っていた文字でスクリーンショットを検索できます。",
  "onboarding.settings": "ホットキーやOCRの言語などは設定で変更できます。",
  "onboarding.start": "はじめる",
  "onboarding.title": "velmora へようこそ",
  // ---- /onboarding
};

export default { ...HELP, ...INTERFACE };
