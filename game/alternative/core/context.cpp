/*
 * Keeps a list with one entry per run-time type and hands out or injects the objects in it.
 * Installing goes through `Put`, which keeps types unique, and lookups go through `Find`, a linear
 * search. `ApplyInstall` then walks the entries in order and has the registered Injector fill each
 * object's fields, so whatever those fields need must be installed before it runs.
 */
#include "game/alternative/core/context.h"

#include <algorithm>

#include "game/alternative/core/injector.h"
#include "game/alternative/core/log.h"
#include "game/util/type_name.h"

namespace hideout::alt {

std::shared_ptr<Context> Context::Create() {
    std::shared_ptr<Context> context(new Context());
    // This cannot move into the constructor: `weak_from_this` is empty until a shared_ptr owns the
    // object.
    context->RegisterSelf();
    return context;
}

std::shared_ptr<Context> Context::Create(const std::shared_ptr<Context>& parent) {
    std::shared_ptr<Context> context(new Context());
    if (parent) {
        // A snapshot that does not own: the parent keeps its objects alive.
        context->entries_ = parent->entries_;
        for (Entry& e : context->entries_) e.owned.reset();
    } else {
        Report("Create: the parent context is missing; the child starts empty");
    }
    // Must follow the copy, so that this entry replaces the parent's own and Context resolves to
    // the child.
    context->RegisterSelf();
    return context;
}

void Context::RegisterSelf() {
    Entry e(typeid(Context));
    e.weak = weak_from_this();  // never owned: a context does not keep itself alive
    e.address = this;
    e.inject = &injection::InjectInto<Context>;
    Put(std::move(e));
}

void Context::Put(Entry entry) {
    for (Entry& e : entries_)
        if (e.type == entry.type) {
            // The new entry takes the old one's position, keeping the injection order, and drops
            // this context's share of the old object.
            e = std::move(entry);
            return;
        }
    entries_.push_back(std::move(entry));
}

void Context::Remove(std::type_index type) {
    // Matches by type, not identity: uninstalling one object removes whichever object of its type
    // is registered.
    auto it = std::find_if(entries_.begin(), entries_.end(), [&](const Entry& e) { return e.type == type; });
    if (it != entries_.end()) entries_.erase(it);
}

void Context::UninstallComponent(const Component* component) {
    if (component) Remove(typeid(*component));
}

const Context::Entry* Context::Find(std::type_index type, bool logMiss) const {
    // The returned pointer goes into `entries_`, so it is good only until the next registration or
    // removal.
    for (const Entry& e : entries_)
        if (e.type == type) return &e;
    if (logMiss) Report("Get: nothing is registered as " + Name(type));
    return nullptr;
}

void* Context::Get(std::type_index type) const {
    const Entry* e = Find(type, true);
    if (!e) return nullptr;
    // A control block marks a component entry; other entries are judged by their weak reference.
    // The address returned does not keep the object alive.
    const bool alive = e->component.ControlBlock() ? bool(e->component) : !e->weak.expired();
    return alive ? e->address : nullptr;
}

std::vector<std::type_index> Context::Types() const {
    std::vector<std::type_index> out;
    out.reserve(entries_.size());
    for (const Entry& e : entries_) out.push_back(e.type);
    return out;
}

void Context::ApplyInstall() {
    // A child without its own Injector finds the one copied from its parent, which fills fields
    // from the context it was built with.
    std::shared_ptr<Injector> injector = Get<Injector>();
    if (!injector) {
        Report("ApplyInstall: no Injector is registered; nothing is filled");
        return;
    }
    // Over a snapshot: an injection never changes the registrations, but keep the loop safe if
    // it ever does.
    const std::vector<Entry> snapshot = entries_;
    for (const Entry& e : snapshot) {
        // Null when the object was installed through a pointer to its base, since its exact class
        // was then unknown.
        if (!e.inject) continue;
        // Locked for the call, so the object lives while its fields are filled.
        std::shared_ptr<void> keep = e.weak.lock();
        const bool alive = e.component.ControlBlock() ? bool(e.component) : bool(keep);
        if (alive) e.inject(*injector, e.address);
    }
}

void Context::Report(const std::string& message) { alt::Log::Warning("Context: " + message); }

std::string Context::Name(std::type_index type) { return CleanTypeName(type.name()); }

}  // namespace hideout::alt
