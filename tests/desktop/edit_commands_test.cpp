/*
 * Runs the edit command group through the harness. save_annotated receives PNG bytes as a JSON
 * array of numbers, stores them as a capture and broadcasts the new id. Bad or missing arguments
 * are refused before anything is stored, and mask_capture rejects an unknown id with
 * kMaskCaptureNotFound.
 */
#include "desktop/commands/edit_commands.h"

#include <gtest/gtest.h>

#include "command_harness.h"
#include "intake/image_encode.h"
#include "intake/masking.h"

namespace velmora {
namespace {

using testing::CommandHarness;
using testing::missing_key;

// Builds a w×h image with every channel set to 200, encodes it as PNG and spells the bytes as a
// JSON array of decimals, the form a page sends.
std::string png_payload(uint32_t w, uint32_t h) {
  RgbaImage img;
  img.width = w;
  img.height = h;
  img.pixels.assign(static_cast<size_t>(w) * h * 4, 200);
  const std::string png = encode_png(img).value();
  std::string arr = "[";
  for (size_t i = 0; i < png.size(); ++i) {
    if (i) arr += ",";
    // The cast to uint8_t makes bytes above 127 print as 128–255 rather than as negative signed
    // chars, which the u8 reader would refuse.
    arr += std::to_string(static_cast<uint8_t>(png[i]));
  }
  return arr + "]";
}

TEST(EditCommands, SaveAnnotatedStoresBytesSentAsANumberArray) {
  CommandHarness h(register_edit_commands);
  const Json row = h.ok("save_annotated", "{\"png\":" + png_payload(12, 8) + ",\"title\":\"注釈\"}");
  EXPECT_EQ(row["width"], 12);
  EXPECT_EQ(row["height"], 8);
  EXPECT_EQ(row["app_name"], "annotated");
  // Exactly one captured event, and it carries the new row's id.
  EXPECT_EQ(h.app.fake.broadcaster.payloads("velmora://captured"), std::vector<Json>{row["id"]});
  // The title is optional.
  EXPECT_TRUE(h.ok("save_annotated", "{\"png\":" + png_payload(5, 5) + "}").is_object());
}

TEST(EditCommands, ArgumentsAndRefusals) {
  CommandHarness h(register_edit_commands);
  EXPECT_EQ(h.error("save_annotated", "{}"), missing_key("save_annotated", "png"));
  // One element outside 0–255 refuses the whole array before any decoding.
  EXPECT_EQ(h.error("save_annotated", R"({"png":[1,256]})"),
            "invalid args `png` for command `save_annotated`: invalid value: integer `256`, expected u8");
  // Valid u8 values that do not decode as an image are also refused, and nothing is stored.
  EXPECT_FALSE(h.error("save_annotated", R"({"png":[104,105]})").empty());  // bytes that are no image
  EXPECT_EQ(h.app.lib.scalar("SELECT COUNT(*) FROM captures"), 0);

  EXPECT_EQ(h.error("mask_capture", "{}"), missing_key("mask_capture", "id"));
  EXPECT_EQ(h.error("mask_capture", R"({"id":42})"), std::string(kMaskCaptureNotFound));
}

}  // namespace
}  // namespace velmora
