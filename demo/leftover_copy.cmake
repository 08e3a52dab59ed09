# A copy of the active CLSF left in a CAM temporary directory
# (<temporary directory>/cam-<user>), as an earlier postprocess run of the
# user leaves one (check_run.cmake plants one around a run for LEFTOVER).
# The user is named as the host names the login: USER, LOGNAME, the account.

function(camui_cam_temp_directory base out_var)
  set(user "$ENV{USER}")
  if(user STREQUAL "")
    set(user "$ENV{LOGNAME}")
  endif()
  if(user STREQUAL "")
    execute_process(COMMAND id -un OUTPUT_VARIABLE user OUTPUT_STRIP_TRAILING_WHITESPACE)
  endif()
  if(user STREQUAL "")
    set(user user)
  endif()
  set(${out_var} "${base}/cam-${user}" PARENT_SCOPE)
endfunction()

# Plants the copy <name> in the CAM temporary directory under <base>, making
# the directory (owner only) when there is none. A directory there that is
# not the user's own, or is a link, is left alone, and so is a copy already
# there. <planted_var> names what was planted (file, directory) for
# camui_remove_leftover.
function(camui_plant_leftover base name planted_var)
  camui_cam_temp_directory("${base}" directory)
  set(planted)
  if(EXISTS "${directory}" OR IS_SYMLINK "${directory}")
    execute_process(COMMAND sh -c "test -d \"$1\" && ! test -L \"$1\" && test -O \"$1\"" sh "${directory}"
                    RESULT_VARIABLE not_own)
    if(not_own)
      message("leftover: ${directory} is not the user's own directory; nothing planted")
      set(${planted_var} "" PARENT_SCOPE)
      return()
    endif()
  else()
    file(MAKE_DIRECTORY "${directory}")
    file(CHMOD "${directory}" DIRECTORY_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE)
    list(APPEND planted directory)
  endif()
  if(EXISTS "${directory}/${name}" OR IS_SYMLINK "${directory}/${name}")
    message("leftover: ${directory}/${name} is there already")
  else()
    file(WRITE "${directory}/${name}" "$$ a copy an earlier postprocess run left behind\n")
    list(APPEND planted file)
    message("leftover: planted ${directory}/${name}")
  endif()
  set(${planted_var} "${planted}" PARENT_SCOPE)
endfunction()

# Takes back what camui_plant_leftover planted: the copy, and the directory
# when it was made then and is empty again.
function(camui_remove_leftover base name planted)
  camui_cam_temp_directory("${base}" directory)
  list(FIND planted file copy_planted)
  if(copy_planted GREATER -1)
    file(REMOVE "${directory}/${name}")
  endif()
  list(FIND planted directory directory_made)
  if(directory_made GREATER -1)
    execute_process(COMMAND rmdir "${directory}" ERROR_QUIET)
  endif()
endfunction()
