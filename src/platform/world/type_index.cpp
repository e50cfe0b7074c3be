/*
 * Groups components by exact dynamic type and remembers, per asked type, which groups match.
 * Removal only marks a bucket; compact() later erases the pointers, reading removed_ through them,
 * so it must run before the components are freed.
 */
#include "platform/world/type_index.h"

namespace fw {

void TypeIndex::add(Component& component) {
    const auto [entry, made] =
        bucketOf_.try_emplace(typeid(component), static_cast<std::uint32_t>(buckets_.size()));
    if (made) buckets_.emplace_back();
    component.typeBucket_ = entry->second;
    component.sequence_ = nextSequence_++;
    buckets_[entry->second].members.push_back(&component);
    ++size_;
}

void TypeIndex::remove(Component& component) {
    Bucket& bucket = buckets_[component.typeBucket_];
    // The flag keeps a bucket from being queued twice when several members go before one
    // compact().
    if (!bucket.dirty) dirty_.push_back(component.typeBucket_);
    bucket.dirty = true;
    --size_;
}

void TypeIndex::compact() {
    for (const std::uint32_t index : dirty_) {
        Bucket& bucket = buckets_[index];
        std::erase_if(bucket.members, [](const Component* c) { return c->removed_; });
        bucket.dirty = false;
    }
    dirty_.clear();
}

const std::vector<std::uint32_t>& TypeIndex::bucketsOf(std::type_index asked, Test isKind) const {
    Query& query = queries_[asked];
    // Buckets added since the last query start undecided; indexes never shift, so earlier verdicts
    // stay valid.
    query.verdicts.resize(buckets_.size(), -1);
    for (std::size_t index = 0; index < buckets_.size(); ++index) {
        if (query.verdicts[index] >= 0) continue;
        // An empty bucket has nothing to ask; it is decided once it has a member again.
        const std::vector<Component*>& members = buckets_[index].members;
        if (members.empty()) continue;
        // One member answers for the whole bucket, since all share one concrete type.
        const bool match = isKind(*members.front());
        query.verdicts[index] = match ? 1 : 0;
        if (match) query.matches.push_back(static_cast<std::uint32_t>(index));
    }
    return query.matches;
}

}  // namespace fw
