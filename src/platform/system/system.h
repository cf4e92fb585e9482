#pragma once

// Everything a caller of the system services needs: the interfaces the services record points to and
// the installers.
#include "platform/core/services.h"
#include "platform/system/clock.h"
#include "platform/system/desktop.h"
#include "platform/system/install.h"
#include "platform/system/system_facts.h"
