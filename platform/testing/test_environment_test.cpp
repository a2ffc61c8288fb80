// The tests' own settings on Windows: the settings store the programs use, pointed at a
// test's folder, never reads or writes the user's "Software\Hrefwise".
#include "platform/testing/test_environment.h"

#include <windows.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/settings_storage.h"

namespace platform::testing {
namespace {

const wchar_t* const kUsersKey = L"Software\\Hrefwise";

// Every value of the user's key, by name, with its type and bytes.
std::map<std::wstring, std::pair<DWORD, std::string>> ValuesOfTheUsersKey() {
  std::map<std::wstring, std::pair<DWORD, std::string>> values;
  HKEY key = nullptr;
  if (RegOpenKeyExW(HKEY_CURRENT_USER, kUsersKey, 0, KEY_READ, &key) != ERROR_SUCCESS) {
    return values;
  }
  for (DWORD i = 0;; ++i) {
    wchar_t name[256];
    DWORD nameLength = 256;
    BYTE data[1024];
    DWORD size = sizeof data;
    DWORD type = 0;
    if (RegEnumValueW(key, i, name, &nameLength, nullptr, &type, data, &size) != ERROR_SUCCESS) {
      break;
    }
    values[std::wstring(name, nameLength)] = {type, std::string(data, data + size)};
  }
  RegCloseKey(key);
  return values;
}

// A value of this test's own in the user's key, taken out again afterwards (and the key
// with it when the test made it), so that the user's settings stay as they were.
class UsersKeyTest : public ::testing::Test {
 protected:
  void SetUp() override {
    HKEY key = nullptr;
    DWORD disposition = 0;
    ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, kUsersKey, 0, nullptr, 0, KEY_SET_VALUE, nullptr,
                              &key, &disposition),
              ERROR_SUCCESS);
    madeTheKey_ = disposition == REG_CREATED_NEW_KEY;
    const DWORD marker = 1234;
    RegSetValueExW(key, marker_.c_str(), 0, REG_DWORD, reinterpret_cast<const BYTE*>(&marker),
                   sizeof marker);
    RegCloseKey(key);
  }
  void TearDown() override {
    RegDeleteKeyValueW(HKEY_CURRENT_USER, kUsersKey, marker_.c_str());
    if (madeTheKey_) {
      RegDeleteKeyW(HKEY_CURRENT_USER, kUsersKey);
    }
  }
  const std::wstring marker_ = L"TestMarker-" + std::to_wstring(GetCurrentProcessId());
  bool madeTheKey_ = false;
};

TEST_F(UsersKeyTest, TheSettingsOfATestFolderLeaveTheUsersKeyAlone) {
  const auto before = ValuesOfTheUsersKey();
  ASSERT_EQ(before.count(marker_), 1u);

  UseSettingsFolder("C:\\tests\\settings-a");
  auto store = UserSettingsStorage();
  ASSERT_EQ(store->Open(), SettingsResult::Ok);
  EXPECT_EQ(store->Read(std::string(marker_.begin(), marker_.end())), std::nullopt);
  store->Set("Step2Chk1", 7);
  store->Set("Step3Chk9", 0);
  ASSERT_EQ(store->Save(), SettingsResult::Ok);
  EXPECT_EQ(store->Location().find("registry key HKEY_CURRENT_USER\\Software\\HrefwiseTest-"), 0u)
      << store->Location();

  EXPECT_EQ(ValuesOfTheUsersKey(), before);
}

TEST(TestSettingsFolder, EachFolderHasSettingsOfItsOwnKeptForItsNextUse) {
  UseSettingsFolder("C:\\tests\\settings-b");
  auto saved = UserSettingsStorage();
  ASSERT_EQ(saved->Open(), SettingsResult::Ok);
  saved->Set("Step6Chk1", 0);
  ASSERT_EQ(saved->Save(), SettingsResult::Ok);

  UseSettingsFolder("C:\\tests\\settings-c");
  auto other = UserSettingsStorage();
  ASSERT_EQ(other->Open(), SettingsResult::Ok);
  EXPECT_EQ(other->Read("Step6Chk1"), std::nullopt);

  UseSettingsFolder("C:\\tests\\settings-b");
  auto again = UserSettingsStorage();
  ASSERT_EQ(again->Open(), SettingsResult::Ok);
  EXPECT_EQ(again->Read("Step6Chk1"), 0u);
}

// The name of a file that the child of a death test writes for its parent: the child
// runs the test's body again, so the name is handed down in the environment.
std::filesystem::path NoteForTheParent() {
  const wchar_t* variable = L"HREFWISE_TEST_NOTE";
  wchar_t inherited[MAX_PATH + 1] = {};
  if (GetEnvironmentVariableW(variable, inherited, MAX_PATH + 1) > 0) {
    return inherited;
  }
  wchar_t temp[MAX_PATH + 1] = {};
  GetTempPathW(MAX_PATH + 1, temp);
  const std::filesystem::path note =
      std::filesystem::path(temp) /
      (L"hrefwise-settings-key-" + std::to_wstring(GetCurrentProcessId()));
  SetEnvironmentVariableW(variable, note.c_str());
  return note;
}

// A test program that ends normally takes its settings key with it.
TEST(TestSettingsFolder, TheKeyGoesWhenTheProcessEnds) {
  const std::filesystem::path note = NoteForTheParent();
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        UseSettingsFolder("C:\\tests\\settings-d");
        auto store = UserSettingsStorage();
        store->Set("Step2Chk1", 1);
        const bool saved = store->Save() == SettingsResult::Ok;
        std::ofstream(note) << store->Location();
        std::exit(saved ? 0 : 1);
      },
      ::testing::ExitedWithCode(0), "");
  std::ifstream in(note);
  const std::string location((std::istreambuf_iterator<char>(in)),
                             std::istreambuf_iterator<char>());
  in.close();
  std::filesystem::remove(note);
  const std::string prefix = "registry key HKEY_CURRENT_USER\\";
  ASSERT_EQ(location.find(prefix + "Software\\HrefwiseTest-"), 0u) << location;
  const std::string folderKey = location.substr(prefix.size());
  const std::string processKey = folderKey.substr(0, folderKey.rfind('\\'));
  HKEY key = nullptr;
  EXPECT_NE(
      RegOpenKeyExW(HKEY_CURRENT_USER, std::wstring(processKey.begin(), processKey.end()).c_str(),
                    0, KEY_READ, &key),
      ERROR_SUCCESS)
      << processKey;
}

}  // namespace
}  // namespace platform::testing
