// Machining features of the work part and the feature-based geometry of the
// CAM core: the features the feature navigator has selected, the feature
// types a feature-geometry object machines, and the machining data (feeds
// and speeds) the core sets for the operations of new feature geometry.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "host/cam/param_fwd.hpp"

// A machining feature recognised in the work part: a tag of its own and a
// type ("POCKET", "HOLE", ...). Host side: makes one.
unsigned int MFM_create_feature(const std::string& type, const std::string& name);
// The type of a feature; "" for a tag that names no feature.
std::string MFM_ask_feature_type(unsigned int feature);

// The feature navigator's selection. Host side: selects the features (tags
// that name no feature are refused with host::Error MFM_kNotAFeature,
// selecting nothing); an empty list clears the selection.
constexpr int MFM_kNotAFeature = 1985001;
void MFM_select_features(const std::vector<unsigned int>& features);
bool MFM_has_selected_fea_list();
// The selected features in selection order, in persistent memory that the
// caller frees (SM_free); 0 and null when none is selected.
void MFM_ask_selected_fea_list(int* count, unsigned int** features);
// The types of the selected features, each once, in the order first met.
std::vector<std::string> MFM_ask_types_of_selected_fea_list();

// Feature geometry (FBM_GEOM objects, template objects included): the
// feature type it machines and its further types; whether it is generic
// (useful without recognised features: offered even when feature processes
// are not created from the create dialogs) and whether it is made from
// recognised features (needs a selected feature to be offered). Objects of
// other classes answer "", none and false.
std::string FBM_geom_ask_type(const ZQS::PARAM* geometry);
std::vector<std::string> FBM_geom_ask_multiple_types(const ZQS::PARAM* geometry);
bool FBM_geom_is_generic(const ZQS::PARAM* geometry);
bool FBM_geom_needs_features(const ZQS::PARAM* geometry);
// The features a feature-geometry group was made from, in the order given.
std::vector<unsigned int> FBM_geom_ask_features(const ZQS::PARAM* geometry);

namespace host::cam {
struct FeatureGeometryFacts {
  std::string type;
  std::vector<std::string> more_types;
  bool generic = false;
  bool needs_features = false;
  std::vector<unsigned int> features;
};
// Host side: the facts of a feature-geometry object (by tag); the template
// loader and the group collection give them.
void set_feature_geometry_facts(unsigned int tag, FeatureGeometryFacts facts);
const FeatureGeometryFacts* feature_geometry_facts(unsigned int tag);
}  // namespace host::cam

// Sets the machining data of the operations of a feature-geometry object:
// each operation below it in the geometry view, in member order, gets its
// machining data, except those whose data cannot be set
// (OPR_ask_mach_data_error, host/cam/operation.hpp): they are entered in
// `failed` (operation tag -> MFM_kMachDataNotSet). A tag that names no
// feature-geometry object of a setup raises host::Error
// (MFM_kNotFeatureGeometry) and sets nothing.
constexpr int MFM_kMachDataNotSet = 1985002;
constexpr int MFM_kNotFeatureGeometry = 1985003;
void MFM_set_mach_data(unsigned int object, std::map<unsigned int, int>* failed);
// Host side: the objects MFM_set_mach_data was asked for, in call order,
// and the operations whose machining data it set.
const std::vector<unsigned int>& MFM_set_mach_data_calls();
bool MFM_ask_mach_data_set(const ZQS::PARAM* operation);

// The colour display of a feature: its member entities drawn in a colour
// until the feature's own display is restored. A tag that names no feature
// changes nothing.
void MFM_feature_color_display(unsigned int feature, int color);
void MFM_feature_restore_display(unsigned int feature);
// Host side: the colour a feature is drawn in; -1 when it shows its own display.
int MFM_ask_feature_display_color(unsigned int feature);
