#pragma once

#include "platform/forms/control_look.h"

// The login windows build their controls with the windows' shared helpers.
namespace qo::login {
namespace parts = qo::platform::forms::look;
} // namespace qo::login
