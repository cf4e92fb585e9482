#pragma once

#include "platform/core/error.h"

#include <functional>

namespace qo::test {

// Runs the action and gives the number of the error it raises, 0 when it raises none.
inline qint32 errorOf(const std::function<void()>& action) {
    try {
        action();
    } catch (const qo::Error& e) {
        return e.number();
    }
    return 0;
}

} // namespace qo::test
