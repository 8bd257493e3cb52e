/*
 * Formats trace lines for the host's receiver, and also for standard error when
 * SORVALY_ENGINE_TRACE is set. Errors always reach standard error, and reach the receiver only
 * under Errors::AlsoToHost.
 */
#include "enginekit/TraceSink.h"

#include <cstdio>
#include <cstdlib>

namespace ENGINEKIT {

void TraceSink::Trace(const char* format, va_list args) const {
    // The environment is read once, at the first trace, so setting the variable later has no
    // effect.
    static const bool toStderr = std::getenv("SORVALY_ENGINE_TRACE") != nullptr;
    LuString text;
    text.vappendf(format, args);
    if (receiver_) receiver_(text.c_str());
    if (toStderr) std::fprintf(stderr, "%s: %s\n", name_, text.c_str());
}

void TraceSink::Error(const LuString& text) const {
    if (receiver_ && errors_ == Errors::AlsoToHost) receiver_(text.c_str());
    std::fprintf(stderr, "%s: %s\n", name_, text.c_str());
}

}  // namespace ENGINEKIT
