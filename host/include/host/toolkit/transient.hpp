// The toolkit's collection of transient objects: interface objects (tree-list
// applications and their rows' nodes) that live only while the session runs
// and are never saved with a part. An object is held once however often it
// is added; removing one that is not held does nothing.
#pragma once

namespace ZQS::OM {
class Object;
}

void ZQ_TRCOL_add(ZQS::OM::Object* object);  // null is ignored
void ZQ_TRCOL_remove(ZQS::OM::Object* object);
bool ZQ_TRCOL_contains(const ZQS::OM::Object* object);
int ZQ_TRCOL_count();
