/*
 * Checks the answers by their form, as the path and the user differ between machines; only the
 * program's name is fixed.
 */
#include "platform/process_info.h"

#include <filesystem>

#include <gtest/gtest.h>

namespace platform {
namespace {

TEST(ProcessInfo, TheProgramFileIsThisTestProgram) {
  const std::filesystem::path program = ProgramFilePath();
  ASSERT_FALSE(program.empty());
  EXPECT_TRUE(program.is_absolute()) << program;
  EXPECT_TRUE(std::filesystem::is_regular_file(program)) << program;
  // The stem leaves out an extension, so "platform_test.exe" passes too.
  EXPECT_EQ(program.stem().string(), "platform_test");
}

TEST(ProcessInfo, TheUserTagIsStableAndSafeInNames) {
  const std::string tag = CurrentUserTag();
  // Without this an empty tag would pass the loop below unchecked.
  ASSERT_FALSE(tag.empty());
  EXPECT_EQ(tag, CurrentUserTag());
  for (const char c : tag) {
    const bool safe =
        (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-';
    EXPECT_TRUE(safe) << tag;
  }
}

}  // namespace
}  // namespace platform
