# The README shows the consumer's CMakeLists.txt and Makefile whole: each file
# must stand in it exactly, in a fenced block of its own.
# Run with -DREADME= -DCMAKELISTS= -DMAKEFILE=.
cmake_minimum_required(VERSION 3.25)
file(READ ${README} readme)
foreach(pair "cmake;${CMAKELISTS}" "make;${MAKEFILE}")
  list(GET pair 0 fence)
  list(GET pair 1 path)
  file(READ ${path} text)
  string(FIND "${readme}" "```${fence}\n${text}```\n" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "README.md does not show ${path} as it stands")
  endif()
endforeach()
