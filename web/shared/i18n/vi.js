// The Vietnamese table: the same keys, placeholders and markup as the English one.

export default {
  // ---- help
  'help.documentTitle': 'Trợ giúp velmora',
  'help.nav.aria': 'Mục lục trợ giúp',
  'help.nav.data': 'Dữ liệu & Lưu trữ',
  'help.nav.faq': 'Câu hỏi thường gặp',
  'help.nav.features': 'Tính năng',
  'help.nav.mcp': 'Máy chủ MCP',
  'help.nav.organize': 'Tìm kiếm & Sắp xếp',
  'help.nav.shortcuts': 'Phím tắt',
  'help.nav.usage': 'Bắt đầu / Cách dùng',
  'help.page.data': `<h1>Dữ liệu &amp; Lưu trữ</h1>
<p class="lead">Thư viện nằm trong thư mục <code>velmora</code> bên trong thư mục Ảnh của bạn và được tạo ở lần khởi động đầu tiên. Thư mục Ảnh là thư mục do môi trường desktop của bạn chỉ định (<code>XDG_PICTURES_DIR</code> trong <code>user-dirs.dirs</code>), nếu không có thì là <code>~/Pictures</code>; vì vậy trên desktop tiếng Việt, thư viện thường nằm ở <code>~/Ảnh/velmora</code>. Khi <code>$VELMORA_DATA_DIR</code> được đặt, thư mục đó sẽ được dùng thay thế; chỉ khi không có thư mục home (<code>$HOME</code> chưa được đặt), thư viện mới nằm trong <code>$XDG_DATA_HOME/com.velmora.app</code>.</p>
<pre><code>~/Ảnh/velmora/
  db.sqlite
  data/
    YYYY/MM/ab/
      ab12…ef.webp   tệp ảnh
      ab12…ef.json   tệp đi kèm
    thumbs/
  exports/
    1767225600/</code></pre>
<p class="dim">Thư mục dưới <code>YYYY/MM/</code> được đặt tên theo hai ký tự đầu của mã SHA-256 của ảnh, còn mỗi tệp được đặt tên theo toàn bộ mã SHA-256. Mỗi lần xuất có một thư mục riêng, đặt tên theo thời điểm Unix của lần xuất đó.</p>
<ul>
<li>Ảnh luôn ở trên máy tính này và không bao giờ được gửi qua mạng; truy cập mạng duy nhất là việc kiểm tra bản cập nhật.</li>
<li>Khi <code>db.sqlite</code> bị hỏng, tệp này được để sang một bên, tạo mới và dựng lại từ ảnh cùng các tệp đi kèm.</li>
<li>Mục Dữ liệu trong cài đặt mở thư mục bằng trình quản lý tệp.</li>
<li>Bản xuất cài đặt không chứa mã PIN khóa ứng dụng.</li>
<li>Sao lưu tạo một bản sao nhất quán của cơ sở dữ liệu bằng VACUUM INTO và sao chép <code>data/</code> vào thư mục bạn chọn.</li>
<li>Khôi phục sẽ kiểm tra bản sao lưu, khởi động lại chương trình và thay thế dữ liệu trước khi mở cơ sở dữ liệu.</li>
</ul>`,
  'help.page.faq': `<h1>Câu hỏi thường gặp</h1>
<details open>
<summary>Tìm kiếm tiếng Nhật không ra kết quả</summary>
<p>Hãy cài dữ liệu ngôn ngữ tiếng Nhật của Tesseract (trên Debian và Ubuntu: <code>sudo apt install tesseract-ocr-jpn</code>) và giữ <code>ja-JP</code> trong các ngôn ngữ OCR của cài đặt. Sau đó chạy lại OCR cho các ảnh chụp bị lỗi và đang chờ trong mục nhập và bảo trì của cài đặt.</p>
</details>
<details>
<summary>Đóng cửa sổ nhưng chương trình không thoát</summary>
<p>Theo mặc định, velmora tiếp tục chạy trong khay hệ thống. Hãy thoát bằng mục Thoát trong menu của khay hệ thống, hoặc tắt tùy chọn chạy nền trong cài đặt.</p>
</details>
<details>
<summary>Ảnh của tôi ở đâu? Ảnh có bị tải lên không?</summary>
<p>Ảnh được lưu cục bộ trong thư mục <code>velmora</code> bên trong thư mục Ảnh (thường là <code>~/Ảnh/velmora</code>) và không bao giờ bị tải lên. Nếu muốn đồng bộ, bạn có thể đặt thư mục dữ liệu bên trong một thư mục được đồng bộ (Nextcloud, Dropbox, Syncthing) và trỏ <code>$VELMORA_DATA_DIR</code> đến đó.</p>
</details>
<details>
<summary>Chương trình chạy trên hệ thống nào?</summary>
<p>Máy tính Linux có phiên X11. Phiên Wayland không hỗ trợ chụp màn hình. Tính năng nhận dạng văn bản chỉ dùng dữ liệu ngôn ngữ Tesseract đã cài trên máy tính.</p>
</details>`,
  'help.page.features': `<h1>Tính năng</h1>
<h2>Chụp</h2>
<ul>
<li>Chụp vùng, toàn màn hình, cửa sổ phía trước và chụp hẹn giờ sau 3 hoặc 5 giây</li>
<li>Nhập bằng kéo thả và từ bộ nhớ tạm</li>
<li>Lưu trữ WebP không mất dữ liệu, loại bỏ trùng lặp bằng SHA-256: cùng một ảnh không bao giờ được lưu hai lần</li>
<li>Nhiều màn hình; vùng chọn tuân theo tỷ lệ hiển thị của từng màn hình</li>
</ul>
<h2>OCR và tìm kiếm</h2>
<ul>
<li>OCR chạy nền, hoàn toàn không cần mạng (Tesseract); ảnh nhỏ được phóng to gấp đôi trước khi nhận dạng</li>
<li>Chuẩn hóa NFKC và xóa khoảng trắng giữa các ký tự tiếng Nhật</li>
<li>Tìm kiếm toàn văn SQLite FTS5 với bộ tách từ trigram, tìm kiếm LIKE cho các từ dưới ba ký tự, và tô sáng kết quả khớp</li>
<li>Bộ lọc theo ứng dụng và ngày</li>
<li>Các toán tử <code>-exclude</code>, <code>app:</code> và <code>"cụm từ"</code>; các từ thông thường được kết hợp bằng AND</li>
<li>Phím tắt tìm kiếm toàn cục, mặc định là <span class="kbd">Ctrl</span>+<span class="kbd">Shift</span>+<span class="kbd">F</span> nếu bạn không đổi</li>
</ul>
<h2>Thư viện và chỉnh sửa</h2>
<ul>
<li>Hình thu nhỏ tải nhanh, cuộn liên tục, mới nhất hoặc cũ nhất trước</li>
<li>Thẻ, mục yêu thích và thao tác hàng loạt</li>
<li>Điều hướng bằng bàn phím với các phím mũi tên, <span class="kbd">Enter</span> và <span class="kbd">Delete</span></li>
<li>Thao tác trong trình xem: sao chép, sao chép văn bản, hiện trong trình quản lý tệp, chạy lại OCR, che dữ liệu nhạy cảm, đổi tên, xuất</li>
<li>Trình chú thích với mũi tên, hình chữ nhật, làm mờ mosaic và văn bản</li>
</ul>
<h2>Chạy nền, cài đặt và dữ liệu</h2>
<ul>
<li>Chạy trong khay hệ thống và có thể khởi động khi đăng nhập</li>
<li>Cài đặt phím tắt, ngôn ngữ OCR, lưu trữ và cập nhật</li>
<li>Nhập thư mục, thống kê OCR, chạy lại OCR và dựng lại từ ổ đĩa</li>
<li>Phần giới thiệu ngắn ở lần khởi động đầu tiên, xuất và nhập cài đặt dạng JSON, sao lưu và khôi phục thư viện</li>
</ul>`,
  'help.page.mcp': `<h1>Máy chủ MCP</h1>
<p class="lead">Máy chủ MCP <code>velmora-mcp</code> cho phép các tác tử AI bên ngoài như Claude và Codex tìm kiếm và lấy ảnh chụp của bạn, cũng như chụp, xóa và nhập ảnh chụp. Máy chủ dùng chung cơ sở dữ liệu với ứng dụng, tức <code>db.sqlite</code> trong thư mục thư viện (thường là <code>~/Ảnh/velmora/db.sqlite</code>).</p>
<h2>Công cụ</h2>
<table class="kv">
<tr><td><code>search_screenshots</code></td><td>Tìm trong văn bản OCR, cửa sổ, ứng dụng và URL, có bộ lọc theo ứng dụng và ngày</td></tr>
<tr><td><code>get_capture_text</code></td><td>Văn bản OCR và siêu dữ liệu của một ảnh chụp</td></tr>
<tr><td><code>hit_lines</code></td><td>Vị trí của từ cần tìm trong ảnh, dưới dạng các khung</td></tr>
<tr><td><code>list_recent</code> / <code>list_apps</code></td><td>Ảnh chụp gần đây; tên các ứng dụng đã ghi nhận</td></tr>
<tr><td><code>ocr_stats</code></td><td>Tổng số OCR theo trạng thái</td></tr>
<tr><td><code>capture_fullscreen</code> / <code>import_folder</code></td><td>Chụp màn hình hoặc nhập một thư mục, rồi chạy OCR và lập chỉ mục</td></tr>
<tr><td><code>reocr_capture</code> / <code>reocr_failed</code></td><td>Chạy lại OCR cho một ảnh chụp, hoặc cho tất cả ảnh chụp bị lỗi và đang chờ</td></tr>
<tr><td><code>reindex_from_disk</code></td><td>Dựng lại cơ sở dữ liệu từ các tệp JSON đi kèm</td></tr>
<tr><td><code>delete_capture</code></td><td>Chuyển một ảnh chụp vào thùng rác</td></tr>
</table>
<h2>Cấu hình máy khách</h2>
<p>Codex, trong <code>~/.codex/config.toml</code>:</p>
<pre><code>[mcp_servers.velmora]
command = "/path/to/velmora-mcp"
# env = { VELMORA_DATA_DIR = "/home/you/Pictures/velmora" }</code></pre>
<p>Các máy khách đọc một tệp JSON liệt kê máy chủ (ví dụ tệp <code>.mcp.json</code> của một dự án):</p>
<pre><code>{
  "mcpServers": {
    "velmora": { "command": "/path/to/velmora-mcp" }
  }
}</code></pre>
<p class="dim">Chương trình là <code>velmora-mcp</code>; hãy ghi đường dẫn đầy đủ của nó, hoặc chỉ <code>velmora-mcp</code> nếu nó nằm trong PATH của bạn. Kênh truyền là đầu vào và đầu ra chuẩn với JSON-RPC 2.0 phân tách bằng dòng mới và MCP phiên bản 2024-11-05; chi tiết có trong README.</p>`,
  'help.page.organize': `<h1>Tìm kiếm &amp; Sắp xếp</h1>
<h2>Toán tử tìm kiếm</h2>
<table class="kv">
<tr><td><code>-exclude</code></td><td>Loại bỏ các kết quả có chứa từ đó.</td></tr>
<tr><td><code>app:TênỨngDụng</code></td><td>Chỉ giữ một ứng dụng. Đặt tên có khoảng trắng trong dấu ngoặc kép: <code>app:"ứng dụng của tôi"</code>.</td></tr>
<tr><td><code>"cụm từ"</code></td><td>Tìm các từ như một cụm từ.</td></tr>
</table>
<p>Các từ không có toán tử được kết hợp bằng AND, và có thể kết hợp các toán tử: <code>hóa đơn -nháp app:firefox</code>.</p>
<h2>Thẻ, mục yêu thích và thao tác hàng loạt</h2>
<ul>
<li>Thêm và gỡ thẻ, và lọc danh sách theo thẻ.</li>
<li>Bật hoặc tắt dấu yêu thích ★ và chỉ hiện mục yêu thích.</li>
<li>Chọn nhiều ảnh chụp rồi đánh dấu yêu thích, gắn thẻ hoặc xóa cùng lúc.</li>
</ul>
<h2>Thùng rác và thời gian lưu giữ</h2>
<p>Ảnh chụp đã xóa sẽ vào thùng rác trước, tại đó có thể khôi phục hoặc xóa vĩnh viễn. Xóa vĩnh viễn sẽ gỡ bỏ ảnh, văn bản OCR và các mục chỉ mục tìm kiếm, thẻ, tệp đi kèm và hình thu nhỏ của ảnh, và không thể hoàn tác.</p>
<p><code>trash_retention_days</code> xóa các mục đã hết hạn trong thùng rác khi khởi động; 0 sẽ tắt tính năng này.</p>`,
  'help.page.shortcuts': `<h1>Phím tắt</h1>
<table class="kv">
<tr><td><span class="kbd">Ctrl</span>+<span class="kbd">Shift</span>+<span class="kbd">2</span></td><td>Bắt đầu chụp vùng (có thể thay đổi).</td></tr>
<tr><td><span class="kbd">Ctrl</span>+<span class="kbd">Shift</span>+<span class="kbd">F</span></td><td>Đưa cửa sổ chính lên trước và đặt con trỏ vào ô tìm kiếm (mặc định; có thể thay đổi).</td></tr>
<tr><td><span class="kbd">←</span> <span class="kbd">→</span> <span class="kbd">↑</span> <span class="kbd">↓</span></td><td>Di chuyển trong danh sách.</td></tr>
<tr><td><span class="kbd">Enter</span></td><td>Mở trình xem.</td></tr>
<tr><td><span class="kbd">Delete</span></td><td>Chuyển vào thùng rác.</td></tr>
<tr><td><span class="kbd">Esc</span></td><td>Hủy chọn vùng hoặc đóng trình xem.</td></tr>
<tr><td>Kéo</td><td>Chọn một vùng, hoặc vẽ chú thích trong trình chú thích.</td></tr>
</table>
<p class="dim">Thay đổi phím tắt chụp trong mục Chụp của cài đặt. Phím tắt toàn cục hoạt động trong phiên X11.</p>`,
  'help.page.start': `<h1>Bắt đầu / Cách dùng</h1>
<p class="lead">velmora là kho lưu trữ ảnh chụp hoàn toàn cục bộ: mọi thứ bạn chụp đều có thể tìm lại. Ảnh không bao giờ rời khỏi máy tính này, và tính năng nhận dạng văn bản (OCR) chạy hoàn toàn không cần mạng, nên văn bản trong mọi ảnh chụp đều có thể tìm kiếm được.</p>
<h2>1. Chụp</h2>
<ul>
<li><b>Vùng</b>: nhấn <span class="kbd">Ctrl</span>+<span class="kbd">Shift</span>+<span class="kbd">2</span> hoặc nút <b>Chụp vùng</b>, rồi kéo qua vùng cần chụp.</li>
<li><b>Toàn màn hình</b>: toàn bộ màn hình chính.</li>
<li><b>Cửa sổ</b>: cửa sổ đang ở trên cùng.</li>
<li><b>Hẹn giờ</b>: chụp toàn màn hình sau khi đếm ngược 3 hoặc 5 giây.</li>
<li><b>Nhập</b>: thả tệp ảnh hoặc thư mục vào cửa sổ chính, hoặc nhập ảnh trong bộ nhớ tạm.</li>
</ul>
<p>Mỗi ảnh chụp được lưu trên máy tính này và được sao chép ngay vào bộ nhớ tạm.</p>
<h2>2. Tìm</h2>
<p>Ô tìm kiếm tìm trong văn bản OCR, tiêu đề cửa sổ, tên ứng dụng và URL; trình xem tô sáng những chỗ khớp. Thu hẹp danh sách bằng các bộ lọc ứng dụng và khoảng ngày, và dùng các toán tử <code>-exclude</code>, <code>app:TênỨngDụng</code> và <code>"cụm từ"</code>.</p>
<h2>3. Trình xem</h2>
<p>Nhấp vào một hình thu nhỏ để mở. Từ đó bạn có thể sao chép ảnh, sao chép văn bản OCR, hiện tệp trong trình quản lý tệp, chạy lại OCR, chỉnh sửa ảnh hoặc chuyển ảnh vào thùng rác.</p>
<div class="tip"><b>OCR tiếng Nhật</b>: văn bản được Tesseract nhận dạng bằng dữ liệu ngôn ngữ đã cài trên máy tính này. Khi văn bản tiếng Nhật không được nhận dạng, hãy kiểm tra các ngôn ngữ OCR trong cài đặt và cài dữ liệu ngôn ngữ tiếng Nhật (gói <code>tesseract-ocr-jpn</code>; tiếng Anh là <code>tesseract-ocr-eng</code>), sau đó chạy lại OCR cho các ảnh chụp bị lỗi và đang chờ trong mục nhập và bảo trì của cài đặt.</div>`,
  'help.title': 'Trợ giúp velmora',
  // ---- /help

  // ---- settings
  'settings.appLock.clear': 'Tắt khóa ứng dụng',
  'settings.appLock.currentState': 'Trạng thái hiện tại:',
  'settings.appLock.heading': 'Khóa ứng dụng',
  'settings.appLock.set': 'Đặt mã PIN',
  'settings.backedUp': 'Đã tạo bản sao lưu: {path}',
  'settings.backedUpNotOpened': 'Đã tạo bản sao lưu: {path}; không mở được thư mục: {error}',
  'settings.backup.export': 'Xuất',
  'settings.backup.heading': 'Sao lưu',
  'settings.backup.insideLibrary': 'Hãy chọn nơi sao lưu bên ngoài thư viện.',
  'settings.backup.import': 'Nhập',
  'settings.backup.library': 'Sao lưu',
  'settings.backup.libraryHint':
    'Sao chép cơ sở dữ liệu và toàn bộ ảnh vào thư mục bạn chọn. Khôi phục sẽ thay thế thư viện hiện tại và khởi động lại ứng dụng.',
  'settings.backup.libraryLabel': 'Thư viện',
  'settings.backup.restore': 'Khôi phục',
  'settings.backup.settingsHint':
    'Lưu các cài đặt này vào tệp JSON hoặc tải chúng từ tệp đó. Mã PIN khóa ứng dụng không được bao gồm.',
  'settings.backup.settingsLabel': 'Tệp cài đặt',
  'settings.capture.heading': 'Chụp',
  'settings.data.folder': 'Thư mục dữ liệu',
  'settings.data.folderHint':
    'Ảnh và cơ sở dữ liệu nằm trong thư mục velmora bên trong thư mục Ảnh, thường là ~/Ảnh/velmora ($VELMORA_DATA_DIR nếu được đặt).',
  'settings.data.heading': 'Dữ liệu',
  'settings.data.openFolder': 'Mở thư mục',
  'settings.documentTitle': 'Cài đặt velmora',
  'settings.exported': 'Đã xuất: {path}',
  'settings.hotkey.hint':
    'Ví dụ: <code>CmdOrCtrl+Shift+2</code> / <code>Alt+S</code>. Một phím bổ trợ cộng một phím; F1–F24 và Print cũng dùng riêng được.',
  'settings.hotkey.label': 'Phím tắt chụp vùng',
  'settings.import.done':
    'Hoàn tất: đã thêm {imported} / {skipped} trùng lặp / {failed} bị lỗi (tổng cộng {total_files})',
  'settings.import.enterPath': 'Nhập đường dẫn thư mục',
  'settings.import.placeholder': '/home/ban/Ảnh/Ảnh chụp màn hình',
  'settings.import.progress': 'Đang nhập: {done} / {total}',
  'settings.import.queued': 'Đang nhập {n} mục',
  'settings.import.run': 'Nhập',
  'settings.import.startFailed': 'Không thể bắt đầu nhập: {error}',
  'settings.imported': 'Đã nhập cài đặt',
  'settings.language.heading': 'Ngôn ngữ',
  'settings.language.hint':
    'Đổi ngôn ngữ của mọi cửa sổ ngay lập tức; Lưu và áp dụng sẽ giữ ngôn ngữ này cho lần khởi động sau.',
  'settings.language.label': 'Ngôn ngữ hiển thị',
  'settings.lock.currentPin': 'Nhập mã PIN hiện tại của bạn',
  'settings.lock.disabled': 'Đã tắt khóa ứng dụng',
  'settings.lock.pinSet': 'Đã đặt mã PIN',
  'settings.maintenance.description':
    'Nhập một thư mục ảnh, theo dõi quá trình nhận dạng văn bản và sửa chữa thư viện.',
  'settings.maintenance.heading': 'Nhập & bảo trì',
  'settings.ocr.hint': 'Phân tách bằng dấu phẩy, ngôn ngữ đầu tiên được ưu tiên. Ví dụ: <code>ja-JP,en-US</code>',
  'settings.ocr.label': 'Ngôn ngữ nhận dạng',
  'settings.privacy.excludedApps': 'Ứng dụng bị loại trừ (mỗi dòng một tên ứng dụng)',
  'settings.privacy.excludedAppsHint':
    'Không lưu gì khi một trong các ứng dụng này đang ở trên cùng. Tên được so sánh không phân biệt chữ hoa chữ thường.',
  'settings.privacy.heading': 'Quyền riêng tư',
  'settings.reindex.done': 'Đã dựng lại {n} mục từ ổ đĩa',
  'settings.reindex.failed': 'Không thể dựng lại từ ổ đĩa: {error}',
  'settings.reindex.run': 'Dựng lại từ ổ đĩa',
  'settings.reocr.failed': 'Không thể bắt đầu OCR: {error}',
  'settings.reocr.queued': 'Đang chạy lại OCR cho {n} mục',
  'settings.reocr.run': 'Chạy lại OCR cho mục bị lỗi và đang chờ',
  'settings.resident.autostart': 'Khởi động khi đăng nhập',
  'settings.resident.autostartHint': 'Khởi động velmora chạy nền khi bạn đăng nhập.',
  'settings.resident.closeToTray': 'Tiếp tục chạy trong khay hệ thống khi đóng',
  'settings.resident.closeToTrayHint':
    'Khi đóng, velmora vẫn chạy trong khay hệ thống. Dùng Thoát trong menu của khay hệ thống để thoát hẳn.',
  'settings.resident.heading': 'Chạy nền',
  'settings.restore.confirm': 'Thay thế thư viện hiện tại bằng bản sao lưu này? Ứng dụng sẽ khởi động lại.',
  'settings.restore.confirmNamed':
    'Thay thế thư viện hiện tại bằng bản sao lưu trong {path}? Ứng dụng sẽ khởi động lại.',
  'settings.restore.insideLibrary': 'Hãy chọn bản sao lưu bên ngoài thư viện để khôi phục.',
  'settings.restore.notABackup': 'Đây không phải thư mục sao lưu hợp lệ (cần db.sqlite và data/).',
  'settings.restore.restoring': 'Đang khôi phục thư viện từ {path}… Ứng dụng sẽ khởi động lại khi xong.',
  'settings.save': 'Lưu và áp dụng',
  'settings.hotkey.refusedUnparsable': 'Chưa lưu: “{hotkey}” không phải là phím tắt. Các cài đặt khác đã được lưu.',
  'settings.hotkey.refusedUnavailable':
    'Chưa lưu: không thể đăng ký “{hotkey}”; có thể chương trình khác đang dùng. Các cài đặt khác đã được lưu.',
  'settings.hotkey.inactive': 'Không thể đăng ký “{stored}” khi khởi động; {active} đang được dùng thay thế.',
  'settings.hotkey.noneActive': 'Không thể đăng ký “{stored}” khi khởi động; phím tắt này hiện không hoạt động.',
  'settings.ocr.missing': 'Chưa cài dữ liệu nhận dạng cho {langs}; các ngôn ngữ này không được đọc.',
  'settings.savedExcept': 'Đã lưu, trừ mục được đánh dấu ở trên.',
  'settings.import.failedTitle': 'Không nhập được:',
  'settings.saved': 'Đã lưu',
  'settings.savedPurged': 'Đã lưu (đã tự động xóa {n} mục)',
  'settings.searchHotkey.hint':
    'Mở cửa sổ chính và đặt con trỏ vào ô tìm kiếm. Ví dụ: <code>CommandOrControl+Shift+F</code>',
  'settings.searchHotkey.label': 'Phím tắt tìm kiếm',
  'settings.stats.done': 'Hoàn tất',
  'settings.stats.failed': 'Không thể lấy số liệu thống kê: {error}',
  'settings.stats.failedLabel': 'Bị lỗi',
  'settings.stats.failureRate': 'Tỷ lệ lỗi',
  'settings.stats.pending': 'Đang chờ',
  'settings.stats.refresh': 'Làm mới thống kê',
  'settings.stats.total': 'Tổng cộng',
  'settings.status.checking': 'Đang kiểm tra…',
  'settings.theme.dark': 'Tối',
  'settings.theme.heading': 'Giao diện',
  'settings.theme.hint': 'Áp dụng cho mọi cửa sổ ngay lập tức.',
  'settings.theme.label': 'Chủ đề',
  'settings.theme.light': 'Sáng',
  'settings.title': 'Cài đặt',
  'settings.trashRetention.hint':
    'Ảnh chụp nằm trong thùng rác lâu hơn thời gian này sẽ bị xóa vĩnh viễn khi khởi động.',
  'settings.trashRetention.label': 'Tự động dọn sạch thùng rác sau (ngày); 0 để tắt',
  'settings.update.check': 'Kiểm tra cập nhật',
  'settings.update.checking': 'Đang kiểm tra…',
  'settings.update.downloading': 'Đang tải xuống phiên bản {version}…',
  'settings.update.failed': 'Kiểm tra cập nhật thất bại: {error}',
  'settings.update.heading': 'Cập nhật',
  'settings.update.hint': 'Bản cập nhật chỉ được cài khi chữ ký hợp lệ; sau đó ứng dụng sẽ khởi động lại.',
  'settings.update.latest': 'Bạn đang dùng phiên bản mới nhất',
  'settings.update.restarting': 'Đã áp dụng bản cập nhật. Đang khởi động lại…',
  'settings.update.version': 'Phiên bản',
  // ---- /settings

  // ---- overlay
  'overlay.keys': 'Phím mũi tên để di chuyển, Shift+mũi tên để đổi kích thước, Enter để chụp',
  'overlay.instructions': 'Kéo để chọn vùng · Esc để hủy',
  'overlay.windowName': 'velmora — Chọn vùng',
  // ---- /overlay

  // ---- common
  'common.clear': 'Đặt lại',
  'common.close': 'Đóng',
  'common.copy': 'Sao chép',
  'common.delete': 'Xóa',
  'common.disabled': 'Đã tắt',
  'common.enabled': 'Đã bật',
  'common.help': 'Trợ giúp',
  'common.loadFailed': 'Tải thất bại: {error}',
  'common.save': 'Lưu',
  'common.text': 'Văn bản',
  // ---- /common

  // ---- annotate
  'annotate.actionFailed': '{action} thất bại: {error}',
  'annotate.color': 'Màu',
  'annotate.colorAria': 'Màu chú thích',
  'annotate.confirmDiscard': 'Bỏ hình vẽ chưa lưu và chuyển sang tìm kiếm?',
  'annotate.copied': 'Đã sao chép vào bộ nhớ tạm',
  'annotate.dialog': 'Trình chỉnh sửa chú thích',
  'annotate.error.createPng': 'Không thể tạo PNG',
  'annotate.error.loadImage': 'Không thể tải ảnh',
  'annotate.loadFailed': 'Tải thất bại: {error}',
  'annotate.loading': 'Đang tải ảnh…',
  'annotate.promptText': 'Văn bản cần thêm',
  'annotate.tool.arrow': 'Mũi tên',
  'annotate.tool.mosaic': 'Làm mờ (mosaic)',
  'annotate.tool.rect': 'Hình chữ nhật',
  'annotate.tool.text': 'Văn bản',
  'annotate.undo': 'Hoàn tác',
  'annotate.added': 'Đã thêm {shape}',
  'annotate.canvas': 'Ảnh để vẽ lên',
  'annotate.dropped': 'Đã bỏ hình',
  'annotate.keyed.arrow': 'Từ {x0}, {y0} đến {x1}, {y1}',
  'annotate.keyed.box': '{w} × {h} tại {x}, {y}',
  'annotate.keyed.point': 'Văn bản tại {x}, {y}',
  'annotate.keys':
    'Phím mũi tên đặt và di chuyển hình, Shift+mũi tên di chuyển điểm cuối, Enter thêm hình, Esc bỏ hình',
  'annotate.nothingToUndo': 'Không có gì để hoàn tác',
  'annotate.removed': 'Đã bỏ {shape}',
  // ---- /annotate

  // ---- lock
  'lock.instructions': 'Nhập mã PIN để mở khóa.',
  'lock.title': 'velmora đang bị khóa',
  'lock.unlock': 'Mở khóa',
  'lock.wait': 'Nhập sai mã PIN quá nhiều lần. Thử lại sau {n} giây.',
  'lock.wrongPin': 'Mã PIN không đúng',
  // ---- /lock

  // ---- bulk
  'bulk.clear': 'Bỏ chọn',
  'bulk.confirmDelete': 'Xóa {n} mục?',
  'bulk.exportPdf': 'Xuất (PDF)',
  'bulk.exportPng': 'Xuất (PNG)',
  'bulk.exportText': 'Xuất (văn bản)',
  'bulk.favorite': 'Yêu thích',
  'bulk.none': 'Đã chọn 0 mục',
  'bulk.select': 'Chọn',
  'bulk.selected': 'Đã chọn {n} mục',
  'bulk.tag': 'Thêm thẻ',
  // ---- /bulk

  // ---- trash
  'trash.confirmEmpty': 'Dọn sạch thùng rác? Không thể hoàn tác thao tác này.',
  'trash.confirmPurge': 'Xóa vĩnh viễn ảnh này? Không thể hoàn tác thao tác này.',
  'trash.empty': 'Dọn sạch thùng rác',
  'trash.purge': 'Xóa vĩnh viễn',
  'trash.restore': 'Khôi phục',
  'trash.title': 'Thùng rác',
  'trash.withCount': 'Thùng rác ({n})',
  // ---- /trash

  // ---- capture
  'capture.confirmDelete': 'Xóa ảnh này?',
  'capture.ocrFailed': 'OCR bị lỗi',
  'capture.ocrPending': 'Đang chờ OCR',
  'capture.untitled': '(Không có tiêu đề)',
  // ---- /capture

  // ---- toast
  'toast.annotated': 'Đã lưu ảnh có chú thích',
  'toast.captureCountdown': 'Sẽ chụp sau {n} giây…',
  'toast.captureFailed': 'Chụp thất bại: {error}',
  'toast.copied': 'Đã sao chép vào bộ nhớ tạm',
  'toast.copyFailed': 'Sao chép thất bại: {error}',
  'toast.delayedCaptureFailed': 'Chụp hẹn giờ thất bại: {error}',
  'toast.deleteFailed': 'Xóa thất bại: {error}',
  'toast.deleted': 'Đã chuyển vào thùng rác',
  'toast.exportFailed': 'Xuất thất bại: {error}',
  'toast.exportNoText': 'Xuất thất bại: chưa ảnh chụp nào trong số này có văn bản đã nhận dạng.',
  'toast.exportedNotOpened': 'Đã xuất vào {path}; không mở được thư mục: {error}',
  'toast.captureExcluded': 'Không chụp: ứng dụng này bị loại trừ trong cài đặt.',
  'toast.importFailedFiles': 'Không nhập được: {files}',
  'toast.exported': 'Đã xuất: {path}',
  'toast.favoriteFailed': 'Không thể cập nhật yêu thích: {error}',
  'toast.importFailed': 'Nhập thất bại: {error}',
  'toast.imported': 'Đã nhập {done} / {total}',
  'toast.importing': 'Đang nhập {n} mục',
  'toast.masked': 'Đã lưu bản sao đã che',
  'toast.ocrCopied': 'Đã sao chép văn bản OCR',
  'toast.purgeFailed': 'Xóa vĩnh viễn thất bại: {error}',
  'toast.purged': 'Đã xóa vĩnh viễn',
  'toast.purgedCount': 'Đã xóa vĩnh viễn {n} mục',
  'toast.renameFailed': 'Đổi tên thất bại: {error}',
  'toast.renamed': 'Đã đổi tên',
  'toast.reocrFailed': 'OCR thất bại: {error}',
  'toast.reocrStarted': 'Đã bắt đầu chạy lại OCR',
  'toast.restored': 'Đã khôi phục',
  'toast.restoring': 'Đang khôi phục thư viện…',
  'toast.restoringCount': 'Đang khôi phục thư viện… {done}/{total}',
  'toast.rebuilding': 'Đang dựng lại thư viện từ các tệp…',
  'toast.rebuildingCount': 'Đang dựng lại thư viện từ các tệp… {done}/{total}',
  'toast.indexing': 'Đang chuẩn bị tìm kiếm…',
  'toast.indexingCount': 'Đang chuẩn bị tìm kiếm… {done}/{total}',
  'toast.revealFailed': 'Không thể hiển thị tệp: {error}',
  'toast.searchFailed': 'Tìm kiếm thất bại: {error}',
  'toast.tagFailed': 'Không thể thêm thẻ: {error}',
  'toast.tagsFailed': 'Không thể lấy danh sách thẻ: {error}',
  'toast.updateAvailable': 'Đã có phiên bản {version} (áp dụng trong Cài đặt → Cập nhật)',
  // ---- /toast

  // ---- filters
  'grid.aria': 'Ảnh chụp',
  'filters.all': 'Tất cả',
  'filters.allTags': 'Thẻ: Tất cả',
  'filters.aria': 'Bộ lọc',
  'filters.favorites': '★ Yêu thích',
  // ---- /filters

  // ---- tags
  'tags.add': '＋ Thẻ',
  'tags.prompt': 'Nhập tên thẻ',
  'tags.removeAria': 'Gỡ thẻ {name}',
  'tags.added': 'Đã thêm thẻ “{name}”',
  'tags.addedTo': 'Đã thêm thẻ “{name}” vào {count}',
  'tags.addedToCount': '{n} ảnh chụp',
  'tags.removed': 'Đã gỡ thẻ “{name}”',
  // ---- /tags

  // ---- favorite
  'favorite.add': 'Thêm vào yêu thích',
  'favorite.remove': 'Bỏ khỏi yêu thích',
  // ---- /favorite

  // ---- viewer
  'viewer.copyText': 'Sao chép văn bản',
  'viewer.edit': 'Chỉnh sửa',
  'viewer.export': 'Xuất',
  'viewer.mask': 'Che dữ liệu nhạy cảm',
  'viewer.ocrDone': 'Đã nhận dạng văn bản',
  'viewer.ocrNone': 'Không nhận dạng được văn bản',
  'viewer.ocrText': 'Văn bản đã nhận dạng',
  'viewer.rename': 'Đổi tên',
  'viewer.renamePrompt': 'Tiêu đề mới (để trống để xóa tiêu đề)',
  'viewer.reocr': 'Chạy lại OCR',
  'viewer.reveal': 'Hiện trong trình quản lý tệp',
  // ---- /viewer

  // ---- titlebar
  'titlebar.closeQuit': 'Đóng (thoát velmora)',
  'titlebar.closeTitle': 'Đóng (thu nhỏ xuống khay hệ thống)',
  'titlebar.maximize': 'Phóng to',
  'titlebar.minimize': 'Thu nhỏ',
  'titlebar.theme': 'Chuyển chủ đề',
  // ---- /titlebar

  // ---- search
  'search.aria': 'Tìm ảnh chụp',
  'search.found': 'Đã tìm thấy {n} ảnh chụp',
  'search.foundMore': 'Đã tìm thấy ít nhất {n} ảnh chụp',
  'search.none': 'Không có ảnh chụp nào khớp',
  'search.placeholder': 'Tìm ảnh chụp…',
  'search.syntax': '-exclude  app:TênỨngDụng  "cụm từ"',
  // ---- /search

  // ---- topbar
  'topbar.captureRegion': 'Chụp vùng',
  'topbar.clipboard': 'Bộ nhớ tạm',
  'topbar.clipboardTitle': 'Nhập ảnh trong bộ nhớ tạm',
  'topbar.delay3': 'Hẹn 3 giây',
  'topbar.delay3Title': 'Chụp toàn màn hình sau 3 giây',
  'topbar.delay5': '5 giây',
  'topbar.delay5Title': 'Chụp toàn màn hình sau 5 giây',
  'topbar.fullscreen': 'Toàn màn hình',
  'topbar.fullscreenTitle': 'Chụp toàn bộ màn hình',
  'topbar.window': 'Cửa sổ',
  'topbar.windowTitle': 'Chụp cửa sổ đang ở trên cùng',
  // ---- /topbar

  // ---- ocr
  'ocr.openSettings': 'Cách cài đặt',
  'ocr.warning':
    'Không tìm thấy dữ liệu ngôn ngữ OCR tiếng Nhật của Tesseract (tesseract-ocr-jpn). Độ chính xác khi tìm kiếm ảnh chụp tiếng Nhật sẽ giảm đáng kể.',
  // ---- /ocr

  // ---- date
  'date.aria': 'Khoảng ngày',
  'date.end': 'Ngày kết thúc',
  'date.empty': 'trống',
  'date.range': 'Ngày',
  'date.start': 'Ngày bắt đầu',
  // ---- /date

  // ---- sort
  'sort.aria': 'Thứ tự sắp xếp',
  'sort.newest': 'Mới nhất trước',
  'sort.oldest': 'Cũ nhất trước',
  // ---- /sort

  // ---- empty
  'empty.message': 'Chưa có gì ở đây. Dùng <b>Chụp vùng</b> hoặc <code>Ctrl+Shift+2</code> để chụp màn hình.',
  'empty.noResults': 'Không có ảnh chụp nào khớp với tìm kiếm hoặc bộ lọc này.',
  'empty.trash': 'Thùng rác trống.',
  // ---- /empty

  // ---- onboarding
  'onboarding.capture': 'Nhấn <code id="onboarding-hotkey">Ctrl+Shift+2</code> để chụp một vùng.',
  'onboarding.ocr': 'Văn bản trong mọi ảnh chụp được OCR đọc ở chế độ nền.',
  'onboarding.search': 'Tìm kiếm giúp bạn tìm ảnh chụp theo văn bản từng hiển thị trên màn hình.',
  'onboarding.settings': 'Phím tắt, ngôn ngữ OCR và nhiều tùy chọn khác nằm trong Cài đặt.',
  'onboarding.start': 'Bắt đầu',
  'onboarding.title': 'Chào mừng bạn đến với velmora',
  // ---- /onboarding
};
