// The Find Features dialog's state in the registry applied to a
// feature-recognition builder: the types the user unchecked are not looked for.
#include <algorithm>
#include <exception>

#include "feature_navigator/ui_mfnav_filter.hpp"
#include "host/cam/feature_filter_config.hpp"
#include "host/error.hpp"
#include "host/journal.hpp"
#include "host/registry.hpp"
#include "platform/error.hpp"

namespace {

// The names between ";" separators, empty ones included.
std::vector<std::string> unchecked_type_names(const std::string& text) {
  // "A;;B" gives "A", "" and "B"; a text without a separator gives itself as the one name.
  std::vector<std::string> names;
  std::size_t from = 0;
  for (std::size_t at = text.find(';'); at != std::string::npos; at = text.find(';', from)) {
    names.push_back(text.substr(from, at - from));
    from = at + 1;
  }
  // The piece behind the last separator has no ";" of its own and is added here; after a closing
  // ";" it is empty.
  names.push_back(text.substr(from));
  return names;
}

template <class Interface>
Interface* recognition_interface(bool journalled) {
  const char* const name = "CAM.FeatureRecognitionBuilder";
  ZQS::JAM::Interface* found = journalled ? ZQS::JAM::ClassInitializer::GetJournalledInterface(name)
                                          : ZQS::JAM::ClassInitializer::GetUnjournalledInterface(name);
  // The lookup returns the general interface type, so the cast checks that the object found really
  // offers the wanted one. Nothing found and a wrong type are reported alike.
  auto* typed = dynamic_cast<Interface*>(found);
  if (!typed) ERROR_internal(__FILE__, __LINE__, std::string("The interface is missing: ") + name);
  return typed;
}

}  // namespace

void UI_MFM_update_builder_from_registry(ZQS::FeatureRecognitionBuilder* builder) {
  using ZQS::JAM::FeatureRecognitionBuilderInterface;
  platform::callback_boundary("ui_mfnav_utils", __LINE__, [&] {
    std::string text;
    std::vector<std::string> unchecked;
    // A failed read or an empty text leaves the list empty, so no type is taken out.
    if (REG_ask_string(UI_MFM_kFindFeaturesKey, "UncheckedParametricTypes", "", &text) == 0 && !text.empty())
      unchecked = unchecked_type_names(text);
    // Reading goes through the unjournalled interface and only the change below through the
    // journalled one.
    std::vector<std::string> types =
        recognition_interface<FeatureRecognitionBuilderInterface>(false)->GetParametricTypes(builder);
    // Names must match exactly, case included. With A, B, C from the builder and "B;X" unchecked,
    // A and C remain and X has no effect.
    std::erase_if(types, [&](const std::string& type) {
      return std::find(unchecked.begin(), unchecked.end(), type) != unchecked.end();
    });
    recognition_interface<FeatureRecognitionBuilderInterface>(true)->SetParametricTypes(builder, types);
  }, platform::report);
}
