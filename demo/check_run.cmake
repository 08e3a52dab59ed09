# Runs the demo host once and checks what it did, for the demo's tests:
#   cmake -DDEMO=<program> -DARGS=<arguments> -DEXIT=<exit code>
#         -DEXPECT=<texts> -DREJECT=<texts> [-DREGISTRY_DIR=<directory> [-DCLEAN_REGISTRY=ON]]
#         -P check_run.cmake
# ARGS, EXPECT and REJECT separate their items with "^^". The texts of EXPECT
# must appear in the output (stdout and stderr together) in the order given;
# none of REJECT may appear. Texts are matched literally.
# The user's registry is kept in REGISTRY_DIR, emptied first with
# CLEAN_REGISTRY; without REGISTRY_DIR it lives in memory only, whatever the
# environment says. The input is empty: a run never waits for a terminal.
if(REGISTRY_DIR)
  if(CLEAN_REGISTRY)
    file(REMOVE_RECURSE "${REGISTRY_DIR}")
  endif()
  file(MAKE_DIRECTORY "${REGISTRY_DIR}")
  set(ENV{CAMHOST_REGISTRY_DIR} "${REGISTRY_DIR}")
else()
  unset(ENV{CAMHOST_REGISTRY_DIR})
endif()
string(REPLACE "^^" ";" args "${ARGS}")
execute_process(COMMAND ${DEMO} ${args} INPUT_FILE /dev/null RESULT_VARIABLE code OUTPUT_VARIABLE out
                ERROR_VARIABLE out)
message("${out}")
if(NOT "${code}" STREQUAL "${EXIT}")
  message(FATAL_ERROR "camui_demo exited with ${code}, not ${EXIT}")
endif()
string(REPLACE "^^" ";" expected "${EXPECT}")
set(rest "${out}")
foreach(text IN LISTS expected)
  string(FIND "${rest}" "${text}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "missing (in this order) from the output: ${text}")
  endif()
  string(LENGTH "${text}" length)
  math(EXPR after "${at} + ${length}")
  string(SUBSTRING "${rest}" ${after} -1 rest)
endforeach()
string(REPLACE "^^" ";" rejected "${REJECT}")
foreach(text IN LISTS rejected)
  string(FIND "${out}" "${text}" at)
  if(NOT at EQUAL -1)
    message(FATAL_ERROR "the output holds what it must not: ${text}")
  endif()
endforeach()
