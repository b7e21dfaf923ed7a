/*
 * Gives the engine tests a common way to record what the engine calls and in which order. A
 * Recorder first writes a line to a log kept by the test and then runs the test's hook where one
 * is set, so whatever the hook logs comes after the line of its callback. Tests step a world,
 * often through tickLog, and compare the log, or feed in one-event input frames made by the
 * pointer and key builders.
 */
#pragma once
// Helpers of the engine suite: a component that writes what happens to it into
// a shared log ("Start:A", "Update:A", "Enter:A:B"...), and input builders.
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/world.h"

namespace enginetest {

using Log = std::vector<std::string>;

class Recorder : public eng::ComponentT<Recorder> {
public:
    std::string id;
    // Not owned. put() dereferences it unchecked, so it must be set and outlive every callback.
    Log* log = nullptr;
    int order = 0;
    bool listens = false;
    std::function<void(Recorder&)> onStart, onUpdate;
    std::function<void(Recorder&, eng::ObjRef)> onEnter;

    Recorder(std::string id_, Log* log_, int order_ = 0, bool listens_ = false)
        : id(std::move(id_)), log(log_), order(order_), listens(listens_) {}

    void Start() override {
        put("Start:" + id);
        if (onStart) onStart(*this);
    }
    void Update() override {
        put("Update:" + id);
        if (onUpdate) onUpdate(*this);
    }
    void OnTriggerEnter(eng::ObjRef o) override {
        put("Enter:" + id + ":" + nameOf(o));
        if (onEnter) onEnter(*this, o);
    }
    void OnTriggerExit(eng::ObjRef o) override { put("Exit:" + id + ":" + nameOf(o)); }
    void OnCollisionEnter(eng::ObjRef o) override { put("Collide:" + id + ":" + nameOf(o)); }
    int executionOrder() const override { return order; }
    bool wantsContacts() const override { return listens; }

    void put(const std::string& s) const { log->push_back(s); }
    // An empty reference, such as one to an object already destroyed, is logged as "gone" and not
    // dereferenced.
    static std::string nameOf(eng::ObjRef o) { return o ? o->name() : "gone"; }
};

// "what@tick", for logs that span several ticks.
inline std::string at(const std::string& what) {
    // The tick comes from eng::world(), not from a world passed in.
    return what + "@" + std::to_string(eng::world().tickCount());
}

// Runs one tick and returns only what was logged during it.
inline Log tickLog(eng::World& w, Log& log, const eng::InputFrame& in = {}) {
    // Clearing first drops the entries of setup and earlier ticks; this tick's lines stay in the
    // log until the next clear.
    log.clear();
    w.tick(in);
    return log;
}

inline bool contains(const Log& log, const std::string& s) {
    for (const auto& l : log)
        if (l == s) return true;
    return false;
}

inline eng::InputFrame pointer(eng::InputEvent::Type t, float x, float y) {
    eng::InputFrame f;
    f.events.push_back({t, x, y, eng::Key::None});
    return f;
}
inline eng::InputFrame keyDown(eng::Key k) {
    eng::InputFrame f;
    f.events.push_back({eng::InputEvent::KeyDown, 0, 0, k});
    return f;
}
inline eng::InputFrame keyUp(eng::Key k) {
    eng::InputFrame f;
    f.events.push_back({eng::InputEvent::KeyUp, 0, 0, k});
    return f;
}

}  // namespace enginetest
