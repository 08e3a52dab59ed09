// Services of the CMM inspection library around its operations
// (host/cam/insp_operations.hpp): look-ups by name, the machine's rotary
// tables and the setup's kinematics copy, the groups and templates new
// inspection objects are made in, the current probe and sensor updates.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "host/open_set.hpp"

#include "host/cam/insp_operations.hpp"

namespace ZQS::Cam {

// Look-ups by name over the inspection operations of one setup. The
// operations are indexed once when the object is made, so each look-up
// costs one hash of the name, whatever the setup holds; make a new one
// after the setup changed. Names compare exactly. Nothing found answers null
// (false).
class CmmFeatUtil {
 public:
  explicit CmmFeatUtil(const SETUP* setup);

  InspFeatOp* Cmm_GetFeatOpFromName(const std::string& name) const;
  InspTolOp* Cmm_GetTolOpFromName(const std::string& name) const;
  // Whether the tolerance of that name has an output operation; `output`
  // (when given) receives it, null when there is none.
  bool Cmm_OutputOpExists(const std::string& tolerance_name, InspOutputOp** output) const;
  // The two features a tolerance is taken on, found by the tolerance's name
  // (empty names when the tolerance is unknown or has fewer features).
  bool Cmm_GetFeatOpNameFromTolName(const std::string& tolerance_name, std::string* first,
                                    std::string* second) const;
  // The feature that carries the datum label.
  InspFeatOp* GetFeatOpFromDatum(const std::string& datum) const;

  // The two features a tolerance is taken on: those Cmm_GetFeatOpFromName
  // finds by the names Cmm_GetFeatOpNameFromTolName answers for the
  // tolerance's name (null for a name not found). Worked out at the first
  // call for a tolerance and kept by the tolerance's address, so a run of
  // highlights that points many tolerances out and back looks their names
  // up once: each look-up reads a table slot and a name far from the last
  // one's once the setup outgrows the cache.
  struct TolFeatures {
    InspFeatOp* first = nullptr;
    InspFeatOp* second = nullptr;
    bool operator==(const TolFeatures&) const = default;
  };
  TolFeatures Cmm_GetFeatOpsOfTol(const InspTolOp* tolerance) const;

 private:
  // Operations by a name of theirs (the first of a name wins; no empty
  // names) in one flat table of the names' hashes: made without a node per
  // name (an open set homed by the hash). The names are copied, side by
  // side, into one block of the index, so a look-up reads one short run of
  // the table and the names there, never the operations themselves: those
  // lie a setup record apart, and thousands of look-ups would each fetch one
  // from memory only to compare its name.
  template <class T>
  class NameIndex {
   public:
    using NameOf = const std::string& (*)(const T*);
    explicit NameIndex(NameOf name_of) : name_of_(name_of) {}
    void add(T* op);
    T* find(const std::string& name) const;
    std::size_t size() const { return entries_.size(); }  // the names held

   private:
    struct Entry {
      std::size_t hash = 0;
      T* op = nullptr;  // never null in the set: all zero marks a free slot
      std::uint32_t at = 0;  // the name in names_
      std::uint32_t length = 0;
      bool operator==(const Entry&) const = default;
    };
    struct HashHome {
      std::size_t operator()(const Entry& entry) const { return entry.hash; }
    };
    // The entry of that name and hash; null when there is none.
    T* in_run(std::string_view name, std::size_t hash) const;
    host::OpenSet<Entry, HashHome> entries_;
    std::string names_;  // the indexed names, one after another
    NameOf name_of_;
  };
  NameIndex<InspFeatOp> features_;
  NameIndex<InspTolOp> tolerances_;
  NameIndex<InspOutputOp> outputs_;  // by tolerance name
  NameIndex<InspFeatOp> datums_;
  // The features worked out for each tolerance asked so far (all zero marks
  // a free slot: a null tolerance is never kept).
  struct KeptFeatures {
    const InspTolOp* tolerance = nullptr;
    TolFeatures features;
    bool operator==(const KeptFeatures&) const = default;
  };
  struct KeptHome {
    std::size_t operator()(const KeptFeatures& kept) const { return host::AddressHome{}(kept.tolerance); }
  };
  mutable host::OpenSet<KeptFeatures, KeptHome> kept_;
};

// The machine of a setup as the inspection library sees it: a copy of its
// kinematics made for inspection, and rotary tables with a primary and a
// secondary axis whose angles can be turned.
class InspMachUtil {
 public:
  static bool isKimCopy(const SETUP* setup);
  static void CreateKimCopy(const SETUP* setup);
  // The axis names of a rotary table ("" when the table or the axis is unknown).
  static std::string GetRotaryTablePrimaryName(const SETUP* setup, const std::string& table);
  static std::string GetRotaryTableSecondaryName(const SETUP* setup, const std::string& table);
  // Turns the axis to the angle in degrees; an unknown axis changes nothing
  // and answers false.
  static bool RotateRotaryTable(const SETUP* setup, const std::string& axis, double angle);
  static double AskAxisAngle(const SETUP* setup, const std::string& axis);  // host side
};

// The CMM inspection library's calls of the interface library.
// The five tags a new object of the group is made under, in this order:
// setup, program group, method group, tool, geometry group. The program
// group is the setup's group of that name when there is one, else the
// program root; the tool is the current probe (InspGetProbeTag) when there
// is one; the others are their views' groups of unused objects. Answers
// false (tags 0) without a setup.
bool InspGetGroupTags(const SETUP* setup, const char* group, tag_t tags[5]);
// The template type of every inspection object.
const char* InspGetTemplateTypeName();
// The template name of a feature type (1 circle, 2 point, ...); "INSP_FEATURE"
// for others.
const char* InspAskFeatTemplateName(int type);
// The method group a feature is in (0 for null and for other objects).
tag_t InspGetMethodTag(const PARAM* feature);
// The current probe of the setup (0 for none).
tag_t InspGetProbeTag(const SETUP* setup);
// Updates the sensor of the inspection path of the tag; false (nothing done)
// for a tag that names no inspection path.
bool InspUpdateSensor(tag_t path);

}  // namespace ZQS::Cam

// The output manager's switch for writing sensor definitions into the
// inspection output (off by default).
void INSP_zad_set_encode_snsdef(bool on);
bool INSP_zad_ask_encode_snsdef();

// Units of the inspection output: millimetres, inches, or the output's own
// (those of the work part; millimetres without one).
enum INSP_output_units_t : int { INSP_UNITS_MM = 0, INSP_UNITS_INCH = 1, INSP_UNITS_OWN = 2 };

namespace host::cam {
// The DMIS program of the objects in the order given: a header with the
// units, the sensor definitions of the setup when their encoding is on, one
// statement group per object (features, tolerances with their outputs,
// alignments, rotary tables, measurements of paths, sensors selected, CMM
// commands); other objects give a comment line.
std::string inspection_output_text(const SETUP& setup, const std::vector<PARAM*>& objects, int units);
// Host side: the setup's rotary tables and current probe.
void add_rotary_table(const SETUP* setup, const std::string& table, const std::string& primary,
                      const std::string& secondary);
void set_current_probe(const SETUP* setup, const PARAM* probe);
}  // namespace host::cam
