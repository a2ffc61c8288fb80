// The options that persist from one run to the next, and the file they live in.
//
// Settings is the persisted copy of the option controls of the setup pages: loaded once
// when the wizard starts, before the pages exist, and saved once when it ends normally
// (settings_store.h). The defaults below are what a value gets when it cannot be read.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace hrefwise::shell {

// Each field is named after its stored value; check boxes hold 0 or 1, radio buttons 1
// for the selected button of their group.
struct Settings {
  std::uint32_t step2Chk1 = 1;      // file list: 1034 "Include &subfolders"
  std::uint32_t step3Chk1 = 0;      // search options: 1028
  std::uint32_t step3Chk2 = 1;      // 1029
  std::uint32_t step3Chk3 = 1;      // 1030
  std::uint32_t step3Chk4 = 1;      // 1031
  std::uint32_t step3Chk5 = 1;      // 1032
  std::uint32_t step3Chk6 = 1;      // 1033
  std::uint32_t step3Chk7 = 1;      // 1076
  std::uint32_t step3Chk8 = 1;      // 1077
  std::uint32_t step3Chk9 = 0;      // 1080 "Also find &modern links ..."
  std::uint32_t step6Rad1Btn1 = 1;  // link deletion options: 1040
  std::uint32_t step6Rad1Btn2 = 0;  // 1041
  std::uint32_t step6Rad1Btn3 = 0;  // 1042
  std::uint32_t step6Rad2Btn1 = 1;  // 1043
  std::uint32_t step6Rad2Btn2 = 0;  // 1044
  std::uint32_t step6Rad2Btn3 = 0;  // 1045
  std::uint32_t step6Rad3Btn1 = 1;  // 1046
  std::uint32_t step6Rad3Btn2 = 0;  // 1047
  std::uint32_t step6Rad3Btn3 = 0;  // 1048
  std::uint32_t step6Rad4Btn1 = 1;  // 1049
  std::uint32_t step6Rad4Btn2 = 0;  // 1050
  std::uint32_t step6Chk1 = 1;      // 1075 "&Use relative paths"
  std::uint32_t step6Chk2 = 1;      // 1055 "&Make backups before processing"

  friend bool operator==(const Settings&, const Settings&) = default;
};

struct SettingField {
  std::string_view name;  // the stored name, e.g. "Step3Chk1"
  std::uint32_t Settings::*field;
};

// The 23 values in load and save order.
extern const std::array<SettingField, 23> kSettingFields;

}  // namespace hrefwise::shell
