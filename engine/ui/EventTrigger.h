// EventTrigger lives with the pointer handler interfaces.
#pragma once

#include "engine/ui/EventSystem.h"
