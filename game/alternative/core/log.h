#pragma once
// Log: the alternative game's log, written to the engine's log. Info takes anything that can be
// streamed; Exception writes an error that ended a call.
#include <exception>
#include <string_view>

#include "engine/core/log.h"

namespace hideout::alt {

class Log {
public:
    template <class T>
    static void Info(const T& message) {
        hideout::Log::Info(Str(message));
    }
    template <class T>
    static void Warning(const T& message) {
        hideout::Log::Warning(Str(message));
    }
    template <class T>
    static void Error(const T& message) {
        hideout::Log::Error(Str(message));
    }
    static void Exception(const std::exception& exception) {
        hideout::Log::Error(Str("Exception: ", exception.what()));
    }
};

}  // namespace hideout::alt
