#include "toolpath/CamUI_Subop.hpp"

#include "host/cam/subop_editor.hpp"

namespace ZQS::CamUI {

void Subop::SetSubop(Cam::ISubop* subop) { ZQS::OM::SetReferencedObject(this, m_subopAttId, ZQS::OM::ObjectOf(subop)); }

void Subop::InitCreate(Cam::ISubop* subop) { SetSubop(subop); }

}  // namespace ZQS::CamUI
