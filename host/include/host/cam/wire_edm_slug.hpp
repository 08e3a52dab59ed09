// What the wire-EDM slug check asks of the CAM core: the operation's pointer
// attribute that holds its feature, the wire diameter, corner control mode,
// stepovers and the need-update switch; sampling a boundary into a polygon
// chain, offsetting chains and combining them (a real polygon offsetting and
// clipping library, libpolyclipping, does the geometry).
#pragma once

#include <vector>

#include "host/cam/boundary.hpp"
#include "host/cam/chain.hpp"
#include "host/cam/param_fwd.hpp"

struct CMEM_pool_s;

namespace ZQS::WEOP {
// The pointer attribute under which an operation holds its wire-EDM feature.
inline constexpr int geomAttId = 4391;
}  // namespace ZQS::WEOP

// Pointer attributes of objects (not saved, not undone): null until set.
void* OM_ask_pointer(const ZQS::PARAM* object, int attribute);
void OM_set_pointer(ZQS::PARAM* object, int attribute, void* pointer);

// The wire diameter (attribute 903; 0 for another object).
double WEOP__ask_burn_width(const ZQS::PARAM* operation);
// The stepover of a pass (1 the first): from the variable stepover table
// when it has rows (274 the step sizes, 275 how many passes each row
// covers, in order; a pass past the table has none), else the constant
// stepover distance (272). 0 for another object or a pass below 1.
double WE_ask_step_over(const ZQS::PARAM* operation, int pass);

// The parameter objects' need-update marking (on at start): while off, a
// change marks no object as needing an update.
void PARAM_set_need_update(bool on);
bool PARAM_ask_need_update();

// The material side of a boundary for a cut type (1 left, 2 right): the
// boundary's own. The pool is kept for the record.
int WE_bnd_ask_material_side(int cut_type, const BND_boundary_s* boundary, CMEM_pool_s* pool);

// Whether the chain closes on itself (its last vertex leads back to its first).
bool CHAIN_is_closed(const RING_header_s* chain);

// Samples the boundary into the chain (a chain ring, empty): the members'
// end points in the boundary's plane, relative to the plane's origin
// (the axis is kept for the record); `direction` -1 reverses them. The side
// tells where the material lies along the chain: 1 on its right, 3 on its
// left (kept on the chain's header as its first code). The boundary's
// wire-EDM data (53) are attached to the chain. Answers 1; 0 (nothing
// sampled) for a boundary without members or without wire-EDM data.
int WE_sample_boundary(const BND_boundary_s* boundary, const double axis[3], int side, int flag, int direction,
                       const ZQS::PARAM* operation, RING_header_s* chain);
// Offsets the chain by `distance` away from its material side (a closed
// chain: its region grows or shrinks; an open one: a band round it), the
// corners by the mode (the operation's corner control mode, 3 taken as 2:
// 1 squared, 2 rounded, anything else mitred); the offset chains
// are appended to `out` (a ring of chains, in its pool). `flag` is kept for
// the record. Answers the number of chains made; -1 for a chain of fewer
// than two vertices or a distance that is not finite.
int WE_chain_offset_general(const RING_header_s* chain, double distance, int flag, int corner_mode,
                            RING_header_s* out);
// Combines the chains of `in` (their union) into `out` (a ring of chains in
// its pool), one chain per region outline. `side` is kept for the record.
// Answers 1; 0 when there is nothing to combine.
int WE_chains_boolean(const RING_header_s* in, int side, const ZQS::PARAM* operation, RING_header_s* out);

namespace host::cam {
// Need-update marks made while the switch was on (PARAM_note_need_update).
int need_update_marks();
// The corner mode of every WE_chain_offset_general call, as it was given.
const std::vector<int>& offset_corner_modes();
}  // namespace host::cam
// Marks the object as needing an update, when the switch is on.
void PARAM_note_need_update(const ZQS::PARAM* object);
