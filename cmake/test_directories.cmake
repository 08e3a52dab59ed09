# Every ctest runs in directories of its own under the build tree
# (test_dirs/<test>/tmp and test_dirs/<test>/home): TMPDIR and ZQII_TMP_DIR
# name its tmp (so the host's temporary directory, the CAM temporary
# directory <tmp>/cam-<user> and the CL converter's copies are the test's
# own), ZQII_CAM_AUXILIARY_DIR its tmp too (the environment file a
# postprocess leaves for the postprocessor it starts is the test's own, never
# another test's of the same moment), HOME its home, and CAMHOST_REGISTRY_DIR
# is empty (the user's registry in memory) unless the test names its own. Nothing a test does reads or
# leaves files in the user's temporary or home directory, and no test sees
# what another left. The setup test test_directories empties them all before
# the tests run; every test requires it, so `ctest -R` runs it too.
#
# A directory that adds tests calls camui_own_test_directories() once: at its
# end every test it added, however, gets its directories (its own setting of
# one of these variables is kept).

set(CAMUI_TEST_DIRECTORIES ${CMAKE_BINARY_DIR}/test_dirs)

# camui_test_directory(<test> <var>): the directory of the test's own
# directories, for a test that prepares what another finds there.
function(camui_test_directory test var)
  set(${var} ${CAMUI_TEST_DIRECTORIES}/${test} PARENT_SCOPE)
endfunction()

function(camui_own_test_directories)
  cmake_language(DEFER CALL camui_give_tests_directories)
endfunction()

function(camui_give_tests_directories)
  get_property(tests DIRECTORY PROPERTY TESTS)
  foreach(test IN LISTS tests)
    camui_test_directory(${test} dir)
    get_test_property(${test} ENVIRONMENT environment)
    foreach(setting TMPDIR=${dir}/tmp ZQII_TMP_DIR=${dir}/tmp ZQII_CAM_AUXILIARY_DIR=${dir}/tmp HOME=${dir}/home
                    CAMHOST_REGISTRY_DIR=)
      string(REGEX MATCH "^[A-Z_]+=" name "${setting}")
      if(NOT "${environment}" MATCHES "(^|;)${name}")
        set_property(TEST ${test} APPEND PROPERTY ENVIRONMENT "${setting}")
      endif()
    endforeach()
    set_property(TEST ${test} APPEND PROPERTY FIXTURES_REQUIRED camui_test_directories)
    set_property(GLOBAL APPEND PROPERTY CAMUI_TESTS_WITH_DIRECTORIES ${test})
  endforeach()
endfunction()

# At the end of the top directory, when every directory has given its tests
# theirs: the list of them, and the test that makes them afresh.
function(camui_test_directories_setup)
  get_property(tests GLOBAL PROPERTY CAMUI_TESTS_WITH_DIRECTORIES)
  if(NOT tests)
    return()
  endif()
  list(JOIN tests "\n" names)
  file(CONFIGURE OUTPUT ${CMAKE_BINARY_DIR}/test_dirs.txt CONTENT "${names}\n")
  add_test(NAME test_directories
           COMMAND ${CMAKE_COMMAND} -DROOT=${CAMUI_TEST_DIRECTORIES} -DTESTS=${CMAKE_BINARY_DIR}/test_dirs.txt
                   -P ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/fresh_test_directories.cmake)
  set_tests_properties(test_directories PROPERTIES FIXTURES_SETUP camui_test_directories)
endfunction()
cmake_language(DEFER DIRECTORY ${CMAKE_SOURCE_DIR} CALL camui_test_directories_setup)
