#include "intake/ocr_worker.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <thread>

#include "fakes/fake_shell.h"
#include "fakes/fake_text_recognition.h"
#include "intake/image_encode.h"
#include "library/captures.h"
#include "library/schema.h"
#include "support/library_fixture.h"

namespace velmora {
namespace {

using testing::FakeBroadcaster;
using testing::FakeTextRecognitionService;
using testing::LibraryFixture;
using testing::TempDir;

RecognizedLine line(std::string text, float x, float y, float w, float h) {
  // Two words whose union is the given box.
  RecognizedLine l;
  l.text = std::move(text);
  // The first word covers the lower half of the left half and the second the full height of the
  // right half: line("x", 200, 100, 400, 60) yields words at (200, 130, 200, 30) and (400, 100,
  // 200, 60), which together span x 200 to 600 and y 100 to 160.
  l.words.push_back({"w1", x, y + h / 2, w / 2, h / 2});
  l.words.push_back({"w2", x + w / 2, y, w / 2, h});
  return l;
}

std::string write_webp(const std::string& dir, const std::string& name, uint32_t w, uint32_t h) {
  RgbaImage img;
  img.width = w;
  img.height = h;
  // Every byte is 255, so the picture is opaque white with no text; w is widened to size_t before
  // multiplying so w * h * 4 cannot wrap in 32 bits.
  img.pixels.assign(static_cast<size_t>(w) * h * 4, 255);
  auto encoded = encode_webp(img);
  // EXPECT rather than ASSERT, because gtest's fatal assertions only work in functions that return
  // void.
  EXPECT_TRUE(encoded) << (encoded ? "" : encoded.error().message);
  const std::string path = dir + "/" + name;
  testing::write_text_file(path, encoded->bytes);
  return path;
}

std::vector<std::string> leftovers(const std::string& dir) {
  std::vector<std::string> names;
  for (const auto& e : std::filesystem::directory_iterator(dir)) {
    const auto name = e.path().filename().string();
    // rfind with a start of 0 can only match at the front, so this is a prefix test for the names
    // of OCR temp files.
    if (name.rfind("velmora-ocr-", 0) == 0) names.push_back(name);
  }
  return names;
}

class OcrWorkerTest : public ::testing::Test {
 protected:
  // TMPDIR is set first so the temp files of the code under test land in tmp_, where leftovers()
  // looks; TearDown unsets it so it does not reach later tests.
  void SetUp() override {
    ::setenv("TMPDIR", tmp_.path().c_str(), 1);
    auto db = open_database(lib_.data_dir() + "/db.sqlite");
    ASSERT_TRUE(db);
    shared_ = std::make_shared<SharedDatabase>(std::move(*db));
    // Two language tags in order; each job test installs a fake engine under one of them, or under
    // none, to choose the outcome it checks.
    languages_ = std::make_shared<OcrLanguages>(std::vector<std::string>{"ja-JP", "en-US"});
  }
  void TearDown() override { ::unsetenv("TMPDIR"); }

  OcrJob job_for(const CaptureRow& row, uint32_t w = 200, uint32_t h = 100) {
    // The image is named after the capture id inside the library's data folder, so each row gets
    // its own file; it is 200 by 100 unless a test needs another size.
    return OcrJob{row.id, write_webp(lib_.data_dir(), std::to_string(row.id) + ".webp", w, h)};
  }
  int64_t state_of(int64_t id) {
    // Tests read 1 after a stored result and 2 after a failed job.
    return lib_.scalar("SELECT ocr_state FROM captures WHERE id = " + std::to_string(id));
  }
  std::string error_of(int64_t id) {
    auto s = lib_.db().prepare("SELECT ocr_error FROM captures WHERE id = " + std::to_string(id));
    // The row must exist, or step() finds nothing and there is no column to read below.
    EXPECT_TRUE(s->step().value());
    return s->column_text(0);
  }

  TempDir tmp_;
  LibraryFixture lib_;
  std::shared_ptr<SharedDatabase> shared_;
  std::shared_ptr<OcrLanguages> languages_;
  FakeBroadcaster events_;
  FakeTextRecognitionService ocr_;
};

TEST_F(OcrWorkerTest, EnlargesSmallImagesAndScalesBoxesBack) {
  // The stored size and the size the engine must be handed; these white pictures measure a text
  // height of 0, and the four cases pin the edges: 4096 by 799 is still doubled, while one more
  // column (4097) or a height of 800 leaves the picture as stored.
  struct Case {
    uint32_t w, h;
    uint32_t seen_w, seen_h;
  } cases[] = {
      {1000, 700, 2000, 1400},
      {4096, 799, 8192, 1598},
      {4097, 100, 4097, 100},
      {1000, 800, 1000, 800},
  };
  for (const auto& c : cases) {
    FakeTextRecognitionService ocr;
    ocr.install("ja-JP", std::vector<RecognizedLine>{line("請求書", 200, 100, 400, 60)});
    const std::string path = write_webp(tmp_.path(), "img.webp", c.w, c.h);
    auto result = recognize_stored_image(path, {"ja-JP"}, ocr);
    ASSERT_TRUE(result) << result.error().message;
    ASSERT_EQ(ocr.recognitions().size(), 1u);
    EXPECT_EQ(ocr.recognitions()[0].width, c.seen_w) << c.w << "x" << c.h;
    EXPECT_EQ(ocr.recognitions()[0].height, c.seen_h) << c.w << "x" << c.h;
    // The result reports the stored size, not the size the engine saw.
    EXPECT_EQ(result->width, c.w);
    EXPECT_EQ(result->height, c.h);
    ASSERT_EQ(result->lines.size(), 1u);
    // Boxes come back in the engine's pixels, so when the picture was doubled they are halved: the
    // line at 200, 100, 400, 60 becomes 100, 50, 200, 30.
    const double scale = c.seen_w == c.w ? 1.0 : 0.5;
    EXPECT_DOUBLE_EQ(result->lines[0].x, 200 * scale);
    EXPECT_DOUBLE_EQ(result->lines[0].y, 100 * scale);
    EXPECT_DOUBLE_EQ(result->lines[0].w, 400 * scale);
    EXPECT_DOUBLE_EQ(result->lines[0].h, 60 * scale);
    std::filesystem::remove(path);
    // The copy handed to the engine sits in a temp file that must be gone after each reading.
    EXPECT_TRUE(leftovers(tmp_.path()).empty());
  }
}

// A white picture with `lines` bands of `rows` rows, each striped like a
// line of text (a stroke every four pixels), 2 * rows apart.
RgbaImage striped_lines(uint32_t w, uint32_t h, uint32_t rows, uint32_t lines) {
  RgbaImage img{w, h, std::vector<uint8_t>(size_t{4} * w * h, 255)};
  for (uint32_t i = 0; i < lines; ++i) {
    // Band i covers rows rows + 2 * rows * i up to 2 * rows + 2 * rows * i, cut off at h: with
    // rows 12 the bands are rows 12 to 23, 36 to 47, and so on.
    for (uint32_t y = rows + 2 * rows * i; y < 2 * rows + 2 * rows * i && y < h; ++y) {
      // Strokes start at x 10 and stop 10 pixels short of the right edge; only red, green and blue
      // are cleared, so alpha stays 255.
      for (uint32_t x = 10; x + 10 < w; x += 4) {
        uint8_t* p = &img.pixels[(size_t{y} * w + x) * 4];
        p[0] = p[1] = p[2] = 0;
      }
    }
  }
  return img;
}

TEST(TypicalTextHeight, MedianOfTheBandsOfManyStrokes) {
  // An all-white picture has no bands at all.
  EXPECT_EQ(typical_text_height(RgbaImage{300, 100, std::vector<uint8_t>(size_t{4} * 300 * 100, 255)}), 0u);
  // Five bands of 12 rows in 200 rows; the last, band 4, covers rows 108 to 119.
  EXPECT_EQ(typical_text_height(striped_lines(300, 200, 12, 5)), 12u);
  // Band 3 of four 40-row bands covers rows 280 to 319, inside the 400 rows.
  EXPECT_EQ(typical_text_height(striped_lines(300, 400, 40, 4)), 40u);
  // Bands lower than a line of text (rules, borders) do not count.
  EXPECT_EQ(typical_text_height(striped_lines(300, 100, kMinTextRows - 1, 10)), 0u);
  // A row crossed by a few edges only (a panel's border) is not text.
  RgbaImage panels{300, 100, std::vector<uint8_t>(size_t{4} * 300 * 100, 255)};
  // Three two-pixel columns run down every row; only the first channel of each of their pixels is
  // cleared.
  for (uint32_t y = 0; y < 100; ++y)
    for (uint32_t x : {50u, 51u, 150u, 151u, 250u, 251u}) panels.pixels[(size_t{y} * 300 + x) * 4] = 0;
  EXPECT_EQ(typical_text_height(panels), 0u);
}

TEST_F(OcrWorkerTest, OnlyPicturesOfSmallTextAreEnlarged) {
  // Every case uses the same 1200 by 700 picture with three bands and differs only in band height:
  // one row under kEnlargeBelowTextHeight doubles the width handed to the engine to 2400.
  struct Case {
    const char* name;
    uint32_t rows;
    uint32_t seen_w;
  } cases[] = {
      {"small text", kEnlargeBelowTextHeight - 1, 2400},
      {"large text", kEnlargeBelowTextHeight, 1200},
      {"very large text", 60, 1200},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    FakeTextRecognitionService ocr;
    ocr.install("ja-JP", std::vector<RecognizedLine>{line("見積書", 40, 20, 300, 40)});
    auto webp = encode_webp(striped_lines(1200, 700, c.rows, 3));
    ASSERT_TRUE(webp);
    const std::string path = tmp_.path() + "/lines.webp";
    testing::write_text_file(path, webp->bytes);
    auto result = recognize_stored_image(path, {"ja-JP"}, ocr);
    ASSERT_TRUE(result) << result.error().message;
    ASSERT_EQ(ocr.recognitions().size(), 1u);
    EXPECT_EQ(ocr.recognitions()[0].width, c.seen_w);
    ASSERT_EQ(result->lines.size(), 1u);
    // Boxes are in the stored picture's pixels either way.
    const double scale = c.seen_w == 1200 ? 1.0 : 0.5;
    EXPECT_DOUBLE_EQ(result->lines[0].x, 40 * scale);
    EXPECT_DOUBLE_EQ(result->lines[0].h, 40 * scale);
    EXPECT_EQ(result->width, 1200);
    EXPECT_TRUE(leftovers(tmp_.path()).empty());
  }
}

TEST_F(OcrWorkerTest, OnlyDoubtfulLinesOfOtherThanAsciiTextAreReadAgainEnlarged) {
  // Sets the certainty the fake engine reports for a line, which line() does not set.
  auto sure = [](RecognizedLine l, float certainty) {
    l.certainty = certainty;
    return l;
  };
  FakeTextRecognitionService ocr;
  // Two lines at certainty 60 and one at 95; of the doubtful pair only the Japanese line leads to
  // a second recognition, since the other is ASCII, and the line at 95 is not read again.
  ocr.install("ja-JP", std::vector<RecognizedLine>{sure(line("見積書", 40, 20, 300, 40), 60),
                                                   sure(line("Invoice", 40, 200, 300, 40), 60),
                                                   sure(line("会議室", 40, 400, 300, 40), 95)});
  // Larger than a clip, its text not small: read as stored.
  auto webp = encode_webp(striped_lines(1200, 700, kEnlargeBelowTextHeight, 3));
  ASSERT_TRUE(webp);
  const std::string path = tmp_.path() + "/screen.webp";
  testing::write_text_file(path, webp->bytes);
  auto result = recognize_stored_image(path, {"ja-JP"}, ocr);
  ASSERT_TRUE(result) << result.error().message;
  // The picture, then the doubtful Japanese line with a margin of half its
  // height (20 px), enlarged twice: (300 + 2 * 20 + 1) * 2 by (40 + 2 * 20 + 1) * 2.
  ASSERT_EQ(ocr.recognitions().size(), 2u);
  // The first recognition is the whole stored picture, not enlarged.
  EXPECT_EQ(ocr.recognitions()[0].width, 1200u);
  EXPECT_EQ(ocr.recognitions()[1].width, 682u);
  EXPECT_EQ(ocr.recognitions()[1].height, 162u);
  // The second reading was no surer: the lines as first read, in their boxes.
  ASSERT_EQ(result->lines.size(), 3u);
  EXPECT_EQ(result->lines[0].text, "見積書");
  EXPECT_DOUBLE_EQ(result->lines[0].y, 20);
  EXPECT_DOUBLE_EQ(result->lines[0].w, 300);
  EXPECT_EQ(result->lines[1].text, "Invoice");
  EXPECT_EQ(result->lines[2].text, "会議室");
}

TEST_F(OcrWorkerTest, ClipsAreReadAsStoredAndEnlarged) {
  FakeTextRecognitionService ocr;
  ocr.install("ja-JP", std::vector<RecognizedLine>{line("見積書", 40, 20, 300, 40)});
  const std::string path = write_webp(tmp_.path(), "clip.webp", 800, 260);
  auto result = recognize_stored_image(path, {"ja-JP"}, ocr);
  ASSERT_TRUE(result) << result.error().message;
  ASSERT_EQ(ocr.recognitions().size(), 2u);
  std::vector<uint32_t> widths = {ocr.recognitions()[0].width, ocr.recognitions()[1].width};
  // The two readings may reach the engine in either order, so the widths are compared sorted.
  std::sort(widths.begin(), widths.end());
  EXPECT_EQ(widths, (std::vector<uint32_t>{800, 1600}));
  // Both readings find a line at one place (the enlarged one's box is
  // halved back) and are as sure of it: the reading as stored keeps it.
  ASSERT_EQ(result->lines.size(), 1u);
  EXPECT_DOUBLE_EQ(result->lines[0].y, 20);
  EXPECT_DOUBLE_EQ(result->lines[0].w, 300);
  EXPECT_EQ(result->width, 800);
  EXPECT_TRUE(leftovers(tmp_.path()).empty());
}

TextLine placed(std::string text, double x, double y, double w, double h) {
  // Every line gets confidence 1, so what merge_readings weighs in these tests is the Reading's
  // own list of certainties, one number per line.
  TextLine l;
  l.text = std::move(text);
  l.confidence = 1.0f;
  l.x = x, l.y = y, l.w = w, l.h = h;
  return l;
}

TEST(MergeReadings, EachPlaceKeepsTheSurerReading) {
  const Reading first{{placed("Lagoon tundra 110", 40, 60, 400, 40), placed("Iii ##", 40, 150, 250, 40),
                       placed("footer", 40, 220, 100, 16)},
                      {91, 30, 80}};
  const Reading second{{placed("Lagoon tundra 11O", 41, 61, 399, 39), placed("見積書 会議室", 40, 152, 240, 36),
                        placed("new line", 40, 190, 100, 16)},
                       {85, 88, 70}};
  std::vector<std::string> texts;
  for (const auto& l : merge_readings(first, second)) texts.push_back(l.text);
  // Traced: the Lagoon lines overlap almost fully and 91 beats 85, so the first stays; "Iii ##" at
  // 30 loses to the Japanese line at 88 in nearly the same box; "new line" (y 190 to 206) and
  // "footer" (y 220 to 236) have no counterpart and both stay, and the result runs top to bottom.
  EXPECT_EQ(texts, (std::vector<std::string>{"Lagoon tundra 110", "見積書 会議室", "new line", "footer"}));

  // Lines of a reading that the other has no line for are all kept.
  EXPECT_EQ(merge_readings(first, Reading{}).size(), 3u);
  EXPECT_EQ(merge_readings(Reading{}, second).size(), 3u);
  // Beside each other on one row is not the same place.
  const Reading left{{placed("Name", 0, 0, 50, 20)}, {90}};
  const Reading right{{placed("Value", 60, 0, 50, 20)}, {10}};
  // The boxes end at x 50 and start at x 60, so they do not overlap and both lines stay even
  // though one is far surer.
  EXPECT_EQ(merge_readings(left, right).size(), 2u);
  // Without any certainty the readings cannot be weighed: the first stands.
  const Reading unsure_first{first.lines, {0, 0, 0}};
  const Reading unsure_second{second.lines, {0, 0, 0}};
  EXPECT_EQ(merge_readings(unsure_first, unsure_second).size(), 3u);
  // The merged second line is still the first reading's "Iii ##", not the Japanese line that won
  // above.
  EXPECT_EQ(merge_readings(unsure_first, unsure_second)[1].text, "Iii ##");
}

TEST_F(OcrWorkerTest, StoresResultAndAnnounces) {
  auto row = lib_.add(1, 100);
  ocr_.install("ja-JP", std::vector<RecognizedLine>{line("日本 語 の 文章", 0, 0, 10, 10)});
  run_ocr_job(job_for(row), events_, *shared_, *languages_, ocr_);
  EXPECT_EQ(state_of(row.id), 1);
  // The spaces the engine put between the Japanese words are not kept in the stored text.
  EXPECT_EQ(capture_ocr_text(lib_.db(), row.id).value(), "日本語の文章");
  // The announcement's payload is the capture id.
  EXPECT_EQ(events_.payloads("velmora://ocr-done"), std::vector<Json>{Json(row.id)});
  EXPECT_TRUE(leftovers(tmp_.path()).empty());
}

TEST_F(OcrWorkerTest, FailuresMarkTheCaptureAndStillAnnounce) {
  auto row = lib_.add(1, 100);
  // Only the second language tag has an engine here, and the job still succeeds.
  ocr_.install("en-US", std::vector<RecognizedLine>{line("first text", 0, 0, 10, 10)});
  OcrJob job = job_for(row);
  run_ocr_job(job, events_, *shared_, *languages_, ocr_);
  ASSERT_EQ(state_of(row.id), 1);

  // Recognition fails after an earlier success: earlier text stays.
  FakeTextRecognitionService broken;
  // The fake answers recognitions under this tag with the error.
  broken.install("ja-JP", std::unexpected(Error("engine exploded")));
  run_ocr_job(job, events_, *shared_, *languages_, broken);
  EXPECT_EQ(state_of(row.id), 2);
  EXPECT_EQ(error_of(row.id), "engine exploded");
  // The full-text index still finds the earlier run's text, so a failed recognition leaves stored
  // text in place.
  EXPECT_EQ(lib_.fts_match("\"first\""), std::vector<int64_t>{row.id});
  EXPECT_TRUE(leftovers(tmp_.path()).empty());

  // No language at all.
  FakeTextRecognitionService none;
  // With no engine under any tag, the capture's error is the message below.
  run_ocr_job(job, events_, *shared_, *languages_, none);
  EXPECT_EQ(error_of(row.id),
            "no OCR language pack installed (install the Tesseract language packages, e.g. tesseract-ocr-jpn and "
            "tesseract-ocr-eng)");

  // The image file was deleted while the job waited.
  std::filesystem::remove(job.image_path);
  // The job still names the removed path, and the error carries the system's text for a missing
  // file.
  run_ocr_job(job, events_, *shared_, *languages_, ocr_);
  EXPECT_EQ(state_of(row.id), 2);
  EXPECT_NE(error_of(row.id).find("No such file or directory"), std::string::npos) << error_of(row.id);
  // Four runs, four announcements: the success and each failure alike.
  EXPECT_EQ(events_.count("velmora://ocr-done"), 4u);
}

TEST_F(OcrWorkerTest, AStoreThatFailsKeepsTheEarlierTextAndMarksTheDatabaseError) {
  auto row = lib_.add(1, 100);
  OcrJob job = job_for(row);
  ocr_.install("ja-JP", std::vector<RecognizedLine>{line("earlier words", 0, 0, 10, 10)});
  run_ocr_job(job, events_, *shared_, *languages_, ocr_);
  ASSERT_EQ(state_of(row.id), 1);

  // A statement of the store transaction fails half-way through.
  ASSERT_TRUE(shared_->with([](Database& db) {
    return db.exec(
        "CREATE TEMP TRIGGER refuse_lines BEFORE INSERT ON ocr_lines "
        "BEGIN SELECT RAISE(ABORT, 'lines refused'); END");
  }));
  FakeTextRecognitionService later;
  later.install("ja-JP", std::vector<RecognizedLine>{line("later words", 0, 0, 10, 10)});
  run_ocr_job(job, events_, *shared_, *languages_, later);

  EXPECT_EQ(state_of(row.id), 2);
  EXPECT_EQ(error_of(row.id), "lines refused");
  // The one line of the earlier run is still there, so the failed store changed nothing, and the
  // capture's error is the trigger's message.
  EXPECT_EQ(lib_.scalar("SELECT COUNT(*) FROM ocr_lines WHERE capture_id = " + std::to_string(row.id)), 1);
  EXPECT_EQ(lib_.fts_match("\"earlier\""), std::vector<int64_t>{row.id});
  EXPECT_TRUE(lib_.fts_match("\"later\"").empty());
  // Both the success and the failed store are announced.
  EXPECT_EQ(events_.payloads("velmora://ocr-done"), (std::vector<Json>{Json(row.id), Json(row.id)}));
}

TEST_F(OcrWorkerTest, WorkerDrainsQueueThenEndsWhenSendersAreGone) {
  auto a = lib_.add(1, 100), b = lib_.add(2, 200);
  ocr_.install("en-US", std::vector<RecognizedLine>{line("hello world", 0, 0, 10, 10)});
  auto [sender, receiver] = make_ocr_queue();
  // Both jobs are queued before the worker starts, one of them through a copy of the sender that
  // goes away at once.
  sender.send(job_for(a));
  {
    OcrSender clone = sender;
    clone.send(job_for(b));
  }
  std::thread worker(
      [&, rx = std::move(receiver)]() mutable { run_ocr_worker(std::move(rx), events_, shared_, languages_, ocr_); });
  // Dropping the last sender is what lets the worker end, so join() can return.
  sender = OcrSender();  // the last sending end goes away
  worker.join();
  // The jobs are handled in the order they were sent.
  EXPECT_EQ(events_.payloads("velmora://ocr-done"), (std::vector<Json>{Json(a.id), Json(b.id)}));
  EXPECT_EQ(state_of(a.id), 1);
  EXPECT_EQ(state_of(b.id), 1);
}

TEST_F(OcrWorkerTest, LanguageListIsCopiedPerJob) {
  auto row = lib_.add(1, 100);
  ocr_.install("ja-JP", std::vector<RecognizedLine>{line("japanese engine", 0, 0, 10, 10)});
  ocr_.install("de-DE", std::vector<RecognizedLine>{line("deutsche Maschine", 0, 0, 10, 10)});
  // A screen, read once a job.
  OcrJob job = job_for(row, 1000, 800);
  run_ocr_job(job, events_, *shared_, *languages_, ocr_);
  // Changing the shared list between jobs changes the tag the next job uses, while the first job
  // has already used ja-JP.
  languages_->set({"de-DE"});
  run_ocr_job(job, events_, *shared_, *languages_, ocr_);
  auto seen = ocr_.recognitions();
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_EQ(seen[0].engine_tag, "ja-JP");
  EXPECT_EQ(seen[1].engine_tag, "de-DE");
}

TEST(OcrTempFile, PrivateAndNeverReusesAnExistingName) {
  TempDir tmp;
  ::setenv("TMPDIR", tmp.path().c_str(), 1);
  auto first = create_ocr_temp_file();
  ASSERT_TRUE(first) << first.error().message;
  auto second = create_ocr_temp_file();
  ASSERT_TRUE(second);
  // Two calls never hand out the same name.
  EXPECT_NE(first->path, second->path);
  struct stat st;
  ASSERT_EQ(::stat(first->path.c_str(), &st), 0);
  // Only the owner may read and write the file.
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  EXPECT_EQ(first->path.rfind(tmp.path() + "/velmora-ocr-", 0), 0u);
  // The name ends in .png.
  EXPECT_EQ(first->path.substr(first->path.size() - 4), ".png");
  ::close(first->fd);
  ::close(second->fd);
  ::unsetenv("TMPDIR");
}

TEST(OcrTempFile, StartUpRemovesOnlyTheFilesOfProcessesThatAreGone) {
  TempDir tmp;
  ::setenv("TMPDIR", tmp.path().c_str(), 1);
  // A child that exits at once and is reaped leaves a process id that is known to be no longer
  // running.
  const pid_t child = ::fork();
  if (child == 0) ::_exit(0);
  ::waitpid(child, nullptr, 0);
  const std::string dead = std::to_string(child);
  // This process's own file, named with its pid, must survive.
  auto mine = create_ocr_temp_file();  // in use by this process
  ASSERT_TRUE(mine);
  ::close(mine->fd);
  const std::string mine_name = mine->path.substr(tmp.path().size() + 1);
  EXPECT_EQ(mine_name.rfind("velmora-ocr-" + std::to_string(::getpid()) + "-", 0), 0u) << mine_name;
  // Only the first name is a stale OCR temp file: pid 1 is running, the third has no pid part, and
  // the fourth and fifth differ in suffix or prefix.
  for (const std::string& name :
       std::vector<std::string>{"velmora-ocr-" + dead + "-17.png", "velmora-ocr-1-17.png", "velmora-ocr-17.png",
                                "velmora-ocr-" + dead + "-17.png.bak", "other-" + dead + "-17.png"})
    testing::write_text_file(tmp.file(name), "capture content");
  // A link named like a stale file and pointing at another file: neither the link nor its target
  // is removed.
  ASSERT_EQ(
      ::symlink(tmp.file("other-" + dead + "-17.png").c_str(), tmp.file("velmora-ocr-" + dead + "-18.png").c_str()), 0);

  // Exactly one removal, the dead process's .png file.
  EXPECT_EQ(remove_stale_ocr_temp_files(), 1u);
  std::vector<std::string> left;
  for (const auto& e : std::filesystem::directory_iterator(tmp.path())) left.push_back(e.path().filename().string());
  std::sort(left.begin(), left.end());
  std::vector<std::string> expected = {"other-" + dead + "-17.png",
                                       "velmora-ocr-" + dead + "-17.png.bak",
                                       "velmora-ocr-" + dead + "-18.png",
                                       "velmora-ocr-1-17.png",
                                       "velmora-ocr-17.png",
                                       mine_name};
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(left, expected);
  ::unsetenv("TMPDIR");
}

}  // namespace
}  // namespace velmora
