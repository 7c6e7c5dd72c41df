# Compiles `#include "HEADER"` with the include directories listed in
# INCLUDES, one a line, and fails unless the header is found exactly when
# REACHABLE says so. Any other compile error fails too, so that a broken
# case cannot pass as a header not found.
file(STRINGS ${INCLUDES} directories)
set(flags "")
foreach(directory IN LISTS directories)
  list(APPEND flags -I${directory})
endforeach()
file(MAKE_DIRECTORY ${WORK})
file(WRITE ${WORK}/probe.cpp "#include \"${HEADER}\"\n")
execute_process(COMMAND ${COMPILER} -std=c++20 -fsyntax-only ${flags} ${WORK}/probe.cpp
                RESULT_VARIABLE result ERROR_VARIABLE errors OUTPUT_QUIET)
# GCC's words, then clang's.
string(FIND "${errors}" "${HEADER}: No such file" missing)
if(missing EQUAL -1)
  string(FIND "${errors}" "'${HEADER}' file not found" missing)
endif()
if(REACHABLE)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "${HEADER} should compile here:\n${errors}")
  endif()
elseif(result EQUAL 0)
  message(FATAL_ERROR "${HEADER} is reachable")
elseif(missing EQUAL -1)
  message(FATAL_ERROR "${HEADER} failed otherwise than not found:\n${errors}")
endif()
