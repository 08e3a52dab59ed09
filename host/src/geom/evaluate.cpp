#include "host/geom/evaluate.hpp"

int e7009(tag_t entity, EVAL_curve_s* data) {
  if (!data) return 1;
  data->prepared = false;
  const host::geom::Entity* e = host::geom::find(entity);
  if (!e) return 1;
  bool curve = e->type == ENTITY_LINE || e->type == ENTITY_ARC || (e->type == ENTITY_SOLID && e->subtype == SOLID_EDGE);
  if (!curve) return 1;
  data->curve = e->curve;
  data->prepared = true;
  return 0;
}

int e7000(const EVAL_curve_s* data, double parameter, double point[3]) {
  if (!data || !data->prepared || !point) return 1;
  host::geom::Vec3 p = data->curve.evaluate(parameter).point;
  point[0] = p.x;
  point[1] = p.y;
  point[2] = p.z;
  return 0;
}
