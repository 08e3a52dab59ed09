/*
 * Makes new operations and groups in a CAM setup by copying from template objects, and registers
 * the collections that do this with the journal. Both creation paths run alike: tags are resolved
 * to objects of the setup, the template object is looked up, parents and name are checked, and
 * only then is the object created, filled from the template, reported through new_tag and
 * recorded. Each failed check leaves through refuse, so nothing has been added to the setup by
 * then. The user library handed to a new operation is state kept in the host context, so it has to
 * be set before the operation is created.
 */
#include "host/cam/collections.hpp"

#include <algorithm>
#include <cstring>
#include <vector>

#include "host/cam/features.hpp"
#include "host/cam/names.hpp"
#include "host/cam/operation.hpp"
#include "host/cam/session.hpp"
#include "host/cam/setup.hpp"
#include "host/cam/templates.hpp"
#include "host/context.hpp"
#include "host/error.hpp"

namespace {

// The constant exists for its initializer, which runs during static initialization and ties each
// journal name to a factory. The factories build a new collection object when called, so nothing
// is constructed here.
const bool kCollectionsRegistered = [] {
  host::register_builtin_journal_interface("CAM.OperationCollection",
                                           [] { return std::make_unique<ZQS::JAM::OperationCollection>(); });
  host::register_builtin_journal_interface("CAM.InspectionOperationCollection", [] {
    return std::make_unique<ZQS::JAM::InspectionOperationCollection>();
  });
  host::register_builtin_journal_interface("CAM.NCGroupCollection",
                                           [] { return std::make_unique<ZQS::JAM::NCGroupCollection>(); });
  host::register_builtin_journal_interface("CAM.InspectionGroupCollection",
                                           [] { return std::make_unique<ZQS::JAM::InspectionGroupCollection>(); });
  return true;
}();

// Lives in a slot of the host context: set_new_operation_user_library writes it and
// CreateOperation reads it.
struct CollectionState {
  std::string user_library;
};

// Codes other than CAM_kCreateError also get their text noted as a fail message before the error
// is raised. Since this never returns, callers go on to use a pointer right after its check
// without an else branch.
[[noreturn]] void refuse(int code, const std::string& text) {
  if (code != CAM_kCreateError) host::note_fail_message(code, text);
  ERROR_raise(code, __FILE__, __LINE__, text);
}

SETUP& setup_of_tag(tag_t tag) {
  SETUP* setup = SETUP_ask_setup_of_tag(tag);
  if (!setup) refuse(CAM_kCreateError, "no setup has the tag " + std::to_string(tag));
  return *setup;
}

// Resolving the tag is not enough: the object must also belong to this very setup, so a tag from
// another setup is refused. The role only words the message.
PARAM* held_object(const SETUP& setup, tag_t tag, const char* role) {
  PARAM* object = CSO_ask_object_of_tag(tag);
  if (!setup.holds(object))
    refuse(CAM_kCreateError, std::string("the ") + role + " tag " + std::to_string(tag) + " names no object of the setup");
  return object;
}

// Needs a current session with an option set. The lookup answers tag 0 when no object matches, and
// null names are shown as empty text because a std::string must not be built from a null pointer.
const PARAM* template_object(const char* template_name, const char* subtype_name, int class_id) {
  ZQS::Cam::OptionSet* options = ZID_arssion_ask_option_set(ZID_arssion_ask_current());
  if (!options) refuse(CAM_kCreateError, "there is no CAM session with templates");
  const unsigned int tag = options->AskTemplateObject(template_name, subtype_name, class_id);
  if (tag == 0)
    refuse(CAM_kCreateError, std::string("the template \"") + (template_name ? template_name : "") +
                                 "\" has no object \"" + (subtype_name ? subtype_name : "") + "\" of that class");
  return OPT_ask_template_object(tag);
}

// The name the new object gets, checked; refuses as the header says.
std::string checked_name(const SETUP& setup, const PARAM* from, bool name_is_default, const char* name) {
  // A default name is one that no object has: only a given name is looked for.
  const std::string chosen =
      name_is_default ? host::cam::free_setup_name(&setup, from->name()) : std::string(name ? name : "");
  // Runs for default names too, since a free name built from the template's name must still be
  // valid for the template's class.
  if (CAM_name_validate(from->class_id(), chosen.c_str(), CAM_NAME_FIRST_LETTER_OR_DIGIT) != CAM_NAME_VALID)
    refuse(CAM_kCreateError, "\"" + chosen + "\" is not a valid name");
  if (!name_is_default && host::cam::setup_has_name(&setup, chosen))
    refuse(CAM_kNameExists, "The name " + chosen + " already exists.");
  // Checked before creation, because such a template takes its geometry from the work part and
  // there would be nothing to take it from.
  if (OPT_ask_needs_part_geometry(from->GetTag()) && PART_ask_work_part() == NULL_TAG)
    refuse(CAM_kPartGeometry, "The geometry of " + from->name() + " is taken from the work part, and none is loaded.");
  return chosen;
}

// The parent must lie in the view where the new object goes and take it.
void check_parent(const PARAM* parent, const PARAM* from, const char* role, int view) {
  // The new object does not exist yet, so the template object takes its place in the insertion
  // test below.
  if (SETUP::home_view(parent) != view)
    refuse(CAM_kCreateError, std::string("the ") + role + " " + parent->name() + " is not a group of that view");
  if (!NCGRP_can_insert(parent, from))
    refuse(CAM_kCreateError, std::string("the ") + role + " " + parent->name() + " cannot hold " + from->name());
}

// What a new object takes from its template object.
void take_over(PARAM* object, const PARAM* from, const std::vector<tag_t>* features) {
  // The dialog class is set only if the template names one; otherwise the object keeps what it was
  // created with.
  object->description = from->description;
  if (const char* dialog = from->ask_builder_dialog_class()) object->set_builder_dialog_class(dialog);
  if (const auto* facts = host::cam::feature_geometry_facts(from->GetTag())) {
    // Works on a copy so that the template's own facts stay unchanged. A null features pointer
    // keeps the template's list, while an empty vector replaces it with no features.
    host::cam::FeatureGeometryFacts copy = *facts;
    if (features) copy.features = *features;
    host::cam::set_feature_geometry_facts(object->GetTag(), std::move(copy));
  }
}

std::string quoted(const char* text) { return std::string("\"") + (text ? text : "") + "\""; }

}  // namespace

// Returns 0 on success. The buffer must hold CAM_kDefaultNameSize characters, as strncpy pads a
// short name with zeros up to the given length; a longer name is cut and still terminated. With a
// missing or empty subtype the caller gets an empty name and an error code.
int CAM_ask_default_name(int /*class_id*/, const char* subtype_name, char* name) {
  if (!name) return CAM_kCreateError;
  name[0] = '\0';
  if (!subtype_name || !*subtype_name) return CAM_kCreateError;
  const std::string chosen = host::cam::free_setup_name(SETUP_ask_current_setup(), subtype_name);
  std::strncpy(name, chosen.c_str(), CAM_kDefaultNameSize - 1);
  name[CAM_kDefaultNameSize - 1] = '\0';
  return 0;
}

// The group's own setup decides; a group that belongs to no setup can be no parent.
bool NCGRP_can_be_parent(const PARAM* group, const PARAM* object) {
  SETUP* setup = CAM_ask_setup_of_object(group);
  return setup && setup->accepts_kind(group, object);
}

// Stricter than NCGRP_can_be_parent: a library object takes no children even where its kind would
// be accepted.
bool NCGRP_can_insert(const PARAM* group, const PARAM* object) {
  return NCGRP_can_be_parent(group, object) && !(NCMCT_is_library_object(group));
}

namespace ZQS::JAM {

// Clears new_tag first, so a refused call leaves NULL_TAG there. An operation has four parents,
// one in each view, and all of them must pass before it is created.
void OperationCollectionBase::CreateOperation(tag_t setup, tag_t program, tag_t method, tag_t tool, tag_t geometry,
                                              const char* template_name, const char* subtype_name,
                                              bool name_is_default, const char* name, tag_t* new_tag) {
  if (new_tag) *new_tag = NULL_TAG;
  SETUP& s = setup_of_tag(setup);
  PARAM* p = held_object(s, program, "program");
  PARAM* m = held_object(s, method, "method");
  PARAM* t = held_object(s, tool, "tool");
  PARAM* g = held_object(s, geometry, "geometry");
  const PARAM* from = template_object(template_name, subtype_name, CAM_CLASS_OPR);
  check_parent(p, from, "program", CAM_VIEW_PROGRAM);
  check_parent(m, from, "method", CAM_VIEW_METHOD);
  check_parent(t, from, "tool", CAM_VIEW_MACHINE);
  check_parent(g, from, "geometry group", CAM_VIEW_GEOMETRY);
  const std::string chosen = checked_name(s, from, name_is_default, name);
  // The argument order changes here: geometry goes before tool, whereas the parameters above have
  // tool before geometry.
  PARAM* operation = s.create_operation(static_cast<std::int16_t>(from->class_id()), chosen, p, m, g, t);
  take_over(operation, from, nullptr);
  // Handed out before the next call, so the caller already has the tag while that runs. The
  // journal entry comes last and thus stands for a call that got through.
  if (new_tag) *new_tag = operation->GetTag();
  OPR_run_wjnopr(operation, host::context().slot<CollectionState>().user_library.c_str());
  Record(std::string(name_) + ".CreateOperation(" + std::to_string(setup) + ", " + std::to_string(program) + ", " +
         std::to_string(method) + ", " + std::to_string(tool) + ", " + std::to_string(geometry) + ", " +
         quoted(template_name) + ", " + quoted(subtype_name) + ", " + (name_is_default ? "true" : "false") + ", " +
         quoted(name) + ")");
}

// Shared body of the group methods. The method text serves the refusal message and the journal
// entry, while class_id picks the template. A null features pointer means the group is not made
// from features.
void GroupCollectionBase::Create(const char* method, int class_id, tag_t setup, tag_t parent,
                                 const char* template_name, const char* subtype_name, bool name_is_default,
                                 const char* name, tag_t* new_tag, const std::vector<tag_t>* features) {
  if (new_tag) *new_tag = NULL_TAG;
  SETUP& s = setup_of_tag(setup);
  PARAM* p = held_object(s, parent, "parent");
  const PARAM* from = template_object(template_name, subtype_name, class_id);
  if (!OPT_template_is_of_class(from, class_id))
    refuse(CAM_kCreateError, from->name() + " is not a template of the class " + method + " makes");
  if (features) {
    // The class asked for is only the general geometry class, so the narrower feature geometry
    // class is tested here. Each tag must have a feature type; an empty list passes.
    if (!CAM_is_of_class(from, CAM_CLASS_FBM_GEOM))
      refuse(CAM_kCreateError, from->name() + " is no feature geometry and cannot be made from features");
    for (tag_t feature : *features)
      if (MFM_ask_feature_type(feature).empty())
        refuse(CAM_kCreateError, "the tag " + std::to_string(feature) + " names no machining feature");
  }
  // The view follows from the template object, so a tool template needs a parent in the view where
  // tools go.
  check_parent(p, from, "parent group", SETUP::home_view(from));
  const std::string chosen = checked_name(s, from, name_is_default, name);
  // Uses the template's own class, which may be more specific than the class_id asked for.
  PARAM* group = s.create_group(static_cast<std::int16_t>(from->class_id()), chosen, p);
  take_over(group, from, features);
  if (new_tag) *new_tag = group->GetTag();
  Record(std::string(name_) + "." + method + "(" + std::to_string(setup) + ", " + std::to_string(parent) + ", " +
         quoted(template_name) + ", " + quoted(subtype_name) + ", " + (name_is_default ? "true" : "false") + ", " +
         quoted(name) + ")");
}

void GroupCollectionBase::CreateProgram(tag_t setup, tag_t parent, const char* template_name, const char* subtype_name,
                                        bool name_is_default, const char* name, tag_t* new_tag) {
  Create("CreateProgram", CAM_CLASS_NCTASK, setup, parent, template_name, subtype_name, name_is_default, name, new_tag,
         nullptr);
}

void GroupCollectionBase::CreateMethod(tag_t setup, tag_t parent, const char* template_name, const char* subtype_name,
                                       bool name_is_default, const char* name, tag_t* new_tag) {
  Create("CreateMethod", CAM_CLASS_NCMTHD, setup, parent, template_name, subtype_name, name_is_default, name, new_tag,
         nullptr);
}

void GroupCollectionBase::CreateTool(tag_t setup, tag_t parent, const char* template_name, const char* subtype_name,
                                     bool name_is_default, const char* name, tag_t* new_tag) {
  Create("CreateTool", CAM_CLASS_NCMCT, setup, parent, template_name, subtype_name, name_is_default, name, new_tag,
         nullptr);
}

void GroupCollectionBase::CreateFeatureGeometryGroup(tag_t setup, tag_t parent, int count, const tag_t* features,
                                                     const char* template_name, const char* subtype_name,
                                                     bool name_is_default, const char* name, tag_t* new_tag) {
  // Cleared here as well, because the refusal below happens before Create gets to do it.
  if (new_tag) *new_tag = NULL_TAG;
  // A count of 0 is allowed even with a null pointer and gives an empty list. A count of 2 with a
  // null pointer is refused, as is -1.
  if (count < 0 || (count > 0 && !features))
    refuse(CAM_kCreateError, "no features were given for " + std::to_string(count) + " features");
  const std::vector<tag_t> list(features, features + count);
  Create("CreateFeatureGeometryGroup", CAM_CLASS_NCGEOM, setup, parent, template_name, subtype_name, name_is_default,
         name, new_tag, &list);
}

void GroupCollectionBase::CreateGeometry(tag_t setup, tag_t parent, const char* template_name, const char* subtype_name,
                                         bool name_is_default, const char* name, tag_t* new_tag) {
  // The null features pointer lets a feature geometry template keep its own feature list.
  Create("CreateGeometry", CAM_CLASS_NCGEOM, setup, parent, template_name, subtype_name, name_is_default, name, new_tag,
         nullptr);
}

}  // namespace ZQS::JAM

// Read at the moment an operation is created, so a change affects later operations only.
void host::cam::set_new_operation_user_library(const std::string& library) {
  host::context().slot<CollectionState>().user_library = library;
}
