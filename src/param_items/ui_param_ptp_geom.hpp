// Geometry of point-to-point (hole-making) operations as the geometry items
// of the parameter dialog edit it: the hole list (tag attribute 3010), the
// part surface (856) and the bottom surface (857) with their display modes
// (3011, 3012). The hole list is edited in the core's point list through the
// point-to-point geometry menu; surfaces in the drill-surface builder dialog.
#pragma once

#include "host/cam/param_fwd.hpp"
#include "host/geom/part.hpp"

namespace ZQS::CamBuilder {
class DrillSurfaceBuilder;
}

// Edits a surface (856 or 857) in the drill-surface builder dialog; without
// a builder the dialog's data object is given the edited object. The last
// argument is not used. Surface edit is the same operation.
void UI_PARAM_ptpop_surface_select(ZQS::PARAM* param, ZQS::CamBuilder::DrillSurfaceBuilder* builder, int index,
                                   int unused);
void UI_PARAM_ptpop_surface_edit(ZQS::PARAM* param, ZQS::CamBuilder::DrillSurfaceBuilder* builder, int index,
                                 int unused);
// Appends the holes the user selects in the geometry menu to the hole
// geometry, creating the geometry when there is none and holes were chosen.
void UI_PARAM_ptpop_geom_select(ZQS::PARAM* param);
// Edits the hole list in the geometry menu; the geometry then holds the
// edited list.
void UI_PARAM_ptpop_geom_edit(ZQS::PARAM* param);
// Removes a surface attribute the object has.
void UI_PARAM_ptpop_delete_item(ZQS::PARAM* param, int index);
// Deletes the hole geometry.
void UI_PARAM_ptpop_delete_geom(ZQS::PARAM* param);
// 1 when the attribute holds geometry (the hole list: at least one hole), else 0.
int UI_PARAM_ptpop_geom_exists(ZQS::PARAM* param, int index);
// Shows a surface: mode 1 as an object, modes 2 and 3 as CAM geometry,
// any other mode (or tag 0) nothing.
void UI_PARAM_ptpop_surface_display(tag_t surface, int mode);
// Shows the holes of a hole geometry (nothing for tag 0).
void UI_PARAM_ptpop_geom_display(tag_t geometry);
