/*
 * Carries out a call authored in content: the target object yields a component by type name, and
 * that component's type table runs the named operation with the stored JSON arguments. A step that
 * fails logs one error and ends the call, so the caller gets no result to check.
 */
#include "platform/reflect/operation_binding.h"

#include "platform/app/log.h"
#include "platform/reflect/reference_resolver.h"
#include "platform/world/world.h"

namespace fw {

void OperationBinding::describe(Registry<OperationBinding>& r) {
    r.field("target", &OperationBinding::target);
    r.field("component", &OperationBinding::component);
    r.field("operation", &OperationBinding::operation);
    r.field("arguments", &OperationBinding::arguments);
}

void OperationBinding::invoke(World& world) const {
    Log& log = world.log();
    GameObject* object = target.get();
    if (!object) {
        log.error("Cannot call " + component + "." + operation + ": its target object is gone.");
        return;
    }
    Component* found = object->componentByType(component);
    // Null covers both a component that was not found and one without a type table.
    const TypeInfo* info = found ? found->typeInfo() : nullptr;
    if (!info) {
        log.error("Cannot call " + component + "." + operation + ": " + object->path() + " has no " +
                  component + ".");
        return;
    }
    // Whatever the operation raises comes back as a failure: a bad binding must not stop the caller.
    const std::unique_ptr<ReferenceResolver> resolver = world.resolverFor(object);
    // Text comes back only on failure; the operation's own return value is dropped, as no result
    // pointer is passed.
    if (auto failure = info->call(*found, operation, arguments, resolver.get())) log.error(*failure);
}

}  // namespace fw
