// decode_image on any bytes, under each name the import accepts: a decoder
// either refuses or gives an image whose pixel buffer is exactly as large as
// its sides say.
#include "fuzz_support.h"
#include "intake/image_decode.h"

using namespace velmora;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static constexpr const char* kNames[] = {"a.png", "a.jpg", "a.bmp", "a.gif", "a.tif", "a.webp", "a", "a.PNG"};
  if (size < 1) return 0;
  // The first byte chooses the name, so each decoder sees every input even
  // where the leading bytes name another format.
  const char* name = kNames[data[0] % std::size(kNames)];
  auto decoded = decode_image(fuzzing::text_of(data + 1, size - 1), name);
  if (decoded && decoded->pixels.size() != static_cast<size_t>(decoded->width) * decoded->height * 4)
    fuzzing::finding("a decoded image's pixels do not fill its sides");
  return 0;
}
