// Must not compile: a component offered to content without its Behaviour base, which is what names it.
#include "platform/reflect/registry.h"
#include "platform/reflect/type_registry.h"

class Forgotten : public fw::Component {
public:
    static void describe(fw::Registry<Forgotten>&) {}
};

void registerForgotten(fw::TypeRegistry& types) {
    types.add<Forgotten>();
}
