# Runs the demo host once and checks what it did, for the demo's tests:
#   cmake -DDEMO=<program> -DARGS=<arguments> -DEXIT=<exit code>
#         -DEXPECT=<texts> -DREJECT=<texts> [-DREGISTRY_DIR=<directory> [-DCLEAN_REGISTRY=ON]]
#         [-DSAME=<step>] [-DLEFTOVER=<file name> -DLEFTOVER_IN=<temporary directory>]
#         [-DPICTURES=<pictures> -DPICTURE_CHECK=<program>] -P check_run.cmake
# ARGS, EXPECT and REJECT separate their items with "^^". The texts of EXPECT
# must appear in the output (stdout and stderr together) in the order given;
# none of REJECT may appear. Texts are matched literally.
# The user's registry is kept in REGISTRY_DIR, emptied first with
# CLEAN_REGISTRY; without REGISTRY_DIR it lives in memory only, whatever the
# environment says. The input is empty: a run never waits for a terminal.
# SAME names a step (such as "> views") whose first and last output must be
# the same text: what the steps between them did changed nothing it shows.
# LEFTOVER names a copy of the active CLSF planted in the CAM temporary
# directory under LEFTOVER_IN for the run, as an earlier postprocess run
# leaves one, and taken back right after it (leftover_copy.cmake).
# PICTURES names the pictures the run writes, separated by "^^", each
# "FILE|RULE|RULE...": they are removed before the run, and after it each is
# checked by the picture check PICTURE_CHECK with its rules.
string(REPLACE "^^" ";" pictures "${PICTURES}")
foreach(picture IN LISTS pictures)
  string(REPLACE "|" ";" rules "${picture}")
  list(GET rules 0 picture_file)
  file(REMOVE "${picture_file}")
endforeach()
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
if(LEFTOVER)
  include(${CMAKE_CURRENT_LIST_DIR}/leftover_copy.cmake)
  camui_plant_leftover("${LEFTOVER_IN}" "${LEFTOVER}" planted)
endif()
execute_process(COMMAND ${DEMO} ${args} INPUT_FILE /dev/null RESULT_VARIABLE code OUTPUT_VARIABLE out
                ERROR_VARIABLE out)
if(LEFTOVER)
  camui_remove_leftover("${LEFTOVER_IN}" "${LEFTOVER}" "${planted}")
endif()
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
# Whatever a session leaves alive when it ends (a pool, a window) the host
# reports, in every build: no run may leave any.
list(APPEND rejected "host leak report: ")
foreach(text IN LISTS rejected)
  string(FIND "${out}" "${text}" at)
  if(NOT at EQUAL -1)
    message(FATAL_ERROR "the output holds what it must not: ${text}")
  endif()
endforeach()
if(SAME)
  # The output of one run of the step: from its echo up to the next step's.
  function(step_output text out_var)
    string(LENGTH "${SAME}" echo_length)
    string(SUBSTRING "${text}" ${echo_length} -1 after_echo)
    string(FIND "${after_echo}" "\n> " next)
    if(next EQUAL -1)
      set(${out_var} "${after_echo}" PARENT_SCOPE)
    else()
      string(SUBSTRING "${after_echo}" 0 ${next} block)
      set(${out_var} "${block}" PARENT_SCOPE)
    endif()
  endfunction()
  string(FIND "${out}" "${SAME}\n" first)
  string(FIND "${out}" "${SAME}\n" last REVERSE)
  if(first EQUAL -1 OR first EQUAL last)
    message(FATAL_ERROR "the step ${SAME} does not run twice")
  endif()
  string(SUBSTRING "${out}" ${first} -1 from_first)
  string(SUBSTRING "${out}" ${last} -1 from_last)
  step_output("${from_first}" before)
  step_output("${from_last}" after)
  if(NOT before STREQUAL after)
    message(FATAL_ERROR "the step ${SAME} showed something else the last time:\n${before}\n---\n${after}")
  endif()
endif()
foreach(picture IN LISTS pictures)
  string(REPLACE "|" ";" rules "${picture}")
  list(POP_FRONT rules picture_file)
  if(NOT EXISTS "${picture_file}")
    message(FATAL_ERROR "the demo wrote no picture ${picture_file}")
  endif()
  execute_process(COMMAND ${PICTURE_CHECK} ${picture_file} ${rules} RESULT_VARIABLE code OUTPUT_VARIABLE report
                  ERROR_VARIABLE report)
  if(NOT code EQUAL 0)
    message(FATAL_ERROR "the picture ${picture_file} does not hold what it must:\n${report}")
  endif()
endforeach()
