// Verbs of the processors' debug dialogs: `processor-debug NAME` opens a
// dialog from the debug menu (the G-buffer ones on the demo's sample
// G-buffer, 20 by 16 cells over a 100 by 80 block with a pocket, with its
// facet model and IPW model), `processor-stop NAME` is the processor
// reaching a stop point: it calls the entry the dialog registered.
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "console.hpp"
#include "debug/processor_debug.hpp"
#include "host/cam/camfacets.hpp"
#include "host/cam/gbuff.hpp"
#include "host/cam/ipw_sim_model.hpp"
#include "host/cam/processor_debug.hpp"
#include "host/strings.hpp"
#include "platform/text.hpp"

namespace demo {
namespace {

// The buffer is given plain pointers to the facets and the IPW model, so the three are made
// together and dropped together.
struct ProcessorSamples {
  std::unique_ptr<host::cam::SampleGbuff> buffer;
  ZQS::CAMFACETS facets;
  std::unique_ptr<host::cam::SampleIpwModel> ipw;
};
// Null until a verb first needs the samples, and again after close_samples().
std::unique_ptr<ProcessorSamples> g_samples;

// Builds the samples on the first call and returns the same buffer afterwards, so processor-debug
// and a later processor-stop work on one G-buffer. The pointer belongs to g_samples and is good
// only until close_samples().
GBUFF_s* sample_buffer() {
  if (!g_samples) {
    g_samples = std::make_unique<ProcessorSamples>();
    g_samples->buffer = host::cam::make_sample_gbuff();
    g_samples->ipw = std::make_unique<host::cam::SampleIpwModel>(true, true);
    GBUFF_s* b = g_samples->buffer->get();
    // The facet model is not a member of the buffer: it is attached to the input's application
    // data under a key, whereas the IPW model below has a field of its own.
    APP_DATA__set_app_data(&b->input->application, GBUFF_kFacetModelKey, &g_samples->facets);
    b->ipw_model = g_samples->ipw->get();
    // The toolkit and analytic processors work on the buffer too.
    if (ZQS::Cam::GbuffToolkitDebug* toolkit = ZQS::Cam::GbuffToolkitDebug::GetDebugger()) toolkit->gbuff = b;
  }
  return g_samples->buffer->get();
}

// The next sample_buffer() call starts over with fresh samples.
void close_samples() { g_samples.reset(); }

// Shown when a name is refused; it has to be kept in step with the names open_dialog() compares.
const char* const kNames = "flowpass, ttnet, uncut-region, uncut-trace, toolkit, flat-levels, analytic, facets, ipw, gbuff";

// Returns false only for an unknown name and then leaves *answer untouched. The dialog's own
// result goes through *answer, so an answer of 0 is not mistaken for an unknown name.
bool open_dialog(const std::string& name, int* answer) {
  if (name == "flowpass") {
    *answer = UI_FLOWPASS_debug_dialog();
  } else if (name == "ttnet") {
    *answer = UI_TTNET_debug_dialog();
  } else if (name == "uncut-region") {
    *answer = UI_UNCUTREG_debug_dialog();
  } else if (name == "uncut-trace") {
    *answer = UI_UNCUTTRACE_debug_dialog();
  } else if (name == "flat-levels") {
    *answer = UI_FLAT_LEVELS_debug();
  } else {
    // Has to come before the branches below: they take &g_samples->facets and g_samples->ipw, and
    // g_samples may still be null until this call.
    GBUFF_s* buffer = sample_buffer();
    if (name == "toolkit")
      *answer = UI_GBUFFTOOLKIT_debug_dialog(buffer);
    else if (name == "analytic")
      *answer = ZQS::CamUI::AnalyticProcDebug::DebugDialog(buffer, &g_samples->facets);
    else if (name == "facets")
      *answer = UI_CAMFACETS_debug(&g_samples->facets);
    else if (name == "ipw")
      *answer = UI_IPW_MODEL_debug(g_samples->ipw->get(), nullptr);
    else if (name == "gbuff")
      *answer = UI_GBUFF_debug(buffer);
    else
      return false;
  }
  return true;
}

// Reads operands[0] without testing the size, so it must be called with at least one operand.
void processor_debug(Console& console, const std::vector<std::string>& operands) {
  int answer = 0;
  if (!open_dialog(operands[0], &answer)) {
    console.refuse("no processor debug dialog named '" + platform::excerpt(operands[0]) + "' (" + kNames + ")");
    return;
  }
  console.out() << "processor-debug " << operands[0] << ": answer " << answer << "\n";
}

// Ties the name typed at the console to the kind that debugger_stop() takes.
struct StopName {
  const char* name;
  host::cam::DebuggerKind kind;
};
// "gbuff" is missing on purpose of the lookup: its dialog entry hangs on the buffer itself, and
// processor_stop() handles it before searching here.
constexpr StopName kStops[] = {{"flowpass", host::cam::DebuggerKind::FlowPass},
                               {"ttnet", host::cam::DebuggerKind::TTNet},
                               {"uncut-region", host::cam::DebuggerKind::UncutRegion},
                               {"uncut-trace", host::cam::DebuggerKind::UncutTrace},
                               {"toolkit", host::cam::DebuggerKind::GbuffToolkit},
                               {"flat-levels", host::cam::DebuggerKind::FlatLevels},
                               {"analytic", host::cam::DebuggerKind::Analytic}};

// Never opens a dialog by name as open_dialog() does; it goes only through an entry registered
// earlier, which is what a processor does at a stop point.
void processor_stop(Console& console, const std::vector<std::string>& operands) {
  const std::string& name = operands[0];
  int answer = 0;
  if (name == "gbuff") {
    GBUFF_s* b = sample_buffer();
    // Both the options and the entry in them may be null, and either case gives 0, the value
    // reported below as no dialog registered.
    answer = b->debug_options && b->debug_options->dialog ? b->debug_options->dialog(b) : 0;
  } else {
    // Stays null when no name matches, which is how an unknown stop is told from a known one
    // without a dialog.
    const StopName* stop = nullptr;
    for (const StopName& s : kStops)
      if (name == s.name) stop = &s;
    if (!stop) {
      console.refuse("no processor stop named '" + platform::excerpt(name) +
                     "' (flowpass, ttnet, uncut-region, uncut-trace, toolkit, flat-levels, analytic, gbuff)");
      return;
    }
    answer = host::cam::debugger_stop(stop->kind);
  }
  // The answer 0 stands for "nothing registered" on both paths above; other values are printed as
  // they are.
  if (answer == 0)
    console.out() << "stop of " << name << ": no dialog registered\n";
  else
    console.out() << "stop of " << name << ": answer " << answer << "\n";
}

// A new processor name has to be added in several places, because each spells out its own list:
// open_dialog() and kNames for the dialog, kStops and the refusal in processor_stop() for the
// stop, and the help text here.
const VerbArea kProcessorDebug(
    "processor debug dialogs",
    {
        {"processor-debug", "NAME",
         "a processor's debug dialog from the debug menu (flowpass, ttnet, uncut-region, uncut-trace, toolkit, "
         "flat-levels, analytic, facets, ipw, gbuff; the G-buffer ones on a sample G-buffer of 20 by 16 cells with its facet "
         "and IPW models)",
         1, 1, processor_debug},
        {"processor-stop", "NAME",
         "the processor reaches a stop point: the dialog it registered comes up with the current settings", 1, 1,
         processor_stop},
    },
    "", nullptr, close_samples);

}  // namespace
}  // namespace demo
