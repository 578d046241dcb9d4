# Checks the installed files in a prefix the build was installed into, builds
# a one-file application against the installed package, and has it read a
# message file that the installed velkrc compiled. Run with -DPREFIX=
# -DWORK_DIR= -DCONSUMER_DIR= -DCXX= and optionally -DSANITIZE_FLAGS=.
cmake_minimum_required(VERSION 3.25)

function(run_step)
  execute_process(COMMAND ${ARGV} RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "failed (${status}): ${ARGV}\n${out}\n${err}")
  endif()
  set(step_output "${out}" PARENT_SCOPE)
endfunction()

set(prefix ${PREFIX})
file(REMOVE_RECURSE ${WORK_DIR})
file(MAKE_DIRECTORY ${WORK_DIR})

foreach(path bin/velkrc bin/velkdump bin/velkfmt share/man/man1/velkrc.1 share/man/man1/velkdump.1
             share/man/man1/velkfmt.1
             include/velkrc/resource/resource.h include/velkrc/resource/message_file.h)
  if(NOT EXISTS ${prefix}/${path})
    message(FATAL_ERROR "not installed: ${path}")
  endif()
endforeach()

run_step(${CMAKE_COMMAND} -S ${CONSUMER_DIR} -B ${WORK_DIR}/consumer -DCMAKE_BUILD_TYPE=Debug
         -DCMAKE_PREFIX_PATH=${prefix} -DCMAKE_CXX_COMPILER=${CXX}
         "-DCMAKE_CXX_FLAGS=${SANITIZE_FLAGS}" "-DCMAKE_EXE_LINKER_FLAGS=${SANITIZE_FLAGS}")
run_step(${CMAKE_COMMAND} --build ${WORK_DIR}/consumer)

file(WRITE ${WORK_DIR}/app.rc "begin\nbegin message\noutput app.msg\n1 \"Hello from app.msg\"\nend message\nend\n")
execute_process(COMMAND ${prefix}/bin/velkrc -c app.rc WORKING_DIRECTORY ${WORK_DIR})
run_step(${WORK_DIR}/consumer/show_message ${WORK_DIR}/app.msg 1)
if(NOT step_output STREQUAL "Hello from app.msg\n")
  message(FATAL_ERROR "show_message printed [${step_output}]")
endif()
file(REMOVE_RECURSE ${WORK_DIR})
