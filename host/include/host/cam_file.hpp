// The CAM file layer's text files: finding a file on a search path named by
// a variable reference, and reading a text file line by line into a caller's
// buffer. Answers are the layer's status codes: CAM_FILE_kOk for success.
#pragma once

#include <cstddef>
#include <string>

constexpr int CAM_FILE_kOk = 3010000;
constexpr int CAM_FILE_kNotFound = 3010001;   // no such file on the path
constexpr int CAM_FILE_kEndOfFile = 3010002;  // nothing more to read
constexpr int CAM_FILE_kBadRequest = 3010003; // a null or unusable argument, or an unknown mode
constexpr int CAM_FILE_kOpenFailed = 3010004;

// Open modes of CAM_FILE_open_text.
enum CAM_FILE_mode_t : int { CAM_FILE_READ = 0 };

struct CAM_FILE_s;

// The file's full name: an absolute name or one relative to the working
// directory that names an existing regular file is taken as it is; any
// other is looked for in the directories of the search path, a reference
// "$VARIABLE" whose value (host::env_get) is a ':'-separated list, in order.
// Answers CAM_FILE_kOk with `path`, or CAM_FILE_kNotFound with `path` empty.
int CAM_FILE_make_filename(const char* search_path, const char* name, std::string* path);
// Opens a text file for reading; `file` receives the handle (null on failure).
int CAM_FILE_open_text(const char* path, int mode, CAM_FILE_s** file);
// Reads the next line into `buffer` (room for `size` bytes, terminator
// included), its newline kept, as the C library's line reader does: a line
// longer than the buffer comes in pieces. CAM_FILE_kEndOfFile at the end.
int CAM_FILE_read_text(CAM_FILE_s* file, char* buffer, std::size_t size);
// Closes the file; nothing for null.
void CAM_FILE_close(CAM_FILE_s* file);

// Whether a full file name names an existing regular file: CAM_FILE_kOk,
// else CAM_FILE_kNotFound (CAM_FILE_kBadRequest for null or empty).
int CAM_validate_file_spec(const char* path);

// Removes a file: CAM_FILE_kOk, CAM_FILE_kNotFound when there was none,
// CAM_FILE_kBadRequest for null or empty.
int CAM_FILE_remove(const char* path);

// Where an output file of that name already is: its absolute path when the
// name names an existing file (of any kind: a directory or a link there is
// reported too, so that nothing is written over it unasked); "" when there
// is nothing of that name.
std::string CAM_FILE_ask_location(const char* path);
