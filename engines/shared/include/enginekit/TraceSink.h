// Where an engine's trace lines and error reports go: the host's receiver (set through the plug-in's
// SetEngineTrace) and, for errors always and for trace lines when SORVALY_ENGINE_TRACE is set, standard
// error with the engine's name in front.
#pragma once

#include <cstdarg>

#include "common/LuString.h"
#include "engine/PluginEntry.h"

namespace ENGINEKIT {

class TraceSink {
public:
    enum class Errors { StderrOnly, AlsoToHost };

    // `engineName` is a string literal ("RELEASE_Duvex").
    TraceSink(const char* engineName, Errors errors) : name_(engineName), errors_(errors) {}

    void SetReceiver(EngineTraceFn receiver) { receiver_ = receiver; }
    void Trace(const char* format, va_list args) const;
    void Error(const LuString& text) const;

private:
    const char* name_;
    Errors errors_;
    EngineTraceFn receiver_ = nullptr;
};

}  // namespace ENGINEKIT
