// An in-memory text recognition service for tests: engines exist for the
// languages a test installs, each answering with the lines the test gives
// it, and every request is recorded. Safe for concurrent use, like the real
// service.
#pragma once

#include <algorithm>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "library/result.h"
#include "platform/text_recognition.h"

namespace velmora::testing {

class FakeTextRecognitionService final : public TextRecognitionService {
 public:
  using Answer = Result<std::vector<RecognizedLine>>;

  // Makes `tag` (exactly as requested) a language with an engine that
  // answers `answer` for every bitmap.
  void install(const std::string& tag, Answer answer) {
    std::lock_guard lock(mu_);
    engines_[tag] = std::move(answer);
  }
  // The user's profile languages, most preferred first.
  void set_profile_languages(std::vector<std::string> tags) {
    std::lock_guard lock(mu_);
    profile_ = std::move(tags);
  }
  void set_max_image_dimension(uint32_t max) {
    std::lock_guard lock(mu_);
    max_ = max;
  }

  uint32_t max_image_dimension() override {
    std::lock_guard lock(mu_);
    return max_;
  }

  std::unique_ptr<TextRecognizer> engine_for_language(std::string_view tag) override {
    std::lock_guard lock(mu_);
    requested_tags_.emplace_back(tag);
    return engine_locked(std::string(tag));
  }

  // One engine for the installed tags among `tags`, in their order (each
  // once), whose recognitions are recorded under those tags joined by "+"
  // ("ja-JP+en-US"); it answers what the first of them was installed with.
  // Every tag asked for is recorded, in order.
  std::unique_ptr<TextRecognizer> engine_for_languages(const std::vector<std::string>& tags) override {
    std::lock_guard lock(mu_);
    std::string joined;
    std::vector<std::string> seen;
    std::optional<Answer> answer;
    for (const auto& tag : tags) {
      requested_tags_.push_back(tag);
      auto it = engines_.find(tag);
      if (it == engines_.end() || std::find(seen.begin(), seen.end(), tag) != seen.end()) continue;
      seen.push_back(tag);
      joined += (joined.empty() ? "" : "+") + tag;
      if (!answer) answer = it->second;
    }
    if (!answer) return nullptr;
    return std::make_unique<Engine>(this, joined, std::move(*answer));
  }

  std::unique_ptr<TextRecognizer> engine_for_user_profile_languages() override {
    std::lock_guard lock(mu_);
    ++profile_requests_;
    for (const auto& tag : profile_) {
      if (auto engine = engine_locked(tag)) return engine;
    }
    return nullptr;
  }

  // What was asked: the tags in request order, the number of profile
  // requests, and for each recognition the engine's tag and bitmap size.
  struct Recognition {
    std::string engine_tag;
    uint32_t width = 0;
    uint32_t height = 0;
  };
  std::vector<std::string> requested_tags() const {
    std::lock_guard lock(mu_);
    return requested_tags_;
  }
  int profile_requests() const {
    std::lock_guard lock(mu_);
    return profile_requests_;
  }
  std::vector<Recognition> recognitions() const {
    std::lock_guard lock(mu_);
    return recognitions_;
  }

 private:
  class Engine final : public TextRecognizer {
   public:
    Engine(FakeTextRecognitionService* service, std::string tag, Answer answer)
        : service_(service), tag_(std::move(tag)), answer_(std::move(answer)) {}
    Answer recognize(const RgbaView& image) override {
      std::lock_guard lock(service_->mu_);
      service_->recognitions_.push_back({tag_, image.width, image.height});
      return answer_;
    }

   private:
    FakeTextRecognitionService* service_;
    std::string tag_;
    Answer answer_;
  };

  std::unique_ptr<TextRecognizer> engine_locked(const std::string& tag) {
    auto it = engines_.find(tag);
    if (it == engines_.end()) return nullptr;
    return std::make_unique<Engine>(this, tag, it->second);
  }

  mutable std::mutex mu_;
  std::map<std::string, Answer> engines_;
  std::vector<std::string> profile_;
  uint32_t max_ = 10000;
  std::vector<std::string> requested_tags_;
  int profile_requests_ = 0;
  std::vector<Recognition> recognitions_;
};

}  // namespace velmora::testing
