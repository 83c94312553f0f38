// The application state over a real library in a temporary data directory,
// with the fake shell and the OCR queue's receiving end kept for inspection.
#pragma once

#include <stdlib.h>

#include <memory>
#include <stdexcept>
#include <vector>

#include "fakes/fake_shell.h"
#include "intake/app_state.h"
#include "library/schema.h"
#include "support/library_fixture.h"

namespace velmora::testing {

class AppFixture {
 public:
  AppFixture() : receiver_(init_queue()) {
    auto db = open_database(lib.data_dir() + "/db.sqlite");
    if (!db) throw std::runtime_error(db.error().message);
    state.data_dir = lib.data_dir();
    state.db = std::make_shared<SharedDatabase>(std::move(*db));
    state.ocr_languages = std::make_shared<OcrLanguages>(std::vector<std::string>{"ja-JP", "en-US"});
  }

  const ShellServices& shell() { return services_; }

  // The jobs queued so far (drains them).
  std::vector<OcrJob> queued_jobs() {
    std::vector<OcrJob> jobs;
    OcrSender probe = state.ocr_queue;  // keeps receive() from blocking: a marker job ends the drain
    probe.send(OcrJob{-1, ""});
    while (auto job = receiver_.receive()) {
      if (job->capture_id == -1) break;
      jobs.push_back(std::move(*job));
    }
    return jobs;
  }

  LibraryFixture lib;
  FakeShell fake;
  AppState state;

 private:
  OcrReceiver init_queue() {
    auto [sender, receiver] = make_ocr_queue();
    state.ocr_queue = std::move(sender);
    return std::move(receiver);
  }
  OcrReceiver receiver_;
  ShellServices services_ = fake.services();
};

}  // namespace velmora::testing
