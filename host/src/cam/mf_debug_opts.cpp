/*
 * Defines the debug option objects of six filter classes, one static pointer for each, and lets a
 * chosen construction fail on request. A class name is set first, the constructor of that class
 * then raises an error, and a reset deletes the objects and forgets the name. Pointers and name
 * are shared by the whole process.
 */
#include "host/cam/mf_debug_opts.hpp"

#include "host/error.hpp"

namespace {

// The class whose next construction fails; empty for none. One for the
// process, as the objects themselves are.
std::string g_failing_class;

void constructing(const char* class_name) {
  if (!g_failing_class.empty() && g_failing_class == class_name) {
    // Cleared before the error is raised, since control need not come back from there; the request
    // thus fails one construction and the next one succeeds.
    g_failing_class.clear();
    ERROR_raise(host::kSevereErrorCode, __FILE__, __LINE__,
                std::string("the debug options of ") + class_name + " cannot be created");
  }
}

}  // namespace

namespace ZQS::Cam {

MFG1SmootherFtor::DebugOpts* MFG1SmootherFtor::DebugOpts::m_debugOptsPtr = nullptr;
MFSplineFitFtor::DebugOpts* MFSplineFitFtor::DebugOpts::m_debugOptsPtr = nullptr;
MFFeatureCornerFtor::DebugOpts* MFFeatureCornerFtor::DebugOpts::m_debugOptsPtr = nullptr;
MFEmbeddedFtor::DebugOpts* MFEmbeddedFtor::DebugOpts::m_debugOptsPtr = nullptr;
MFSmoothStepoverFtor::DebugOpts* MFSmoothStepoverFtor::DebugOpts::m_debugOptsPtr = nullptr;
MFFilletFtor::DebugOpts* MFFilletFtor::DebugOpts::m_debugOptsPtr = nullptr;

MFG1SmootherFtor::DebugOpts::DebugOpts() { constructing("MFG1SmootherFtor"); }
MFSplineFitFtor::DebugOpts::DebugOpts() { constructing("MFSplineFitFtor"); }
MFFeatureCornerFtor::DebugOpts::DebugOpts() { constructing("MFFeatureCornerFtor"); }
MFEmbeddedFtor::DebugOpts::DebugOpts() { constructing("MFEmbeddedFtor"); }
MFSmoothStepoverFtor::DebugOpts::DebugOpts() { constructing("MFSmoothStepoverFtor"); }
MFFilletFtor::DebugOpts::DebugOpts() { constructing("MFFilletFtor"); }

}  // namespace ZQS::Cam

namespace host::cam {

// Only one name is held, so a second call replaces the first. It has to be spelled exactly as the
// constructors above pass it.
void fail_debug_opts_construction(const std::string& class_name) { g_failing_class = class_name; }

namespace {
template <typename Opts>
void drop() {
  delete Opts::m_debugOptsPtr;
  // Set back to null so that a second reset deletes nothing twice; deleting a null pointer does no
  // harm.
  Opts::m_debugOptsPtr = nullptr;
}
}  // namespace

void reset_debug_opts() {
  using namespace ZQS::Cam;
  drop<MFG1SmootherFtor::DebugOpts>();
  drop<MFSplineFitFtor::DebugOpts>();
  drop<MFFeatureCornerFtor::DebugOpts>();
  drop<MFEmbeddedFtor::DebugOpts>();
  drop<MFSmoothStepoverFtor::DebugOpts>();
  drop<MFFilletFtor::DebugOpts>();
  g_failing_class.clear();
}

}  // namespace host::cam
