// The Indonesian table: the same keys, placeholders and markup as the English one.

export default {
  // ---- help
  'help.documentTitle': 'Bantuan velmora',
  'help.nav.aria': 'Daftar isi bantuan',
  'help.nav.data': 'Data & Penyimpanan',
  'help.nav.faq': 'Tanya Jawab',
  'help.nav.features': 'Fitur',
  'help.nav.mcp': 'Server MCP',
  'help.nav.organize': 'Cari & Atur',
  'help.nav.shortcuts': 'Pintasan',
  'help.nav.usage': 'Memulai / Penggunaan',
  'help.page.data': `<h1>Data &amp; Penyimpanan</h1>
<p class="lead">Pustaka disimpan di folder <code>velmora</code> di dalam folder Gambar Anda dan dibuat saat pertama kali dijalankan. Folder Gambar adalah folder yang ditetapkan desktop Anda (<code>XDG_PICTURES_DIR</code> di <code>user-dirs.dirs</code>), atau <code>~/Pictures</code> jika tidak ada; karena itu pada desktop berbahasa Indonesia pustaka biasanya ada di <code>~/Gambar/velmora</code>. Jika <code>$VELMORA_DATA_DIR</code> diatur, folder itulah yang digunakan; hanya jika tidak ada folder home (<code>$HOME</code> tidak diatur) pustaka disimpan di <code>$XDG_DATA_HOME/com.velmora.app</code>.</p>
<pre><code>~/Gambar/velmora/
  db.sqlite
  data/
    YYYY/MM/ab/
      ab12…ef.webp   gambar
      ab12…ef.json   berkas pendamping
    thumbs/
  exports/
    1767225600/</code></pre>
<p class="dim">Folder di bawah <code>YYYY/MM/</code> dinamai menurut dua karakter pertama SHA-256 gambar, dan setiap berkas menurut SHA-256 lengkapnya. Setiap ekspor mendapat folder sendiri yang dinamai menurut waktu Unix-nya.</p>
<ul>
<li>Gambar tetap berada di komputer ini dan tidak pernah dikirim melalui jaringan; satu-satunya akses jaringan adalah pemeriksaan pembaruan.</li>
<li>Jika <code>db.sqlite</code> rusak, berkas itu disisihkan, dibuat baru, lalu dibangun ulang dari gambar dan berkas pendamping.</li>
<li>Bagian Data di pengaturan membuka folder di pengelola berkas.</li>
<li>Ekspor pengaturan tidak berisi PIN kunci aplikasi.</li>
<li>Pencadangan membuat salinan basis data yang konsisten dengan VACUUM INTO dan menyalin <code>data/</code> ke folder yang Anda pilih.</li>
<li>Pemulihan memeriksa cadangan, memulai ulang program, dan mengganti data sebelum basis data dibuka.</li>
</ul>`,
  'help.page.faq': `<h1>Tanya Jawab</h1>
<details open>
<summary>Pencarian teks Jepang tidak menemukan apa pun</summary>
<p>Pasang data bahasa Jepang untuk Tesseract (di Debian dan Ubuntu: <code>sudo apt install tesseract-ocr-jpn</code>) dan pertahankan <code>ja-JP</code> di bahasa OCR pada pengaturan. Lalu jalankan ulang OCR untuk tangkapan layar yang gagal dan tertunda di bagian impor dan pemeliharaan pada pengaturan.</p>
</details>
<details>
<summary>Menutup jendela tidak menghentikan program</summary>
<p>Secara bawaan, velmora tetap berjalan di baki sistem. Untuk keluar, pilih Keluar di menu baki sistem, atau nonaktifkan opsi berjalan di latar belakang di Pengaturan.</p>
</details>
<details>
<summary>Di mana gambar saya? Apakah gambar diunggah?</summary>
<p>Gambar disimpan secara lokal di folder <code>velmora</code> di dalam folder Gambar Anda (biasanya <code>~/Gambar/velmora</code>) dan tidak pernah diunggah. Jika ingin menyinkronkannya, Anda dapat menaruh folder data di dalam folder yang disinkronkan (Nextcloud, Dropbox, Syncthing) dan mengarahkan <code>$VELMORA_DATA_DIR</code> ke sana.</p>
</details>
<details>
<summary>Di sistem apa program ini berjalan?</summary>
<p>Desktop Linux dengan sesi X11. Sesi Wayland tidak didukung untuk menangkap layar. Pengenalan teks hanya menggunakan data bahasa Tesseract yang terpasang di komputer.</p>
</details>`,
  'help.page.features': `<h1>Fitur</h1>
<h2>Tangkapan layar</h2>
<ul>
<li>Tangkapan area, layar penuh, jendela terdepan, dan tangkapan dengan jeda 3 atau 5 detik</li>
<li>Impor dengan seret dan lepas serta dari papan klip</li>
<li>Penyimpanan WebP tanpa kehilangan kualitas dengan penghapusan duplikat berbasis SHA-256: gambar yang sama tidak pernah disimpan dua kali</li>
<li>Beberapa monitor; pilihan mengikuti skala tiap monitor</li>
</ul>
<h2>OCR dan pencarian</h2>
<ul>
<li>OCR di latar belakang, sepenuhnya tanpa internet (Tesseract); gambar kecil diperbesar dua kali lipat sebelum dikenali</li>
<li>Normalisasi NFKC dan penghapusan spasi di antara karakter Jepang</li>
<li>Pencarian teks lengkap SQLite FTS5 dengan tokenizer trigram, pencarian LIKE untuk kata yang kurang dari tiga karakter, dan penyorotan hasil</li>
<li>Filter aplikasi dan tanggal</li>
<li>Operator <code>-exclude</code>, <code>app:</code>, dan <code>"frasa persis"</code>; kata biasa digabungkan dengan AND</li>
<li>Pintasan pencarian global, <span class="kbd">Ctrl</span>+<span class="kbd">Shift</span>+<span class="kbd">F</span> kecuali Anda mengubahnya</li>
</ul>
<h2>Pustaka dan penyuntingan</h2>
<ul>
<li>Gambar mini yang cepat, gulir tanpa akhir, terbaru atau terlama dulu</li>
<li>Label, favorit, dan tindakan massal</li>
<li>Navigasi papan ketik dengan tombol panah, <span class="kbd">Enter</span>, dan <span class="kbd">Delete</span></li>
<li>Tindakan di penampil: salin, salin teks, tampilkan di pengelola berkas, OCR ulang, samarkan data sensitif, ganti nama, ekspor</li>
<li>Editor anotasi dengan panah, persegi panjang, mosaik, dan teks</li>
</ul>
<h2>Berjalan di latar belakang, pengaturan, dan data</h2>
<ul>
<li>Berjalan di baki sistem dan dapat dimulai saat masuk</li>
<li>Pengaturan untuk pintasan, bahasa OCR, penyimpanan, dan pembaruan</li>
<li>Impor folder, statistik OCR, OCR ulang, dan bangun ulang dari disk</li>
<li>Pengenalan singkat saat pertama kali dijalankan, ekspor dan impor pengaturan sebagai JSON, pencadangan dan pemulihan pustaka</li>
</ul>`,
  'help.page.mcp': `<h1>Server MCP</h1>
<p class="lead">Server MCP <code>velmora-mcp</code> memungkinkan agen AI eksternal seperti Claude dan Codex mencari dan mengambil tangkapan layar Anda, serta membuat, menghapus, dan mengimpornya. Server ini memakai basis data aplikasi yang sama, yaitu <code>db.sqlite</code> di folder pustaka (biasanya <code>~/Gambar/velmora/db.sqlite</code>).</p>
<h2>Alat</h2>
<table class="kv">
<tr><td><code>search_screenshots</code></td><td>Mencari teks OCR, jendela, aplikasi, dan URL, dengan filter aplikasi dan tanggal</td></tr>
<tr><td><code>get_capture_text</code></td><td>Teks OCR dan metadata satu tangkapan layar</td></tr>
<tr><td><code>hit_lines</code></td><td>Letak kata pencarian di dalam gambar, sebagai kotak</td></tr>
<tr><td><code>list_recent</code> / <code>list_apps</code></td><td>Tangkapan layar terbaru; nama aplikasi yang tercatat</td></tr>
<tr><td><code>ocr_stats</code></td><td>Jumlah OCR menurut status</td></tr>
<tr><td><code>capture_fullscreen</code> / <code>import_folder</code></td><td>Menangkap layar atau mengimpor folder, lalu OCR dan pengindeksan</td></tr>
<tr><td><code>reocr_capture</code> / <code>reocr_failed</code></td><td>Menjalankan ulang OCR untuk satu tangkapan layar, atau untuk semua yang gagal dan tertunda</td></tr>
<tr><td><code>reindex_from_disk</code></td><td>Membangun ulang basis data dari berkas JSON pendamping</td></tr>
<tr><td><code>delete_capture</code></td><td>Memindahkan tangkapan layar ke tempat sampah</td></tr>
</table>
<h2>Konfigurasi klien</h2>
<p>Codex, di <code>~/.codex/config.toml</code>:</p>
<pre><code>[mcp_servers.velmora]
command = "/path/to/velmora-mcp"
# env = { VELMORA_DATA_DIR = "/home/you/Pictures/velmora" }</code></pre>
<p>Klien yang membaca berkas JSON berisi daftar server (misalnya berkas <code>.mcp.json</code> sebuah proyek):</p>
<pre><code>{
  "mcpServers": {
    "velmora": { "command": "/path/to/velmora-mcp" }
  }
}</code></pre>
<p class="dim">Programnya adalah <code>velmora-mcp</code>; berikan jalur lengkapnya, atau cukup <code>velmora-mcp</code> jika program itu ada di PATH Anda. Transportasinya melalui masukan dan keluaran standar dengan JSON-RPC 2.0 yang dipisahkan baris baru dan MCP versi 2024-11-05; rinciannya ada di README.</p>`,
  'help.page.organize': `<h1>Cari &amp; Atur</h1>
<h2>Operator pencarian</h2>
<table class="kv">
<tr><td><code>-exclude</code></td><td>Mengecualikan hasil yang berisi kata tersebut.</td></tr>
<tr><td><code>app:NamaAplikasi</code></td><td>Hanya menampilkan satu aplikasi. Apit nama yang berisi spasi dengan tanda kutip: <code>app:"aplikasi saya"</code>.</td></tr>
<tr><td><code>"frasa persis"</code></td><td>Mencari kata-kata sebagai satu frasa.</td></tr>
</table>
<p>Kata tanpa operator digabungkan dengan AND, dan operator dapat dikombinasikan: <code>faktur -draf app:firefox</code>.</p>
<h2>Label, favorit, dan tindakan massal</h2>
<ul>
<li>Tambahkan dan hapus label, lalu saring daftar menurut label.</li>
<li>Aktifkan atau nonaktifkan tanda favorit ★ dan tampilkan favorit saja.</li>
<li>Pilih beberapa tangkapan layar lalu jadikan favorit, beri label, atau hapus sekaligus.</li>
</ul>
<h2>Tempat sampah dan masa simpan</h2>
<p>Tangkapan layar yang dihapus masuk ke tempat sampah terlebih dahulu, tempat tangkapan layar itu dapat dipulihkan atau dihapus permanen. Penghapusan permanen menghapus gambar, teks OCR dan entri indeks pencariannya, labelnya, berkas pendampingnya, dan gambar mininya, serta tidak dapat dibatalkan.</p>
<p><code>trash_retention_days</code> menghapus item tempat sampah yang kedaluwarsa saat program dimulai; 0 menonaktifkannya.</p>`,
  'help.page.shortcuts': `<h1>Pintasan</h1>
<table class="kv">
<tr><td><span class="kbd">Ctrl</span>+<span class="kbd">Shift</span>+<span class="kbd">2</span></td><td>Memulai tangkapan area (dapat diubah).</td></tr>
<tr><td><span class="kbd">Ctrl</span>+<span class="kbd">Shift</span>+<span class="kbd">F</span></td><td>Menampilkan jendela utama ke depan dan memfokuskan kotak pencarian (bawaan; dapat diubah).</td></tr>
<tr><td><span class="kbd">←</span> <span class="kbd">→</span> <span class="kbd">↑</span> <span class="kbd">↓</span></td><td>Berpindah di dalam daftar.</td></tr>
<tr><td><span class="kbd">Enter</span></td><td>Membuka penampil.</td></tr>
<tr><td><span class="kbd">Delete</span></td><td>Memindahkan ke tempat sampah.</td></tr>
<tr><td><span class="kbd">Esc</span></td><td>Membatalkan pemilihan area atau menutup penampil.</td></tr>
<tr><td>Seret</td><td>Memilih area, atau menggambar anotasi di editor.</td></tr>
</table>
<p class="dim">Ubah pintasan tangkapan layar di bagian Tangkapan layar pada pengaturan. Pintasan global berfungsi di sesi X11.</p>`,
  'help.page.start': `<h1>Memulai / Penggunaan</h1>
<p class="lead">velmora adalah arsip tangkapan layar Anda yang sepenuhnya lokal: semua yang Anda tangkap dapat ditemukan kembali. Gambar tidak pernah meninggalkan komputer ini, dan pengenalan teks (OCR) berjalan sepenuhnya tanpa internet, sehingga teks di setiap tangkapan layar dapat dicari.</p>
<h2>1. Tangkap</h2>
<ul>
<li><b>Area</b>: tekan <span class="kbd">Ctrl</span>+<span class="kbd">Shift</span>+<span class="kbd">2</span> atau tombol <b>Tangkap Area</b>, lalu seret di atas area yang diinginkan.</li>
<li><b>Layar penuh</b>: seluruh monitor utama.</li>
<li><b>Jendela</b>: jendela yang berada di depan.</li>
<li><b>Dengan jeda</b>: tangkapan layar penuh setelah hitung mundur 3 atau 5 detik.</li>
<li><b>Impor</b>: seret dan lepas berkas gambar atau folder ke jendela utama, atau impor gambar di papan klip.</li>
</ul>
<p>Setiap tangkapan layar disimpan di komputer ini dan langsung disalin ke papan klip.</p>
<h2>2. Temukan</h2>
<p>Kotak pencarian mencari di teks OCR, judul jendela, nama aplikasi, dan URL; penampil menyorot bagian yang cocok. Persempit daftar dengan filter aplikasi dan rentang tanggal, dan gunakan operator <code>-exclude</code>, <code>app:NamaAplikasi</code>, dan <code>"frasa persis"</code>.</p>
<h2>3. Penampil</h2>
<p>Klik gambar mini untuk membukanya. Dari sana Anda dapat menyalin gambar, menyalin teks OCR, menampilkan berkas di pengelola berkas, menjalankan ulang OCR, menyuntingnya, atau memindahkannya ke tempat sampah.</p>
<div class="tip"><b>OCR bahasa Jepang</b>: teks dikenali oleh Tesseract dengan data bahasa yang terpasang di komputer ini. Jika teks Jepang tidak dikenali, periksa bahasa OCR di pengaturan dan pasang data bahasa Jepang (paket <code>tesseract-ocr-jpn</code>; untuk bahasa Inggris <code>tesseract-ocr-eng</code>), lalu jalankan ulang OCR untuk tangkapan layar yang gagal dan tertunda di bagian impor dan pemeliharaan pada pengaturan.</div>`,
  'help.title': 'Bantuan velmora',
  // ---- /help

  // ---- settings
  'settings.appLock.clear': 'Nonaktifkan kunci aplikasi',
  'settings.appLock.currentState': 'Status saat ini:',
  'settings.appLock.heading': 'Kunci aplikasi',
  'settings.appLock.set': 'Atur PIN',
  'settings.backedUp': 'Cadangan dibuat: {path}',
  'settings.backedUpNotOpened': 'Cadangan dibuat: {path}; folder tidak dapat dibuka: {error}',
  'settings.backup.export': 'Ekspor',
  'settings.backup.heading': 'Cadangan',
  'settings.backup.insideLibrary': 'Pilih tujuan cadangan di luar pustaka.',
  'settings.backup.import': 'Impor',
  'settings.backup.library': 'Cadangkan',
  'settings.backup.libraryHint':
    'Menyalin basis data dan semua gambar ke folder yang Anda pilih. Pemulihan mengganti pustaka saat ini dan memulai ulang aplikasi.',
  'settings.backup.libraryLabel': 'Pustaka',
  'settings.backup.restore': 'Pulihkan',
  'settings.backup.settingsHint':
    'Menyimpan pengaturan ini ke berkas JSON atau memuatnya dari berkas tersebut. PIN kunci aplikasi tidak disertakan.',
  'settings.backup.settingsLabel': 'Berkas pengaturan',
  'settings.capture.heading': 'Tangkapan layar',
  'settings.data.folder': 'Folder data',
  'settings.data.folderHint':
    'Gambar dan basis data disimpan di folder velmora di dalam folder Gambar Anda, biasanya ~/Gambar/velmora (atau $VELMORA_DATA_DIR jika diatur).',
  'settings.data.heading': 'Data',
  'settings.data.openFolder': 'Buka folder',
  'settings.documentTitle': 'Pengaturan velmora',
  'settings.exported': 'Diekspor: {path}',
  'settings.hotkey.hint':
    'Contoh: <code>CmdOrCtrl+Shift+2</code> / <code>Alt+S</code>. Tombol pengubah ditambah satu tombol; F1–F24 dan Print juga bisa sendiri.',
  'settings.hotkey.label': 'Pintasan tangkapan area',
  'settings.import.done': 'Selesai: {imported} ditambahkan / {skipped} duplikat / {failed} gagal ({total_files} total)',
  'settings.import.enterPath': 'Masukkan jalur folder',
  'settings.import.placeholder': '/home/anda/Gambar/Tangkapan layar',
  'settings.import.progress': 'Mengimpor: {done} / {total}',
  'settings.import.queued': 'Mengimpor {n} item',
  'settings.import.run': 'Impor',
  'settings.import.startFailed': 'Tidak dapat memulai impor: {error}',
  'settings.imported': 'Pengaturan diimpor',
  'settings.language.heading': 'Bahasa',
  'settings.language.hint':
    'Mengubah bahasa semua jendela sekaligus; Simpan dan Terapkan mempertahankannya saat aplikasi dijalankan lagi.',
  'settings.language.label': 'Bahasa tampilan',
  'settings.lock.currentPin': 'Masukkan PIN Anda saat ini',
  'settings.lock.disabled': 'Kunci aplikasi dinonaktifkan',
  'settings.lock.pinSet': 'PIN diatur',
  'settings.maintenance.description': 'Impor folder berisi gambar, pantau pengenalan teks, dan perbaiki pustaka.',
  'settings.maintenance.heading': 'Impor & pemeliharaan',
  'settings.ocr.hint': 'Dipisahkan koma, bahasa pertama diutamakan. Contoh: <code>ja-JP,en-US</code>',
  'settings.ocr.label': 'Bahasa pengenalan',
  'settings.privacy.excludedApps': 'Aplikasi yang dikecualikan (satu nama aplikasi per baris)',
  'settings.privacy.excludedAppsHint':
    'Tidak ada yang disimpan selama salah satu aplikasi ini berada di depan. Nama dibandingkan tanpa membedakan huruf besar dan kecil.',
  'settings.privacy.heading': 'Privasi',
  'settings.reindex.done': '{n} item dibangun ulang dari disk',
  'settings.reindex.failed': 'Tidak dapat membangun ulang dari disk: {error}',
  'settings.reindex.run': 'Bangun ulang dari disk',
  'settings.reocr.failed': 'Tidak dapat memulai OCR: {error}',
  'settings.reocr.queued': 'Menjalankan ulang OCR untuk {n} item',
  'settings.reocr.run': 'Jalankan ulang OCR untuk yang gagal dan tertunda',
  'settings.resident.autostart': 'Mulai saat masuk',
  'settings.resident.autostartHint': 'Memulai velmora di latar belakang saat Anda masuk.',
  'settings.resident.closeToTray': 'Tetap berjalan di baki sistem saat ditutup',
  'settings.resident.closeToTrayHint':
    'Setelah ditutup, velmora tetap berjalan di baki sistem. Gunakan Keluar di menu baki sistem untuk keluar sepenuhnya.',
  'settings.resident.heading': 'Berjalan di latar belakang',
  'settings.restore.confirm': 'Ganti pustaka saat ini dengan cadangan ini? Aplikasi akan dimulai ulang.',
  'settings.restore.confirmNamed': 'Ganti pustaka saat ini dengan cadangan di {path}? Aplikasi akan dimulai ulang.',
  'settings.restore.insideLibrary': 'Pilih cadangan di luar pustaka untuk dipulihkan.',
  'settings.restore.notABackup': 'Bukan folder cadangan yang valid (diperlukan db.sqlite dan data/).',
  'settings.restore.restoring': 'Memulihkan pustaka dari {path}… Aplikasi dimulai ulang setelah selesai.',
  'settings.save': 'Simpan dan Terapkan',
  'settings.hotkey.refusedUnparsable': 'Tidak disimpan: “{hotkey}” bukan pintasan. Pengaturan lain sudah disimpan.',
  'settings.hotkey.refusedUnavailable':
    'Tidak disimpan: “{hotkey}” tidak dapat didaftarkan; mungkin dipakai program lain. Pengaturan lain sudah disimpan.',
  'settings.hotkey.inactive': '“{stored}” tidak dapat didaftarkan saat mulai; {active} aktif sebagai gantinya.',
  'settings.hotkey.noneActive': '“{stored}” tidak dapat didaftarkan saat mulai; pintasan ini sekarang tidak berfungsi.',
  'settings.ocr.missing': 'Data pengenalan untuk {langs} belum terpasang; bahasa ini tidak dibaca.',
  'settings.savedExcept': 'Tersimpan, kecuali yang ditandai di atas.',
  'settings.import.failedTitle': 'Tidak diimpor:',
  'settings.saved': 'Tersimpan',
  'settings.savedPurged': 'Tersimpan ({n} item dihapus otomatis)',
  'settings.searchHotkey.hint':
    'Membuka jendela utama dan memfokuskan pencarian. Contoh: <code>CommandOrControl+Shift+F</code>',
  'settings.searchHotkey.label': 'Pintasan pencarian',
  'settings.stats.done': 'Selesai',
  'settings.stats.failed': 'Tidak dapat mengambil statistik: {error}',
  'settings.stats.failedLabel': 'Gagal',
  'settings.stats.failureRate': 'Tingkat kegagalan',
  'settings.stats.pending': 'Tertunda',
  'settings.stats.refresh': 'Segarkan statistik',
  'settings.stats.total': 'Jumlah',
  'settings.status.checking': 'Memeriksa…',
  'settings.theme.dark': 'Gelap',
  'settings.theme.heading': 'Tampilan',
  'settings.theme.hint': 'Berlaku untuk semua jendela sekaligus.',
  'settings.theme.label': 'Tema',
  'settings.theme.light': 'Terang',
  'settings.title': 'Pengaturan',
  'settings.trashRetention.hint':
    'Tangkapan layar yang berada di tempat sampah lebih lama dari ini akan dihapus permanen saat program dimulai.',
  'settings.trashRetention.label': 'Kosongkan tempat sampah otomatis setelah (hari); 0 menonaktifkan',
  'settings.update.check': 'Periksa pembaruan',
  'settings.update.checking': 'Memeriksa…',
  'settings.update.downloading': 'Mengunduh versi {version}…',
  'settings.update.failed': 'Pemeriksaan pembaruan gagal: {error}',
  'settings.update.heading': 'Pembaruan',
  'settings.update.hint': 'Pembaruan hanya dipasang jika tanda tangannya valid; setelah itu aplikasi dimulai ulang.',
  'settings.update.latest': 'Anda sudah menggunakan versi terbaru',
  'settings.update.restarting': 'Pembaruan diterapkan. Memulai ulang…',
  'settings.update.version': 'Versi',
  // ---- /settings

  // ---- overlay
  'overlay.keys': 'Tombol panah memindahkan, Shift+panah mengubah ukuran, Enter menangkap',
  'overlay.instructions': 'Seret untuk memilih area · Esc untuk membatalkan',
  'overlay.windowName': 'velmora — Pilih area',
  // ---- /overlay

  // ---- common
  'common.clear': 'Atur ulang',
  'common.close': 'Tutup',
  'common.copy': 'Salin',
  'common.delete': 'Hapus',
  'common.disabled': 'Nonaktif',
  'common.enabled': 'Aktif',
  'common.help': 'Bantuan',
  'common.loadFailed': 'Gagal memuat: {error}',
  'common.save': 'Simpan',
  'common.text': 'Teks',
  // ---- /common

  // ---- annotate
  'annotate.actionFailed': '{action} gagal: {error}',
  'annotate.color': 'Warna',
  'annotate.colorAria': 'Warna anotasi',
  'annotate.confirmDiscard': 'Buang gambar yang belum disimpan dan beralih ke pencarian?',
  'annotate.copied': 'Disalin ke papan klip',
  'annotate.dialog': 'Editor anotasi',
  'annotate.error.createPng': 'Tidak dapat membuat PNG',
  'annotate.error.loadImage': 'Tidak dapat memuat gambar',
  'annotate.loadFailed': 'Gagal memuat: {error}',
  'annotate.loading': 'Memuat gambar…',
  'annotate.promptText': 'Teks yang akan ditambahkan',
  'annotate.tool.arrow': 'Panah',
  'annotate.tool.mosaic': 'Mosaik',
  'annotate.tool.rect': 'Persegi panjang',
  'annotate.tool.text': 'Teks',
  'annotate.undo': 'Urungkan',
  'annotate.added': '{shape} ditambahkan',
  'annotate.canvas': 'Gambar untuk digambari',
  'annotate.dropped': 'Bentuk dibuang',
  'annotate.keyed.arrow': 'Dari {x0}, {y0} ke {x1}, {y1}',
  'annotate.keyed.box': '{w} × {h} di {x}, {y}',
  'annotate.keyed.point': 'Teks di {x}, {y}',
  'annotate.keys':
    'Tombol panah menaruh dan memindahkan bentuk, Shift+panah memindahkan ujungnya, Enter menambahkannya, Esc membuangnya',
  'annotate.nothingToUndo': 'Tidak ada yang bisa dibatalkan',
  'annotate.removed': '{shape} dihapus',
  // ---- /annotate

  // ---- lock
  'lock.instructions': 'Masukkan PIN Anda untuk membuka kunci.',
  'lock.title': 'velmora terkunci',
  'lock.unlock': 'Buka kunci',
  'lock.wait': 'Terlalu banyak PIN salah. Coba lagi dalam {n} dtk.',
  'lock.wrongPin': 'PIN salah',
  // ---- /lock

  // ---- bulk
  'bulk.clear': 'Batalkan Pilihan',
  'bulk.confirmDelete': 'Hapus {n} item?',
  'bulk.exportPdf': 'Ekspor (PDF)',
  'bulk.exportPng': 'Ekspor (PNG)',
  'bulk.exportText': 'Ekspor (Teks)',
  'bulk.favorite': 'Jadikan Favorit',
  'bulk.none': '0 dipilih',
  'bulk.select': 'Pilih',
  'bulk.selected': '{n} dipilih',
  'bulk.tag': 'Tambah Label',
  // ---- /bulk

  // ---- trash
  'trash.confirmEmpty': 'Kosongkan tempat sampah? Tindakan ini tidak dapat dibatalkan.',
  'trash.confirmPurge': 'Hapus gambar ini secara permanen? Tindakan ini tidak dapat dibatalkan.',
  'trash.empty': 'Kosongkan Tempat Sampah',
  'trash.purge': 'Hapus permanen',
  'trash.restore': 'Pulihkan',
  'trash.title': 'Tempat Sampah',
  'trash.withCount': 'Tempat Sampah ({n})',
  // ---- /trash

  // ---- capture
  'capture.confirmDelete': 'Hapus gambar ini?',
  'capture.ocrFailed': 'OCR gagal',
  'capture.ocrPending': 'OCR tertunda',
  'capture.untitled': '(Tanpa judul)',
  // ---- /capture

  // ---- toast
  'toast.annotated': 'Gambar beranotasi disimpan',
  'toast.captureCountdown': 'Menangkap layar dalam {n} detik…',
  'toast.captureFailed': 'Tangkapan layar gagal: {error}',
  'toast.copied': 'Disalin ke papan klip',
  'toast.copyFailed': 'Gagal menyalin: {error}',
  'toast.delayedCaptureFailed': 'Gagal menangkap layar dengan jeda: {error}',
  'toast.deleteFailed': 'Gagal menghapus: {error}',
  'toast.deleted': 'Dipindahkan ke tempat sampah',
  'toast.exportFailed': 'Ekspor gagal: {error}',
  'toast.exportNoText': 'Ekspor gagal: belum ada tangkapan ini yang memiliki teks yang dikenali.',
  'toast.exportedNotOpened': 'Diekspor ke {path}; folder tidak dapat dibuka: {error}',
  'toast.captureExcluded': 'Tidak ditangkap: aplikasi ini dikecualikan di pengaturan.',
  'toast.importFailedFiles': 'Tidak diimpor: {files}',
  'toast.exported': 'Diekspor: {path}',
  'toast.favoriteFailed': 'Tidak dapat memperbarui favorit: {error}',
  'toast.importFailed': 'Impor gagal: {error}',
  'toast.imported': 'Diimpor {done} dari {total}',
  'toast.importing': 'Mengimpor {n} item',
  'toast.masked': 'Salinan tersamar disimpan',
  'toast.ocrCopied': 'Teks OCR disalin',
  'toast.purgeFailed': 'Penghapusan permanen gagal: {error}',
  'toast.purged': 'Dihapus permanen',
  'toast.purgedCount': '{n} item dihapus permanen',
  'toast.renameFailed': 'Gagal mengganti nama: {error}',
  'toast.renamed': 'Nama diganti',
  'toast.reocrFailed': 'OCR gagal: {error}',
  'toast.reocrStarted': 'OCR dimulai ulang',
  'toast.restored': 'Dipulihkan',
  'toast.restoring': 'Memulihkan pustaka…',
  'toast.restoringCount': 'Memulihkan pustaka… {done}/{total}',
  'toast.rebuilding': 'Membangun ulang pustaka dari berkasnya…',
  'toast.rebuildingCount': 'Membangun ulang pustaka dari berkasnya… {done}/{total}',
  'toast.indexing': 'Menyiapkan pencarian…',
  'toast.indexingCount': 'Menyiapkan pencarian… {done}/{total}',
  'toast.revealFailed': 'Tidak dapat menampilkan berkas: {error}',
  'toast.searchFailed': 'Pencarian gagal: {error}',
  'toast.tagFailed': 'Tidak dapat menambahkan label: {error}',
  'toast.tagsFailed': 'Tidak dapat mengambil label: {error}',
  'toast.updateAvailable': 'Versi {version} tersedia (terapkan dari Pengaturan → Pembaruan)',
  // ---- /toast

  // ---- filters
  'grid.aria': 'Tangkapan layar',
  'filters.all': 'Semua',
  'filters.allTags': 'Label: Semua',
  'filters.aria': 'Penyaring',
  'filters.favorites': '★ Favorit',
  // ---- /filters

  // ---- tags
  'tags.add': '＋ Label',
  'tags.prompt': 'Masukkan nama label',
  'tags.removeAria': 'Hapus label {name}',
  'tags.added': 'Label “{name}” ditambahkan',
  'tags.addedTo': 'Label “{name}” ditambahkan ke {count}',
  'tags.addedToCount': '{n} tangkapan',
  'tags.removed': 'Label “{name}” dihapus',
  // ---- /tags

  // ---- favorite
  'favorite.add': 'Tambahkan ke favorit',
  'favorite.remove': 'Hapus dari favorit',
  // ---- /favorite

  // ---- viewer
  'viewer.copyText': 'Salin Teks',
  'viewer.edit': 'Sunting',
  'viewer.export': 'Ekspor',
  'viewer.mask': 'Samarkan data sensitif',
  'viewer.ocrDone': 'Teks dikenali',
  'viewer.ocrNone': 'Tidak ada teks yang dikenali',
  'viewer.ocrText': 'Teks yang dikenali',
  'viewer.rename': 'Ganti Nama',
  'viewer.renamePrompt': 'Judul baru (kosongkan untuk menghapusnya)',
  'viewer.reocr': 'Jalankan Ulang OCR',
  'viewer.reveal': 'Tampilkan di Pengelola Berkas',
  // ---- /viewer

  // ---- titlebar
  'titlebar.closeQuit': 'Tutup (keluar dari velmora)',
  'titlebar.closeTitle': 'Tutup (perkecil ke baki sistem)',
  'titlebar.maximize': 'Maksimalkan',
  'titlebar.minimize': 'Minimalkan',
  'titlebar.theme': 'Ganti tema',
  // ---- /titlebar

  // ---- search
  'search.aria': 'Cari tangkapan layar',
  'search.found': '{n} tangkapan ditemukan',
  'search.foundMore': 'Setidaknya {n} tangkapan ditemukan',
  'search.none': 'Tidak ada tangkapan yang cocok',
  'search.placeholder': 'Cari tangkapan layar…',
  'search.syntax': '-exclude  app:NamaAplikasi  "frasa persis"',
  // ---- /search

  // ---- topbar
  'topbar.captureRegion': 'Tangkap Area',
  'topbar.clipboard': 'Papan Klip',
  'topbar.clipboardTitle': 'Impor gambar di papan klip',
  'topbar.delay3': 'Tunda 3 dtk',
  'topbar.delay3Title': 'Tangkap layar penuh dalam 3 detik',
  'topbar.delay5': '5 dtk',
  'topbar.delay5Title': 'Tangkap layar penuh dalam 5 detik',
  'topbar.fullscreen': 'Layar Penuh',
  'topbar.fullscreenTitle': 'Tangkap seluruh layar',
  'topbar.window': 'Jendela',
  'topbar.windowTitle': 'Tangkap jendela yang berada di depan',
  // ---- /topbar

  // ---- ocr
  'ocr.openSettings': 'Cara memasang',
  'ocr.warning':
    'Data bahasa Jepang untuk OCR Tesseract (tesseract-ocr-jpn) tidak ditemukan. Akurasi pencarian untuk tangkapan layar berbahasa Jepang akan jauh berkurang.',
  // ---- /ocr

  // ---- date
  'date.aria': 'Rentang tanggal',
  'date.end': 'Tanggal akhir',
  'date.empty': 'kosong',
  'date.range': 'Tanggal',
  'date.start': 'Tanggal mulai',
  // ---- /date

  // ---- sort
  'sort.aria': 'Urutan',
  'sort.newest': 'Terbaru dulu',
  'sort.oldest': 'Terlama dulu',
  // ---- /sort

  // ---- empty
  'empty.message':
    'Belum ada apa pun di sini. Gunakan <b>Tangkap Area</b> atau <code>Ctrl+Shift+2</code> untuk membuat tangkapan layar.',
  'empty.noResults': 'Tidak ada tangkapan layar yang cocok dengan pencarian atau filter ini.',
  'empty.trash': 'Tempat sampah kosong.',
  // ---- /empty

  // ---- onboarding
  'onboarding.capture': 'Tekan <code id="onboarding-hotkey">Ctrl+Shift+2</code> untuk menangkap sebuah area.',
  'onboarding.ocr': 'Teks di setiap tangkapan layar dibaca dengan OCR di latar belakang.',
  'onboarding.search': 'Pencarian menemukan tangkapan layar berdasarkan teks yang tampil di layar.',
  'onboarding.settings': 'Pintasan, bahasa OCR, dan lainnya ada di Pengaturan.',
  'onboarding.start': 'Mulai',
  'onboarding.title': 'Selamat datang di velmora',
  // ---- /onboarding
};
