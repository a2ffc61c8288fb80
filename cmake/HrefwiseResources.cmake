# Compiles binary files into a program as resources found by type and number
# (platform/resources.h):
#
#   hrefwise_add_resources(<target> <type> <number> <file> [<type> <number> <file>]...)
#
# Each file becomes a generated source of <target> that registers its bytes before main
# runs; the source is rebuilt when the file changes. <target> should be an executable (a
# program or a test) so that the linker keeps every registration; it gets the platform
# library that holds the table.

set(HREFWISE_EMBED_SCRIPT ${CMAKE_CURRENT_LIST_DIR}/EmbedResource.cmake)

function(hrefwise_add_resources target)
  if(NOT TARGET ${target})
    return()  # a test of a build without tests
  endif()
  set(args ${ARGN})
  list(LENGTH args count)
  math(EXPR remainder "${count} % 3")
  if(count EQUAL 0 OR NOT remainder EQUAL 0)
    message(FATAL_ERROR "hrefwise_add_resources(${target}): give <type> <number> <file> triples")
  endif()
  set(outputs "")
  while(args)
    list(POP_FRONT args type number file)
    if(NOT number MATCHES "^[0-9]+$")
      message(FATAL_ERROR "hrefwise_add_resources(${target}): ${number} is not a resource number")
    endif()
    get_filename_component(abs ${file} ABSOLUTE)
    string(MAKE_C_IDENTIFIER "${type}_${number}" stem)
    set(out ${CMAKE_CURRENT_BINARY_DIR}/${target}_resources/${stem}.cpp)
    add_custom_command(
      OUTPUT ${out}
      COMMAND ${CMAKE_COMMAND} -DINPUT=${abs} -DOUTPUT=${out} -DTYPE=${type} -DNUMBER=${number}
              -P ${HREFWISE_EMBED_SCRIPT}
      DEPENDS ${abs} ${HREFWISE_EMBED_SCRIPT}
      COMMENT "Embedding resource ${type} ${number} from ${file}"
      VERBATIM)
    list(APPEND outputs ${out})
  endwhile()
  target_sources(${target} PRIVATE ${outputs})
  target_link_libraries(${target} PRIVATE platform)
endfunction()
