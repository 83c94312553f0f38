// The text recognition of velmora-mcp, loaded on first use. Most requests
// never recognise anything, and the recognition engine's libraries (with
// everything they pull in) are about half of what the loader would map at
// start-up; so the program links none of them. The engine lives in a small
// module built beside the program ("velmora-recognition.so"), which this
// service opens with dlopen the first time recognition is asked for.
//
// Thread contract: as TextRecognitionService: safe for concurrent use; the
// module is opened once.
#pragma once

#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "platform/text_recognition.h"

namespace velmora::mcp {

// The file name of the module and the symbol it exports: a C function that
// returns the module's process-wide service.
inline constexpr const char* kRecognitionModuleName = "velmora-recognition.so";
inline constexpr const char* kRecognitionModuleEntry = "velmora_recognition_service";

// Where the module is looked for, in this order: beside the program, then in
// <prefix>/lib/velmora/ for a program installed in <prefix>/bin.
std::vector<std::string> recognition_module_candidates(const std::string& program_dir);

class LazyRecognitionService final : public TextRecognitionService {
 public:
  // `program_dir`: the folder of the running program.
  explicit LazyRecognitionService(std::string program_dir) : program_dir_(std::move(program_dir)) {}

  // Without the module no engine can be had: the answers are those of a
  // system without any language data (0 and nullptr), and one line on
  // standard error says why.
  uint32_t max_image_dimension() override;
  std::unique_ptr<TextRecognizer> engine_for_language(std::string_view bcp47_tag) override;
  std::unique_ptr<TextRecognizer> engine_for_languages(const std::vector<std::string>& bcp47_tags) override;
  std::unique_ptr<TextRecognizer> engine_for_user_profile_languages() override;

  // True once the module has been opened (for tests and benchmarks).
  bool loaded();

 private:
  TextRecognitionService* service();

  std::string program_dir_;
  std::once_flag once_;
  TextRecognitionService* service_ = nullptr;
};

// The folder of the running program (from /proc/self/exe), "." when it
// cannot be read.
std::string running_program_dir();

}  // namespace velmora::mcp
