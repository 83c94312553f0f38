/*
 * Checks the recognition module that is loaded on first use: where it is looked for relative to a
 * program directory, and that engines come back only after a successful load. A missing module
 * gives null engines, a zero image limit and one line on stderr. A last test checks that the built
 * program does not link the recognition libraries directly.
 */
#include "mcp/recognition_module.h"

#include <gtest/gtest.h>

#include <string>

namespace velmora::mcp {
namespace {

TEST(RecognitionModule, LookedForBesideTheProgramThenUnderLib) {
  // Two candidates, in order: the program's own directory, then lib/velmora under its parent
  // directory.
  EXPECT_EQ(recognition_module_candidates("/opt/velmora/bin"),
            (std::vector<std::string>{"/opt/velmora/bin/velmora-recognition.so",
                                      "/opt/velmora/lib/velmora/velmora-recognition.so"}));
}

TEST(RecognitionModule, LoadsOnFirstUseAndGivesEngines) {
  LazyRecognitionService service(VELMORA_RECOGNITION_MODULE_DIR);
  // Asking for the image limit is enough to load the module; loaded() is checked afterwards.
  EXPECT_GT(service.max_image_dimension(), 0u);
  EXPECT_TRUE(service.loaded());
  EXPECT_NE(service.engine_for_language("en-US"), nullptr) << "English data is installed for the tests";
  EXPECT_EQ(service.engine_for_language("not a tag"), nullptr);
}

TEST(RecognitionModule, MissingModuleMeansNoEngineAndSaysWhy) {
  LazyRecognitionService service("/nonexistent/bin");
  ::testing::internal::CaptureStderr();
  EXPECT_EQ(service.engine_for_language("en-US"), nullptr);
  EXPECT_EQ(service.engine_for_user_profile_languages(), nullptr);
  EXPECT_EQ(service.max_image_dimension(), 0u);
  EXPECT_FALSE(service.loaded());
  const std::string err = ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(err.rfind("velmora-mcp: text recognition is not available: cannot load velmora-recognition.so", 0), 0u)
      << err;
  // Three failed calls print the reason only once: the captured text holds a single newline, at
  // its end.
  EXPECT_EQ(err.find('\n'), err.size() - 1) << "one line, once";
}

TEST(RecognitionModule, ProgramLinksNoRecognitionLibrary) {
  // The point of the module: starting the program maps none of them.
  const std::string command = std::string("ldd '") + VELMORA_MCP_BINARY + "' 2>&1";
  // Runs ldd with stderr joined to stdout, then reads its whole output through the pipe.
  FILE* pipe = ::popen(command.c_str(), "r");
  ASSERT_NE(pipe, nullptr);
  std::string out;
  char buffer[4096];
  while (size_t n = std::fread(buffer, 1, sizeof buffer, pipe)) out.append(buffer, n);
  ::pclose(pipe);
  // libc must appear, which shows that ldd really listed the binary's libraries.
  ASSERT_NE(out.find("libc.so"), std::string::npos) << out;
  EXPECT_EQ(out.find("libtesseract"), std::string::npos) << out;
  EXPECT_EQ(out.find("liblept"), std::string::npos) << out;
}

}  // namespace
}  // namespace velmora::mcp
