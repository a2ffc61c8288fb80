# Writes a C++ source that registers the bytes of INPUT as the resource TYPE NUMBER.
# Called with -DINPUT=<file> -DOUTPUT=<file.cpp> -DTYPE=<type> -DNUMBER=<number>.
file(READ ${INPUT} hex HEX)
string(LENGTH "${hex}" hexLength)
math(EXPR size "${hexLength} / 2")
# 0x.. bytes, a line break every 16 bytes keeps the generated file readable.
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
string(REGEX REPLACE "((0x[0-9a-f][0-9a-f],){16})" "\\1\n    " bytes "${bytes}")
if(size EQUAL 0)
  set(bytes "0x00")
endif()
string(MAKE_C_IDENTIFIER "resource_${TYPE}_${NUMBER}" name)
file(WRITE ${OUTPUT} "// Generated from ${INPUT}; do not edit.
#include <cstdint>

#include \"platform/resources.h\"

namespace {
const std::uint8_t ${name}[] = {
    ${bytes}
};
const platform::ResourceRegistration ${name}_registration(\"${TYPE}\", ${NUMBER}, ${name}, ${size});
}  // namespace
")
