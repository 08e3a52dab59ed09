/*
 * Sorts a captured exception by rethrowing it here and catching it by type.
 */
#include "platform/error.hpp"

namespace platform {

host::Error to_severe(std::exception_ptr error, const char* file, int line) {
  try {
    // The pointer must hold an exception, since rethrowing a null one is undefined behaviour.
    std::rethrow_exception(error);
  } catch (host::Error& e) {
    host::Error copy = e;
    copy.stamp(file, line);
    return copy;
  } catch (const std::exception& e) {
    return host::Error(host::kSevereErrorCode, e.what(), file, line, true);
  } catch (...) {
    return host::Error(host::kSevereErrorCode, "unknown exception", file, line, true);
  }
}

}  // namespace platform
