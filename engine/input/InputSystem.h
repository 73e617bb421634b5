// InputSystem lives with the Input facade.
#pragma once

#include "engine/input/Input.h"
