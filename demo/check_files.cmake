# Compares files after a demo run: FILES holds pairs WORK:EXPECTED separated
# by "^^"; the first pair whose files differ fails the check.
string(REPLACE "^^" ";" pairs "${FILES}")
foreach(pair ${pairs})
  string(REPLACE ":" ";" files "${pair}")
  list(GET files 0 work)
  list(GET files 1 expected)
  execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${work} ${expected} RESULT_VARIABLE differ)
  if(differ)
    message(FATAL_ERROR "${work} differs from ${expected}")
  endif()
endforeach()
