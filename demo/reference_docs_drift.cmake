# The test of demo_docs_current's check (reference_docs.cmake): copies of the
# committed references in WORK, changed one way at a time, must each be
# refused with the file and the first line that differs (or the missing
# file named); the unchanged copies must pass, so that each refusal comes
# from the change.
#   cmake -DDEMO=<camui_demo> -DROOT=<source tree> -DWORK=<directory> -P reference_docs_drift.cmake
foreach(var DEMO ROOT WORK)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "reference_docs_drift.cmake needs -D${var}=...")
  endif()
endforeach()

# Runs the check over WORK; `code` and `said` receive its exit code and its
# messages.
function(check_copies code said)
  execute_process(COMMAND ${CMAKE_COMMAND} -DDEMO=${DEMO} -DROOT=${ROOT} -DDOCS=${WORK} -DMODE=check
                          -P ${CMAKE_CURRENT_LIST_DIR}/reference_docs.cmake
                  RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE err)
  set(${code} "${result}" PARENT_SCOPE)
  set(${said} "${out}${err}" PARENT_SCOPE)
endfunction()

function(fresh_copies)
  file(REMOVE_RECURSE "${WORK}")
  file(MAKE_DIRECTORY "${WORK}")
  foreach(doc verbs scripts)
    configure_file("${ROOT}/docs/demo-${doc}.md" "${WORK}/demo-${doc}.md" COPYONLY)
  endforeach()
endfunction()

# Line `line` (from 1) of the copy of docs/demo-<doc>.md gets `text` put
# before it.
function(change_line doc line text)
  set(path "${WORK}/demo-${doc}.md")
  file(READ "${path}" body)
  set(at 0)
  set(skipped 1)
  while(skipped LESS line)
    string(SUBSTRING "${body}" ${at} -1 rest)
    string(FIND "${rest}" "\n" next)
    if(next EQUAL -1)
      message(FATAL_ERROR "docs/demo-${doc}.md has fewer than ${line} lines")
    endif()
    math(EXPR at "${at} + ${next} + 1")
    math(EXPR skipped "${skipped} + 1")
  endwhile()
  string(SUBSTRING "${body}" 0 ${at} head)
  string(SUBSTRING "${body}" ${at} -1 tail)
  file(WRITE "${path}" "${head}${text}${tail}")
endfunction()

fresh_copies()
check_copies(code said)
if(NOT code EQUAL 0)
  message(FATAL_ERROR "the unchanged copies of the references are refused:\n${said}")
endif()

# doc | line changed | what the check must say
set(cases
    "verbs|1|docs/demo-verbs.md differs from what the demo gives now, first at line 1:"
    "verbs|12|docs/demo-verbs.md differs from what the demo gives now, first at line 12:"
    "scripts|7|docs/demo-scripts.md differs from what the demo gives now, first at line 7:")
foreach(case IN LISTS cases)
  string(REPLACE "|" ";" parts "${case}")
  list(GET parts 0 doc)
  list(GET parts 1 line)
  list(GET parts 2 expected)
  fresh_copies()
  change_line(${doc} ${line} "- `hand-edit`: a line nobody generated\n")
  check_copies(code said)
  string(FIND "${said}" "${expected}" found)
  if(code EQUAL 0 OR found EQUAL -1)
    message(FATAL_ERROR "line ${line} of docs/demo-${doc}.md changed: the check answered ${code}, wanted a "
                        "refusal saying \"${expected}\":\n${said}")
  endif()
  string(FIND "${said}" "committed: - `hand-edit`: a line nobody generated" shown)
  string(FIND "${said}" "--target demo_docs" how)
  if(shown EQUAL -1 OR how EQUAL -1)
    message(FATAL_ERROR "the refusal does not show the committed line and how to write the file again:\n${said}")
  endif()
endforeach()

# A line added at the end, and a reference missing.
fresh_copies()
file(APPEND "${WORK}/demo-verbs.md" "one more line\n")
check_copies(code said)
string(FIND "${said}" "docs/demo-verbs.md differs from what the demo gives now" found)
if(code EQUAL 0 OR found EQUAL -1)
  message(FATAL_ERROR "a line added to docs/demo-verbs.md passed the check:\n${said}")
endif()
fresh_copies()
file(REMOVE "${WORK}/demo-scripts.md")
check_copies(code said)
string(FIND "${said}" "docs/demo-scripts.md is missing" found)
if(code EQUAL 0 OR found EQUAL -1)
  message(FATAL_ERROR "a missing docs/demo-scripts.md passed the check:\n${said}")
endif()
file(REMOVE_RECURSE "${WORK}")
