// Template parts and the CAM session's option set. A template part holds the
// template objects from which new operations and groups are made: each object
// has a class and a name (its subtype), and may carry the titled string
// attributes "CAM_ICON", "CAM_TOOLTIP", "CAM_PICTURE", "CAM_TEXT" and
// "CAM_TEXT2" (user attributes of its tag, ES_read_attribute_title in
// host/geom/part.hpp). A template part is known by a name, its template name
// (the "type" a create dialog offers): the file name without directory and
// extension for a part of the session's template directory, the full path
// for a part loaded from anywhere else.
//
// The option set is made on first use from the template directory of the
// work part's units: $ZQII_CAM_TEMPLATE_PART_ENGLISH_DIR for inch parts,
// $ZQII_CAM_TEMPLATE_PART_METRIC_DIR otherwise. Every "*.prt" file there is
// loaded, in file-name order; the first one loaded is the active template
// part. A missing variable or an unreadable directory leaves the option set
// without templates; a file that cannot be loaded is left out, its reason in
// the host's log.
//
// The description of a template part is a text file with the part extension
// ".prt", in this form (blank lines and lines starting with '#' are ignored;
// blanks around names and values are dropped):
//
//   CAM template part             <- first line: without it the file has no
//                                    manufacturing environment (1981005)
//   units = metric                <- or "inch"; once, before the first object
//   [PMOP_CV CAVITY_MILL]         <- a template object: class and subtype name
//   CAM_ICON = cavity_mill        <- its attributes, "key = value"
//   CAM_TOOLTIP = Cavity Mill
//
// Classes: the CAM core's class names without their namespace, as
// host/cam/object_ids.hpp lists them (OLDOPR, SCOPR, GMCOP, UDOP, MILL_OPER,
// PMOP_FC, PMOP_CV, PMOP_FB, HMOP, WEOP, TOPR, TTD_TURN, NCTASK,
// NCOPTIM_TRAV, NCMTHD, NCGEOM, MILL_ORIENT, MILL_GEOM, FBM_GEOM,
// TURN_ORIENT, TURN_AVOIDANCE, TURN_FEATR, CUTTER, CUTTER_ASSM, NCMCT_HEAD,
// NCMCT_TURRET, NCMCT_POCKET; the inspection library's InspFeatOp, InspTolOp,
// InspAlignOp, InspConstructOp, InspPathOp, InspOutputOp, InspMiscOp,
// InspSensorOp). Keys: "dialog" (the interface class name of the builder
// dialog that objects made of it open); the five CAM_ attributes above;
// "description" (a tool's description); for feature geometry (FBM_GEOM)
// "feature_type", "feature_types" (a comma-separated list of further types),
// "generic" and "needs_features" (yes or no: host/cam/features.hpp);
// "needs_part_geometry" (yes or no: making the object needs a solid body in
// the work part, host/cam/collections.hpp); and the facts of tools and
// operations that PARAM keeps: "tool_type", "tool_subtype", "subtype" (whole
// numbers), "profile" (none, 2d_single, drive_point or 3d_curve),
// "wire_cut_type" (a whole number), "wire_cutoff" and "wire_backburn" (yes
// or no). More classes: those of the template objects in
// host/cam/object_ids.hpp by the same names (PMOP, PMOP_PM, WEDM_EXT,
// MILL_MTHD, ..., ThreadMilling, FeatureProcessGeometry, SETUP, NCMCT). Subtype names are unique per
// class within a part.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "host/cam/param_fwd.hpp"

class ZID_arssion;

// Answers of the loading of a template part. Loaded: 1981000, 1981002 (and
// another part of the same template name from another directory is loaded
// already) and 1981004 (the same file again: its objects are read anew).
inline constexpr int OPT_TEMPLATE_LOADED = 1981000;
inline constexpr int OPT_TEMPLATE_IS_LOADED = 1981001;  // answer of the question whether it is loaded
inline constexpr int OPT_TEMPLATE_SAME_NAME_LOADED = 1981002;
inline constexpr int OPT_TEMPLATE_NOT_READABLE = 1981003;  // no such file, or it cannot be read
inline constexpr int OPT_TEMPLATE_RELOADED = 1981004;
inline constexpr int OPT_TEMPLATE_NO_CAM_ENVIRONMENT = 1981005;
inline constexpr int OPT_TEMPLATE_SAME_NAME_AS_WORK_PART = 1981006;  // same name, another file
inline constexpr int OPT_TEMPLATE_MALFORMED = 1981007;               // the description breaks its form
inline constexpr int OPT_TEMPLATE_BAD_NAME = 1981008;                // empty name, or one with a separator
inline constexpr int OPT_TEMPLATE_UNITS_MISMATCH = 1981014;          // other units than the work part
// Same name as a component part of the work part: this host has no
// assemblies, so loading never answers it.
inline constexpr int OPT_TEMPLATE_SAME_NAME_AS_COMPONENT = 1981017;

// Units of a template part as the option set reports them.
inline constexpr int OPT_UNITS_METRIC = 0;
inline constexpr int OPT_UNITS_ENGLISH = 1;

namespace ZQS::Cam {

class OptionSet {
 public:
  OptionSet();
  ~OptionSet();
  OptionSet(const OptionSet&) = delete;
  OptionSet& operator=(const OptionSet&) = delete;

  // Classes are matched with OPT_template_is_of_class (below).
  // The template names of all loaded parts, in load order, when one of them
  // holds a template object of the class; none otherwise. (A part without
  // objects of the class is offered too: its subtype list is empty.)
  std::vector<std::string> AskTemplateNames(int class_id) const;
  // The subtype names of the class in the template at that position of
  // AskTemplateNames(class_id), in the order of the description; empty for
  // a position outside the list.
  std::vector<std::string> AskSubtypeNames(int class_id, int template_index) const;
  // The tag of the template object of that template, subtype and class (the
  // object's class is the class or derives from it); 0 when there is none.
  unsigned int AskTemplateObject(const char* template_name, const char* subtype_name, int class_id) const;

  // The active template set: the full path of the active template part's
  // file ("" while no part is loaded).
  std::string AskActiveTemplateSetName() const;
  // Makes the loaded part of that template name active; false, changing
  // nothing, when no loaded part has the name.
  bool SetActiveTemplatePart(const char* template_name);

  // OPT_TEMPLATE_IS_LOADED when the part file `directory`/`name`.prt is
  // loaded; 0 otherwise. An empty directory is the template directory.
  int AskTemplatePartLoaded(const char* directory, const char* name) const;
  // Loads the part file `directory`/`name`.prt (an empty directory is the
  // template directory) and answers one of the codes above. A part that
  // fails changes nothing; its reason (for a malformed description the
  // file, the line and what is wrong) is written to the host's log and is
  // the failure message of the code (ERROR_ask_fail_message). Loading does
  // not change the active part.
  int LoadTemplatePart(const char* directory, const char* name);

  // The loaded template parts in load order: the template name (as
  // AskTemplateNames gives it), the part's own name (its file name without
  // directory and extension) and its units (OPT_UNITS_*).
  struct TemplatePart {
    std::string template_name;
    std::string name;
    int units;
  };
  std::vector<TemplatePart> AskTemplateParts() const;
  // The name the set was made with (OPT_create).
  const std::string& AskName() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }

  // Host side: the template names of the loaded parts, in load order, and
  // the template directory the set was made from ("" for none).
  std::vector<std::string> AskTemplatePartNames() const;
  const std::string& AskTemplateDirectory() const { return directory_; }
  void LoadTemplateDirectory(const std::string& directory);

 private:
  struct Part;
  const Part* find_part(const std::string& template_name) const;
  std::vector<Part*> parts_;                       // in load order
  std::vector<std::unique_ptr<Part>> owned_;       // parts replaced by a reload stay valid
  std::string active_;                             // template name of the active part
  std::string directory_;
  std::string name_;
};

}  // namespace ZQS::Cam

// The option set of a CAM session (made on first use, see above); null for
// a null session.
ZQS::Cam::OptionSet* ZID_arssion_ask_option_set(const ZID_arssion* session);
// Whether a template object is of the class a create dialog asks for: of
// the class or derived from it; for the machine-tool class every object of
// the machine tool view (tools, heads, turrets and pockets).
bool OPT_template_is_of_class(const ZQS::PARAM* object, int class_id);

// The template object of a tag (null when the tag names none).
ZQS::PARAM* OPT_ask_template_object(unsigned int tag);
// Whether making an object from that template object needs a solid body in
// the work part ("needs_part_geometry"); false for other tags.
bool OPT_ask_needs_part_geometry(unsigned int tag);

// Option sets made for a purpose (not the session's): OPT_create makes an
// empty set under a name, which the caller frees with OPT_free.
ZQS::Cam::OptionSet* OPT_create(const char* name);
void OPT_free(ZQS::Cam::OptionSet* set);
// The file path of the template part `name` (without extension) in
// `directory`: the part file's path. Answers 0, or OPT_TEMPLATE_BAD_NAME for
// a null or empty name (`path` untouched).
int OPT_merge_filespec(const char* directory, const char* name, std::string* path);
// Loads the part of a path to see what it is: answers 0 with
// `*part` true and `*load_status` OPT_TEMPLATE_LOADED for a template part,
// OPT_TEMPLATE_NO_CAM_ENVIRONMENT for a part without manufacturing
// environment; or, with `*part` false, OPT_TEMPLATE_NOT_READABLE or
// OPT_TEMPLATE_MALFORMED (the reason is the code's failure message).
int OPT_load_template_part(const char* path, bool* part, int* load_status);
// Adds the template part `directory`/`name` to the set
// (OptionSet::LoadTemplatePart); answers its code.
int OPT_add_template_part(ZQS::Cam::OptionSet* set, const char* directory, const char* name);

// Whether a group made of the template object could hold the object (the
// setup's acceptance rule by the kinds of both); false for null.
bool OPT_template_accepts(const ZQS::PARAM* template_object, const ZQS::PARAM* object);
