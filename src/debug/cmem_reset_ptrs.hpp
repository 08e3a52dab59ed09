// Developer checks for corruption after CAM commands: the host's memory and
// object world, the CAM data of the work part, and the static pointers of
// the CAM libraries. They run only at checking level 1 or more; with the
// debug flag "cam_group" they trace what they do on standard output and in
// the system log. No check stops the host: errors are reported and the
// remaining checks run.
#pragma once

// All checks, naming the caller and its source position.
void CMEM_validate_all(const char* caller, int line, const char* file);
// Operations against tool paths of the work part; deletes orphan tool paths.
void CMEM_check_database(const char* caller);
// The libraries' static-pointer checks, each in its own guard.
void CMEM_check_static_ptrs();
