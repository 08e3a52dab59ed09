// The view "PMI Details" of the details panel: one row per detail of the one
// selected PMI, with its value and, for a detail an expression drives, the
// expression.
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "feature_navigator/CamUI_MfNavApp.hpp"
#include "feature_navigator/CamUI_MfNavClasses.hpp"
#include "feature_navigator/ui_mfnav_internal.hpp"
#include "framework/CamUI_Schema.hpp"
#include "framework/ui_zid_arssion_tessavorlin.hpp"
#include "host/cam/pmi.hpp"
#include "host/error.hpp"
#include "host/expression.hpp"
#include "host/om/framework_classes.hpp"
#include "host/pool.hpp"
#include "host/strings.hpp"
#include "host/toolkit/treelist.hpp"
#include "platform/translate.hpp"

namespace ZQS::CamUI {

namespace {

// A detail read for one cell; its texts are freed with it.
class PmiDetailReading {
 public:
  // The tag picks the query: a PMI goes to PMI_ask_pmi_detail, any other tag to
  // PMI_ask_smrt_model_detail, and both return 0 on success. Test ok() before using detail().
  PmiDetailReading(std::uint32_t pmi, int type) {
    ok_ = (PMI_is_pmi(pmi) ? PMI_ask_pmi_detail(pmi, type, &detail_) : PMI_ask_smrt_model_detail(pmi, type, &detail_)) ==
          0;
  }
  // This runs after a failed read too; detail_ starts zeroed, so a call that fills nothing leaves
  // no stray pointers here.
  ~PmiDetailReading() { ANN_free_object_detail(&detail_); }
  // A copy would hand the same texts to the free call twice.
  PmiDetailReading(const PmiDetailReading&) = delete;
  PmiDetailReading& operator=(const PmiDetailReading&) = delete;
  bool ok() const { return ok_; }
  const PMI_object_detail_s& detail() const { return detail_; }

 private:
  PMI_object_detail_s detail_{};
  bool ok_ = false;
};

// The format must take one double, plus a string when unit is not empty: "%.3lf[%s]" with 2.5 and
// "mm" gives "2.500[mm]". Text beyond 511 characters is cut off.
std::string format_text(const char* format, double value, const std::string& unit) {
  char text[512];
  if (unit.empty())
    std::snprintf(text, sizeof text, format, value);
  else
    std::snprintf(text, sizeof text, format, value, unit.c_str());
  return text;
}

std::uint32_t pmi_of(Nav::NavigatorItem* item) { return item ? item->GetObjectTag() : 0; }

// The detail a row of the PMI view shows: null for a row of no detail type
// or a detail that cannot be read. Every column of the view reads it so.
std::unique_ptr<PmiDetailReading> read_row_detail(Nav::NavigatorView* view, Nav::NavigatorItem* item) {
  auto* pmi_view = dynamic_cast<MfNavPMIDetails*>(view);
  // A view of another class gives no type, the same as a row that carries none, so the assertion
  // below is reached only for rows that show a detail.
  const int* type = pmi_view ? pmi_view->DetailTypeOf(item) : nullptr;
  if (!type) return nullptr;
  const std::uint32_t pmi = pmi_of(item);
  HOST_ASSERT_TEXT(PMI_is_pmi(pmi), "PMI_is_pmi(pmi_tag)");
  auto reading = std::make_unique<PmiDetailReading>(pmi, *type);
  if (!reading->ok()) return nullptr;
  return reading;
}

template <class Column>
Column* add_pmi_column(Nav::NavigatorView* view, const char* title) {
  return UI_CAM_create_initialised<Column>(Column::ThisClassId, [&](Column* c) {
    static_cast<Nav::NavigatorColumn*>(c)->InitCreate(view, platform::translate(title).c_str(), 2, nullptr, false);
  });
}

}  // namespace

void MfNavPMIDetails::InitCreate(Nav::Navigator* navigator) { Nav::NavigatorView::InitCreate(navigator, "PMI Details"); }

Nav::NavigatorItem* MfNavPMIDetails::CreateItem(OM::Object* object, Nav::NavigatorItem* parent, const char* text,
                                                void* data) {
  (void)parent;
  auto* item = UI_CAM_create_initialised<Nav::NavigatorItem>(
      OM_CLASS_NAV_NAVIGATOR_ITEM, [&](Nav::NavigatorItem* i) { i->InitCreate(object, this, nullptr); });
  if (!item) return nullptr;
  item->SetDisplayName(text);
  if (const int* type = static_cast<const int*>(data)) {
    // The row is matched by the address of its type, not by the value, so data must point into
    // types_. With types_ holding 4 and 9, a pointer to the 9 stores index 1; a pointer from
    // elsewhere leaves the row without a type.
    for (std::size_t k = 0; k < types_.size(); ++k)
      if (&types_[k] == type) type_of_[item] = k;
  }
  return item;
}

// The result points into types_ and goes stale once AddItems refills the list or DeleteTreeItems
// empties it. The range test turns an index beyond the current list into null.
const int* MfNavPMIDetails::DetailTypeOf(Nav::NavigatorItem* item) const {
  auto it = type_of_.find(item);
  return it == type_of_.end() || it->second >= types_.size() ? nullptr : &types_[it->second];
}

void MfNavPMIDetails::CreateColumns() {
  if (GetNumberOfCols() > 0) return;
  add_pmi_column<MfNavPMIParameterColumn>(this, "Parameter");
  if (MfNavPMIValueColumn* value = add_pmi_column<MfNavPMIValueColumn>(this, "Value")) value->SetNumberFormat("%3.1f");
  add_pmi_column<MfNavPMIExpressionColumn>(this, "Expression");
}

void MfNavPMIDetails::LoadObjects(std::vector<OM::Object*>& objects) { objects = MfNav_selected_objects(); }

void MfNavPMIDetails::HighlightObject(OM::Object* object, bool on) {
  (void)object;
  (void)on;
}

void MfNavPMIDetails::DeleteTreeItems() {
  Nav::NavigatorView::DeleteTreeItems();
  type_of_.clear();
  types_.clear();
}

void MfNavPMIDetails::AddItems(const std::vector<OM::Object*>& objects) {
  if (objects.size() != 1 || !objects.front()) return;
  std::uint32_t tag = objects.front()->GetTag();
  // A displayable PMI is replaced by its owner. An instance with exactly one PMI is replaced by
  // that PMI's owner; with none or several the tag stays and the PMI test below decides.
  if (PMI_is_pmi(tag) && PMI_is_displayable(tag)) {
    tag = PMI_ask_owner(tag);
  } else if (PMI_is_smrt_model_instance(tag)) {
    int count = 0;
    std::uint32_t* pmis = nullptr;
    PMI_ask_smrt_model_instance_pmi_objects(tag, &count, &pmis);
    if (count == 1) tag = PMI_ask_owner(pmis[0]);
    SM_free(pmis);
  }
  if (!PMI_is_pmi(tag)) return;
  OM::Object* pmi = OM_ask_object_of_tag(tag);
  int count = 0;
  int* types = nullptr;
  if (PMI_ask_pmi_detail_types(tag, &count, &types) != 0) return;
  // The rows point into this list: it stays while they are shown.
  type_of_.clear();
  // The list has its full size before the first row is made: growing it later could move the
  // numbers, and CreateItem finds a row's type by address.
  types_.assign(types, types + count);
  SM_free(types);
  // The reference matters: the address of a copy would match no element in CreateItem, and the row
  // would lose its type.
  for (const int& type : types_) {
    PmiDetailReading reading(tag, type);
    // A detail that cannot be read gets no row, yet the others keep their positions: if the second
    // of three fails, the rows hold indexes 0 and 2.
    if (!reading.ok()) continue;
    const char* title = reading.detail().title ? reading.detail().title : "";
    Nav::NavigatorItem* item = CreateItem(pmi, nullptr, title, const_cast<int*>(&type));
    if (!item) continue;
    AddItem(item);
    UpdateColumns(item);
  }
}

void MfNavPMIParameterColumn::SetColumnItemValue(Nav::NavigatorItem* item) {
  if (!item) return;
  // The name is set before the detail is read, so a row whose detail cannot be read still shows
  // its text and only misses the icon.
  SetItemValueText(item, item->GetDisplayName());
  const std::unique_ptr<PmiDetailReading> reading = read_row_detail(GetView(), item);
  if (!reading) return;
  const std::string icon =
      reading->detail().expression ? std::string("expressions_icon") : PMI_ask_icon_name(pmi_of(item));
  if (TL_tree_list* list = GetView()->GetTreeList()) TL_set_item_icons(list, item->GetTreeItem(), icon.c_str(), icon.c_str());
}

// An expression wins over a stored text, and a text over the number chosen by kind. A detail with
// none of these, or of another kind, leaves the cell untouched.
void MfNavPMIValueColumn::SetColumnItemValue(Nav::NavigatorItem* item) {
  const std::unique_ptr<PmiDetailReading> reading = read_row_detail(GetView(), item);
  if (!reading) return;
  const PMI_object_detail_s& d = reading->detail();
  if (d.expression) {
    if (EXP__is_number_type(d.expression)) {
      double value = 0.0;
      EXP_vx_ask_value_of_exp(d.expression, 1, &value);
      const std::string unit = UNIT_ask_unit_type_name(EXP_ask_unit_type(d.expression));
      SetItemValueText(item, format_text(unit.empty() ? "%.3lf" : "%.3lf[%s]", value, unit).c_str());
    } else {
      SetItemValueText(item, EXP_ask_value_text(d.expression).c_str());
    }
    return;
  }
  if (d.value_text && *d.value_text) {
    SetItemValueText(item, d.value_text);
  } else if (d.kind == 0) {
    SetItemValueInteger(item, d.int_value);
  } else if (d.kind == 1) {
    // The format writes six decimals, so 2.5 shows as 2.500000, unlike the three decimals of an
    // expression value.
    SetItemValueText(item, format_text("%f", d.real_value, {}).c_str());
  }
}

void MfNavPMIExpressionColumn::SetColumnItemValue(Nav::NavigatorItem* item) {
  const std::unique_ptr<PmiDetailReading> reading = read_row_detail(GetView(), item);
  if (!reading || !reading->detail().expression) return;
  const std::uint32_t exp = reading->detail().expression;
  if (EXP_is_const_exp(exp)) {
    SetItemValueText(item, EXP_ask_exp_text(exp).c_str());
  } else if (EXP_vx_is_explicit_measure(exp)) {
    SetItemValueText(item, (EXP_ask_var_name(exp) + "=" + platform::translate("(Measure)")).c_str());
  } else {
    SetItemValueText(item, (EXP_ask_var_name(exp) + "=" + EXP_ask_exp_text(exp)).c_str());
  }
}

}  // namespace ZQS::CamUI
