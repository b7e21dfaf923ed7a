#pragma once
// What attack tests look for in a scene fixture (anything with a world `w`
// and an `attack(class name)`): the live copies of a template, the copies new
// since the last look, and an attack by its class.
#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "engine/world.h"

namespace testing_support {

inline std::string cloneName(const std::string& tmpl) { return tmpl + "(Clone)"; }

// Live copies of a template, oldest first.
template <class Scene>
std::vector<eng::GameObject*> copies(const Scene& s, const std::string& tmpl) {
    std::vector<eng::GameObject*> out;
    std::string n = cloneName(tmpl);
    for (eng::GameObject* o : s.w.objects())
        if (o->name() == n && o->activeInHierarchy()) out.push_back(o);
    return out;
}

// Copies that were not there before, remembered by id.
struct NewCopies {
    explicit NewCopies(std::string t) : tmpl(std::move(t)) {}
    std::string tmpl;
    std::set<uint64_t> seen;
    template <class Scene>
    std::vector<eng::GameObject*> take(const Scene& s) {
        std::vector<eng::GameObject*> fresh;
        for (eng::GameObject* o : copies(s, tmpl)) {
            uint64_t key = uint64_t(o->id().index) << 32 | o->id().gen;
            if (seen.insert(key).second) fresh.push_back(o);
        }
        return fresh;
    }
};

template <class A, class Scene>
A& attackOf(Scene& s, const char* cls) {
    A* a = dynamic_cast<A*>(s.attack(cls));
    EXPECT_NE(a, nullptr) << cls;
    return *a;
}

}  // namespace testing_support
