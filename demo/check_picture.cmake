# Runs the demo host once (check_run.cmake), then checks the SVG picture it
# wrote: PICTURE names the file, PICTURE_EXPECT the texts it must hold.
#   cmake ... -DPICTURE=<file> -DPICTURE_EXPECT=<texts separated by ^^> -P check_picture.cmake
file(REMOVE "${PICTURE}")
include(${CMAKE_CURRENT_LIST_DIR}/check_run.cmake)
if(NOT EXISTS "${PICTURE}")
  message(FATAL_ERROR "the demo wrote no picture ${PICTURE}")
endif()
file(READ "${PICTURE}" svg)
string(REPLACE "^^" ";" wanted "${PICTURE_EXPECT}")
foreach(text IN LISTS wanted)
  string(FIND "${svg}" "${text}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "the picture ${PICTURE} does not hold: ${text}")
  endif()
endforeach()
