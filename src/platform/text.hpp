// Text conveniences the library uses around the platform's C buffers and
// messages: a printf-style format into a string, a real number as an editable
// text, a bounded copy into a C buffer, and cuts of a text that never split a
// UTF-8 character. They are plain text routines the host stand-ins share
// (textkit/text.hpp, where each is described); the library calls them by
// these names.
#pragma once

#include "textkit/text.hpp"

namespace platform {

using textkit::copy_bounded;
using textkit::excerpt;
using textkit::format;
using textkit::kExcerptLength;
using textkit::real_text;
using textkit::utf8_prefix;
using textkit::vformat;

}  // namespace platform
