/*
 * Delivers failure messages to one shared observer, at once or through heap-allocated weak tickets
 * that may outlive the relay.
 */
#include "platform/settings/failure_relay.h"

namespace fw {

using Ticket = std::weak_ptr<FailureRelay::Observer>;

// Assigns inside the shared object, so tickets already handed out reach the new observer.
void FailureRelay::setObserver(Observer observer) {
    *observer_ = std::move(observer);
}

void FailureRelay::report(std::string_view message) const {
    if (*observer_) (*observer_)(message);
}

void* FailureRelay::ticket() const {
    return new Ticket(observer_);
}

void FailureRelay::answer(void* ticket, const char* failure) {
    // Owned before the null check, so a success frees the ticket too.
    const std::unique_ptr<Ticket> held(static_cast<Ticket*>(ticket));
    if (!failure) return;
    if (const std::shared_ptr<Observer> observer = held->lock(); observer && *observer) (*observer)(failure);
}

}  // namespace fw
