#pragma once

#include <functional>
#include <memory>
#include <string_view>

namespace fw {

// Where a settings store's failures go, reachable from callbacks that come back after the call that
// started them (a browser's storage finishing a copy of the store). Each such callback carries a
// ticket; a ticket whose relay has gone since (the store was closed) reports to no one.
class FailureRelay {
public:
    using Observer = std::function<void(std::string_view message)>;

    void setObserver(Observer observer);
    // Tells the observer now, if there is one.
    void report(std::string_view message) const;

    // A ticket for one later callback, to be handed back to answer() exactly once.
    void* ticket() const;
    // The callback came back, with what failed or null when nothing did: a failure goes to the observer
    // of the ticket's relay if that relay is still there. The ticket is used up.
    static void answer(void* ticket, const char* failure);

private:
    std::shared_ptr<Observer> observer_ = std::make_shared<Observer>();
};

}  // namespace fw
