# Writes a desktop entry whose Exec and TryExec name a program by its absolute path, so
# that the menu entry works whatever the install prefix (one that is not on PATH too).
#
#   hrefwise_write_desktop_entry(<template> <output> <program path>)
#
# The template holds @EXEC@ and @TRY_EXEC@. A path with characters that the desktop
# entry format reserves is quoted and escaped as that format asks; a path with a line
# break cannot be written and stops the install.

function(hrefwise_write_desktop_entry template output program)
  if(program MATCHES "[\n\r]")
    message(FATAL_ERROR "Cannot write ${output}: the program path holds a line break")
  endif()
  # TryExec is a plain string value: only the backslash is escaped.
  string(REPLACE "\\" "\\\\" try_exec "${program}")
  # Exec is a command line: quote the path when it holds a reserved character, escaping
  # the four characters that stay special inside quotes; '%' starts a field code.
  set(exec "${program}")
  if(exec MATCHES "[] \t\"'\\\\><~|&;$*?#()`[]")
    foreach(special "\\" "\"" "`" "$")
      string(REPLACE "${special}" "\\${special}" exec "${exec}")
    endforeach()
    set(exec "\"${exec}\"")
  endif()
  string(REPLACE "%" "%%" exec "${exec}")
  string(REPLACE "\\" "\\\\" exec "${exec}")
  file(READ "${template}" text)
  string(REPLACE "@EXEC@" "${exec}" text "${text}")
  string(REPLACE "@TRY_EXEC@" "${try_exec}" text "${text}")
  file(WRITE "${output}" "${text}")
endfunction()
