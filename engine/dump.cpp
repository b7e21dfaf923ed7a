/*
 * Builds one JSON snapshot of a world from a single list of its objects. A first pass counts how
 * many components share each class name, and the second needs those totals before it can pick a
 * key for a component's fields. The fields section does not check whether an object is active,
 * while texts and objects leave inactive ones out. Numbers are rounded or shortened on the way, so
 * dumps stay readable and easy to compare.
 */
#include "engine/dump.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>

#include "engine/physics.h"
#include "engine/render.h"
#include "engine/ui.h"

namespace eng {

namespace {

// With a scale of 1e3, 1.23456 becomes 1.235, and -0.0004 rounds to -0.0, which the comparison
// with 0 turns into plain 0.0.
double rounded(double v, double scale) {
    double r = std::round(v * scale) / scale;
    return r == 0 ? 0.0 : r;  // no "-0.0"
}

// The shortest decimal that reads back as the same float, so a float field
// prints as 0.1 rather than its widened double 0.10000000149011612.
double shortestFloat(float f) {
    if (!std::isfinite(f)) return double(f);
    char buf[32];
    // Nine significant digits are enough to bring back any finite float, so the loop finds a match
    // by then. For 0.1f the first try, "0.1", already reads back equal.
    for (int prec = 1; prec <= 9; ++prec) {
        std::snprintf(buf, sizeof buf, "%.*g", prec, double(f));
        double d = std::strtod(buf, nullptr);
        if (float(d) == f) return d;
    }
    return double(f);
}

// Doubles that are exactly floats were floats in the component: print them short.
void tidyFloats(Json& j) {
    // Walks arrays and objects down to their numbers. A double such as 0.1 that no float equals
    // exactly is left alone, and so are integers.
    if (j.is_number_float()) {
        double d = j.get<double>();
        if (std::isfinite(d) && double(float(d)) == d) j = shortestFloat(float(d));
    } else if (j.is_structured()) {
        for (auto& v : j) tidyFloats(v);
    }
}

// The cast matches any class derived from Collider, so boxes, circles and polygons all count.
bool hasCollider(const GameObject& o) {
    for (auto& c : o.components())
        if (dynamic_cast<const Collider*>(c.get())) return true;
    return false;
}

}  // namespace

Json dumpWorld(World& w) {
    Json out = Json::object();
    out["tick"] = w.tickCount();
    // Summed tick lengths drift in the last bits; six decimals keep the output stable.
    out["time"] = rounded(w.time(), 1e6);
    out["realTime"] = rounded(w.realTime(), 1e6);
    out["timeScale"] = shortestFloat(w.timeScale());
    out["scene"] = w.sceneName();
    out["index"] = w.sceneIndex();

    std::vector<GameObject*> objs = w.objects();

    std::map<std::string, int> classCount;
    for (GameObject* o : objs)
        for (auto& c : o->components())
            if (const char* t = c->typeName()) ++classCount[t];

    Json fields = Json::object();
    for (GameObject* o : objs) {
        for (auto& c : o->components()) {
            const char* t = c->typeName();
            if (!t) continue;
            // A class with one component is keyed by its name alone, such as "Turret". With
            // several, the object's name goes in front, and objects sharing a name give
            // "Enemy/Turret", "Enemy/Turret#2", "Enemy/Turret#3" in list order.
            std::string key = classCount[t] > 1 ? o->name() + "/" + t : std::string(t);
            if (fields.contains(key)) {
                int n = 2;
                while (fields.contains(key + "#" + std::to_string(n))) ++n;
                key += "#" + std::to_string(n);
            }
            // Each component fills its own object, so equal field names in two components cannot
            // overwrite each other.
            Json f = Json::object();
            c->fields(f);
            tidyFloats(f);
            fields[key] = std::move(f);
        }
    }
    out["fields"] = std::move(fields);

    Json texts = Json::object();
    for (GameObject* o : objs) {
        if (!o->activeInHierarchy()) continue;
        // When active objects share a name, the first one in the list that has a Text keeps the
        // entry.
        if (const Text* t = o->get<Text>(); t && !texts.contains(o->name())) texts[o->name()] = t->text;
    }
    out["texts"] = std::move(texts);

    Json list = Json::array();
    for (GameObject* o : objs) {
        if (!o->activeInHierarchy()) continue;
        if (!o->get<SpriteRenderer>() && !hasCollider(*o)) continue;
        Vec3 p = o->transform.position();
        list.push_back({{"name", o->name()},
                        {"tag", o->tag},
                        {"x", rounded(double(p.x), 1e3)},
                        {"y", rounded(double(p.y), 1e3)}});
    }
    out["objects"] = std::move(list);
    return out;
}

}  // namespace eng
