// A holder database read by the retrieval of a holder into a tool
// ("CAM.Tool"): the input is the metric holder database file. Every
// reference its data lines name (at most 16) is retrieved into one tool:
// a retrieval either gives the tool exactly that holder's sections and
// reference, or declines or is refused with the tool unchanged.
#include <cstdlib>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz_common.hpp"
#include "host/cam/holder.hpp"
#include "host/cam/library_db.hpp"
#include "host/cam/object_ids.hpp"
#include "host/cam/ont_item_data.hpp"
#include "host/cam/param.hpp"
#include "host/cam/tool_journal.hpp"
#include "host/env.hpp"
#include "host/error.hpp"
#include "host/journal.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  camui::fuzz::Session session{std::string()};
  const std::string_view text = camui::fuzz::as_text(data, size);
  const std::filesystem::path file = session.write_file("holder_database.dat", text);
  host::ScopedEnv metric("ZQII_CAM_LIBRARY_TOOL_METRIC_DIR", file.parent_path().string());
  auto* operations = dynamic_cast<ZQS::JAM::Tool*>(ZQS::JAM::ClassInitializer::GetUnjournalledInterface("CAM.Tool"));
  if (!operations) std::abort();
  ZQS::PARAM tool{"T1", static_cast<std::uint16_t>(CAM_CLASS_CUTTER)};
  std::set<std::string> references;
  std::string_view rest = text;
  while (!rest.empty() && references.size() < 16) {
    const std::string line = camui::fuzz::take_line(rest);
    const std::string libref = host::cam::library_data_libref(line);
    if (!libref.empty()) references.insert(libref);
  }
  for (const std::string& libref : references) {
    const std::vector<ZQS::Tag> before = tool.ask_tag_list(HOLDER_SECTIONS_ATT);
    const std::string reference_before = tool.ask_string(PARAM_ATT_HOLDER_REFERENCE);
    bool retrieved = false;
    bool raised = false;
    try {
      operations->RetrieveHolder(tool.GetTag(), libref.c_str(), &retrieved);
    } catch (const host::Error&) {
      raised = true;
    }
    if (!raised && retrieved) {
      if (tool.ask_string(PARAM_ATT_HOLDER_REFERENCE) != libref) std::abort();
      for (ZQS::Tag tag : tool.ask_tag_list(HOLDER_SECTIONS_ATT))
        if (!ZQS::HOLDER_ask_section(tag)) std::abort();
    } else if (tool.ask_tag_list(HOLDER_SECTIONS_ATT) != before ||
               tool.ask_string(PARAM_ATT_HOLDER_REFERENCE) != reference_before) {
      std::abort();  // declined or refused: nothing changed
    }
  }
  return 0;
}
