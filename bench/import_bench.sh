#!/bin/sh
# Prints how long velmora-mcp takes to import and recognise a folder of 1080p
# screens, next to the stock tools doing the same work file by file
# (cwebp -lossless -z 6, then tesseract -l jpn), and the ratio of the two.
#
# Usage: bench/import_bench.sh [VELMORA_MCP] [SCREENS] [RUNS]
#   VELMORA_MCP  the program (default: build/src/velmora-mcp)
#   SCREENS      screens in the folder (default 8), made once with ImageMagick
#   RUNS         runs of each side; the median is printed (default 3)
# TESSERACT_THREADS (default 1) is tesseract's OMP_THREAD_LIMIT: on a busy
# machine its OpenMP threads spin against each other and one file can take
# minutes; velmora-mcp runs each engine on one thread as well.
# Needs: ImageMagick (convert), webp (cwebp), tesseract-ocr-jpn, fonts-noto-cjk.
set -eu

program=${1:-build/src/velmora-mcp}
screens=${2:-8}
runs=${3:-3}
omp=${TESSERACT_THREADS:-1}
work=${TMPDIR:-/tmp}/velmora-import-bench
folder=$work/screens-$screens
font=/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc

mkdir -p "$work"
if [ ! -d "$folder" ]; then
  mkdir -p "$folder.new"
  i=0
  while [ "$i" -lt "$screens" ]; do
    # A window-like screen: a title bar, a side bar and lines of Japanese and
    # English text of a few sizes, different on every screen.
    text=$(awk -v seed="$i" 'BEGIN {
      srand(seed + 1);
      split("請求書 会議 資料 予定 確認 設定 更新 検索 画面 保存 報告書 見積もり 契約書 担当者 締め切り 議事録 売上 顧客", ja, " ");
      split("invoice meeting project release budget customer server deploy error report schedule update design review", en, " ");
      for (l = 0; l < 26; l++) {
        line = "";
        n = 3 + int(rand() * 6);
        for (k = 0; k < n; k++) line = line (rand() < 0.5 ? ja[1 + int(rand() * 18)] : en[1 + int(rand() * 14)] " ");
        print line " " int(rand() * 100000);
      }
    }')
    convert -size 1920x1080 xc:white \
      -fill '#2b2b2b' -draw 'rectangle 0,0 1920,40' \
      -fill '#f0f0f0' -draw 'rectangle 0,40 300,1080' \
      -font "$font" -fill white -pointsize 20 -annotate +16+28 "screen $i - velmora" \
      -fill '#333333' -pointsize 22 -interline-spacing 12 -annotate +340+90 "$text" \
      -fill '#555555' -pointsize 18 -annotate +20+90 "$(printf 'ファイル\n編集\n表示\nmeeting\nbudget\n設定')" \
      "$folder.new/screen-$i.png"
    i=$((i + 1))
  done
  mv "$folder.new" "$folder"
fi

now() { date +%s.%N; }
median() { sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }

request() {
  printf '%s\n' '{"jsonrpc":"2.0","id":0,"method":"initialize","params":{"protocolVersion":"2024-11-05","capabilities":{},"clientInfo":{"name":"bench","version":"1"}}}'
  printf '{"jsonrpc":"2.0","id":1,"method":"tools/call","params":{"name":"import_folder","arguments":{"dir":"%s"}}}\n' "$folder"
}

ours=""
stock=""
r=0
while [ "$r" -lt "$runs" ]; do
  rm -rf "$work/library"
  t0=$(now)
  answer=$(request | VELMORA_DATA_DIR="$work/library" "$program" 2>/dev/null | tail -n 1)
  t1=$(now)
  ours="$ours $(echo "$t1 - $t0" | bc)"
  if ! echo "$answer" | grep -q "imported[^0-9]*$screens[^0-9]"; then
    echo "the import did not store every screen: $answer" >&2
    exit 1
  fi

  t0=$(now)
  for f in "$folder"/*.png; do
    cwebp -quiet -lossless -z 6 "$f" -o "$work/stock.webp"
    OMP_THREAD_LIMIT=$omp tesseract "$f" - -l jpn >/dev/null 2>&1
  done
  t1=$(now)
  stock="$stock $(echo "$t1 - $t0" | bc)"
  r=$((r + 1))
done

a=$(echo "$ours" | tr ' ' '\n' | grep . | median)
b=$(echo "$stock" | tr ' ' '\n' | grep . | median)
printf '%-52s %8s\n' "measure ($screens screens of 1920x1080, median of $runs)" "seconds"
printf '%-52s %8.2f\n' "velmora-mcp import_folder (store + recognise)" "$a"
printf '%-52s %8.2f\n' "cwebp -lossless -z 6 + tesseract -l jpn, per file" "$b"
printf '%-52s %8s\n' "(tesseract OMP_THREAD_LIMIT)" "$omp"
printf '%-52s %8.2f\n' "ratio" "$(echo "$a / $b" | bc -l)"
