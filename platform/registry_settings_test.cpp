/*
 * Checks the registry store against a real key under HKEY_CURRENT_USER, from both sides: what the
 * store saves is looked up with direct registry calls, and values planted by such calls are read
 * through the store. The fixture deletes the key after each test, so that nothing written by one
 * reaches the next.
 */
#include "platform/registry_settings.h"

#include <windows.h>

#include <string>

#include <gtest/gtest.h>

namespace platform {
namespace {

// A key of its own per run, removed afterwards.
class RegistrySettingsTest : public ::testing::Test {
 protected:
  void TearDown() override { RegDeleteTreeW(HKEY_CURRENT_USER, kWideKey); }
  // Both spellings must name the same key: the store takes the narrow one, the Win32 calls the
  // wide one.
  static constexpr const char* kKey = "Software\\HrefwiseTest";
  static constexpr const wchar_t* kWideKey = L"Software\\HrefwiseTest";
};

TEST_F(RegistrySettingsTest, NoKeyIsCreatedAndEveryValueIsMissing) {
  auto store = RegistrySettingsAt(kKey);
  ASSERT_EQ(store->Open(), SettingsResult::Ok);
  EXPECT_EQ(store->Read("Step2Chk1"), std::nullopt);
  // Open alone, with no Save, must already have made the key.
  HKEY key = nullptr;
  EXPECT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, kWideKey, 0, KEY_READ, &key), ERROR_SUCCESS);
  RegCloseKey(key);
}

TEST_F(RegistrySettingsTest, SavedValuesAreDwordsThatReadBack) {
  {
    auto store = RegistrySettingsAt(kKey);
    ASSERT_EQ(store->Open(), SettingsResult::Ok);
    store->Set("Step2Chk1", 0);
    store->Set("Step3Chk9", 1);
    store->Set("Step2Chk1", 4294967295u);  // a later value of one name replaces it
    ASSERT_EQ(store->Save(), SettingsResult::Ok);
  }
  // A second store has nothing in memory from the first, so its values come from the registry.
  auto again = RegistrySettingsAt(kKey);
  ASSERT_EQ(again->Open(), SettingsResult::Ok);
  EXPECT_EQ(again->Read("Step2Chk1"), 4294967295u);
  EXPECT_EQ(again->Read("Step3Chk9"), 1u);
  DWORD type = 0;
  DWORD value = 0;
  DWORD size = sizeof value;
  // RRF_RT_ANY accepts whatever type is stored, which leaves the type to the check below.
  ASSERT_EQ(
      RegGetValueW(HKEY_CURRENT_USER, kWideKey, L"Step3Chk9", RRF_RT_ANY, &type, &value, &size),
      ERROR_SUCCESS);
  EXPECT_EQ(type, static_cast<DWORD>(REG_DWORD));
  EXPECT_EQ(again->Location(), "registry key HKEY_CURRENT_USER\\Software\\HrefwiseTest");
}

// Four bytes of another type are taken as the number they hold; more than four, or
// fewer, read as missing.
TEST_F(RegistrySettingsTest, OnlyFourBytesOfDataReadAsAValue) {
  HKEY key = nullptr;
  ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, kWideKey, 0, nullptr, 0, KEY_SET_VALUE, nullptr,
                            &key, nullptr),
            ERROR_SUCCESS);
  const BYTE four[4] = {7, 0, 0, 0};
  // The first four bytes hold 1, so a read that cut the data short would give 1 instead of
  // nullopt.
  const BYTE eight[8] = {1, 0, 0, 0, 0, 0, 0, 0};
  const BYTE two[2] = {1, 0};
  RegSetValueExW(key, L"Binary", 0, REG_BINARY, four, sizeof four);
  RegSetValueExW(key, L"Long", 0, REG_BINARY, eight, sizeof eight);
  RegSetValueExW(key, L"Short", 0, REG_BINARY, two, sizeof two);
  RegCloseKey(key);
  auto store = RegistrySettingsAt(kKey);
  ASSERT_EQ(store->Open(), SettingsResult::Ok);
  EXPECT_EQ(store->Read("Binary"), 7u);
  EXPECT_EQ(store->Read("Long"), std::nullopt);
  EXPECT_EQ(store->Read("Short"), std::nullopt);
}

}  // namespace
}  // namespace platform
