// The text of the BG_Error an action throws, or "(no error)".
#pragma once

#include <functional>
#include <string>

#include "base/Error.h"

inline std::string ErrorOf(const std::function<void()>& action)
{
    try {
        action();
    } catch (const BG_Error& error) {
        return error;
    }
    return "(no error)";
}
