// The Turkish table: the same keys, placeholders and markup as the English one.

export default {
  // ---- help
  'help.documentTitle': 'velmora Yardımı',
  'help.nav.aria': 'Yardım içeriği',
  'help.nav.data': 'Veriler ve depolama',
  'help.nav.faq': 'Sık sorulan sorular',
  'help.nav.features': 'Özellikler',
  'help.nav.mcp': 'MCP sunucusu',
  'help.nav.organize': 'Arama ve düzenleme',
  'help.nav.shortcuts': 'Klavye kısayolları',
  'help.nav.usage': 'Başlarken / Kullanım',
  'help.page.data': `<h1>Veriler ve depolama</h1>
<p class="lead">Kitaplık, Resimler klasörünüzdeki <code>velmora</code> klasöründedir ve ilk başlatmada oluşturulur. Resimler klasörü, masaüstü ortamınızın belirttiği klasördür (<code>user-dirs.dirs</code> içindeki <code>XDG_PICTURES_DIR</code>), belirtilmemişse <code>~/Pictures</code>; bu yüzden Türkçe bir masaüstünde kitaplık genellikle <code>~/Resimler/velmora</code> konumundadır. <code>$VELMORA_DATA_DIR</code> ayarlanmışsa onun yerine bu klasör kullanılır; yalnızca ev klasörü yoksa (<code>$HOME</code> ayarlanmamışsa) kitaplık <code>$XDG_DATA_HOME/com.velmora.app</code> konumunda tutulur.</p>
<pre><code>~/Resimler/velmora/
  db.sqlite
  data/
    YYYY/MM/ab/
      ab12…ef.webp   görüntü
      ab12…ef.json   yardımcı dosya
    thumbs/
  exports/
    1767225600/</code></pre>
<p class="dim"><code>YYYY/MM/</code> altındaki klasör, görüntünün SHA-256 değerinin ilk iki karakterine göre, her dosya ise SHA-256 değerinin tamamına göre adlandırılır. Her dışa aktarma, Unix zamanıyla adlandırılan kendi klasörünü alır.</p>
<ul>
<li>Görüntüler bu bilgisayarda kalır ve hiçbir zaman ağ üzerinden gönderilmez; tek ağ erişimi güncelleme denetimidir.</li>
<li><code>db.sqlite</code> bozulursa bir kenara alınır, yeniden oluşturulur ve görüntülerle yardımcı dosyalardan yeniden kurulur.</li>
<li>Ayarların Veriler bölümü, klasörü dosya yöneticisinde açar.</li>
<li>Ayarların dışa aktarımı, uygulama kilidinin PIN kodunu içermez.</li>
<li>Yedekleme, veritabanının VACUUM INTO ile tutarlı bir kopyasını alır ve <code>data/</code> klasörünü seçtiğiniz klasöre kopyalar.</li>
<li>Geri yükleme, yedeği denetler, programı yeniden başlatır ve veritabanı açılmadan önce verileri değiştirir.</li>
</ul>`,
  'help.page.faq': `<h1>Sık sorulan sorular</h1>
<details open>
<summary>Japonca aramalar hiçbir şey bulmuyor</summary>
<p>Tesseract'ın Japonca dil verilerini yükleyin (Debian ve Ubuntu'da: <code>sudo apt install tesseract-ocr-jpn</code>) ve ayarlardaki OCR dilleri arasında <code>ja-JP</code> değerini tutun. Ardından ayarların İçe aktarma ve bakım bölümünden başarısız ve bekleyen ekran görüntülerine yeniden OCR uygulayın.</p>
</details>
<details>
<summary>Pencereyi kapatınca program kapanmıyor</summary>
<p>velmora varsayılan olarak sistem tepsisinde çalışmaya devam eder. Çıkmak için tepsi menüsündeki Çıkış komutunu kullanın ya da ayarlardan arka planda çalışmayı kapatın.</p>
</details>
<details>
<summary>Görüntülerim nerede? Bir yere yükleniyor mu?</summary>
<p>Görüntüler yerel olarak Resimler klasörünüzdeki <code>velmora</code> klasöründe (genellikle <code>~/Resimler/velmora</code>) saklanır ve hiçbir zaman yüklenmez. Eşitlenmelerini istiyorsanız veri klasörünü eşitlenen bir klasöre (Nextcloud, Dropbox, Syncthing) koyup <code>$VELMORA_DATA_DIR</code> değişkenini bu klasöre yönlendirebilirsiniz.</p>
</details>
<details>
<summary>Hangi sistemlerde çalışır?</summary>
<p>X11 oturumu kullanan Linux masaüstlerinde. Wayland oturumlarında ekran yakalama desteklenmez. Metin tanıma yalnızca bilgisayarda yüklü Tesseract dil verilerini kullanır.</p>
</details>`,
  'help.page.features': `<h1>Özellikler</h1>
<h2>Yakalama</h2>
<ul>
<li>Bölge, tam ekran ve öndeki pencere yakalama ile 3 veya 5 saniye gecikmeli yakalama</li>
<li>Sürükleyip bırakarak ve panodan içe aktarma</li>
<li>SHA-256 ile yinelenenleri ayıklayan kayıpsız WebP depolama: aynı görüntü asla iki kez saklanmaz</li>
<li>Birden çok monitör; seçim her monitörün ölçeklendirmesine uyar</li>
</ul>
<h2>OCR ve arama</h2>
<ul>
<li>Tamamen çevrim dışı arka plan OCR (Tesseract); küçük görüntüler tanımadan önce iki kat büyütülür</li>
<li>NFKC normalleştirme ve Japonca karakterler arasındaki boşlukların kaldırılması</li>
<li>trigram belirteçleyicili SQLite FTS5 tam metin araması, üç karakterden kısa terimler için LIKE araması ve eşleşmelerin vurgulanması</li>
<li>Uygulama ve tarih filtreleri</li>
<li><code>-exclude</code>, <code>app:</code> ve <code>"tam ifade"</code> işleçleri; düz terimler VE ile birleştirilir</li>
<li>Siz değiştirmedikçe <span class="kbd">Ctrl</span>+<span class="kbd">Shift</span>+<span class="kbd">F</span> olan genel arama kısayolu</li>
</ul>
<h2>Kitaplık ve düzenleme</h2>
<ul>
<li>Hızlı küçük resimler, sonsuz kaydırma, önce en yeniler veya önce en eskiler</li>
<li>Etiketler, favoriler ve toplu işlemler</li>
<li>Ok tuşları, <span class="kbd">Enter</span> ve <span class="kbd">Delete</span> ile klavyeden gezinme</li>
<li>Görüntüleyici işlemleri: kopyalama, metni kopyalama, dosya yöneticisinde gösterme, yeniden OCR, hassas verileri maskeleme, yeniden adlandırma, dışa aktarma</li>
<li>Oklar, dikdörtgenler, mozaik ve metin içeren ek açıklama düzenleyicisi</li>
</ul>
<h2>Arka planda çalışma, ayarlar ve veriler</h2>
<ul>
<li>Sistem tepsisinde çalışır ve oturum açılınca başlayabilir</li>
<li>Kısayol tuşları, OCR dilleri, depolama ve güncelleme ayarları</li>
<li>Klasör içe aktarma, OCR istatistikleri, yeniden OCR ve diskten yeniden oluşturma</li>
<li>İlk başlatmada kısa bir tanıtım, ayarların JSON olarak dışa ve içe aktarılması, kitaplığın yedeklenmesi ve geri yüklenmesi</li>
</ul>`,
  'help.page.mcp': `<h1>MCP sunucusu</h1>
<p class="lead"><code>velmora-mcp</code> MCP sunucusu, Claude ve Codex gibi harici yapay zekâ ajanlarının ekran görüntülerinizi aramasını ve almasını, ayrıca yeni ekran görüntüleri yakalamasını, silmesini ve içe aktarmasını sağlar. Uygulamanın veritabanını paylaşır: kitaplık klasöründeki <code>db.sqlite</code> (genellikle <code>~/Resimler/velmora/db.sqlite</code>).</p>
<h2>Araçlar</h2>
<table class="kv">
<tr><td><code>search_screenshots</code></td><td>OCR metninde, pencerede, uygulamada ve URL'de uygulama ve tarih filtreleriyle arar</td></tr>
<tr><td><code>get_capture_text</code></td><td>Bir ekran görüntüsünün OCR metni ve meta verileri</td></tr>
<tr><td><code>hit_lines</code></td><td>Bir arama teriminin görüntüdeki yeri, kutular olarak</td></tr>
<tr><td><code>list_recent</code> / <code>list_apps</code></td><td>Son ekran görüntüleri; kaydedilen uygulama adları</td></tr>
<tr><td><code>ocr_stats</code></td><td>Duruma göre OCR toplamları</td></tr>
<tr><td><code>capture_fullscreen</code> / <code>import_folder</code></td><td>Ekranı yakalar veya bir klasörü içe aktarır, ardından OCR uygular ve dizine ekler</td></tr>
<tr><td><code>reocr_capture</code> / <code>reocr_failed</code></td><td>Bir ekran görüntüsüne ya da başarısız ve bekleyenlerin tümüne yeniden OCR uygular</td></tr>
<tr><td><code>reindex_from_disk</code></td><td>Veritabanını yardımcı JSON dosyalarından yeniden oluşturur</td></tr>
<tr><td><code>delete_capture</code></td><td>Bir ekran görüntüsünü çöp kutusuna taşır</td></tr>
</table>
<h2>İstemci yapılandırması</h2>
<p>Codex, <code>~/.codex/config.toml</code> içinde:</p>
<pre><code>[mcp_servers.velmora]
command = "/path/to/velmora-mcp"
# env = { VELMORA_DATA_DIR = "/home/you/Pictures/velmora" }</code></pre>
<p>Sunucuları bir JSON dosyasından okuyan istemciler (örneğin bir projenin <code>.mcp.json</code> dosyası):</p>
<pre><code>{
  "mcpServers": {
    "velmora": { "command": "/path/to/velmora-mcp" }
  }
}</code></pre>
<p class="dim">Programın adı <code>velmora-mcp</code>'dir; tam yolunu ya da PATH üzerindeyse yalnızca <code>velmora-mcp</code> yazın. Aktarım, satır sonlarıyla ayrılmış JSON-RPC 2.0 ve MCP 2024-11-05 sürümüyle standart giriş ve çıkış üzerinden yapılır; ayrıntılar README'de bulunur.</p>`,
  'help.page.organize': `<h1>Arama ve düzenleme</h1>
<h2>Arama işleçleri</h2>
<table class="kv">
<tr><td><code>-exclude</code></td><td>Terimi içeren sonuçları dışarıda bırakır.</td></tr>
<tr><td><code>app:UygulamaAdı</code></td><td>Sonuçları tek bir uygulamayla sınırlar. Boşluk içeren adları tırnak içine alın: <code>app:"benim uygulamam"</code>.</td></tr>
<tr><td><code>"tam ifade"</code></td><td>Sözcükleri tek bir ifade olarak arar.</td></tr>
</table>
<p>İşleç içermeyen terimler VE ile birleştirilir; işleçler de birlikte kullanılabilir: <code>fatura -taslak app:firefox</code>.</p>
<h2>Etiketler, favoriler ve toplu işlemler</h2>
<ul>
<li>Etiket ekleyin ve kaldırın, listeyi etikete göre filtreleyin.</li>
<li>★ favori işaretini açıp kapatın ve yalnızca favorileri gösterin.</li>
<li>Birden çok ekran görüntüsü seçip hepsini birlikte favorilere ekleyin, etiketleyin veya silin.</li>
</ul>
<h2>Çöp kutusu ve saklama süresi</h2>
<p>Silinen ekran görüntüleri önce çöp kutusuna gider; buradan geri yüklenebilir veya kalıcı olarak silinebilir. Kalıcı silme; görüntüyü, OCR metnini ve arama dizini kayıtlarını, etiketlerini, yardımcı dosyasını ve küçük resmini kaldırır ve geri alınamaz.</p>
<p><code>trash_retention_days</code>, başlangıçta süresi dolan çöp kutusu öğelerini siler; 0 bunu kapatır.</p>`,
  'help.page.shortcuts': `<h1>Klavye kısayolları</h1>
<table class="kv">
<tr><td><span class="kbd">Ctrl</span>+<span class="kbd">Shift</span>+<span class="kbd">2</span></td><td>Bölge yakalamayı başlatır (değiştirilebilir).</td></tr>
<tr><td><span class="kbd">Ctrl</span>+<span class="kbd">Shift</span>+<span class="kbd">F</span></td><td>Ana pencereyi öne getirir ve arama kutusuna odaklanır (varsayılan; değiştirilebilir).</td></tr>
<tr><td><span class="kbd">←</span> <span class="kbd">→</span> <span class="kbd">↑</span> <span class="kbd">↓</span></td><td>Listede gezinir.</td></tr>
<tr><td><span class="kbd">Enter</span></td><td>Görüntüleyiciyi açar.</td></tr>
<tr><td><span class="kbd">Delete</span></td><td>Çöp kutusuna taşır.</td></tr>
<tr><td><span class="kbd">Esc</span></td><td>Bölge seçimini iptal eder veya görüntüleyiciyi kapatır.</td></tr>
<tr><td>Sürükleme</td><td>Bir bölge seçer veya düzenleyicide ek açıklama çizer.</td></tr>
</table>
<p class="dim">Yakalama kısayollarını ayarların Yakalama bölümünden değiştirebilirsiniz. Genel kısayollar X11 oturumlarında çalışır.</p>`,
  'help.page.start': `<h1>Başlarken / Kullanım</h1>
<p class="lead">velmora, ekran görüntülerinizin tamamen yerel bir arşividir: yakaladığınız her şey yeniden bulunabilir. Görüntüler bu bilgisayardan hiç çıkmaz ve metin tanıma (OCR) tamamen çevrim dışı çalışır; böylece her ekran görüntüsündeki metin aranabilir hâle gelir.</p>
<h2>1. Yakalama</h2>
<ul>
<li><b>Bölge</b>: <span class="kbd">Ctrl</span>+<span class="kbd">Shift</span>+<span class="kbd">2</span> tuşlarına veya <b>Bölge yakala</b> düğmesine basın, ardından alanın üzerinde sürükleyin.</li>
<li><b>Tam ekran</b>: birincil monitörün tamamı.</li>
<li><b>Pencere</b>: öndeki pencere.</li>
<li><b>Gecikmeli</b>: 3 veya 5 saniyelik geri sayımdan sonra tam ekran yakalama.</li>
<li><b>İçe aktarma</b>: görüntü dosyalarını veya klasörleri ana pencereye bırakın ya da panodaki görüntüyü içe aktarın.</li>
</ul>
<p>Her ekran görüntüsü bu bilgisayarda saklanır ve hemen panoya kopyalanır.</p>
<h2>2. Bulma</h2>
<p>Arama kutusu OCR metninde, pencere başlığında, uygulama adında ve URL'de arar; görüntüleyici eşleşen yerleri vurgular. Listeyi uygulama çipleri ve tarih aralığıyla daraltın; <code>-exclude</code>, <code>app:UygulamaAdı</code> ve <code>"tam ifade"</code> işleçlerini kullanın.</p>
<h2>3. Görüntüleyici</h2>
<p>Açmak için bir küçük resme tıklayın. Buradan görüntüyü kopyalayabilir, OCR metnini kopyalayabilir, dosyayı dosya yöneticisinde gösterebilir, yeniden OCR uygulayabilir, görüntüyü düzenleyebilir veya çöp kutusuna taşıyabilirsiniz.</p>
<div class="tip"><b>Japonca OCR</b>: metin, bu bilgisayarda yüklü dil verileriyle Tesseract tarafından tanınır. Japonca metin tanınmıyorsa ayarlardaki OCR dillerini denetleyin ve Japonca dil verilerini yükleyin (<code>tesseract-ocr-jpn</code> paketi; İngilizce için <code>tesseract-ocr-eng</code>), ardından ayarların İçe aktarma ve bakım bölümünden başarısız ve bekleyen ekran görüntülerine yeniden OCR uygulayın.</div>`,
  'help.title': 'velmora Yardımı',
  // ---- /help

  // ---- settings
  'settings.appLock.clear': 'Uygulama kilidini kapat',
  'settings.appLock.currentState': 'Geçerli durum:',
  'settings.appLock.heading': 'Uygulama kilidi',
  'settings.appLock.set': 'PIN kodu belirle',
  'settings.backedUp': 'Yedek oluşturuldu: {path}',
  'settings.backedUpNotOpened': 'Yedek oluşturuldu: {path}; klasör açılamadı: {error}',
  'settings.backup.export': 'Dışa aktar',
  'settings.backup.heading': 'Yedekleme',
  'settings.backup.insideLibrary': 'Yedek için kitaplığın dışında bir konum seçin.',
  'settings.backup.import': 'İçe aktar',
  'settings.backup.library': 'Yedekle',
  'settings.backup.libraryHint':
    'Veritabanını ve tüm görüntüleri seçtiğiniz klasöre kopyalar. Geri yükleme, geçerli kitaplığın yerini alır ve uygulamayı yeniden başlatır.',
  'settings.backup.libraryLabel': 'Kitaplık',
  'settings.backup.restore': 'Geri yükle',
  'settings.backup.settingsHint':
    'Bu ayarları bir JSON dosyasına kaydeder veya böyle bir dosyadan yükler. Uygulama kilidinin PIN kodu dahil edilmez.',
  'settings.backup.settingsLabel': 'Ayar dosyası',
  'settings.capture.heading': 'Yakalama',
  'settings.data.folder': 'Veri klasörü',
  'settings.data.folderHint':
    'Görüntüler ve veritabanı, Resimler klasörünüzdeki velmora klasöründe (genellikle ~/Resimler/velmora; ayarlanmışsa $VELMORA_DATA_DIR içinde) bulunur.',
  'settings.data.heading': 'Veriler',
  'settings.data.openFolder': 'Klasörü aç',
  'settings.documentTitle': 'velmora Ayarları',
  'settings.exported': 'Dışa aktarıldı: {path}',
  'settings.hotkey.hint':
    'Örnekler: <code>CmdOrCtrl+Shift+2</code> / <code>Alt+S</code>. Bir değiştirici tuş ile bir tuş; F1–F24 ve Print tek başına da çalışır.',
  'settings.hotkey.label': 'Bölge yakalama kısayolu',
  'settings.import.done':
    'Tamamlandı: {imported} eklendi / {skipped} yinelenen / {failed} başarısız (toplam {total_files})',
  'settings.import.enterPath': 'Bir klasör yolu girin',
  'settings.import.placeholder': '/home/kullanici/Resimler/Ekran Görüntüleri',
  'settings.import.progress': 'İçe aktarılıyor: {done} / {total}',
  'settings.import.queued': '{n} öğe içe aktarılıyor',
  'settings.import.run': 'İçe aktar',
  'settings.import.startFailed': 'İçe aktarma başlatılamadı: {error}',
  'settings.imported': 'Ayarlar içe aktarıldı',
  'settings.language.heading': 'Dil',
  'settings.language.hint':
    'Tüm pencerelerin dilini hemen değiştirir; “Kaydet ve uygula” bir sonraki başlatma için saklar.',
  'settings.language.label': 'Arayüz dili',
  'settings.lock.currentPin': 'Geçerli PIN kodunuzu girin',
  'settings.lock.disabled': 'Uygulama kilidi kapatıldı',
  'settings.lock.pinSet': 'PIN kodu belirlendi',
  'settings.maintenance.description': 'Bir görüntü klasörünü içe aktarın, metin tanımayı izleyin ve kitaplığı onarın.',
  'settings.maintenance.heading': 'İçe aktarma ve bakım',
  'settings.ocr.hint': 'Virgülle ayrılmış; ilk dil tercih edilir. Örnek: <code>ja-JP,en-US</code>',
  'settings.ocr.label': 'Tanıma dilleri',
  'settings.privacy.excludedApps': 'Hariç tutulan uygulamalar (her satıra bir uygulama adı)',
  'settings.privacy.excludedAppsHint':
    'Bu uygulamalardan biri öndeyken hiçbir şey kaydedilmez. Adlar büyük/küçük harf ayrımı yapılmadan karşılaştırılır.',
  'settings.privacy.heading': 'Gizlilik',
  'settings.reindex.done': '{n} öğe diskten yeniden oluşturuldu',
  'settings.reindex.failed': 'Diskten yeniden oluşturulamadı: {error}',
  'settings.reindex.run': 'Diskten yeniden oluştur',
  'settings.reocr.failed': 'OCR başlatılamadı: {error}',
  'settings.reocr.queued': '{n} öğeye yeniden OCR uygulanıyor',
  'settings.reocr.run': 'Başarısız ve bekleyenlere yeniden OCR uygula',
  'settings.resident.autostart': 'Oturum açılınca başlat',
  'settings.resident.autostartHint': "Oturum açtığınızda velmora'yı arka planda başlatır.",
  'settings.resident.closeToTray': 'Kapatınca sistem tepsisinde çalışmaya devam et',
  'settings.resident.closeToTrayHint':
    'Pencere kapatıldığında velmora sistem tepsisinde çalışmaya devam eder. Tamamen çıkmak için tepsi menüsündeki Çıkış komutunu kullanın.',
  'settings.resident.heading': 'Arka plan',
  'settings.restore.confirm': 'Geçerli kitaplık bu yedekle değiştirilsin mi? Uygulama yeniden başlatılacak.',
  'settings.restore.confirmNamed':
    'Geçerli kitaplık {path} içindeki yedekle değiştirilsin mi? Uygulama yeniden başlatılacak.',
  'settings.restore.insideLibrary': 'Geri yüklemek için kitaplığın dışında bir yedek seçin.',
  'settings.restore.notABackup': 'Geçerli bir yedek klasörü değil (db.sqlite ve data/ gerekli).',
  'settings.restore.restoring': 'Kitaplık {path} konumundan geri yükleniyor… Bitince uygulama yeniden başlar.',
  'settings.save': 'Kaydet ve uygula',
  'settings.hotkey.refusedUnparsable': 'Kaydedilmedi: “{hotkey}” bir kısayol değil. Diğer ayarlar kaydedildi.',
  'settings.hotkey.refusedUnavailable':
    'Kaydedilmedi: “{hotkey}” kaydedilemedi; başka bir program kullanıyor olabilir. Diğer ayarlar kaydedildi.',
  'settings.hotkey.inactive': 'Başlangıçta “{stored}” kaydedilemedi; onun yerine {active} etkin.',
  'settings.hotkey.noneActive': 'Başlangıçta “{stored}” kaydedilemedi; bu kısayol şu an çalışmıyor.',
  'settings.ocr.missing': '{langs} için tanıma verisi yüklü değil; bu diller okunmaz.',
  'settings.savedExcept': 'Yukarıda işaretlenenler dışında kaydedildi.',
  'settings.import.failedTitle': 'İçe aktarılamayanlar:',
  'settings.saved': 'Kaydedildi',
  'settings.savedPurged': 'Kaydedildi ({n} öğe otomatik olarak silindi)',
  'settings.searchHotkey.hint': 'Ana pencereyi açar ve aramaya odaklanır. Örnek: <code>CommandOrControl+Shift+F</code>',
  'settings.searchHotkey.label': 'Arama kısayolu',
  'settings.stats.done': 'Tamamlanan',
  'settings.stats.failed': 'İstatistikler alınamadı: {error}',
  'settings.stats.failedLabel': 'Başarısız',
  'settings.stats.failureRate': 'Başarısızlık oranı',
  'settings.stats.pending': 'Bekleyen',
  'settings.stats.refresh': 'İstatistikleri yenile',
  'settings.stats.total': 'Toplam',
  'settings.status.checking': 'Denetleniyor…',
  'settings.theme.dark': 'Koyu',
  'settings.theme.heading': 'Görünüm',
  'settings.theme.hint': 'Tüm pencerelere hemen uygulanır.',
  'settings.theme.label': 'Tema',
  'settings.theme.light': 'Açık',
  'settings.title': 'Ayarlar',
  'settings.trashRetention.hint':
    'Çöp kutusunda bu süreden uzun kalan ekran görüntüleri başlangıçta kalıcı olarak silinir.',
  'settings.trashRetention.label': 'Çöp kutusunu otomatik boşaltma süresi (gün); 0 = kapalı',
  'settings.update.check': 'Güncellemeleri denetle',
  'settings.update.checking': 'Denetleniyor…',
  'settings.update.downloading': '{version} sürümü indiriliyor…',
  'settings.update.failed': 'Güncelleme denetimi başarısız: {error}',
  'settings.update.heading': 'Güncelleme',
  'settings.update.hint': 'Bir güncelleme yalnızca imzası doğrulanırsa yüklenir; ardından uygulama yeniden başlar.',
  'settings.update.latest': 'En son sürümü kullanıyorsunuz',
  'settings.update.restarting': 'Güncelleme uygulandı. Yeniden başlatılıyor…',
  'settings.update.version': 'Sürüm',
  // ---- /settings

  // ---- overlay
  'overlay.keys': 'Ok tuşları taşır, Shift+ok tuşları boyutlandırır, Enter yakalar',
  'overlay.instructions': 'Bir bölge seçmek için sürükleyin · İptal için Esc',
  'overlay.windowName': 'velmora — Alan seç',
  // ---- /overlay

  // ---- common
  'common.clear': 'Temizle',
  'common.close': 'Kapat',
  'common.copy': 'Kopyala',
  'common.delete': 'Sil',
  'common.disabled': 'Devre dışı',
  'common.enabled': 'Etkin',
  'common.help': 'Yardım',
  'common.loadFailed': 'Yükleme başarısız: {error}',
  'common.save': 'Kaydet',
  'common.text': 'Metin',
  // ---- /common

  // ---- annotate
  'annotate.actionFailed': '“{action}” işlemi başarısız: {error}',
  'annotate.color': 'Renk',
  'annotate.colorAria': 'Ek açıklama rengi',
  'annotate.confirmDiscard': 'Kaydedilmemiş çizim silinip aramaya geçilsin mi?',
  'annotate.copied': 'Panoya kopyalandı',
  'annotate.dialog': 'Ek açıklama düzenleyicisi',
  'annotate.error.createPng': 'PNG oluşturulamadı',
  'annotate.error.loadImage': 'Görüntü yüklenemedi',
  'annotate.loadFailed': 'Yükleme başarısız: {error}',
  'annotate.loading': 'Görüntü yükleniyor…',
  'annotate.promptText': 'Eklenecek metin',
  'annotate.tool.arrow': 'Ok',
  'annotate.tool.mosaic': 'Mozaik',
  'annotate.tool.rect': 'Dikdörtgen',
  'annotate.tool.text': 'Metin',
  'annotate.undo': 'Geri al',
  'annotate.added': '{shape} eklendi',
  'annotate.canvas': 'Üzerine çizilecek resim',
  'annotate.dropped': 'Şekilden vazgeçildi',
  'annotate.keyed.arrow': '{x0}, {y0} noktasından {x1}, {y1} noktasına',
  'annotate.keyed.box': '{w} × {h}, konum {x}, {y}',
  'annotate.keyed.point': 'Metin konumu {x}, {y}',
  'annotate.keys': 'Ok tuşları bir şekli yerleştirir ve taşır, Shift+ok tuşları ucunu taşır, Enter ekler, Esc vazgeçer',
  'annotate.nothingToUndo': 'Geri alınacak bir şey yok',
  'annotate.removed': '{shape} kaldırıldı',
  // ---- /annotate

  // ---- lock
  'lock.instructions': 'Kilidi açmak için PIN kodunuzu girin.',
  'lock.title': 'velmora kilitli',
  'lock.unlock': 'Kilidi aç',
  'lock.wait': 'Çok fazla yanlış PIN. {n} sn sonra yeniden deneyin.',
  'lock.wrongPin': 'Yanlış PIN kodu',
  // ---- /lock

  // ---- bulk
  'bulk.clear': 'Seçimi temizle',
  'bulk.confirmDelete': '{n} öğe silinsin mi?',
  'bulk.exportPdf': 'Dışa aktar (PDF)',
  'bulk.exportPng': 'Dışa aktar (PNG)',
  'bulk.exportText': 'Dışa aktar (metin)',
  'bulk.favorite': 'Favorilere ekle',
  'bulk.none': '0 seçili',
  'bulk.select': 'Seç',
  'bulk.selected': '{n} seçili',
  'bulk.tag': 'Etiket ekle',
  // ---- /bulk

  // ---- trash
  'trash.confirmEmpty': 'Çöp kutusu boşaltılsın mı? Bu işlem geri alınamaz.',
  'trash.confirmPurge': 'Bu görüntü kalıcı olarak silinsin mi? Bu işlem geri alınamaz.',
  'trash.empty': 'Çöp kutusunu boşalt',
  'trash.purge': 'Kalıcı olarak sil',
  'trash.restore': 'Geri yükle',
  'trash.title': 'Çöp kutusu',
  'trash.withCount': 'Çöp kutusu ({n})',
  // ---- /trash

  // ---- capture
  'capture.confirmDelete': 'Bu görüntü silinsin mi?',
  'capture.ocrFailed': 'OCR başarısız',
  'capture.ocrPending': 'OCR bekliyor',
  'capture.untitled': '(Adsız)',
  // ---- /capture

  // ---- toast
  'toast.annotated': 'Ek açıklamalı görüntü kaydedildi',
  'toast.captureCountdown': '{n} saniye sonra yakalanacak…',
  'toast.captureFailed': 'Yakalama başarısız: {error}',
  'toast.copied': 'Panoya kopyalandı',
  'toast.copyFailed': 'Kopyalama başarısız: {error}',
  'toast.delayedCaptureFailed': 'Gecikmeli yakalama başarısız: {error}',
  'toast.deleteFailed': 'Silme başarısız: {error}',
  'toast.deleted': 'Çöp kutusuna taşındı',
  'toast.exportFailed': 'Dışa aktarma başarısız: {error}',
  'toast.exportNoText': 'Dışa aktarma başarısız: bu yakalamaların hiçbirinde henüz tanınmış metin yok.',
  'toast.exportedNotOpened': '{path} konumuna aktarıldı; klasör açılamadı: {error}',
  'toast.captureExcluded': 'Yakalanmadı: bu uygulama ayarlarda hariç tutuldu.',
  'toast.importFailedFiles': 'İçe aktarılamadı: {files}',
  'toast.exported': 'Dışa aktarıldı: {path}',
  'toast.favoriteFailed': 'Favori güncellenemedi: {error}',
  'toast.importFailed': 'İçe aktarma başarısız: {error}',
  'toast.imported': '{total} öğeden {done} tanesi içe aktarıldı',
  'toast.importing': '{n} öğe içe aktarılıyor',
  'toast.masked': 'Maskelenmiş kopya kaydedildi',
  'toast.ocrCopied': 'OCR metni kopyalandı',
  'toast.purgeFailed': 'Kalıcı silme başarısız: {error}',
  'toast.purged': 'Kalıcı olarak silindi',
  'toast.purgedCount': '{n} öğe kalıcı olarak silindi',
  'toast.renameFailed': 'Yeniden adlandırma başarısız: {error}',
  'toast.renamed': 'Yeniden adlandırıldı',
  'toast.reocrFailed': 'OCR başarısız: {error}',
  'toast.reocrStarted': 'OCR yeniden başlatıldı',
  'toast.restored': 'Geri yüklendi',
  'toast.restoring': 'Kitaplık geri yükleniyor…',
  'toast.restoringCount': 'Kitaplık geri yükleniyor… {done}/{total}',
  'toast.rebuilding': 'Kitaplık dosyalarından yeniden oluşturuluyor…',
  'toast.rebuildingCount': 'Kitaplık dosyalarından yeniden oluşturuluyor… {done}/{total}',
  'toast.indexing': 'Arama hazırlanıyor…',
  'toast.indexingCount': 'Arama hazırlanıyor… {done}/{total}',
  'toast.revealFailed': 'Dosya gösterilemedi: {error}',
  'toast.searchFailed': 'Arama başarısız: {error}',
  'toast.tagFailed': 'Etiket eklenemedi: {error}',
  'toast.tagsFailed': 'Etiketler alınamadı: {error}',
  'toast.updateAvailable': '{version} sürümü kullanılabilir (Ayarlar → Güncelleme bölümünden uygulayın)',
  // ---- /toast

  // ---- filters
  'grid.aria': 'Ekran görüntüleri',
  'filters.all': 'Tümü',
  'filters.allTags': 'Etiketler: Tümü',
  'filters.aria': 'Filtreler',
  'filters.favorites': '★ Favoriler',
  // ---- /filters

  // ---- tags
  'tags.add': '＋ Etiket',
  'tags.prompt': 'Bir etiket adı girin',
  'tags.removeAria': '{name} etiketini kaldır',
  'tags.added': '“{name}” etiketi eklendi',
  'tags.addedTo': '“{name}” etiketi {count} eklendi',
  'tags.addedToCount': '{n} görüntüye',
  'tags.removed': '“{name}” etiketi kaldırıldı',
  // ---- /tags

  // ---- favorite
  'favorite.add': 'Favorilere ekle',
  'favorite.remove': 'Favorilerden kaldır',
  // ---- /favorite

  // ---- viewer
  'viewer.copyText': 'Metni kopyala',
  'viewer.edit': 'Düzenle',
  'viewer.export': 'Dışa aktar',
  'viewer.mask': 'Hassas verileri maskele',
  'viewer.ocrDone': 'Metin tanındı',
  'viewer.ocrNone': 'Metin tanınmadı',
  'viewer.ocrText': 'Tanınan metin',
  'viewer.rename': 'Yeniden adlandır',
  'viewer.renamePrompt': 'Yeni başlık (kaldırmak için boş bırakın)',
  'viewer.reocr': 'Yeniden OCR uygula',
  'viewer.reveal': 'Dosya yöneticisinde göster',
  // ---- /viewer

  // ---- titlebar
  'titlebar.closeQuit': 'Kapat (velmora’dan çıkar)',
  'titlebar.closeTitle': 'Kapat (sistem tepsisine küçült)',
  'titlebar.maximize': 'Ekranı kapla',
  'titlebar.minimize': 'Simge durumuna küçült',
  'titlebar.theme': 'Temayı değiştir',
  // ---- /titlebar

  // ---- search
  'search.aria': 'Ekran görüntülerinde ara',
  'search.found': '{n} ekran görüntüsü bulundu',
  'search.foundMore': 'En az {n} ekran görüntüsü bulundu',
  'search.none': 'Eşleşen ekran görüntüsü yok',
  'search.placeholder': 'Ekran görüntülerinde ara…',
  'search.syntax': '-exclude  app:UygulamaAdı  "tam ifade"',
  // ---- /search

  // ---- topbar
  'topbar.captureRegion': 'Bölge yakala',
  'topbar.clipboard': 'Pano',
  'topbar.clipboardTitle': 'Panodaki görüntüyü içe aktar',
  'topbar.delay3': '3 sn gecikme',
  'topbar.delay3Title': '3 saniye sonra tam ekranı yakala',
  'topbar.delay5': '5 sn',
  'topbar.delay5Title': '5 saniye sonra tam ekranı yakala',
  'topbar.fullscreen': 'Tam ekran',
  'topbar.fullscreenTitle': 'Tüm ekranı yakala',
  'topbar.window': 'Pencere',
  'topbar.windowTitle': 'Öndeki pencereyi yakala',
  // ---- /topbar

  // ---- ocr
  'ocr.openSettings': 'Nasıl yüklenir',
  'ocr.warning':
    'Tesseract için Japonca OCR dil verileri (tesseract-ocr-jpn) bulunamadı. Japonca ekran görüntülerinde arama doğruluğu önemli ölçüde düşecek.',
  // ---- /ocr

  // ---- date
  'date.aria': 'Tarih aralığı',
  'date.end': 'Bitiş tarihi',
  'date.empty': 'boş',
  'date.range': 'Tarih',
  'date.start': 'Başlangıç tarihi',
  // ---- /date

  // ---- sort
  'sort.aria': 'Sıralama',
  'sort.newest': 'Önce en yeni',
  'sort.oldest': 'Önce en eski',
  // ---- /sort

  // ---- empty
  'empty.message':
    'Henüz burada bir şey yok. Ekran görüntüsü almak için <b>Bölge yakala</b> düğmesini veya <code>Ctrl+Shift+2</code> kısayolunu kullanın.',
  'empty.noResults': 'Bu arama veya filtreyle eşleşen ekran görüntüsü yok.',
  'empty.trash': 'Çöp kutusu boş.',
  // ---- /empty

  // ---- onboarding
  'onboarding.capture': 'Bir bölgeyi yakalamak için <code id="onboarding-hotkey">Ctrl+Shift+2</code> tuşlarına basın.',
  'onboarding.ocr': 'Her ekran görüntüsündeki metin arka planda OCR ile okunur.',
  'onboarding.search': 'Arama, bir ekran görüntüsünü ekranda görünen metne göre bulur.',
  'onboarding.settings': "Kısayol tuşları, OCR dilleri ve daha fazlası Ayarlar'da.",
  'onboarding.start': 'Başlayın',
  'onboarding.title': "velmora'ya hoş geldiniz",
  // ---- /onboarding
};
