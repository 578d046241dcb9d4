# SARIF_OUTPUT's merge: the logs of a target's scripts, in the order of the
# scripts, become one run whose results are those of every script in turn and
# whose invocations are one for each log; a log not written yet is passed over.
# Run with -DVELKC= -DWORK_DIR= -DRESOURCES=<cmake/velkrcResources.cmake>.
cmake_minimum_required(VERSION 3.25)
include(${RESOURCES})

file(REMOVE_RECURSE ${WORK_DIR})
file(MAKE_DIRECTORY ${WORK_DIR})
# In a.rc an error and the note that its section is abandoned (line 3), none
# in b.rc, a warning in c.rc (line 4).
file(WRITE ${WORK_DIR}/a.rc "begin\nbegin message\nouput a.msg\nend message\nend\n")
file(WRITE ${WORK_DIR}/b.rc "begin\nbegin message\noutput b.msg\n1 \"b\"\nend message\nend\n")
file(WRITE ${WORK_DIR}/c.rc "begin\nbegin color\noutput c.col\n# velkcol 7 1\nend color\nend\n")
set(list_text "")
foreach(name a missing b c)
  if(EXISTS ${WORK_DIR}/${name}.rc)
    execute_process(COMMAND ${VELKC} --diagnostics=sarif --sarif-output=${name}.sarif ${name}.rc
      WORKING_DIRECTORY ${WORK_DIR} OUTPUT_QUIET ERROR_QUIET)
  endif()
  string(APPEND list_text "${WORK_DIR}/${name}.sarif\n")
endforeach()
file(WRITE ${WORK_DIR}/logs.txt "${list_text}")
_velkrc_merge_sarif_logs(${WORK_DIR}/logs.txt ${WORK_DIR}/all.sarif)

file(READ ${WORK_DIR}/all.sarif log)
string(JSON runs LENGTH "${log}" runs)
string(JSON results LENGTH "${log}" runs 0 results)
string(JSON invocations LENGTH "${log}" runs 0 invocations)
set(found)
set(index 0)
while(index LESS results)
  string(JSON uri GET "${log}" runs 0 results ${index} locations 0 physicalLocation
    artifactLocation uri)
  string(JSON line GET "${log}" runs 0 results ${index} locations 0 physicalLocation region
    startLine)
  list(APPEND found "${uri}:${line}")
  math(EXPR index "${index} + 1")
endwhile()
set(expected "a.rc:3;a.rc:3;c.rc:4")
if(NOT runs EQUAL 1 OR NOT invocations EQUAL 3 OR NOT "${found}" STREQUAL "${expected}")
  message(FATAL_ERROR "merged log: ${runs} runs, ${invocations} invocations, results [${found}], "
    "not 1, 3 and [${expected}]:\n${log}")
endif()
file(REMOVE_RECURSE ${WORK_DIR})
