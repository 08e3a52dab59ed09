# One fuzz target's run in the tests: every seed input, then a short bounded
# run of new inputs (the fuzzing program FUZZER running TARGET, with OPTIONS
# ';'-separated as "^^"), from an empty directory for the inputs it finds, so
# that runs do not pile up.
file(REMOVE_RECURSE ${WORK}/ctest)
file(MAKE_DIRECTORY ${WORK}/ctest)
set(ENV{CAMUI_FUZZ_TARGET} ${TARGET})
string(REPLACE "^^" ";" options "${OPTIONS}")
execute_process(COMMAND ${FUZZER} ${options} ${WORK}/ctest ${CORPUS} WORKING_DIRECTORY ${WORK} RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "the fuzz target failed (${result}); the input it kept is in ${WORK}")
endif()
