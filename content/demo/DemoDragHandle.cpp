// The demo's draggable handle.
#include "content/demo/DemoDragHandle.h"

#include "engine/core/Transform.h"

namespace content::demo {

void DemoDragHandle::OnDrag(engine::PointerEventData& data) {
    transform->SetPosition(glm::vec3(data.position, transform->position().z));
}

}  // namespace content::demo
