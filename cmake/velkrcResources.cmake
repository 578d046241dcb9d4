# velkrc_add_resources(<target> SCRIPTS <script>... [OUTPUT_DIRECTORY <dir>]
#                      [WARNINGS_AS_ERRORS] [SARIF_OUTPUT <file>])
#
# Compiles resource scripts with velkc as part of the build. The outputs are
# named inside the scripts, so each script's outputs are learnt at configure
# time from `velkc --list-outputs`, and each script is a configure dependency:
# a script that renames an output reconfigures the build by itself.
#
# One custom command per script writes its outputs into OUTPUT_DIRECTORY
# (default: the current binary folder; a relative one is taken from there).
# <target> builds them: a custom target in the ALL build when it does not exist
# yet, else the existing target gains the dependency. The output paths are
# appended to <target>'s property VELKRC_RESOURCE_OUTPUTS, for install(FILES)
# or for copying next to the application.
#
# A script with an error fails the build with velkc's diagnostics and leaves
# the earlier outputs as they were; the next build tries it again. With
# WARNINGS_AS_ERRORS a script with warnings fails the build in the same way.
#
# With SARIF_OUTPUT, <file> (a relative one is taken from the current binary
# folder) holds the SARIF log of every script of <target> after each build,
# one run whose results are those of all the scripts: each script's velkc
# writes its own log (--sarif-output) beside its stamp, also when it fails,
# and then merges the logs of the target's scripts into <file>, one merge at a
# time. A script that is up to date keeps the log of its last run.
#
# Installed, velkc is the imported velkrc::velkc. When velkrc is part of the
# same build (add_subdirectory, FetchContent), velkrc::velkc is not built yet
# when the scripts are listed: a copy of velkc for listing only is built in a
# build folder of its own at configure time (once, then brought up to date at
# each configure), and the build itself compiles with velkrc::velkc.
include_guard(GLOBAL)

# The velkc program that lists outputs at configure time, into `out`.
function(_velkrc_listing_program out)
  if(NOT TARGET velkrc::velkc)
    message(FATAL_ERROR "velkrc_add_resources: there is no target velkrc::velkc")
  endif()
  get_target_property(imported velkrc::velkc IMPORTED)
  if(imported)
    get_target_property(program velkrc::velkc LOCATION)
    set(${out} "${program}" PARENT_SCOPE)
    return()
  endif()

  get_property(program GLOBAL PROPERTY _VELKRC_LISTING_PROGRAM)
  if(program)
    set(${out} "${program}" PARENT_SCOPE)
    return()
  endif()
  get_target_property(velkc velkrc::velkc ALIASED_TARGET)
  get_target_property(velkc_binary_dir ${velkc} BINARY_DIR)
  get_filename_component(source_dir "${CMAKE_CURRENT_FUNCTION_LIST_DIR}" DIRECTORY)
  set(build_dir "${velkc_binary_dir}/list-outputs")

  # A host program: no toolchain file, no flags of the enclosing build.
  set(configure_args -S "${source_dir}" -B "${build_dir}" -DCMAKE_BUILD_TYPE=Release
    -DVELKRC_BUILD_TESTS=OFF)
  get_property(multi_config GLOBAL PROPERTY GENERATOR_IS_MULTI_CONFIG)
  if(NOT multi_config)
    list(APPEND configure_args -G "${CMAKE_GENERATOR}")
    if(CMAKE_MAKE_PROGRAM)
      list(APPEND configure_args "-DCMAKE_MAKE_PROGRAM=${CMAKE_MAKE_PROGRAM}")
    endif()
  endif()
  if(NOT CMAKE_CROSSCOMPILING)
    list(APPEND configure_args "-DCMAKE_CXX_COMPILER=${CMAKE_CXX_COMPILER}")
  endif()
  if(NOT EXISTS "${build_dir}/CMakeCache.txt")
    message(STATUS "Building velkc to list the outputs of resource scripts")
    execute_process(COMMAND "${CMAKE_COMMAND}" ${configure_args}
      RESULT_VARIABLE status OUTPUT_VARIABLE log ERROR_VARIABLE log)
    if(NOT status EQUAL 0)
      file(REMOVE "${build_dir}/CMakeCache.txt")
      message(FATAL_ERROR "velkrc_add_resources: configuring velkc in ${build_dir} failed:\n${log}")
    endif()
  endif()
  # cmake --build honours CMAKE_BUILD_PARALLEL_LEVEL; without it, one job per core.
  set(parallel)
  if(NOT DEFINED ENV{CMAKE_BUILD_PARALLEL_LEVEL})
    cmake_host_system_information(RESULT cores QUERY NUMBER_OF_LOGICAL_CORES)
    set(parallel --parallel ${cores})
  endif()
  execute_process(COMMAND "${CMAKE_COMMAND}" --build "${build_dir}" --target velkc --config Release
    ${parallel} RESULT_VARIABLE status OUTPUT_VARIABLE log ERROR_VARIABLE log)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "velkrc_add_resources: building velkc in ${build_dir} failed:\n${log}")
  endif()
  foreach(candidate "${build_dir}/velkc${CMAKE_EXECUTABLE_SUFFIX}"
                    "${build_dir}/Release/velkc${CMAKE_EXECUTABLE_SUFFIX}")
    if(EXISTS "${candidate}")
      set(program "${candidate}")
      break()
    endif()
  endforeach()
  if(NOT program)
    message(FATAL_ERROR "velkrc_add_resources: no velkc program in ${build_dir}")
  endif()
  set_property(GLOBAL PROPERTY _VELKRC_LISTING_PROGRAM "${program}")
  set(${out} "${program}" PARENT_SCOPE)
endfunction()

# The outputs that `script` writes into `output_dir`, as velkc lists them, into
# `out`. A script that velkc cannot list (say it has errors) gives what was
# listed, possibly nothing: its custom command then runs at every build and
# reports the errors until the script is mended, which reconfigures.
function(_velkrc_list_outputs out program script output_dir)
  execute_process(COMMAND "${program}" --list-outputs -o "${output_dir}" "${script}"
    RESULT_VARIABLE status OUTPUT_VARIABLE listed ERROR_VARIABLE diagnostics)
  if(NOT status EQUAL 0 AND NOT status EQUAL 1)
    message(FATAL_ERROR "velkrc_add_resources: `${program} --list-outputs` failed (${status}):\n"
      "${diagnostics}")
  endif()
  if(status EQUAL 1)
    message(STATUS "velkrc: ${script} has errors; the build reports them")
  endif()
  string(REGEX REPLACE "\n$" "" listed "${listed}")
  if(listed MATCHES ";")
    message(FATAL_ERROR "velkrc_add_resources: ${script} names an output with a `;` in it; "
      "CMake cannot list such a name")
  endif()
  string(REPLACE "\n" ";" listed "${listed}")
  set(outputs)
  foreach(path IN LISTS listed)
    cmake_path(ABSOLUTE_PATH path BASE_DIRECTORY "${output_dir}" NORMALIZE)
    cmake_path(IS_PREFIX output_dir "${path}" NORMALIZE inside)
    if(NOT inside)
      # velkc keeps every output inside -o DIR: anything else is not a path.
      if(status EQUAL 0)
        message(FATAL_ERROR "velkrc_add_resources: `${program} --list-outputs` printed "
          "\"${path}\", which is not inside ${output_dir}")
      endif()
      continue()
    endif()
    list(APPEND outputs "${path}")
  endforeach()
  list(REMOVE_DUPLICATES outputs)
  set(${out} "${outputs}" PARENT_SCOPE)
endfunction()

# Merges the SARIF logs named in `list_file` that exist into `sarif`: the
# first log with the results and the invocations of the others behind its own.
function(_velkrc_merge_sarif_logs list_file sarif)
  file(STRINGS "${list_file}" logs)
  set(merged "")
  foreach(log IN LISTS logs)
    if(NOT EXISTS "${log}")
      continue()
    endif()
    file(READ "${log}" text)
    string(JSON ignored ERROR_VARIABLE broken TYPE "${text}" runs 0 results)
    if(broken)
      message(WARNING "velkrc_add_resources: ${log} is no SARIF log of velkc (${broken})")
      continue()
    endif()
    if(merged STREQUAL "")
      set(merged "${text}")
      continue()
    endif()
    foreach(member results invocations)
      string(JSON total LENGTH "${merged}" runs 0 ${member})
      string(JSON count LENGTH "${text}" runs 0 ${member})
      set(index 0)
      while(index LESS count)
        string(JSON item GET "${text}" runs 0 ${member} ${index})
        string(JSON merged SET "${merged}" runs 0 ${member} ${total} "${item}")
        math(EXPR index "${index} + 1")
        math(EXPR total "${total} + 1")
      endwhile()
    endforeach()
  endforeach()
  if(merged STREQUAL "")
    return()
  endif()
  string(RANDOM LENGTH 8 suffix)
  file(WRITE "${sarif}.${suffix}" "${merged}\n")
  file(RENAME "${sarif}.${suffix}" "${sarif}")
endfunction()

# In script mode: one script's velkc run with its log, then the merge. The
# build learns velkc's exit status from the status file, so that the merge
# runs whatever velkc found.
function(_velkrc_compile_with_sarif)
  set(warnings)
  if(VELKRC_SARIF_WARNINGS)
    set(warnings --warnings-as-errors)
  endif()
  execute_process(COMMAND "${VELKRC_SARIF_VELKC}" ${warnings} -o "${VELKRC_SARIF_OUTPUT_DIR}"
    "--sarif-output=${VELKRC_SARIF_LOG}" "${VELKRC_SARIF_SCRIPT}" RESULT_VARIABLE status)
  file(WRITE "${VELKRC_SARIF_LOG}.status" "${status}")
  get_filename_component(stamp_dir "${VELKRC_SARIF_LOG}" DIRECTORY)
  file(LOCK "${stamp_dir}/sarif.lock" GUARD FUNCTION TIMEOUT 600)
  _velkrc_merge_sarif_logs("${VELKRC_SARIF_LIST}" "${VELKRC_SARIF_FILE}")
endfunction()

function(velkrc_add_resources target)
  cmake_parse_arguments(PARSE_ARGV 1 arg "WARNINGS_AS_ERRORS" "OUTPUT_DIRECTORY;SARIF_OUTPUT"
    "SCRIPTS")
  if(arg_UNPARSED_ARGUMENTS)
    message(FATAL_ERROR "velkrc_add_resources: unknown arguments: ${arg_UNPARSED_ARGUMENTS}")
  endif()
  if(NOT arg_SCRIPTS)
    message(FATAL_ERROR "velkrc_add_resources: no SCRIPTS given for ${target}")
  endif()
  set(output_dir "${arg_OUTPUT_DIRECTORY}")
  if(NOT output_dir)
    set(output_dir "${CMAKE_CURRENT_BINARY_DIR}")
  endif()
  cmake_path(ABSOLUTE_PATH output_dir BASE_DIRECTORY "${CMAKE_CURRENT_BINARY_DIR}" NORMALIZE)
  string(REGEX REPLACE "(.)/$" "\\1" output_dir "${output_dir}") # "res/" gives "res"
  set(warnings)
  if(arg_WARNINGS_AS_ERRORS)
    set(warnings --warnings-as-errors)
  endif()

  if(TARGET ${target})
    get_target_property(aliased ${target} ALIASED_TARGET)
    if(aliased)
      set(target ${aliased})
    endif()
    get_target_property(imported ${target} IMPORTED)
    if(imported)
      message(FATAL_ERROR "velkrc_add_resources: ${target} is an imported target")
    endif()
    set(create_target FALSE)
  else()
    set(create_target TRUE)
  endif()

  _velkrc_listing_program(program)
  get_target_property(imported velkrc::velkc IMPORTED)
  if(imported)
    # A newer velkc installed over the old one may list other outputs.
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${program}")
  endif()

  set(stamp_dir "${CMAKE_CURRENT_BINARY_DIR}/CMakeFiles/${target}.velkrc")
  set(sarif "${arg_SARIF_OUTPUT}")
  if(sarif)
    cmake_path(ABSOLUTE_PATH sarif BASE_DIRECTORY "${CMAKE_CURRENT_BINARY_DIR}" NORMALIZE)
    get_property(earlier GLOBAL PROPERTY "_VELKRC_SARIF ${target}")
    if(earlier AND NOT earlier STREQUAL sarif)
      message(FATAL_ERROR "velkrc_add_resources: ${target} already collects its SARIF log in "
        "${earlier}")
    endif()
    set_property(GLOBAL PROPERTY "_VELKRC_SARIF ${target}" "${sarif}")
    file(WRITE "${stamp_dir}/passed.status" "0")
  endif()
  set(all_outputs)
  set(all_stamps)
  foreach(script IN LISTS arg_SCRIPTS)
    cmake_path(ABSOLUTE_PATH script BASE_DIRECTORY "${CMAKE_CURRENT_SOURCE_DIR}" NORMALIZE)
    if(NOT EXISTS "${script}" OR IS_DIRECTORY "${script}")
      message(FATAL_ERROR "velkrc_add_resources: no resource script ${script}")
    endif()
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${script}")
    _velkrc_list_outputs(outputs "${program}" "${script}" "${output_dir}")
    foreach(output IN LISTS outputs)
      get_property(writer GLOBAL PROPERTY "_VELKRC_WRITER ${output}")
      if(writer)
        message(FATAL_ERROR "velkrc_add_resources: ${output} is written by both ${writer} and ${script}")
      endif()
      set_property(GLOBAL PROPERTY "_VELKRC_WRITER ${output}" "${script}")
    endforeach()

    # The stamp is touched only after velkc succeeded: a failed run leaves it
    # old, so the next build runs the script again, whatever velkc did to the
    # outputs (they stay untouched on errors; warnings may have been written).
    cmake_path(GET script FILENAME name)
    string(MD5 hash "${script}")
    string(SUBSTRING "${hash}" 0 8 hash)
    set(stamp "${stamp_dir}/${name}-${hash}.stamp")
    file(RELATIVE_PATH shown "${CMAKE_SOURCE_DIR}" "${script}")
    if(shown MATCHES "^\\.\\./")
      set(shown "${script}")
    endif()
    set(compile COMMAND velkrc::velkc ${warnings} -o "${output_dir}" "${script}")
    if(sarif)
      set(log "${stamp_dir}/${name}-${hash}.sarif")
      set_property(GLOBAL APPEND PROPERTY "_VELKRC_SARIF_LOGS ${target}" "${log}")
      set(compile
        COMMAND "${CMAKE_COMMAND}" "-DVELKRC_SARIF_VELKC=$<TARGET_FILE:velkrc::velkc>"
          "-DVELKRC_SARIF_SCRIPT=${script}" "-DVELKRC_SARIF_OUTPUT_DIR=${output_dir}"
          "-DVELKRC_SARIF_WARNINGS=${arg_WARNINGS_AS_ERRORS}" "-DVELKRC_SARIF_LOG=${log}"
          "-DVELKRC_SARIF_LIST=${stamp_dir}/sarif-logs.txt" "-DVELKRC_SARIF_FILE=${sarif}"
          -P "${CMAKE_CURRENT_FUNCTION_LIST_FILE}"
        COMMAND "${CMAKE_COMMAND}" -E compare_files "${log}.status" "${stamp_dir}/passed.status")
    endif()
    add_custom_command(OUTPUT "${stamp}" ${outputs}
      COMMAND "${CMAKE_COMMAND}" -E make_directory "${output_dir}" "${stamp_dir}"
      ${compile}
      COMMAND "${CMAKE_COMMAND}" -E touch "${stamp}"
      DEPENDS "${script}" velkrc::velkc
      COMMENT "Compiling resource script ${shown}"
      VERBATIM)
    list(APPEND all_outputs ${outputs})
    list(APPEND all_stamps "${stamp}")
  endforeach()

  if(create_target)
    add_custom_target(${target} ALL DEPENDS ${all_stamps} ${all_outputs})
  else()
    get_target_property(calls ${target} _VELKRC_CALLS)
    if(NOT calls)
      set(calls 0)
    endif()
    math(EXPR calls "${calls} + 1")
    set_target_properties(${target} PROPERTIES _VELKRC_CALLS ${calls})
    set(helper ${target}_velkrc_${calls})
    add_custom_target(${helper} DEPENDS ${all_stamps} ${all_outputs})
    add_dependencies(${target} ${helper})
  endif()
  set_property(TARGET ${target} APPEND PROPERTY VELKRC_RESOURCE_OUTPUTS ${all_outputs})
  if(sarif)
    get_property(logs GLOBAL PROPERTY "_VELKRC_SARIF_LOGS ${target}")
    list(JOIN logs "\n" logs)
    file(WRITE "${stamp_dir}/sarif-logs.txt" "${logs}\n")
  endif()
endfunction()

if(CMAKE_SCRIPT_MODE_FILE AND DEFINED VELKRC_SARIF_LOG)
  _velkrc_compile_with_sarif()
endif()
