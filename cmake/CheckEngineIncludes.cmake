# Fails when an engine source includes a Qt header or a header of the platform layer.
# Called with -DFILES=<list> -DSTAMP=<file>.
foreach(file IN LISTS FILES)
  file(STRINGS ${file} lines REGEX "^[ \t]*#[ \t]*include")
  foreach(line IN LISTS lines)
    if(line MATCHES "#[ \t]*include[ \t]*[<\"](Q[A-Za-z]|qt|platform/)")
      message(FATAL_ERROR "${file}: engine code must not include Qt or platform headers: ${line}")
    endif()
  endforeach()
endforeach()
file(TOUCH ${STAMP})
