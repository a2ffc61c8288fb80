/*
 * Defines the one table that ties each stored value name to its member of Settings, so that
 * loading and saving walk the same list.
 */
#include "hrefwise/shell/settings.h"

namespace hrefwise::shell {

// A new option needs its own row here and the array size raised in both places. With fewer rows
// than the size, the code still compiles, but the last entries get an empty name and a null member
// pointer.
const std::array<SettingField, 23> kSettingFields = {{
    {"Step2Chk1", &Settings::step2Chk1},         {"Step3Chk1", &Settings::step3Chk1},
    {"Step3Chk2", &Settings::step3Chk2},         {"Step3Chk3", &Settings::step3Chk3},
    {"Step3Chk4", &Settings::step3Chk4},         {"Step3Chk5", &Settings::step3Chk5},
    {"Step3Chk6", &Settings::step3Chk6},         {"Step3Chk7", &Settings::step3Chk7},
    {"Step3Chk8", &Settings::step3Chk8},         {"Step3Chk9", &Settings::step3Chk9},
    {"Step6Rad1Btn1", &Settings::step6Rad1Btn1}, {"Step6Rad1Btn2", &Settings::step6Rad1Btn2},
    {"Step6Rad1Btn3", &Settings::step6Rad1Btn3}, {"Step6Rad2Btn1", &Settings::step6Rad2Btn1},
    {"Step6Rad2Btn2", &Settings::step6Rad2Btn2}, {"Step6Rad2Btn3", &Settings::step6Rad2Btn3},
    {"Step6Rad3Btn1", &Settings::step6Rad3Btn1}, {"Step6Rad3Btn2", &Settings::step6Rad3Btn2},
    {"Step6Rad3Btn3", &Settings::step6Rad3Btn3}, {"Step6Rad4Btn1", &Settings::step6Rad4Btn1},
    {"Step6Rad4Btn2", &Settings::step6Rad4Btn2}, {"Step6Chk1", &Settings::step6Chk1},
    {"Step6Chk2", &Settings::step6Chk2},
}};

}  // namespace hrefwise::shell
