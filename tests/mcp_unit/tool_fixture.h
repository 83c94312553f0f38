// A velmora-mcp tool context on a real library in a temporary data
// directory, with the OS services replaced by fakes: a recogniser that
// answers prepared lines, a screen and a window inspector.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "fakes/fake_screen.h"
#include "fakes/fake_text_recognition.h"
#include "intake/image.h"
#include "library/captures.h"
#include "library/db.h"
#include "library/ocr_store.h"
#include "library/paths.h"
#include "library/schema.h"
#include "mcp/tools.h"
#include "mcp/wire_json.h"
#include "support/library_fixture.h"
#include "support/temp_dir.h"

namespace velmora::mcp::testing {

using velmora::testing::FakeScreenCapture;
using velmora::testing::FakeTextRecognitionService;
using velmora::testing::FakeWindowInspector;
using velmora::testing::TempDir;

// One recognised line of the fake engine, with a single word box.
inline RecognizedLine engine_line(const std::string& text, float x = 10, float y = 20, float w = 100, float h = 16) {
  return RecognizedLine{text, {RecognizedWord{text, x, y, w, h}}};
}

// A small picture whose pixels depend on `seed`, so each seed is a distinct
// capture.
inline RgbaImage test_image(uint32_t width, uint32_t height, uint8_t seed) {
  RgbaImage image{width, height, {}};
  image.pixels.reserve(size_t{width} * height * 4);
  for (uint32_t y = 0; y < height; ++y)
    for (uint32_t x = 0; x < width; ++x) {
      image.pixels.push_back(static_cast<uint8_t>(x * 7 + seed));
      image.pixels.push_back(static_cast<uint8_t>(y * 3));
      image.pixels.push_back(seed);
      image.pixels.push_back(255);
    }
  return image;
}

class ToolTest : public ::testing::Test {
 protected:
  ToolTest() {
    auto opened = open_database(join_path(dir_.path(), "db.sqlite"));
    EXPECT_TRUE(opened) << (opened ? "" : opened.error().message);
    ctx_.db = std::make_shared<SharedDatabase>(std::move(*opened));
    ctx_.data_dir = dir_.path();
    ctx_.recognition = &ocr_;
    ctx_.screen = &screen_;
    ctx_.window_inspector = &window_inspector_;
    ocr_.install("ja-JP", std::vector<RecognizedLine>{engine_line("recognised text")});
  }

  // Runs the tool with arguments given as JSON text; "=" + compact result
  // or "!" + error text.
  std::string call(const std::string& name, const std::string& arguments = "null") {
    auto args = parse_wire_json(arguments);
    EXPECT_TRUE(args) << arguments;
    auto outcome = call_tool(ctx_, name, args ? *args : WireJson());
    return outcome ? "=" + write_wire_json(*outcome) : "!" + outcome.error().message;
  }
  // The result value of a tool that must succeed.
  WireJson value(const std::string& name, const std::string& arguments = "null") {
    auto args = parse_wire_json(arguments);
    auto outcome = call_tool(ctx_, name, args ? *args : WireJson());
    EXPECT_TRUE(outcome) << name << " " << arguments << ": " << (outcome ? "" : outcome.error().message);
    return outcome ? *outcome : WireJson();
  }

  template <class F>
  auto db(F&& fn) {
    return ctx_.db->with(std::forward<F>(fn));
  }

  // A capture row as the storing paths insert it (no image file).
  CaptureRow add(int n, int64_t created_at, std::optional<std::string> app = std::nullopt,
                 std::optional<std::string> title = std::nullopt) {
    NewCapture c;
    c.sha256 = velmora::testing::LibraryFixture::sha_for(n);
    c.rel_path = capture_rel_path(c.sha256, created_at);
    c.width = 100;
    c.height = 50;
    c.bytes = 1000 + n;
    c.app_name = std::move(app);
    c.window_title = std::move(title);
    c.created_at = created_at;
    auto row = db([&](Database& d) { return insert_capture(d, dir_.path(), c); });
    EXPECT_TRUE(row) << (row ? "" : row.error().message);
    return *row;
  }

  // Stores lines as the OCR worker does.
  void set_lines(int64_t id, const std::vector<std::string>& texts) {
    RecognizedText text;
    for (size_t i = 0; i < texts.size(); ++i)
      text.lines.push_back(TextLine{texts[i], 1.0f, 1.0, 10.0 * static_cast<double>(i), 50, 8});
    auto stored = db([&](Database& d) { return store_ocr_result(d, id, text); });
    EXPECT_TRUE(stored) << (stored ? "" : stored.error().message);
  }

  void exec(const std::string& sql) {
    auto r = db([&](Database& d) { return d.exec(sql); });
    EXPECT_TRUE(r) << sql << ": " << (r ? "" : r.error().message);
  }

  int64_t scalar(const std::string& sql) {
    return db([&](Database& d) -> int64_t {
      auto stmt = d.prepare(sql);
      EXPECT_TRUE(stmt) << sql;
      auto row = stmt->step();
      EXPECT_TRUE(row && *row) << sql;
      return stmt->column_int(0);
    });
  }
  std::string text_of(const std::string& sql) {
    return db([&](Database& d) -> std::string {
      auto stmt = d.prepare(sql);
      EXPECT_TRUE(stmt) << sql;
      auto row = stmt->step();
      if (!row || !*row || stmt->column_type(0) == SQLITE_NULL) return "<null>";
      return stmt->column_text(0);
    });
  }

  TempDir dir_;
  FakeTextRecognitionService ocr_;
  FakeScreenCapture screen_;
  FakeWindowInspector window_inspector_;
  ToolContext ctx_;
};

}  // namespace velmora::mcp::testing
