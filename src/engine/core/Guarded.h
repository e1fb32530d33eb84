#pragma once

// Every hook the engine calls goes through here: a Fault stops that hook alone, and is
// counted and traced.
#include "engine/core/Engine.h"
#include "engine/core/TypeInfo.h"

namespace escort {

template <class Hook> void Engine::guarded(Behaviour& behaviour, const char* hookName, Hook&& hook)
{
    try {
        hook();
    } catch (const Fault& fault) {
        reportFault(fault.kind(), behaviour.type().name + " " + hookName, fault.what());
    }
}

}  // namespace escort
