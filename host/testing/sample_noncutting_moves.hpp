// Non-cutting moves for tests, benchmarks and the demo host: two trees over
// an operation, each with a clearance list of a point, a plane (inherited),
// a sphere and a cylinder.
//
//   owning  every handle owns its data: From and Gohome specified and
//           active, engages and retracts of every kind and movement (a
//           helical climb and a conventional one among them), transfers of
//           every move kind with intermediate traverses in Default and Check.
//   linked  From specified but inactive, Gohome uses From, the Check
//           transfer uses Default, the Check retract uses its engage.
//
// CAVITY_MILL of the sample setup has the owning tree.
#pragma once

#include "host/cam/noncutting_moves.hpp"
#include "host/cam/param_fwd.hpp"

namespace host::testing {

HAND_s* give_owning_noncutting_moves(const ZQS::PARAM* operation);
HAND_s* give_linked_noncutting_moves(const ZQS::PARAM* operation);
// The owning tree with `traverses` more intermediate traverses in each
// transfer (alternately manual and to the automatic clearance plane), for
// benchmarks.
HAND_s* give_sized_noncutting_moves(const ZQS::PARAM* operation, int traverses);

}  // namespace host::testing
