/*
 * Finds and opens the recognition module on first demand. running_program_dir resolves the
 * program's folder, recognition_module_candidates turns it into the paths to try, and
 * LazyRecognitionService::service opens the first path whose entry symbol returns a service. Every
 * overridden method forwards to that service, or answers 0 or nullptr when none was found.
 */
#include "mcp/recognition_module.h"

#include <dlfcn.h>
#include <unistd.h>

#include <climits>
#include <iostream>

namespace velmora::mcp {

std::vector<std::string> recognition_module_candidates(const std::string& program_dir) {
  std::vector<std::string> out = {program_dir + "/" + kRecognitionModuleName};
  // For /usr/bin the second candidate is /usr/lib/velmora/velmora-recognition.so; a folder without
  // a slash, such as ".", gets only the first.
  const size_t slash = program_dir.find_last_of('/');
  if (slash != std::string::npos) {
    out.push_back(program_dir.substr(0, slash) + "/lib/velmora/" + kRecognitionModuleName);
  }
  return out;
}

std::string running_program_dir() {
  char buffer[PATH_MAX];
  // readlink adds no terminator, so the string is built from the length n; a failure or an empty
  // result gives ".".
  const ssize_t n = ::readlink("/proc/self/exe", buffer, sizeof buffer - 1);
  if (n <= 0) return ".";
  const std::string exe(buffer, static_cast<size_t>(n));
  const size_t slash = exe.find_last_of('/');
  if (slash == std::string::npos) return ".";
  // A program in the root folder gives "/" rather than an empty string.
  return slash == 0 ? "/" : exe.substr(0, slash);
}

TextRecognitionService* LazyRecognitionService::service() {
  // call_once makes the search run once; a failed search is not retried, and later calls return
  // the same nullptr.
  std::call_once(once_, [this] {
    std::string errors;
    for (const std::string& path : recognition_module_candidates(program_dir_)) {
      // Never closed: engines and their per-thread caches live until exit.
      // Global, so that the engine's own run-time look-up of its OpenMP
      // runtime (which limits it to the calling thread) finds it.
      void* handle = ::dlopen(path.c_str(), RTLD_NOW | RTLD_GLOBAL);
      if (handle == nullptr) {
        const char* why = ::dlerror();
        // Each failure appends its dlerror text, or the path when there is none, to the single
        // line printed if no candidate works.
        errors += std::string("; ") + (why ? why : path);
        continue;
      }
      using Entry = TextRecognitionService* (*)();
      auto entry = reinterpret_cast<Entry>(::dlsym(handle, kRecognitionModuleEntry));
      if (entry != nullptr) service_ = entry();
      if (service_ != nullptr) return;
      errors += "; " + path + ": no " + kRecognitionModuleEntry;
    }
    std::cerr << "velmora-mcp: text recognition is not available: cannot load " << kRecognitionModuleName << errors
              << std::endl;
  });
  return service_;
}

bool LazyRecognitionService::loaded() { return service() != nullptr; }

uint32_t LazyRecognitionService::max_image_dimension() {
  TextRecognitionService* s = service();
  return s ? s->max_image_dimension() : 0;
}

std::unique_ptr<TextRecognizer> LazyRecognitionService::engine_for_language(std::string_view bcp47_tag) {
  TextRecognitionService* s = service();
  return s ? s->engine_for_language(bcp47_tag) : nullptr;
}

std::unique_ptr<TextRecognizer> LazyRecognitionService::engine_for_languages(
    const std::vector<std::string>& bcp47_tags) {
  TextRecognitionService* s = service();
  return s ? s->engine_for_languages(bcp47_tags) : nullptr;
}

std::unique_ptr<TextRecognizer> LazyRecognitionService::engine_for_user_profile_languages() {
  TextRecognitionService* s = service();
  return s ? s->engine_for_user_profile_languages() : nullptr;
}

}  // namespace velmora::mcp
