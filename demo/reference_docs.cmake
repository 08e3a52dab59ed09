# The demo's two generated references, written (MODE=write) or checked
# against the committed files (MODE=check):
#   docs/demo-verbs.md    what DEMO prints for --help=markdown (its verb table)
#   docs/demo-scripts.md  each script of demo/scripts with the first sentence
#                         of its opening comment
# ROOT is the source tree; DOCS, when given, the directory that holds the two
# files instead of ROOT/docs (the check's own test changes copies there). A
# check names the first line that differs and how to write the files again.
foreach(var DEMO ROOT MODE)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "reference_docs.cmake needs -D${var}=...")
  endif()
endforeach()
if(NOT DEFINED DOCS)
  set(DOCS "${ROOT}/docs")
endif()

set(regenerate "cmake --build build/asan --target demo_docs (any build tree of the demo host will do), then commit docs/")

execute_process(COMMAND ${DEMO} --help=markdown OUTPUT_VARIABLE verbs RESULT_VARIABLE status ERROR_VARIABLE errors)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "${DEMO} --help=markdown failed (${status}): ${errors}")
endif()

# The script list: a script's opening comment says which road it takes; its
# first sentence (up to a full stop followed by a blank or the end of the
# paragraph) stands for it here.
set(scripts "<!-- Generated from the opening comments of demo/scripts/*.txt by demo/reference_docs.cmake: do not edit.
     Regenerate it with `cmake --build build/asan --target demo_docs`; a ctest fails while it differs. -->
# The demo host's scripts

Each script in `demo/scripts/` is one road a person would try in the demo host, and a ctest in
`demo/CMakeLists.txt` runs it through the real binary: the ctest names the options the script needs
(`--inspection`, `--dialog`, `--param`, `-cam_dv FILE`, a registry directory, a working directory
with copied files) and the lines its output must show. Run one by hand with
`./scripts/run-demo --script demo/scripts/NAME.txt`. Each entry is the first sentence of the
script's opening comment, which goes on to say what the road shows.

")
file(GLOB script_files "${ROOT}/demo/scripts/*.txt")
list(SORT script_files)
foreach(path IN LISTS script_files)
  get_filename_component(name "${path}" NAME)
  file(READ "${path}" text)
  # The opening comment's first paragraph: "# " lines up to a bare "#" or a step.
  string(REGEX MATCH "^(# [^\n]*\n)+" head "${text}")
  if(head STREQUAL "")
    message(FATAL_ERROR "demo/scripts/${name} does not start with a comment that says which road it takes")
  endif()
  string(REGEX REPLACE "\n$" "" head "${head}")
  string(REGEX REPLACE "\n# " " " head "${head}")
  string(REGEX REPLACE "^# " "" head "${head}")
  string(REGEX MATCH "^(([^.]|\\.\\.\\.|\\.[^ ])*\\.)( |$)" sentence "${head}")
  if(sentence STREQUAL "")
    set(sentence "${head}")
  else()
    set(sentence "${CMAKE_MATCH_1}")
  endif()
  string(REPLACE "\\" "\\\\" sentence "${sentence}")
  string(REPLACE "*" "\\*" sentence "${sentence}")
  string(REPLACE "<" "\\<" sentence "${sentence}")
  string(APPEND scripts "- `${name}`: ${sentence}\n")
endforeach()

foreach(doc verbs scripts)
  set(file "${DOCS}/demo-${doc}.md")
  if(MODE STREQUAL "write")
    file(WRITE "${file}" "${${doc}}")
    message(STATUS "wrote ${file}")
    continue()
  endif()
  if(NOT EXISTS "${file}")
    message(FATAL_ERROR "docs/demo-${doc}.md is missing: write it with ${regenerate}")
  endif()
  file(READ "${file}" committed)
  if(committed STREQUAL "${${doc}}")
    continue()
  endif()
  # The first line that differs, so that the message says what changed.
  set(was_rest "${committed}")
  set(now_rest "${${doc}}")
  set(line 0)
  while(1)
    string(FIND "${was_rest}" "\n" was_end)
    string(FIND "${now_rest}" "\n" now_end)
    string(SUBSTRING "${was_rest}" 0 ${was_end} was)
    string(SUBSTRING "${now_rest}" 0 ${now_end} now)
    if(NOT was STREQUAL now OR was_end EQUAL -1 OR now_end EQUAL -1)
      break()
    endif()
    math(EXPR was_end "${was_end} + 1")
    math(EXPR now_end "${now_end} + 1")
    string(SUBSTRING "${was_rest}" ${was_end} -1 was_rest)
    string(SUBSTRING "${now_rest}" ${now_end} -1 now_rest)
    math(EXPR line "${line} + 1")
  endwhile()
  math(EXPR shown "${line} + 1")
  message(FATAL_ERROR "docs/demo-${doc}.md differs from what the demo gives now, first at line ${shown}:\n"
                      "  committed: ${was}\n  generated: ${now}\n"
                      "Write it again with ${regenerate}.")
endforeach()
