# velkrc_add_resources called wrongly: each case's configure fails with its
# message, before anything is built. Run with -DBUILD_DIR= -DWORK_DIR=.
cmake_minimum_required(VERSION 3.25)

# Each case: a name, the calls after find_package, and a piece of the message.
set(cases
  "missing script|velkrc_add_resources(res SCRIPTS nowhere.rc)|no resource script ${WORK_DIR}/missing_script/nowhere.rc"
  "no scripts|velkrc_add_resources(res OUTPUT_DIRECTORY out)|no SCRIPTS given for res"
  "unknown argument|velkrc_add_resources(res OUTPUT out SCRIPTS a.rc)|unknown arguments: OUTPUT"
  "one output, two scripts|velkrc_add_resources(res SCRIPTS a.rc)\nvelkrc_add_resources(more SCRIPTS b.rc)|${WORK_DIR}/one_output__two_scripts/build/a.msg is written by both"
  "imported target|velkrc_add_resources(velkrc::resource SCRIPTS a.rc)|is an imported target"
)
set(script_a "begin\nbegin message\noutput a.msg\n1 \"A\"\nend message\nend\n")

file(REMOVE_RECURSE ${WORK_DIR})
set(prefix ${WORK_DIR}/prefix)
execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${prefix}
  RESULT_VARIABLE status OUTPUT_QUIET)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "installing failed")
endif()
foreach(case IN LISTS cases)
  string(REPLACE "|" ";" case "${case}")
  list(GET case 0 name)
  list(GET case 1 calls)
  list(GET case 2 expected)
  string(REGEX REPLACE "[^a-z]" "_" folder "${name}")
  set(dir ${WORK_DIR}/${folder})
  file(WRITE ${dir}/a.rc "${script_a}")
  file(WRITE ${dir}/b.rc "${script_a}")
  file(WRITE ${dir}/CMakeLists.txt "cmake_minimum_required(VERSION 3.25)\nproject(app NONE)\n"
    "find_package(velkrc 1 REQUIRED)\n${calls}\n")
  execute_process(COMMAND ${CMAKE_COMMAND} -S ${dir} -B ${dir}/build -DCMAKE_PREFIX_PATH=${prefix}
    RESULT_VARIABLE status OUTPUT_VARIABLE log ERROR_VARIABLE log)
  string(REGEX REPLACE "\n  +" " " flat "${log}") # CMake wraps long messages
  string(FIND "${flat}" "${expected}" at)
  if(status EQUAL 0 OR at EQUAL -1)
    message(FATAL_ERROR "${name}: configure gave ${status} and no \"${expected}\":\n${log}")
  endif()
endforeach()
file(REMOVE_RECURSE ${WORK_DIR})
