// Engage and retract menus of milling and turning operations: each chooses
// how the tool engages into or retracts from the material and asks what
// that method needs. The milling pair works on the milling parameter block
// (millgp) and reads the operation's legacy type from globap; the turning
// pair works on the turning parameter block (lathep). Every argument goes by
// address; the answer is 1 Back, 2 Cancel or 3 accepted. Values edited in
// place by a step stay edited when a later step is cancelled.
#pragma once

// Milling engage (um1061) and retract (um1062): None, Vector Only,
// Vector,Plane, Angle,Angle,Plane, Angle,Angle,Dist, Tool Axis, From (To) a
// Point and, for face milling, Automatic; a short menu for operation type
// 250. The alternate action shows the current method's values.
void um1061(int* answer);
void um1062(int* answer);

// The current milling engage or retract method's values, for display only,
// in work coordinates, with the vector, plane or point drawn.
void um_verify_engage();
void um_verify_retract();

// Turning engage (um4765) and retract (um4766): None, Vector, Angle/Distance,
// From (To) a Point, Circular. The vector and the angle with distance are
// kept as two forms of one move: storing one fills the other.
void um4765(int* answer);
void um4766(int* answer);
