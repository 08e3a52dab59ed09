// The objects selected in the operation navigator, as the host holds them
// until the navigator of the interface library keeps its own selection.
#pragma once

#include <vector>

namespace ZQS {
class PARAM;
}

namespace host::cam {

void set_navigator_selection(std::vector<ZQS::PARAM*> objects);
const std::vector<ZQS::PARAM*>& navigator_selection();

}  // namespace host::cam
