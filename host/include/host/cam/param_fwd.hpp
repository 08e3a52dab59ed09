// The parameter object's name alone, for headers that only pass PARAM
// pointers around: the full class (host/cam/param.hpp) brings the containers
// of its attribute store into every file that includes it.
#pragma once

namespace ZQS {
class PARAM;
}  // namespace ZQS
