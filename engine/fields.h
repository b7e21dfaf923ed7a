#pragma once
// Inspectable components list their public fields once, inside the class body
// after the members they name; the class name and the dump entry both come
// from that list, so neither can drift from the members.
//
//   class Turret : public eng::ComponentT<Turret, Weapon> {
//   public:
//       int Ammo = 0;
//       eng::ObjRef Target;
//       ENG_FIELDS(Turret, ENG_BASE(Weapon), ENG_FIELD(Ammo), ENG_FIELD(Target));
//   };
//
// ENG_FIELDS overrides typeName() (the class name) and fields(). A base class
// that is never inspected by itself uses ENG_BASE_FIELDS: it gets no type name
// and contributes its list where a derived list names ENG_BASE(it).
//
// Values print as: numbers and bools as they are, strings as text, an object
// or component handle as its object's name (null when gone), a colour as
// [r, g, b, a], a 2D vector as [x, y], a vector as an array of its elements.
// ENG_FIELD_COUNT prints a container's size instead of its contents;
// ENG_FIELD_AS(name, expr) prints a value held elsewhere under `name`.
#include <cstddef>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/core.h"
#include "engine/math.h"

namespace eng {

namespace fieldval {

template <class T>
    requires std::is_arithmetic_v<T>
Json of(T v) {
    return Json(v);
}
inline Json of(const std::string& s) { return Json(s); }
inline Json of(const ObjRef& r) {
    GameObject* o = r.get();
    return o ? Json(o->name()) : Json(nullptr);
}
template <class T>
Json of(const Ref<T>& r) {
    T* c = r.get();
    return c ? Json(c->gameObject().name()) : Json(nullptr);
}
inline Json of(const Color& c) { return Json::array({c.r, c.g, c.b, c.a}); }
inline Json of(const Vec2& v) { return Json::array({v.x, v.y}); }
template <class T>
Json of(const std::vector<T>& list) {
    Json a = Json::array();
    for (const auto& e : list) a.push_back(of(e));
    return a;
}

}  // namespace fieldval

namespace fielditem {

template <class M>
struct Member {
    const char* name;
    M member;
    template <class C>
    void put(Json& out, const C& obj) const {
        out[name] = fieldval::of(obj.*member);
    }
};

template <class T>
struct Static {
    const char* name;
    const T* value;
    template <class C>
    void put(Json& out, const C&) const {
        out[name] = fieldval::of(*value);
    }
};

template <class M>
struct Count {
    const char* name;
    M member;
    template <class C>
    void put(Json& out, const C& obj) const {
        out[name] = (obj.*member).size();
    }
};

// A field that is not a member of its own: a value the class holds elsewhere
// (for example in a context handed over at start) under the name the dump uses.
template <class F>
struct Getter {
    const char* name;
    F get;
    template <class C>
    void put(Json& out, const C& obj) const {
        out[name] = fieldval::of(get(obj));
    }
};
template <class F>
Getter(const char*, F) -> Getter<F>;

template <class B>
struct Base {
    template <class C>
    void put(Json& out, const C& obj) const {
        static_cast<const B&>(obj).B::putListedFields(out);
    }
};

template <class C, class T>
constexpr Member<T C::*> field(const char* name, T C::*member) {
    return {name, member};
}
template <class T>
constexpr Static<T> field(const char* name, const T* value) {
    return {name, value};
}
template <class C, class T>
constexpr Count<T C::*> count(const char* name, T C::*member) {
    return {name, member};
}

template <class C, class... Items>
void putAll(Json& out, const C& obj, const Items&... items) {
    (items.put(out, obj), ...);
}

}  // namespace fielditem

}  // namespace eng

#define ENG_FIELD(m) ::eng::fielditem::field(#m, &FieldsOwner_::m)
#define ENG_FIELD_COUNT(m) ::eng::fielditem::count(#m, &FieldsOwner_::m)
// `expr` names the object as `self`.
#define ENG_FIELD_AS(name, expr) \
    ::eng::fielditem::Getter{name, [](const FieldsOwner_& self) { return (expr); }}
#define ENG_BASE(B) ::eng::fielditem::Base<B>{}

#define ENG_FIELDS_PUT_(Class, ...)                                           \
    void putListedFields(::eng::Json& out) const {                            \
        using FieldsOwner_ [[maybe_unused]] = Class;                          \
        ::eng::fielditem::putAll(out, *this __VA_OPT__(, ) __VA_ARGS__);      \
    }                                                                         \
    void fields(::eng::Json& out) const override { putListedFields(out); }

#define ENG_BASE_FIELDS(Class, ...)                                           \
    ENG_FIELDS_PUT_(Class __VA_OPT__(, ) __VA_ARGS__)                         \
    static_assert(true)

#define ENG_FIELDS(Class, ...)                                                \
    ENG_FIELDS_PUT_(Class __VA_OPT__(, ) __VA_ARGS__)                         \
    const char* typeName() const override { return #Class; }                  \
    static_assert(true)
