// The Korean table: the same keys, placeholders and markup as the English one.

export default {
  // ---- help
  'help.documentTitle': 'velmora 도움말',
  'help.nav.aria': '도움말 목차',
  'help.nav.data': '데이터와 저장 위치',
  'help.nav.faq': '자주 묻는 질문',
  'help.nav.features': '기능',
  'help.nav.mcp': 'MCP 서버',
  'help.nav.organize': '검색과 정리',
  'help.nav.shortcuts': '단축키',
  'help.nav.usage': '시작하기 / 사용법',
  'help.page.data': `<h1>데이터와 저장 위치</h1>
<p class="lead">라이브러리는 사진 폴더 안의 <code>velmora</code> 폴더에 있으며, 처음 시작할 때 만들어집니다. 사진 폴더는 데스크톱 환경이 지정한 폴더(<code>user-dirs.dirs</code>의 <code>XDG_PICTURES_DIR</code>)이고, 지정되지 않았으면 <code>~/Pictures</code>입니다. 따라서 한국어 데스크톱에서는 보통 <code>~/사진/velmora</code>입니다. <code>$VELMORA_DATA_DIR</code> 환경 변수가 설정되어 있으면 그 폴더를 대신 사용하며, 홈 폴더가 없을 때(<code>$HOME</code>이 설정되지 않았을 때)에만 <code>$XDG_DATA_HOME/com.velmora.app</code>을 사용합니다.</p>
<pre><code>~/사진/velmora/
  db.sqlite
  data/
    YYYY/MM/ab/
      ab12…ef.webp   이미지
      ab12…ef.json   사이드카 파일
    thumbs/
  exports/
    1767225600/</code></pre>
<p class="dim"><code>YYYY/MM/</code> 아래의 폴더 이름은 이미지 SHA-256의 앞 두 글자이고, 각 파일 이름은 SHA-256 전체입니다. 내보내기마다 고유한 폴더가 만들어지며, 폴더 이름은 그 시점의 Unix 시간입니다.</p>
<ul>
<li>이미지는 이 컴퓨터에만 남고 네트워크로 전송되지 않습니다. 네트워크에 접속하는 것은 업데이트 확인뿐입니다.</li>
<li><code>db.sqlite</code>가 손상되면 따로 옮겨 두고 새로 만든 뒤, 이미지와 사이드카 파일로 다시 구성합니다.</li>
<li>설정의 데이터 섹션에서 파일 관리자로 폴더를 열 수 있습니다.</li>
<li>설정 내보내기에는 앱 잠금 PIN이 포함되지 않습니다.</li>
<li>백업은 VACUUM INTO로 데이터베이스의 일관된 사본을 만들고 <code>data/</code>를 선택한 폴더로 복사합니다.</li>
<li>복원은 백업을 확인하고 프로그램을 다시 시작한 뒤, 데이터베이스를 열기 전에 데이터를 교체합니다.</li>
</ul>`,
  'help.page.faq': `<h1>자주 묻는 질문</h1>
<details open>
<summary>일본어로 검색하면 아무것도 찾지 못합니다</summary>
<p>Tesseract의 일본어 언어 데이터를 설치하고(Debian과 Ubuntu에서는 <code>sudo apt install tesseract-ocr-jpn</code>), 설정의 OCR 언어에 <code>ja-JP</code>를 그대로 두세요. 그런 다음 설정의 가져오기 및 유지 관리 섹션에서 실패했거나 대기 중인 캡처의 OCR을 다시 실행하세요.</p>
</details>
<details>
<summary>창을 닫아도 프로그램이 종료되지 않습니다</summary>
<p>기본적으로 velmora는 트레이에서 계속 실행됩니다. 트레이 메뉴의 종료로 끝내거나, 설정에서 백그라운드 실행을 끄세요.</p>
</details>
<details>
<summary>이미지는 어디에 있나요? 업로드되나요?</summary>
<p>이미지는 사진 폴더 안의 <code>velmora</code> 폴더(보통 <code>~/사진/velmora</code>)에 로컬로 저장되며 업로드되지 않습니다. 동기화하고 싶다면 데이터 폴더를 동기화 폴더(Nextcloud, Dropbox, Syncthing) 안에 두고 <code>$VELMORA_DATA_DIR</code> 환경 변수가 그곳을 가리키게 하면 됩니다.</p>
</details>
<details>
<summary>어떤 시스템에서 실행되나요?</summary>
<p>X11 세션을 사용하는 Linux 데스크톱에서 실행됩니다. Wayland 세션에서는 화면 캡처를 지원하지 않습니다. 문자 인식에는 컴퓨터에 설치된 Tesseract 언어 데이터만 사용합니다.</p>
</details>`,
  'help.page.features': `<h1>기능</h1>
<h2>캡처</h2>
<ul>
<li>영역, 전체 화면, 맨 앞 창 캡처와 3초 또는 5초 지연 캡처</li>
<li>드래그 앤 드롭과 클립보드에서 가져오기</li>
<li>무손실 WebP로 저장하고 SHA-256으로 중복 제거: 같은 이미지는 두 번 저장되지 않습니다</li>
<li>여러 모니터 지원, 영역 선택은 모니터별 배율을 따름</li>
</ul>
<h2>OCR과 검색</h2>
<ul>
<li>완전히 오프라인으로 동작하는 백그라운드 OCR(Tesseract). 작은 이미지는 인식 전에 두 배로 확대</li>
<li>NFKC 정규화와 일본어 문자 사이의 공백 제거</li>
<li>trigram 토크나이저를 사용하는 SQLite FTS5 전문 검색, 세 글자 미만 검색어의 LIKE 검색, 일치 부분 강조 표시</li>
<li>앱과 날짜 필터</li>
<li>연산자 <code>-exclude</code>, <code>app:</code>, <code>"구문"</code>. 연산자가 없는 검색어는 AND로 결합</li>
<li>전역 검색 단축키, 바꾸지 않으면 <span class="kbd">Ctrl</span>+<span class="kbd">Shift</span>+<span class="kbd">F</span></li>
</ul>
<h2>라이브러리와 편집</h2>
<ul>
<li>빠른 미리 보기, 무한 스크롤, 최신순 또는 오래된 순</li>
<li>태그, 즐겨찾기, 일괄 작업</li>
<li>화살표 키, <span class="kbd">Enter</span>, <span class="kbd">Delete</span>로 키보드 탐색</li>
<li>뷰어 작업: 복사, 텍스트 복사, 파일 관리자에서 보기, OCR 다시 실행, 민감 정보 가리기, 이름 바꾸기, 내보내기</li>
<li>화살표, 사각형, 모자이크, 텍스트를 그리는 주석 편집기</li>
</ul>
<h2>백그라운드 실행, 설정과 데이터</h2>
<ul>
<li>트레이에서 실행되며 로그인할 때 시작할 수 있습니다</li>
<li>단축키, OCR 언어, 저장 위치, 업데이트 설정</li>
<li>폴더 가져오기, OCR 통계, OCR 재시도, 디스크에서 다시 구성</li>
<li>처음 시작할 때의 짧은 안내, JSON으로 설정 내보내기와 가져오기, 라이브러리 백업과 복원</li>
</ul>`,
  'help.page.mcp': `<h1>MCP 서버</h1>
<p class="lead">MCP 서버 <code>velmora-mcp</code>를 사용하면 Claude, Codex 같은 외부 AI 에이전트가 스크린샷을 검색·조회하고, 새로 캡처하거나 삭제하고 가져올 수도 있습니다. 앱과 같은 데이터베이스, 즉 라이브러리 폴더의 <code>db.sqlite</code>(보통 <code>~/사진/velmora/db.sqlite</code>)를 사용합니다.</p>
<h2>도구</h2>
<table class="kv">
<tr><td><code>search_screenshots</code></td><td>OCR 텍스트, 창, 앱, URL 검색. 앱과 날짜 필터 사용 가능</td></tr>
<tr><td><code>get_capture_text</code></td><td>캡처 하나의 OCR 텍스트와 메타데이터</td></tr>
<tr><td><code>hit_lines</code></td><td>검색어가 이미지의 어디에 있는지 상자로 표시</td></tr>
<tr><td><code>list_recent</code> / <code>list_apps</code></td><td>최근 캡처, 기록된 앱 이름</td></tr>
<tr><td><code>ocr_stats</code></td><td>상태별 OCR 합계</td></tr>
<tr><td><code>capture_fullscreen</code> / <code>import_folder</code></td><td>화면을 캡처하거나 폴더를 가져온 뒤 OCR과 색인 작성</td></tr>
<tr><td><code>reocr_capture</code> / <code>reocr_failed</code></td><td>캡처 하나, 또는 실패했거나 대기 중인 모든 캡처의 OCR 다시 실행</td></tr>
<tr><td><code>reindex_from_disk</code></td><td>JSON 사이드카 파일로 데이터베이스 다시 구성</td></tr>
<tr><td><code>delete_capture</code></td><td>캡처를 휴지통으로 이동</td></tr>
</table>
<h2>클라이언트 설정</h2>
<p>Codex의 경우 <code>~/.codex/config.toml</code>에:</p>
<pre><code>[mcp_servers.velmora]
command = "/path/to/velmora-mcp"
# env = { VELMORA_DATA_DIR = "/home/you/Pictures/velmora" }</code></pre>
<p>서버 목록을 JSON 파일에서 읽는 클라이언트(예: 프로젝트의 <code>.mcp.json</code>):</p>
<pre><code>{
  "mcpServers": {
    "velmora": { "command": "/path/to/velmora-mcp" }
  }
}</code></pre>
<p class="dim">프로그램 이름은 <code>velmora-mcp</code>입니다. 전체 경로를 적거나, PATH에 있다면 <code>velmora-mcp</code>만 적으면 됩니다. 전송은 표준 입력과 출력을 통해 줄바꿈으로 구분된 JSON-RPC 2.0으로 이루어지며 MCP 버전은 2024-11-05입니다. 자세한 내용은 README를 참고하세요.</p>`,
  'help.page.organize': `<h1>검색과 정리</h1>
<h2>검색 연산자</h2>
<table class="kv">
<tr><td><code>-exclude</code></td><td>검색어가 들어 있는 결과를 뺍니다.</td></tr>
<tr><td><code>app:앱이름</code></td><td>한 앱의 결과만 남깁니다. 공백이 있는 이름은 따옴표로 묶으세요: <code>app:"내 앱"</code>.</td></tr>
<tr><td><code>"구문"</code></td><td>단어들을 하나의 구문으로 검색합니다.</td></tr>
</table>
<p>연산자가 없는 검색어는 AND로 결합되며, 연산자끼리도 함께 쓸 수 있습니다: <code>청구서 -초안 app:firefox</code>.</p>
<h2>태그, 즐겨찾기, 일괄 작업</h2>
<ul>
<li>태그를 추가하고 제거하며, 태그로 목록을 필터링합니다.</li>
<li>★ 즐겨찾기 표시를 켜고 끄며, 즐겨찾기만 표시합니다.</li>
<li>여러 캡처를 선택해 한꺼번에 즐겨찾기에 추가하거나, 태그를 달거나, 삭제합니다.</li>
</ul>
<h2>휴지통과 보관 기간</h2>
<p>삭제한 캡처는 먼저 휴지통으로 가며, 그곳에서 복원하거나 영구 삭제할 수 있습니다. 영구 삭제는 이미지, OCR 텍스트와 검색 색인 항목, 태그, 사이드카 파일, 미리 보기를 제거하며 되돌릴 수 없습니다.</p>
<p><code>trash_retention_days</code>는 시작할 때 기간이 지난 휴지통 항목을 삭제합니다. 0이면 삭제하지 않습니다.</p>`,
  'help.page.shortcuts': `<h1>단축키</h1>
<table class="kv">
<tr><td><span class="kbd">Ctrl</span>+<span class="kbd">Shift</span>+<span class="kbd">2</span></td><td>영역 캡처를 시작합니다(변경 가능).</td></tr>
<tr><td><span class="kbd">Ctrl</span>+<span class="kbd">Shift</span>+<span class="kbd">F</span></td><td>기본 창을 앞으로 가져오고 검색 상자에 포커스를 둡니다(기본값, 변경 가능).</td></tr>
<tr><td><span class="kbd">←</span> <span class="kbd">→</span> <span class="kbd">↑</span> <span class="kbd">↓</span></td><td>목록에서 이동합니다.</td></tr>
<tr><td><span class="kbd">Enter</span></td><td>뷰어를 엽니다.</td></tr>
<tr><td><span class="kbd">Delete</span></td><td>휴지통으로 이동합니다.</td></tr>
<tr><td><span class="kbd">Esc</span></td><td>영역 선택을 취소하거나 뷰어를 닫습니다.</td></tr>
<tr><td>드래그</td><td>영역을 선택하거나, 편집기에서 주석을 그립니다.</td></tr>
</table>
<p class="dim">캡처 단축키는 설정의 캡처 섹션에서 바꿀 수 있습니다. 전역 단축키는 X11 세션에서 동작합니다.</p>`,
  'help.page.start': `<h1>시작하기 / 사용법</h1>
<p class="lead">velmora는 캡처를 완전히 로컬에 보관하는 아카이브입니다. 캡처한 것은 무엇이든 다시 찾을 수 있습니다. 이미지는 이 컴퓨터를 벗어나지 않으며, 문자 인식(OCR)이 완전히 오프라인으로 동작하므로 모든 캡처 속 텍스트를 검색할 수 있습니다.</p>
<h2>1. 캡처</h2>
<ul>
<li><b>영역</b>: <span class="kbd">Ctrl</span>+<span class="kbd">Shift</span>+<span class="kbd">2</span>를 누르거나 <b>영역 캡처</b> 버튼을 누른 뒤 원하는 부분을 드래그합니다.</li>
<li><b>전체 화면</b>: 기본 모니터 전체.</li>
<li><b>창</b>: 맨 앞의 창.</li>
<li><b>지연</b>: 3초 또는 5초 카운트다운 후 전체 화면 캡처.</li>
<li><b>가져오기</b>: 이미지 파일이나 폴더를 기본 창에 끌어다 놓거나, 클립보드의 이미지를 가져옵니다.</li>
</ul>
<p>모든 캡처는 이 컴퓨터에 저장되고 곧바로 클립보드에 복사됩니다.</p>
<h2>2. 찾기</h2>
<p>검색 상자는 OCR 텍스트, 창 제목, 앱 이름, URL을 검색하고, 뷰어는 일치하는 부분을 강조 표시합니다. 앱 칩과 날짜 범위로 목록을 좁히고, 연산자 <code>-exclude</code>, <code>app:앱이름</code>, <code>"구문"</code>을 사용할 수 있습니다.</p>
<h2>3. 뷰어</h2>
<p>미리 보기를 클릭하면 열립니다. 뷰어에서 이미지 복사, OCR 텍스트 복사, 파일 관리자에서 파일 보기, OCR 다시 실행, 편집, 휴지통으로 이동을 할 수 있습니다.</p>
<div class="tip"><b>일본어 OCR</b>: 텍스트는 이 컴퓨터에 설치된 언어 데이터로 Tesseract가 인식합니다. 일본어가 인식되지 않으면 설정의 OCR 언어를 확인하고 일본어 언어 데이터(패키지 <code>tesseract-ocr-jpn</code>, 영어는 <code>tesseract-ocr-eng</code>)를 설치한 뒤, 설정의 가져오기 및 유지 관리 섹션에서 실패했거나 대기 중인 캡처의 OCR을 다시 실행하세요.</div>`,
  'help.title': 'velmora 도움말',
  // ---- /help

  // ---- settings
  'settings.appLock.clear': '앱 잠금 끄기',
  'settings.appLock.currentState': '현재 상태:',
  'settings.appLock.heading': '앱 잠금',
  'settings.appLock.set': 'PIN 설정',
  'settings.backedUp': '백업을 만들었습니다: {path}',
  'settings.backedUpNotOpened': '백업을 만들었습니다: {path}. 폴더를 열 수 없습니다: {error}',
  'settings.backup.export': '내보내기',
  'settings.backup.heading': '백업',
  'settings.backup.insideLibrary': '백업 위치는 라이브러리 밖에서 선택하세요.',
  'settings.backup.import': '가져오기',
  'settings.backup.library': '백업',
  'settings.backup.libraryHint':
    '데이터베이스와 모든 이미지를 선택한 폴더로 복사합니다. 복원하면 현재 라이브러리가 교체되고 앱이 다시 시작됩니다.',
  'settings.backup.libraryLabel': '라이브러리',
  'settings.backup.restore': '복원',
  'settings.backup.settingsHint':
    '이 설정을 JSON 파일로 저장하거나 JSON 파일에서 불러옵니다. 앱 잠금 PIN은 포함되지 않습니다.',
  'settings.backup.settingsLabel': '설정 파일',
  'settings.capture.heading': '캡처',
  'settings.data.folder': '데이터 폴더',
  'settings.data.folderHint':
    '이미지와 데이터베이스는 사진 폴더 안의 velmora 폴더(보통 ~/사진/velmora)에 있습니다($VELMORA_DATA_DIR 환경 변수가 설정되어 있으면 그 폴더).',
  'settings.data.heading': '데이터',
  'settings.data.openFolder': '폴더 열기',
  'settings.documentTitle': 'velmora 설정',
  'settings.exported': '내보냈습니다: {path}',
  'settings.hotkey.hint':
    '예: <code>CmdOrCtrl+Shift+2</code> / <code>Alt+S</code>. 보조 키와 키 하나를 조합합니다. F1–F24와 Print는 단독으로도 쓸 수 있습니다.',
  'settings.hotkey.label': '영역 캡처 단축키',
  'settings.import.done': '완료: {imported}개 추가 / {skipped}개 중복 / {failed}개 실패 (총 {total_files}개)',
  'settings.import.enterPath': '폴더 경로를 입력하세요',
  'settings.import.placeholder': '/home/you/사진/스크린샷',
  'settings.import.progress': '가져오는 중: {done} / {total}',
  'settings.import.queued': '{n}개 항목을 가져오는 중',
  'settings.import.run': '가져오기',
  'settings.import.startFailed': '가져오기를 시작할 수 없습니다: {error}',
  'settings.imported': '설정을 가져왔습니다',
  'settings.language.heading': '언어',
  'settings.language.hint': '모든 창의 언어를 바로 바꿉니다. 저장 및 적용을 누르면 다음 시작 때도 유지됩니다.',
  'settings.language.label': '표시 언어',
  'settings.lock.currentPin': '현재 PIN을 입력하세요',
  'settings.lock.disabled': '앱 잠금을 껐습니다',
  'settings.lock.pinSet': 'PIN을 설정했습니다',
  'settings.maintenance.description':
    '이미지 폴더를 가져오고, 문자 인식 진행 상황을 확인하고, 라이브러리를 복구합니다.',
  'settings.maintenance.heading': '가져오기 및 유지 관리',
  'settings.ocr.hint': '쉼표로 구분하며, 첫 번째 언어가 우선입니다. 예: <code>ja-JP,en-US</code>',
  'settings.ocr.label': '인식 언어',
  'settings.privacy.excludedApps': '제외할 앱 (한 줄에 앱 이름 하나)',
  'settings.privacy.excludedAppsHint':
    '이 앱 중 하나가 맨 앞에 있는 동안에는 아무것도 저장하지 않습니다. 이름은 대소문자를 구분하지 않고 비교합니다.',
  'settings.privacy.heading': '개인 정보 보호',
  'settings.reindex.done': '디스크에서 {n}개 항목을 다시 구성했습니다',
  'settings.reindex.failed': '디스크에서 다시 구성할 수 없습니다: {error}',
  'settings.reindex.run': '디스크에서 다시 구성',
  'settings.reocr.failed': 'OCR을 시작할 수 없습니다: {error}',
  'settings.reocr.queued': '{n}개 항목의 OCR을 다시 실행하는 중',
  'settings.reocr.run': '실패 및 대기 중 항목의 OCR 다시 실행',
  'settings.resident.autostart': '로그인할 때 시작',
  'settings.resident.autostartHint': '로그인하면 velmora를 백그라운드에서 시작합니다.',
  'settings.resident.closeToTray': '창을 닫으면 트레이에서 계속 실행',
  'settings.resident.closeToTrayHint':
    '창을 닫아도 velmora는 트레이에서 계속 실행됩니다. 완전히 끝내려면 트레이 메뉴의 종료를 사용하세요.',
  'settings.resident.heading': '백그라운드 실행',
  'settings.restore.confirm': '현재 라이브러리를 이 백업으로 교체할까요? 앱이 다시 시작됩니다.',
  'settings.restore.confirmNamed': '현재 라이브러리를 {path}의 백업으로 교체할까요? 앱이 다시 시작됩니다.',
  'settings.restore.insideLibrary': '복원할 백업은 라이브러리 밖에서 선택하세요.',
  'settings.restore.notABackup': '올바른 백업 폴더가 아닙니다 (db.sqlite와 data/가 필요합니다).',
  'settings.restore.restoring': '{path}에서 라이브러리를 복원하는 중… 끝나면 앱이 다시 시작됩니다.',
  'settings.save': '저장 및 적용',
  'settings.hotkey.refusedUnparsable': '저장되지 않음: “{hotkey}”은(는) 단축키가 아닙니다. 다른 설정은 저장했습니다.',
  'settings.hotkey.refusedUnavailable':
    '저장되지 않음: “{hotkey}”을(를) 등록할 수 없습니다. 다른 프로그램이 사용 중일 수 있습니다. 다른 설정은 저장했습니다.',
  'settings.hotkey.inactive': '시작할 때 “{stored}”을(를) 등록할 수 없어 대신 {active}이(가) 사용 중입니다.',
  'settings.hotkey.noneActive': '시작할 때 “{stored}”을(를) 등록할 수 없어 지금은 이 단축키가 작동하지 않습니다.',
  'settings.ocr.missing': '{langs}의 인식 데이터가 설치되어 있지 않아 이 언어들은 읽지 않습니다.',
  'settings.savedExcept': '저장했습니다 (위에 표시된 항목 제외)',
  'settings.import.failedTitle': '가져오지 못한 파일:',
  'settings.saved': '저장했습니다',
  'settings.savedPurged': '저장했습니다 ({n}개 항목이 자동으로 삭제됨)',
  'settings.searchHotkey.hint': '기본 창을 열고 검색에 포커스를 둡니다. 예: <code>CommandOrControl+Shift+F</code>',
  'settings.searchHotkey.label': '검색 단축키',
  'settings.stats.done': '완료',
  'settings.stats.failed': '통계를 가져올 수 없습니다: {error}',
  'settings.stats.failedLabel': '실패',
  'settings.stats.failureRate': '실패율',
  'settings.stats.pending': '대기 중',
  'settings.stats.refresh': '통계 새로 고침',
  'settings.stats.total': '합계',
  'settings.status.checking': '확인하는 중…',
  'settings.theme.dark': '어둡게',
  'settings.theme.heading': '모양',
  'settings.theme.hint': '모든 창에 바로 적용됩니다.',
  'settings.theme.label': '테마',
  'settings.theme.light': '밝게',
  'settings.title': '설정',
  'settings.trashRetention.hint': '휴지통에 이 기간보다 오래 있던 캡처는 시작할 때 영구 삭제됩니다.',
  'settings.trashRetention.label': '휴지통 자동 비우기 기간(일), 0이면 사용 안 함',
  'settings.update.check': '업데이트 확인',
  'settings.update.checking': '확인하는 중…',
  'settings.update.downloading': '버전 {version} 다운로드 중…',
  'settings.update.failed': '업데이트 확인 실패: {error}',
  'settings.update.heading': '업데이트',
  'settings.update.hint': '서명이 확인된 업데이트만 설치되며, 설치 후 앱이 다시 시작됩니다.',
  'settings.update.latest': '최신 버전을 사용하고 있습니다',
  'settings.update.restarting': '업데이트를 적용했습니다. 다시 시작하는 중…',
  'settings.update.version': '버전',
  // ---- /settings

  // ---- overlay
  'overlay.keys': '화살표 키로 이동, Shift+화살표 키로 크기 조절, Enter로 캡처',
  'overlay.instructions': '드래그하여 영역 선택 · Esc로 취소',
  'overlay.windowName': 'velmora — 영역 선택',
  // ---- /overlay

  // ---- common
  'common.clear': '지우기',
  'common.close': '닫기',
  'common.copy': '복사',
  'common.delete': '삭제',
  'common.disabled': '꺼짐',
  'common.enabled': '켜짐',
  'common.help': '도움말',
  'common.loadFailed': '불러오기 실패: {error}',
  'common.save': '저장',
  'common.text': '텍스트',
  // ---- /common

  // ---- annotate
  'annotate.actionFailed': '{action} 실패: {error}',
  'annotate.color': '색상',
  'annotate.colorAria': '주석 색상',
  'annotate.confirmDiscard': '저장하지 않은 그림을 버리고 검색으로 이동할까요?',
  'annotate.copied': '클립보드에 복사했습니다',
  'annotate.dialog': '주석 편집기',
  'annotate.error.createPng': 'PNG를 만들 수 없습니다',
  'annotate.error.loadImage': '이미지를 불러올 수 없습니다',
  'annotate.loadFailed': '불러오기 실패: {error}',
  'annotate.loading': '이미지를 불러오는 중…',
  'annotate.promptText': '추가할 텍스트',
  'annotate.tool.arrow': '화살표',
  'annotate.tool.mosaic': '모자이크',
  'annotate.tool.rect': '사각형',
  'annotate.tool.text': '텍스트',
  'annotate.undo': '실행 취소',
  'annotate.added': '{shape} 추가됨',
  'annotate.canvas': '그림을 그릴 이미지',
  'annotate.dropped': '도형을 버렸습니다',
  'annotate.keyed.arrow': '{x0}, {y0}에서 {x1}, {y1}까지',
  'annotate.keyed.box': '{w} × {h}, 위치 {x}, {y}',
  'annotate.keyed.point': '텍스트 위치 {x}, {y}',
  'annotate.keys': '화살표 키로 도형을 놓고 옮기고, Shift+화살표 키로 끝점을 옮기고, Enter로 추가하고, Esc로 버립니다',
  'annotate.nothingToUndo': '실행 취소할 항목이 없습니다',
  'annotate.removed': '{shape} 제거됨',
  // ---- /annotate

  // ---- lock
  'lock.instructions': '잠금을 해제하려면 PIN을 입력하세요.',
  'lock.title': 'velmora가 잠겨 있습니다',
  'lock.unlock': '잠금 해제',
  'lock.wait': '잘못된 PIN을 너무 많이 입력했습니다. {n}초 후에 다시 시도하세요.',
  'lock.wrongPin': 'PIN이 올바르지 않습니다',
  // ---- /lock

  // ---- bulk
  'bulk.clear': '선택 해제',
  'bulk.confirmDelete': '{n}개 항목을 삭제할까요?',
  'bulk.exportPdf': '내보내기(PDF)',
  'bulk.exportPng': '내보내기(PNG)',
  'bulk.exportText': '내보내기(텍스트)',
  'bulk.favorite': '즐겨찾기에 추가',
  'bulk.none': '0개 선택됨',
  'bulk.select': '선택',
  'bulk.selected': '{n}개 선택됨',
  'bulk.tag': '태그 추가',
  // ---- /bulk

  // ---- trash
  'trash.confirmEmpty': '휴지통을 비울까요? 되돌릴 수 없습니다.',
  'trash.confirmPurge': '이 이미지를 영구 삭제할까요? 되돌릴 수 없습니다.',
  'trash.empty': '휴지통 비우기',
  'trash.purge': '영구 삭제',
  'trash.restore': '복원',
  'trash.title': '휴지통',
  'trash.withCount': '휴지통 ({n})',
  // ---- /trash

  // ---- capture
  'capture.confirmDelete': '이 이미지를 삭제할까요?',
  'capture.ocrFailed': 'OCR 실패',
  'capture.ocrPending': 'OCR 대기 중',
  'capture.untitled': '(제목 없음)',
  // ---- /capture

  // ---- toast
  'toast.annotated': '주석을 단 이미지를 저장했습니다',
  'toast.captureCountdown': '{n}초 후에 캡처합니다…',
  'toast.captureFailed': '캡처 실패: {error}',
  'toast.copied': '클립보드에 복사했습니다',
  'toast.copyFailed': '복사 실패: {error}',
  'toast.delayedCaptureFailed': '지연 캡처 실패: {error}',
  'toast.deleteFailed': '삭제 실패: {error}',
  'toast.deleted': '휴지통으로 옮겼습니다',
  'toast.exportFailed': '내보내기 실패: {error}',
  'toast.exportNoText': '내보내기 실패: 인식된 텍스트가 있는 캡처가 아직 없습니다.',
  'toast.exportedNotOpened': '{path}에 내보냈습니다. 폴더를 열 수 없습니다: {error}',
  'toast.captureExcluded': '캡처하지 않음: 이 앱은 설정에서 제외되어 있습니다.',
  'toast.importFailedFiles': '가져오지 못함: {files}',
  'toast.exported': '내보냈습니다: {path}',
  'toast.favoriteFailed': '즐겨찾기를 업데이트할 수 없습니다: {error}',
  'toast.importFailed': '가져오기 실패: {error}',
  'toast.imported': '{total}개 중 {done}개를 가져왔습니다',
  'toast.importing': '{n}개 항목을 가져오는 중',
  'toast.masked': '가린 사본을 저장했습니다',
  'toast.ocrCopied': 'OCR 텍스트를 복사했습니다',
  'toast.purgeFailed': '영구 삭제 실패: {error}',
  'toast.purged': '영구 삭제했습니다',
  'toast.purgedCount': '{n}개 항목을 영구 삭제했습니다',
  'toast.renameFailed': '이름 바꾸기 실패: {error}',
  'toast.renamed': '이름을 바꿨습니다',
  'toast.reocrFailed': 'OCR 실패: {error}',
  'toast.reocrStarted': 'OCR을 다시 시작했습니다',
  'toast.restored': '복원했습니다',
  'toast.restoring': '라이브러리를 복원하는 중…',
  'toast.restoringCount': '라이브러리를 복원하는 중… {done}/{total}',
  'toast.rebuilding': '파일에서 라이브러리를 다시 만드는 중…',
  'toast.rebuildingCount': '파일에서 라이브러리를 다시 만드는 중… {done}/{total}',
  'toast.indexing': '검색을 준비하는 중…',
  'toast.indexingCount': '검색을 준비하는 중… {done}/{total}',
  'toast.revealFailed': '파일을 표시할 수 없습니다: {error}',
  'toast.searchFailed': '검색 실패: {error}',
  'toast.tagFailed': '태그를 추가할 수 없습니다: {error}',
  'toast.tagsFailed': '태그를 가져올 수 없습니다: {error}',
  'toast.updateAvailable': '{version} 버전을 사용할 수 있습니다(설정 → 업데이트에서 적용)',
  // ---- /toast

  // ---- filters
  'grid.aria': '캡처 목록',
  'filters.all': '전체',
  'filters.allTags': '태그: 전체',
  'filters.aria': '필터',
  'filters.favorites': '★ 즐겨찾기',
  // ---- /filters

  // ---- tags
  'tags.add': '＋ 태그',
  'tags.prompt': '태그 이름을 입력하세요',
  'tags.removeAria': '{name} 태그 제거',
  'tags.added': '태그 ‘{name}’을(를) 추가했습니다',
  'tags.addedTo': '태그 ‘{name}’을(를) {count}에 추가했습니다',
  'tags.addedToCount': '캡처 {n}개',
  'tags.removed': '태그 ‘{name}’을(를) 제거했습니다',
  // ---- /tags

  // ---- favorite
  'favorite.add': '즐겨찾기에 추가',
  'favorite.remove': '즐겨찾기에서 제거',
  // ---- /favorite

  // ---- viewer
  'viewer.copyText': '텍스트 복사',
  'viewer.edit': '편집',
  'viewer.export': '내보내기',
  'viewer.mask': '민감 정보 가리기',
  'viewer.ocrDone': '텍스트를 인식했습니다',
  'viewer.ocrNone': '인식된 텍스트가 없습니다',
  'viewer.ocrText': '인식된 텍스트',
  'viewer.rename': '이름 바꾸기',
  'viewer.renamePrompt': '새 제목 (비워 두면 제목을 지웁니다)',
  'viewer.reocr': 'OCR 다시 실행',
  'viewer.reveal': '파일 관리자에서 보기',
  // ---- /viewer

  // ---- titlebar
  'titlebar.closeQuit': '닫기 (velmora 종료)',
  'titlebar.closeTitle': '닫기 (트레이로 최소화)',
  'titlebar.maximize': '최대화',
  'titlebar.minimize': '최소화',
  'titlebar.theme': '테마 전환',
  // ---- /titlebar

  // ---- search
  'search.aria': '캡처 검색',
  'search.found': '캡처 {n}개를 찾았습니다',
  'search.foundMore': '캡처를 {n}개 이상 찾았습니다',
  'search.none': '일치하는 캡처가 없습니다',
  'search.placeholder': '캡처 검색…',
  'search.syntax': '-exclude  app:앱이름  "구문"',
  // ---- /search

  // ---- topbar
  'topbar.captureRegion': '영역 캡처',
  'topbar.clipboard': '클립보드',
  'topbar.clipboardTitle': '클립보드의 이미지 가져오기',
  'topbar.delay3': '3초 지연',
  'topbar.delay3Title': '3초 후 전체 화면 캡처',
  'topbar.delay5': '5초',
  'topbar.delay5Title': '5초 후 전체 화면 캡처',
  'topbar.fullscreen': '전체 화면',
  'topbar.fullscreenTitle': '화면 전체 캡처',
  'topbar.window': '창',
  'topbar.windowTitle': '맨 앞의 창 캡처',
  // ---- /topbar

  // ---- ocr
  'ocr.openSettings': '설치 방법',
  'ocr.warning':
    'Tesseract의 일본어 OCR 언어 데이터(tesseract-ocr-jpn)를 찾을 수 없습니다. 일본어 캡처의 검색 정확도가 크게 떨어집니다.',
  // ---- /ocr

  // ---- date
  'date.aria': '날짜 범위',
  'date.end': '종료 날짜',
  'date.empty': '비어 있음',
  'date.range': '날짜',
  'date.start': '시작 날짜',
  // ---- /date

  // ---- sort
  'sort.aria': '정렬 순서',
  'sort.newest': '최신순',
  'sort.oldest': '오래된 순',
  // ---- /sort

  // ---- empty
  'empty.message': '아직 아무것도 없습니다. <b>영역 캡처</b> 또는 <code>Ctrl+Shift+2</code>로 캡처해 보세요.',
  'empty.noResults': '이 검색 또는 필터와 일치하는 캡처가 없습니다.',
  'empty.trash': '휴지통이 비어 있습니다.',
  // ---- /empty

  // ---- onboarding
  'onboarding.capture': '영역을 캡처하려면 <code id="onboarding-hotkey">Ctrl+Shift+2</code> 키를 누르세요.',
  'onboarding.ocr': '모든 캡처의 텍스트는 백그라운드에서 OCR로 읽힙니다.',
  'onboarding.search': '화면에 있던 텍스트로 캡처를 검색할 수 있습니다.',
  'onboarding.settings': '단축키, OCR 언어 등은 설정에 있습니다.',
  'onboarding.start': '시작하기',
  'onboarding.title': 'velmora에 오신 것을 환영합니다',
  // ---- /onboarding
};
