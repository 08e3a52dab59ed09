# Makes every test's own directories afresh (test_directories.cmake):
#   cmake -DROOT=<build>/test_dirs -DTESTS=<file naming one test a line> -P fresh_test_directories.cmake
# What a failed run left (even a directory it made unwritable) goes first.
if(EXISTS "${ROOT}")
  execute_process(COMMAND chmod -R u+rwX "${ROOT}")
  file(REMOVE_RECURSE "${ROOT}")
endif()
file(STRINGS "${TESTS}" tests)
set(directories)
foreach(test IN LISTS tests)
  list(APPEND directories "${ROOT}/${test}/tmp" "${ROOT}/${test}/home")
endforeach()
file(MAKE_DIRECTORY ${directories})
