# Runs a windowed program of the Linux build in its test mode (offscreen Qt) on a script
# of tests/window/scripts/ and fails unless the program ends by itself with status 0
# and its report says "passed".
#   cmake -DPROGRAM=... -DSCRIPT=... -DWORK=... -P run_test_script.cmake
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
get_filename_component(name ${SCRIPT} NAME)
configure_file(${SCRIPT} ${WORK}/${name} COPYONLY)
execute_process(
  COMMAND ${CMAKE_COMMAND} -E env QT_QPA_PLATFORM=offscreen XDG_CONFIG_HOME=${WORK}/config
          HREFWISE_TEST_SCRIPT=${WORK}/${name} ${PROGRAM}
  RESULT_VARIABLE status
  TIMEOUT 200)
file(READ ${WORK}/${name}.report report)
message("${report}")
if(NOT status EQUAL 0 OR NOT report MATCHES "\npassed\n$")
  message(FATAL_ERROR "${name}: the program ended with ${status}; its report is above")
endif()
