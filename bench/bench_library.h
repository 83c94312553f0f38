// Shared by the benchmarks: a generator of large libraries built through the
// library's own insert and store code, and small timing helpers.
#pragma once

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "library/captures.h"
#include "library/ocr_store.h"
#include "library/paths.h"
#include "library/schema.h"
#include "library/sidecar.h"

namespace velmora::bench {

inline const std::vector<std::string>& english_words() {
  static const std::vector<std::string> w = {
      "invoice", "meeting", "project", "release", "budget", "customer", "server", "deploy", "error", "report",
      "schedule", "update", "design", "review", "network", "database", "payment", "account", "document",
      "settings", "window", "browser", "terminal", "message", "summary", "contract", "version", "feature",
      "analysis", "quarter", "revenue", "support", "ticket", "kernel", "monitor", "screenshot", "library",
      "search", "capture", "backup"};
  return w;
}

inline const std::vector<std::string>& japanese_words() {
  static const std::vector<std::string> w = {
      "請求書", "会議", "資料", "予定", "確認", "設定", "更新", "検索", "画面", "保存", "報告書", "見積もり",
      "契約書", "担当者", "締め切り", "議事録", "売上", "顧客", "問い合わせ", "申請", "承認", "支払い",
      "エラー", "サーバー", "デプロイ", "リリース", "スクリーンショット", "ブラウザ", "ターミナル", "メッセージ"};
  return w;
}

inline const std::vector<std::string>& app_names() {
  static const std::vector<std::string> a = {"chrome", "firefox", "code", "slack", "terminal", "excel",
                                             "outlook", "notion", "figma", "zoom", "teams", "explorer"};
  return a;
}

// A rare word appears in about one capture in 5000.
inline const std::string kRareWord = "zephyrquartz";

struct GenerateOptions {
  int captures = 100000;
  int lines_per_capture = 25;
  double trashed_share = 0.05;
  double favorite_share = 0.03;
  double tagged_share = 0.10;
  uint32_t seed = 42;
};

// Fills data_dir (which must hold no library yet) and prints progress.
inline void generate_library(const std::string& data_dir, const GenerateOptions& opt) {
  auto opened = open_database(join_path(data_dir, "db.sqlite"));
  if (!opened) {
    std::fprintf(stderr, "open failed: %s\n", opened.error().message.c_str());
    std::exit(1);
  }
  Database& db = **opened;
  std::mt19937 rng(opt.seed);
  std::uniform_real_distribution<double> unit(0, 1);
  const auto& en = english_words();
  const auto& ja = japanese_words();
  const int64_t start = 1600000000;
  db.exec("INSERT OR IGNORE INTO tags(name) VALUES ('work'), ('personal'), ('receipts'), ('ideas')");
  for (int i = 0; i < opt.captures; ++i) {
    NewCapture c;
    char seed[32];
    std::snprintf(seed, sizeof seed, "%08d", i);
    c.sha256 = std::string(seed) + std::string(56, 'a' + (i % 6));
    c.created_at = start + static_cast<int64_t>(i) * 900;
    c.rel_path = capture_rel_path(c.sha256, c.created_at);
    c.width = 1920;
    c.height = 1080;
    c.bytes = 150000 + (i % 1000);
    c.app_name = app_names()[rng() % app_names().size()];
    c.window_title = en[rng() % en.size()] + " - " + ja[rng() % ja.size()];
    auto row = insert_capture(db, data_dir, c);
    if (!row) {
      std::fprintf(stderr, "insert failed: %s\n", row.error().message.c_str());
      std::exit(1);
    }
    SidecarData side{c.sha256, c.rel_path, c.width, c.height, c.bytes, c.format, c.app_name, c.window_title,
                     std::nullopt, c.created_at};
    (void)write_sidecar(data_dir, sidecar_rel_path(c.rel_path), side);

    RecognizedText text;
    text.width = c.width;
    text.height = c.height;
    for (int l = 0; l < opt.lines_per_capture; ++l) {
      std::string line;
      const bool japanese = (rng() % 2) == 0;
      const int words = 3 + static_cast<int>(rng() % 6);
      for (int k = 0; k < words; ++k) {
        if (k && !japanese) line += " ";
        line += japanese ? ja[rng() % ja.size()] : en[rng() % en.size()];
      }
      if (i % 5000 == 17 && l == 3) line += " " + kRareWord;
      text.lines.push_back(TextLine{line, 1.0f, 10.0, 20.0 + l * 40, 600, 30});
    }
    auto stored = store_ocr_result(db, row->id, text);
    if (!stored) {
      std::fprintf(stderr, "store failed: %s\n", stored.error().message.c_str());
      std::exit(1);
    }
    if (unit(rng) < opt.favorite_share) db.exec("UPDATE captures SET favorite = 1 WHERE id = " + std::to_string(row->id));
    if (unit(rng) < opt.tagged_share)
      db.exec("INSERT OR IGNORE INTO capture_tags(capture_id, tag_id) VALUES (" + std::to_string(row->id) + ", " +
              std::to_string(1 + rng() % 4) + ")");
    if (unit(rng) < opt.trashed_share)
      db.exec("UPDATE captures SET deleted_at = " + std::to_string(c.created_at + 60) +
              " WHERE id = " + std::to_string(row->id));
    if ((i + 1) % 10000 == 0) std::fprintf(stderr, "generated %d / %d\n", i + 1, opt.captures);
  }
  db.exec("PRAGMA wal_checkpoint(TRUNCATE)");
}

struct Percentiles {
  double p50_ms, p95_ms;
};

inline Percentiles measure(int runs, const std::function<void()>& fn) {
  std::vector<double> ms;
  for (int i = 0; i < runs; ++i) {
    const auto t0 = std::chrono::steady_clock::now();
    fn();
    ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
  }
  std::sort(ms.begin(), ms.end());
  auto at = [&](double q) { return ms[std::min(ms.size() - 1, static_cast<size_t>(q * ms.size()))]; };
  return {at(0.50), at(0.95)};
}

}  // namespace velmora::bench
