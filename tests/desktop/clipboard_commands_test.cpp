/*
 * Runs the clipboard commands from register_clipboard_commands through a CommandHarness, which
 * holds a library, a fake clipboard, a fake broadcaster and an OCR job queue. Captures are stored
 * through store_image, the same path the save pipeline uses. Then copy_capture, copy_ocr_text,
 * copy_png and import_clipboard are invoked by name with JSON payloads. Each test checks the
 * answer or the exact error text, the clipboard contents and write counts, the rows in captures,
 * the files on disk, the queued jobs and the broadcast events. Failure cases also check that
 * nothing was written to the clipboard or the library.
 */
#include "desktop/commands/clipboard_commands.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>
#include <string>
#include <vector>

#include "command_harness.h"
#include "intake/image_decode.h"
#include "intake/image_encode.h"
#include "intake/store_pipeline.h"
#include "library/file_store.h"
#include "library/paths.h"
#include "library/sidecar.h"
#include "support/temp_dir.h"

namespace velmora {
namespace {

using testing::CommandHarness;
using testing::file_exists;
using testing::missing_key;

// A small picture whose pixels all differ, so a copy that drops or
// reorders anything is seen.
RgbaImage picture(uint32_t width, uint32_t height, uint8_t seed) {
  // Pixels start empty and grow by four RGBA bytes per pixel in row order, so a 5x3 picture holds
  // 60 bytes; red is x*10, green is y*20, blue is the seed and alpha is 255 - x.
  RgbaImage image{width, height, {}};
  for (uint32_t y = 0; y < height; ++y)
    for (uint32_t x = 0; x < width; ++x)
      image.pixels.insert(image.pixels.end(), {static_cast<uint8_t>(x * 10), static_cast<uint8_t>(y * 20), seed,
                                               static_cast<uint8_t>(255 - x)});
  return image;
}

// Carries the same width, height and bytes, so clipboard contents can be compared with the source
// picture by plain equality.
ClipboardImage as_clipboard(const RgbaImage& image) { return ClipboardImage{image.width, image.height, image.pixels}; }

// The {"id": n} object that both id-taking commands read.
std::string id_payload(int64_t id) { return Json{{"id", id}}.dump(); }

class ClipboardCommands : public ::testing::Test {
 protected:
  // A capture stored the way the save pipeline stores one, with its files.
  CaptureRow stored(const RgbaImage& image) {
    auto encoded = encode_webp(image);
    EXPECT_TRUE(encoded);
    NewCaptureValues values;
    // A fixed creation time keeps the stored row the same on every run.
    values.created_at = [] { return int64_t{1700000000}; };
    // "gimp" lets a later test tell a restored capture apart from a fresh clipboard import, which
    // records "clipboard".
    values.app_name = "gimp";
    auto result = store_image(h.app.state.library(), *encoded, values);
    EXPECT_TRUE(result) << result.error().message;
    return result->row;
  }
  // The condition is raw SQL appended after WHERE; "1 = 1" counts every row, trashed ones
  // included.
  int64_t count(const std::string& where) { return h.app.lib.scalar("SELECT COUNT(*) FROM captures WHERE " + where); }

  // Each test gets a fresh harness with only the clipboard commands registered.
  CommandHarness h{register_clipboard_commands};
};

// ---- copy_capture -----------------------------------------------------------

TEST_F(ClipboardCommands, CopyCapturePutsTheStoredImageOnTheClipboard) {
  const RgbaImage image = picture(5, 3, 7);
  const CaptureRow live = stored(image);
  // Success answers null, and the stored WebP must decode back to exactly the original pixels.
  EXPECT_EQ(h.ok("copy_capture", id_payload(live.id)), Json(nullptr));
  EXPECT_EQ(h.app.fake.clipboard.image(), as_clipboard(image));

  const RgbaImage other = picture(2, 2, 9);
  const CaptureRow trashed = stored(other);
  // A trashed capture still has its file, and copy_capture does not check the trash state.
  h.app.lib.trash(trashed.id, 1700000100);
  EXPECT_EQ(h.ok("copy_capture", id_payload(trashed.id)), Json(nullptr)) << "a trashed capture is copied too";
  EXPECT_EQ(h.app.fake.clipboard.image(), as_clipboard(other));
}

TEST_F(ClipboardCommands, CopyCaptureFailures) {
  const CaptureRow row = stored(picture(4, 4, 1));
  // Text is put on the clipboard first, so the failures below can be shown to leave it in place.
  h.app.fake.clipboard.preload_text("keep me");
  // Any id with no row, negative ones included, gives "capture not found: " followed by that id.
  EXPECT_EQ(h.error("copy_capture", id_payload(row.id + 41)), "capture not found: " + std::to_string(row.id + 41));
  EXPECT_EQ(h.error("copy_capture", id_payload(-3)), "capture not found: -3");

  // The fake's write error is passed through word for word; heal() restores normal writes for the
  // next step.
  h.app.fake.clipboard.fail_writes("clipboard owner vanished");
  EXPECT_EQ(h.error("copy_capture", id_payload(row.id)), "clipboard owner vanished");
  h.app.fake.clipboard.heal();

  // With the file gone, the read fails with the plain ENOENT message before anything reaches the
  // clipboard.
  ASSERT_EQ(std::remove(row.abs_path.c_str()), 0);
  EXPECT_EQ(h.error("copy_capture", id_payload(row.id)), os_error(ENOENT).message);
  EXPECT_EQ(h.app.fake.clipboard.text(), "keep me") << "the clipboard is left alone";

  // A file that is no longer an image gives the decoder's own error for those bytes at that path.
  testing::write_text_file(row.abs_path, "no longer an image");
  EXPECT_EQ(h.error("copy_capture", id_payload(row.id)),
            decode_image("no longer an image", row.abs_path).error().message);
}

TEST_F(ClipboardCommands, CopyCaptureNeverReadsOutsideTheDataFolder) {
  const CaptureRow row = stored(picture(2, 2, 3));
  // A rel_path with parent segments is refused by the path check, with the path in the message,
  // before any file is read.
  ASSERT_TRUE(
      h.app.lib.db().exec("UPDATE captures SET rel_path = '../../etc/passwd' WHERE id = " + std::to_string(row.id)));
  EXPECT_EQ(h.error("copy_capture", id_payload(row.id)), "unsafe relative path: ../../etc/passwd");
  EXPECT_EQ(h.app.fake.clipboard.image_writes(), 0);
}

// ---- copy_ocr_text ------------------------------------------------------------

TEST_F(ClipboardCommands, CopyOcrTextJoinsTheLinesUntrimmed) {
  const CaptureRow row = h.app.lib.add(1, 1000);
  // Lines are joined with "\n" exactly as stored, keeping leading spaces and the trailing U+3000.
  h.app.lib.set_ocr_lines(row.id, {"  first line", "second\u3000"});
  EXPECT_EQ(h.ok("copy_ocr_text", id_payload(row.id)), Json(nullptr));
  EXPECT_EQ(h.app.fake.clipboard.text(), "  first line\nsecond\u3000");
}

TEST_F(ClipboardCommands, CopyOcrTextWithoutTextFails) {
  const CaptureRow pending = h.app.lib.add(1, 1000);
  const CaptureRow blank = h.app.lib.add(2, 1000);
  h.app.lib.set_ocr_lines(blank.id, {" ", "\u3000", "\t"});
  // Three cases give the same fixed message and write no text: a row with no OCR lines, lines that
  // are only whitespace (U+3000 included), and an id with no row.
  for (int64_t id : {pending.id, blank.id, int64_t{999}}) {
    EXPECT_EQ(h.error("copy_ocr_text", id_payload(id)), "OCRテキストがありません") << id;
  }
  EXPECT_EQ(h.app.fake.clipboard.text_writes(), 0);

  const CaptureRow text = h.app.lib.add(3, 1000);
  h.app.lib.set_ocr_lines(text.id, {"hello"});
  // Once text is found, a clipboard failure is passed through as is.
  h.app.fake.clipboard.fail_writes("no clipboard service");
  EXPECT_EQ(h.error("copy_ocr_text", id_payload(text.id)), "no clipboard service");
}

// ---- copy_png ------------------------------------------------------------------

std::string png_payload(const std::string& png) {
  Json bytes = Json::array();
  // Each byte becomes an array element from 0 to 255; reading through unsigned char keeps bytes
  // above 127 from turning negative.
  for (unsigned char c : png) bytes.push_back(static_cast<int>(c));
  return Json{{"png", bytes}}.dump();
}

TEST_F(ClipboardCommands, CopyPngPutsTheDecodedBitmapOnTheClipboard) {
  const RgbaImage image = picture(6, 4, 5);
  EXPECT_EQ(h.ok("copy_png", png_payload(encode_png(image).value())), Json(nullptr));
  EXPECT_EQ(h.app.fake.clipboard.image(), as_clipboard(image));
  // Any format the decoder knows is accepted.
  const RgbaImage second = picture(3, 3, 6);
  // The key is "png", but any format the decoder reads is accepted, WebP here.
  EXPECT_EQ(h.ok("copy_png", png_payload(encode_webp(second).value().bytes)), Json(nullptr));
  EXPECT_EQ(h.app.fake.clipboard.image(), as_clipboard(second));
}

TEST_F(ClipboardCommands, CopyPngAnswersTheDecodersOrTheClipboardsError) {
  // Arbitrary bytes give the decoder's message verbatim, while an empty array gets its own fixed
  // message.
  EXPECT_EQ(h.error("copy_png", R"({"png":[1,2,3]})"), decode_image("\x01\x02\x03").error().message);
  EXPECT_EQ(h.error("copy_png", R"({"png":[]})"), "not an image: the data is empty");
  h.app.fake.clipboard.fail_writes("no clipboard service");
  EXPECT_EQ(h.error("copy_png", png_payload(encode_png(picture(2, 2, 1)).value())), "no clipboard service");
}

TEST_F(ClipboardCommands, CopyPngReadsItsBytesStrictly) {
  const std::string prefix = "invalid args `png` for command `copy_png`: ";
  // The prefix names the key and the command. null, a string, 256, -1 and 80.5 are each refused
  // with a type or range reason.
  struct Case {
    const char* payload;
    std::string error;
  } cases[] = {
      {"{}", missing_key("copy_png", "png")},
      {R"({"png":null})", prefix + "invalid type: null, expected a sequence"},
      {R"({"png":"iVBORw0"})", prefix + "invalid type: string \"iVBORw0\", expected a sequence"},
      {R"({"png":[137,256]})", prefix + "invalid value: integer `256`, expected u8"},
      {R"({"png":[137,-1]})", prefix + "invalid value: integer `-1`, expected u8"},
      {R"({"png":[137,80.5]})", prefix + "invalid type: floating point `80.5`, expected u8"},
  };
  for (const auto& c : cases) EXPECT_EQ(h.error("copy_png", c.payload), c.error) << c.payload;

  // invoke_handler is called directly so the payload can be raw bytes rather than JSON; the answer
  // is a failure whose JSON body is the error string.
  auto raw =
      testing::page_form(invoke_handler(h.table, h.app.shell(), h.managed, "copy_png", CommandPayload::raw("\x89PNG")));
  ASSERT_TRUE(raw);
  EXPECT_FALSE(raw->ok);
  EXPECT_EQ(Json::parse(raw->json),
            Json(prefix + "command copy_png expected a value for key png but the IPC call used a bytes payload"));
  EXPECT_EQ(h.app.fake.clipboard.image_writes(), 0);
}

TEST_F(ClipboardCommands, CopyPngNeedsNoApplicationState) {
  // An empty ManagedState replaces h.managed, and the call still succeeds, so copy_png reads no
  // managed state.
  const ManagedState nothing_placed;
  auto answer =
      testing::page_form(invoke_handler(h.table, h.app.shell(), nothing_placed, "copy_png",
                                        CommandPayload::json(png_payload(encode_png(picture(2, 2, 4)).value()))));
  ASSERT_TRUE(answer);
  EXPECT_TRUE(answer->ok) << answer->json;
}

// ---- import_clipboard -------------------------------------------------------------

TEST_F(ClipboardCommands, ImportStoresANewCaptureOfTheClipboardApplication) {
  const RgbaImage image = picture(7, 5, 2);
  h.app.fake.clipboard.preload_image(as_clipboard(image));
  // The answered row must match a WebP encoding of the clipboard pixels in sha256 and size. It
  // records app "clipboard", no window title or URL, and ocr_state 0.
  const Json row = h.ok("import_clipboard");
  const EncodedImage encoded = encode_webp(image).value();
  EXPECT_EQ(row.at("sha256"), encoded.sha256);
  EXPECT_EQ(row.at("app_name"), "clipboard");
  EXPECT_EQ(row.at("window_title"), nullptr);
  EXPECT_EQ(row.at("source_url"), nullptr);
  EXPECT_EQ(row.at("format"), "webp");
  EXPECT_EQ(row.at("width"), 7);
  EXPECT_EQ(row.at("height"), 5);
  EXPECT_EQ(row.at("bytes"), static_cast<int64_t>(encoded.bytes.size()));
  EXPECT_EQ(row.at("ocr_state"), 0);

  // Three files must exist: the image at rel_path, a sidecar next to it and a thumbnail named by
  // the sha256.
  const std::string rel_path = row.at("rel_path").get<std::string>();
  const std::string data_dir = h.app.lib.data_dir();
  EXPECT_EQ(testing::read_text_file(join_path(data_dir, rel_path)), encoded.bytes);
  EXPECT_TRUE(file_exists(join_path(data_dir, sidecar_rel_path(rel_path))));
  EXPECT_TRUE(file_exists(join_path(data_dir, thumb_rel_path(encoded.sha256))));

  // Exactly one OCR job is queued, for the new id and the absolute image path. One captured event
  // carries the id, and the import never writes to the clipboard.
  const auto jobs = h.app.queued_jobs();
  ASSERT_EQ(jobs.size(), 1u);
  EXPECT_EQ(jobs[0].capture_id, row.at("id").get<int64_t>());
  EXPECT_EQ(jobs[0].image_path, join_path(data_dir, rel_path));
  EXPECT_EQ(h.app.fake.broadcaster.payloads("velmora://captured"), std::vector<Json>{row.at("id")});
  EXPECT_EQ(h.app.fake.clipboard.image_writes(), 0) << "nothing is copied back";
}

TEST_F(ClipboardCommands, ImportingTheSameImageAgainAnswersTheSameCapture) {
  h.app.fake.clipboard.preload_image(as_clipboard(picture(4, 4, 8)));
  // The test treats queued_jobs() as returning only the jobs queued since the last call. So the
  // empty result after the second import means no new job was queued.
  const Json first = h.ok("import_clipboard");
  ASSERT_EQ(h.app.queued_jobs().size(), 1u);
  const Json second = h.ok("import_clipboard");
  EXPECT_EQ(second.at("id"), first.at("id"));
  EXPECT_TRUE(h.app.queued_jobs().empty()) << "no second OCR job";
  EXPECT_EQ(count("1 = 1"), 1);
  // A repeated import still broadcasts a captured event, once per import.
  EXPECT_EQ(h.app.fake.broadcaster.count("velmora://captured"), 2u);
}

TEST_F(ClipboardCommands, ImportingATrashedImageBringsItBack) {
  const RgbaImage image = picture(3, 6, 4);
  // The same pixels were stored earlier and then trashed. The import restores that row: same id,
  // app name kept and deleted_at cleared. It queues no OCR job and sends one event.
  const CaptureRow row = stored(image);
  h.app.lib.trash(row.id, 1700000100);
  h.app.fake.clipboard.preload_image(as_clipboard(image));
  const Json answer = h.ok("import_clipboard");
  EXPECT_EQ(answer.at("id"), row.id);
  EXPECT_EQ(answer.at("app_name"), "gimp") << "the capture as it was";
  EXPECT_EQ(count("deleted_at IS NULL AND id = " + std::to_string(row.id)), 1);
  EXPECT_TRUE(h.app.queued_jobs().empty());
  EXPECT_EQ(h.app.fake.broadcaster.payloads("velmora://captured"), std::vector<Json>{Json(row.id)});
}

TEST_F(ClipboardCommands, ImportWithoutAnImageStoresNothing) {
  // Each case sets up a clipboard that holds no usable image; every case must give the same fixed
  // message.
  struct Case {
    const char* name;
    std::function<void()> arrange;
  } cases[] = {
      {"nothing", [] {}},
      {"text only", [&] { h.app.fake.clipboard.preload_text("just words"); }},
      {"unreadable", [&] { h.app.fake.clipboard.fail_reads("conversion failed"); }},
      {"size larger than the bytes",
       [&] {
         // A 4x4 image needs 64 bytes, so 60 must be refused.
         h.app.fake.clipboard.preload_image(ClipboardImage{4, 4, std::vector<uint8_t>(60)});
       }},
      {"size that overflows",
       [&] {
         // width*height*4 here exceeds 64 bits, so the size must still be judged too large for 16
         // bytes and refused.
         h.app.fake.clipboard.preload_image(ClipboardImage{0xFFFFFFFFu, 0xFFFFFFFFu, std::vector<uint8_t>(16)});
       }},
  };
  for (const auto& c : cases) {
    // Failure mode and contents are reset before each case, so one case cannot leak into the next.
    h.app.fake.clipboard.heal();
    h.app.fake.clipboard.clear();
    c.arrange();
    EXPECT_EQ(h.error("import_clipboard"), "クリップボードに画像がありません") << c.name;
  }
  // After all cases no row exists and no event was sent.
  EXPECT_EQ(count("1 = 1"), 0);
  EXPECT_TRUE(h.app.fake.broadcaster.events().empty());
}

TEST_F(ClipboardCommands, ImportIgnoresTheExcludedApplications) {
  // Listing "clipboard" in excluded_apps does not stop a manual import.
  ASSERT_TRUE(set_setting(h.app.lib.db(), "excluded_apps", "clipboard"));
  h.app.fake.clipboard.preload_image(as_clipboard(picture(2, 3, 1)));
  EXPECT_EQ(h.ok("import_clipboard").at("app_name"), "clipboard");
}

TEST_F(ClipboardCommands, ARefusedInsertIsAnsweredAndLeavesOnlyTheImageFile) {
  const RgbaImage image = picture(2, 3, 1);
  h.app.fake.clipboard.preload_image(as_clipboard(image));
  // The trigger aborts every insert into captures. The SQLite message must reach the error, and no
  // row, job or event may follow.
  ASSERT_TRUE(h.app.lib.db().exec(
      "CREATE TRIGGER no_rows BEFORE INSERT ON captures BEGIN SELECT RAISE(ABORT, 'library is read-only'); END"));
  EXPECT_NE(h.error("import_clipboard").find("library is read-only"), std::string::npos);
  EXPECT_EQ(count("1 = 1"), 0);
  EXPECT_TRUE(h.app.queued_jobs().empty());
  EXPECT_TRUE(h.app.fake.broadcaster.events().empty());

  // The next import of the same image runs the new-capture path again over
  // the files already there.
  ASSERT_TRUE(h.app.lib.db().exec("DROP TRIGGER no_rows"));
  // With the trigger dropped, the same image imports as a new capture over the files left behind,
  // and queues one job.
  const Json row = h.ok("import_clipboard");
  EXPECT_EQ(row.at("sha256"), encode_webp(image).value().sha256);
  EXPECT_EQ(h.app.queued_jobs().size(), 1u);
}

TEST_F(ClipboardCommands, TheIdArgumentIsARequiredInteger) {
  // Both id commands read "id" the same way: missing, a string, or a float are each refused with
  // the key and command named.
  for (const char* command : {"copy_capture", "copy_ocr_text"}) {
    const std::string prefix = "invalid args `id` for command `" + std::string(command) + "`: ";
    EXPECT_EQ(h.error(command, "{}"), missing_key(command, "id"));
    EXPECT_EQ(h.error(command, R"({"id":"5"})"), prefix + "invalid type: string \"5\", expected i64");
    EXPECT_EQ(h.error(command, R"({"id":5.0})"), prefix + "invalid type: floating point `5.0`, expected i64");
  }
}

}  // namespace
}  // namespace velmora
