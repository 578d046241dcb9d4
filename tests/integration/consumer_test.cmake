# Builds the consumer application in tests/integration/consumer in a fresh
# folder and takes its resource scripts through a user's day: first build,
# build with nothing to do, one script touched, a script with an error (twice),
# the error mended, a warning under WARNINGS_AS_ERRORS, an output renamed.
#
#   cmake -DMODE=installed|subdirectory|make -DWORK_DIR=... -DCONSUMER_DIR=...
#         -DCXX=... [-DSANITIZE_FLAGS=...]
#         installed:    -DGENERATOR=... -DPREFIX=<where velkrc is installed>
#         subdirectory: -DGENERATOR=... -DSOURCE_DIR=<velkrc sources>
#         make:         -DPREFIX=<where velkrc is installed> -DMAKEFILE=...
#         -P consumer_test.cmake
#
# Under make the consumer is built by the README's Makefile, which uses the
# installed velkc and the pkg-config file.
cmake_minimum_required(VERSION 3.25)

set(ENV{CMAKE_BUILD_PARALLEL_LEVEL} 3)

function(fail)
  string(JOIN "" text ${ARGV})
  message(FATAL_ERROR "[${MODE} ${GENERATOR}] ${text}")
endfunction()

function(run_step)
  execute_process(COMMAND ${ARGV} RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE out)
  if(NOT status EQUAL 0)
    fail("failed (${status}): ${ARGV}\n${out}")
  endif()
  set(step_output "${out}" PARENT_SCOPE)
endfunction()

# build(<pass|fail> <what>): builds the consumer; the log lands in build_log.
function(build expect what)
  execute_process(COMMAND ${build_command} WORKING_DIRECTORY ${build}
    RESULT_VARIABLE status OUTPUT_VARIABLE log ERROR_VARIABLE log)
  if(expect STREQUAL "pass" AND NOT status EQUAL 0)
    fail("${what}: the build failed:\n${log}")
  elseif(expect STREQUAL "fail" AND status EQUAL 0)
    fail("${what}: the build passed:\n${log}")
  endif()
  set(build_log "${log}" PARENT_SCOPE)
endfunction()

function(expect_in_log what text)
  string(FIND "${build_log}" "${text}" at)
  if(at EQUAL -1)
    fail("${what}: no \"${text}\" in the build log:\n${build_log}")
  endif()
endfunction()

function(expect_not_in_log what text)
  string(FIND "${build_log}" "${text}" at)
  if(NOT at EQUAL -1)
    fail("${what}: \"${text}\" in the build log:\n${build_log}")
  endif()
endfunction()

# Which scripts the last build compiled, exactly.
function(expect_compiled what)
  foreach(script greeter.rc colors.rc)
    if(script IN_LIST ARGN)
      expect_in_log("${what}" "${compiling}${script}")
    else()
      expect_not_in_log("${what}" "${compiling}${script}")
    endif()
  endforeach()
endfunction()

# Every named output is byte for byte what `velkrc -c` writes for the scripts
# as they stand now.
function(expect_outputs_as_velkrc what)
  set(ref ${WORK_DIR}/reference)
  file(REMOVE_RECURSE ${ref})
  file(MAKE_DIRECTORY ${ref})
  foreach(script greeter.rc colors.rc)
    run_step(${velkrc} -c ${src}/${script} WORKING_DIRECTORY ${ref})
  endforeach()
  foreach(name ${ARGN})
    if(NOT EXISTS ${build}/res/${name})
      fail("${what}: res/${name} was not written")
    endif()
    execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${build}/res/${name} ${ref}/${name}
      RESULT_VARIABLE differ)
    if(differ)
      fail("${what}: res/${name} differs from what velkrc -c writes")
    endif()
  endforeach()
endfunction()

# The results of greeter.sarif, the target's SARIF log, as "RULE LINE:COLUMN"
# each, match ARGN in order.
function(expect_sarif what)
  if(MODE STREQUAL "make")
    return()
  endif()
  if(NOT EXISTS ${build}/greeter.sarif)
    fail("${what}: greeter.sarif was not written")
  endif()
  file(READ ${build}/greeter.sarif log)
  string(JSON count ERROR_VARIABLE broken LENGTH "${log}" runs 0 results)
  if(broken)
    fail("${what}: greeter.sarif: ${broken}")
  endif()
  set(found)
  set(index 0)
  while(index LESS count)
    string(JSON rule GET "${log}" runs 0 results ${index} ruleId)
    string(JSON line GET "${log}" runs 0 results ${index} locations 0 physicalLocation region
      startLine)
    string(JSON column GET "${log}" runs 0 results ${index} locations 0 physicalLocation region
      startColumn)
    list(APPEND found "${rule} ${line}:${column}")
    math(EXPR index "${index} + 1")
  endwhile()
  if(NOT "${found}" STREQUAL "${ARGN}")
    fail("${what}: greeter.sarif holds [${found}], not [${ARGN}]")
  endif()
endfunction()

function(expect_file_hex what path hex)
  file(READ ${path} bytes HEX)
  if(NOT bytes STREQUAL hex)
    fail("${what}: ${path} holds ${bytes}, not ${hex}")
  endif()
endfunction()

function(save_outputs)
  foreach(name ${ARGN})
    file(READ ${build}/res/${name} bytes HEX)
    set(saved_${name} "${bytes}" PARENT_SCOPE)
  endforeach()
endfunction()

function(expect_outputs_saved what)
  foreach(name ${ARGN})
    expect_file_hex("${what}" ${build}/res/${name} "${saved_${name}}")
  endforeach()
endfunction()

file(REMOVE_RECURSE ${WORK_DIR})
file(MAKE_DIRECTORY ${WORK_DIR})
set(src ${WORK_DIR}/src)
set(build ${WORK_DIR}/build)
file(COPY ${CONSUMER_DIR}/ DESTINATION ${src})
file(READ ${src}/greeter.rc greeter_script)
file(READ ${src}/colors.rc colors_script)

set(configure_args -S ${src} -B ${build} -G ${GENERATOR} -DCMAKE_BUILD_TYPE=Debug
  -DCMAKE_CXX_COMPILER=${CXX} -DCMAKE_INSTALL_PREFIX=${WORK_DIR}/app)
set(build_command ${CMAKE_COMMAND} --build ${build})
set(compiling "Compiling resource script ")
set(prefix ${PREFIX})
if(MODE STREQUAL "subdirectory")
  set(velkrc ${build}/velkrc/velkrc)
  # velkrc's tests are off inside another build: GoogleTest is not looked for.
  # Without nlohmann-json the build leaves out velkls, and needs only a compiler.
  list(APPEND configure_args -DGREETER_VELKRC_SOURCES=${SOURCE_DIR}
    -DCMAKE_DISABLE_FIND_PACKAGE_GTest=ON -DCMAKE_DISABLE_FIND_PACKAGE_nlohmann_json=ON)
else()
  set(velkrc ${prefix}/bin/velkrc)
  list(APPEND configure_args -DCMAKE_PREFIX_PATH=${prefix}
    "-DCMAKE_CXX_FLAGS=${SANITIZE_FLAGS}" "-DCMAKE_EXE_LINKER_FLAGS=${SANITIZE_FLAGS}")
endif()
if(MODE STREQUAL "make")
  set(build ${src})
  file(COPY ${MAKEFILE} DESTINATION ${src})
  set(ENV{PKG_CONFIG_PATH} ${prefix}/lib/pkgconfig)
  set(ENV{CXXFLAGS} "-O2 ${SANITIZE_FLAGS}")
  set(ENV{LDFLAGS} "${SANITIZE_FLAGS}")
  set(build_command make VELKC=${prefix}/bin/velkc)
  set(compiling "-o res ")
else()
  run_step(${CMAKE_COMMAND} ${configure_args})
endif()

set(outputs greeter.msg greeter.mnu colors.col)
build(pass "first build")
expect_compiled("first build" greeter.rc colors.rc)
expect_sarif("first build")
if(MODE STREQUAL "installed")
  # The log names the README installed beside the velkc that wrote it.
  file(READ ${build}/greeter.sarif log)
  string(JSON uri GET "${log}" runs 0 tool driver informationUri)
  if(NOT uri STREQUAL "file://${prefix}/share/doc/velkrc/README.md"
     OR NOT EXISTS ${prefix}/share/doc/velkrc/README.md)
    fail("greeter.sarif names ${uri} as velkc's documentation")
  endif()
endif()
expect_outputs_as_velkrc("first build" ${outputs})
# Header 100, kind 3, one color, one velkcol; color 1 rgb 200 100 50; velkcol 7 1.
expect_file_hex("first build" ${build}/res/colors.col
  "640003000100010001000200c8006400320007000100")
run_step(${build}/greeter ${build}/res/greeter.msg)
if(NOT step_output STREQUAL "Hello from greeter\n")
  fail("greeter printed [${step_output}]")
endif()

build(pass "second build")
expect_compiled("second build")
expect_not_in_log("second build" "Linking")
expect_not_in_log("second build" "greeter.cpp")
if(GENERATOR STREQUAL "Ninja")
  expect_in_log("second build" "ninja: no work to do.")
endif()

file(TOUCH ${src}/colors.rc)
build(pass "colors.rc touched")
expect_compiled("colors.rc touched" colors.rc)
expect_outputs_as_velkrc("colors.rc touched" ${outputs})

# A word other than `message` behind the section's `end`, at line 7 column 5.
save_outputs(${outputs})
string(REPLACE "end message" "end mesage" broken "${greeter_script}")
string(REPLACE "Hello from greeter" "Hello, broken" broken "${broken}")
file(WRITE ${src}/greeter.rc "${broken}")
foreach(attempt "a script with an error" "the same error, built again")
  build(fail "${attempt}")
  expect_in_log("${attempt}" "greeter.rc:7:5: error: ")
  expect_outputs_saved("${attempt}" ${outputs})
  # 'end' is followed by 'mesage', one letter off the 'message' expected there.
  expect_sarif("${attempt}" "MISSPELLED_KEYWORD 7:5")
endforeach()

string(REPLACE "Hello from greeter" "Hello again" mended "${greeter_script}")
file(WRITE ${src}/greeter.rc "${mended}")
build(pass "the error mended")
expect_compiled("the error mended" greeter.rc)
expect_sarif("the error mended")
expect_outputs_as_velkrc("the error mended" ${outputs})

# A character that starts no symbol is a warning: here at line 5 column 13.
string(REPLACE "velkcol 7 1" "velkcol 7 1 @" warned "${colors_script}")
file(WRITE ${src}/colors.rc "${warned}")
if(MODE STREQUAL "make")
  list(APPEND build_command VELKCFLAGS=--warnings-as-errors)
endif()
foreach(attempt "a warning under WARNINGS_AS_ERRORS" "the same warning, built again")
  build(fail "${attempt}")
  expect_in_log("${attempt}" "colors.rc:5:13: warning: ")
endforeach()
file(WRITE ${src}/colors.rc "${colors_script}")
build(pass "the warning removed")
expect_outputs_as_velkrc("the warning removed" ${outputs})

# Renaming an output inside the script reconfigures by itself.
string(REPLACE "output greeter.msg" "output hello.msg" renamed "${mended}")
file(WRITE ${src}/greeter.rc "${renamed}")
build(pass "an output renamed")
expect_compiled("an output renamed" greeter.rc)
expect_outputs_as_velkrc("an output renamed" hello.msg greeter.mnu colors.col)
# The build knows the new name: a lost hello.msg is written again.
file(REMOVE ${build}/res/hello.msg)
build(pass "the renamed output removed")
expect_compiled("the renamed output removed" greeter.rc)
expect_outputs_as_velkrc("the renamed output removed" hello.msg)
if(MODE STREQUAL "make")
  run_step(make install prefix=${WORK_DIR}/app VELKC=${prefix}/bin/velkc WORKING_DIRECTORY ${src})
else()
  # The target property lists the outputs as they are now.
  run_step(${CMAKE_COMMAND} --install ${build})
endif()
file(GLOB installed RELATIVE ${WORK_DIR}/app/share/greeter ${WORK_DIR}/app/share/greeter/*)
list(SORT installed)
if(NOT installed STREQUAL "colors.col;greeter.mnu;hello.msg")
  string(JOIN ", " installed ${installed})
  fail("installed resources: ${installed}")
endif()
if(MODE STREQUAL "subdirectory")
  # velkrc inside the application's build gives velkc and the loader, and
  # nothing of its own to install: no velkdump, velkls or example.
  foreach(extra velkdump velkls examples/read_messages)
    if(EXISTS ${build}/velkrc/${extra})
      fail("velkrc built ${extra} inside the application's build")
    endif()
  endforeach()
  file(GLOB_RECURSE everything RELATIVE ${WORK_DIR}/app ${WORK_DIR}/app/*)
  list(SORT everything)
  if(NOT everything STREQUAL "bin/greeter;share/greeter/colors.col;share/greeter/greeter.mnu;share/greeter/hello.msg")
    string(JOIN ", " everything ${everything})
    fail("the application's install holds: ${everything}")
  endif()
endif()
file(REMOVE_RECURSE ${WORK_DIR})
