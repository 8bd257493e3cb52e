// The Duvex engine plug-in's entry point.
#include "engine/PluginEntry.h"

extern "C" __attribute__((visibility("default"))) IENGINE* CreateEngine() {
    return nullptr;  // no engine object can be made until the engine is written
}
