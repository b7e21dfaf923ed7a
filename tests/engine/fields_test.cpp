/*
 * Checks that a component lists its fields once and gets both a JSON dump and a type name from
 * that list. The small classes below cover the ways to list: own members, a base's entries,
 * counts, a static, and values inside a nested struct. The tests set them up, call fields() on an
 * empty JSON object and compare names, order and values; one goes through the dump of a whole
 * world.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/dump.h"
#include "engine/fields.h"
#include "engine/world.h"

namespace {

class Marker : public eng::ComponentT<Marker> {};

// Its list is made to be inherited: it supplies entries to derived classes but no type name.
class Weapon : public eng::Component {
public:
    int Ammo = 3;
    eng::ObjRef Target;
    ENG_BASE_FIELDS(Weapon, ENG_FIELD(Ammo), ENG_FIELD(Target));
};

// The base's entries land where ENG_BASE stands, so Ammo and Target come between Armed and Rate.
// Lines is listed as a count and dumps as 3, not as its strings.
class Turret : public eng::ComponentT<Turret, Weapon> {
public:
    bool Armed = true;
    float Rate = 0.1f;
    std::string Label = "north";
    eng::Color Tint = eng::Color::rgb(255, 0, 0);
    eng::Vec2 Aim{1.5f, -2};
    std::vector<eng::ObjRef> Spares;
    std::vector<std::string> Lines{"a", "b", "c"};
    eng::Ref<Marker> Flag;
    static int Built;
    ENG_FIELDS(Turret, ENG_FIELD(Armed), ENG_BASE(Weapon), ENG_FIELD(Rate), ENG_FIELD(Label), ENG_FIELD(Tint),
               ENG_FIELD(Aim), ENG_FIELD(Spares), ENG_FIELD(Flag), ENG_FIELD_COUNT(Lines), ENG_FIELD(Built),
               ENG_FIELD(enabled));
};
int Turret::Built = 7;

// Lists nothing of its own: it keeps its base's entry and has no type name.
class Plain : public eng::ComponentT<Plain, Weapon> {};

// Holds its handles in a context struct, dumped under the names callers know.
class Held : public eng::ComponentT<Held> {
public:
    int Level = 2;
    struct Ctx {
        eng::ObjRef owner;
        std::vector<eng::ObjRef> hidden;
    };
    void hold(Ctx c) { ctx_ = std::move(c); }
    // self is the component being dumped, so an entry can reach through it into the private ctx_
    // and still appear under a name of its own.
    ENG_FIELDS(Held, ENG_FIELD_AS("Owner", self.ctx_.owner), ENG_FIELD(Level),
               ENG_FIELD_AS("Hidden", self.ctx_.hidden));

private:
    Ctx ctx_;
};

// An empty list still gives a type name, which is what sets this apart from Plain in a world dump.
class Empty : public eng::ComponentT<Empty> {
public:
    ENG_FIELDS(Empty);
};

TEST(EngineFields, ListedOnceGivesNameAndEntryInListOrder) {
    eng::World w;
    eng::GameObject& target = w.create("target");
    eng::GameObject& spare = w.create("spare");
    eng::GameObject& flag = w.create("flag");
    eng::GameObject& gone = w.create("gone");
    Turret& t = w.create("turret").add<Turret>();
    t.Target = target.ref();
    t.Spares = {spare.ref(), gone.ref()};
    t.Flag = flag.add<Marker>().ref<Marker>();
    // One handle in Spares now outlives its object. It must print as null and keep its place in
    // the array, not vanish from it.
    w.destroy(gone);
    w.ticks(1);

    EXPECT_STREQ(t.typeName(), "Turret");
    eng::Json f = eng::Json::object();
    t.fields(f);
    std::vector<std::string> keys;
    for (auto& [k, v] : f.items()) keys.push_back(k);
    // The order matters here as well as the names: a JSON type that sorted its keys would put
    // "Aim" first.
    EXPECT_EQ(keys, (std::vector<std::string>{"Armed", "Ammo", "Target", "Rate", "Label", "Tint", "Aim",
                                              "Spares", "Flag", "Lines", "Built", "enabled"}));
    EXPECT_EQ(f["Armed"], true);
    EXPECT_EQ(f["Ammo"], 3);
    EXPECT_EQ(f["Target"], "target");
    // Compared as float, since 0.1f widened to double is not equal to 0.1.
    EXPECT_FLOAT_EQ(f["Rate"].get<float>(), 0.1f);
    EXPECT_EQ(f["Label"], "north");
    EXPECT_EQ(f["Tint"], eng::Json::array({1.0f, 0.0f, 0.0f, 1.0f}));
    EXPECT_EQ(f["Aim"], eng::Json::array({1.5f, -2.0f}));
    EXPECT_EQ(f["Spares"], eng::Json::array({"spare", nullptr}));
    // A typed Ref to a component prints the name of the object that component sits on.
    EXPECT_EQ(f["Flag"], "flag");
    EXPECT_EQ(f["Lines"], 3);
    EXPECT_EQ(f["Built"], 7);
    EXPECT_EQ(f["enabled"], true);

    // Handles that read empty print as null.
    t.Target.reset();
    t.Flag.reset();
    eng::Json g = eng::Json::object();
    t.fields(g);
    EXPECT_TRUE(g["Target"].is_null());
    EXPECT_TRUE(g["Flag"].is_null());
}

TEST(EngineFields, BaseListAloneHasNoTypeNameAndEmptyListStillDumps) {
    eng::World w;
    w.scenes().add(2, "Bench", [](eng::World& wr) {
        wr.create("e").add<Empty>();
        wr.create("p").add<Plain>();
    });
    w.loadSceneNow(2);
    eng::Json j = eng::dumpWorld(w);
    // Plain is in the same scene but has no type name, so it gets no key here.
    EXPECT_EQ(j["fields"], (eng::Json{{"Empty", eng::Json::object()}}));

    // This one belongs to no world or object, and its fields can still be listed.
    Plain p;
    EXPECT_EQ(p.typeName(), nullptr);
    eng::Json f = eng::Json::object();
    p.fields(f);
    EXPECT_EQ(f, (eng::Json{{"Ammo", 3}, {"Target", nullptr}}));
}

TEST(EngineFields, ValuesHeldElsewhereDumpUnderTheirListedNames) {
    eng::World w;
    eng::GameObject& owner = w.create("owner");
    eng::GameObject& panel = w.create("panel");
    Held& h = w.create("held").add<Held>();
    eng::Json before = eng::Json::object();
    h.fields(before);
    // A handle never set prints as null, but a list with no handles as an empty array.
    EXPECT_EQ(before, (eng::Json{{"Owner", nullptr}, {"Level", 2}, {"Hidden", eng::Json::array()}}));

    // The second handle is empty on purpose: it takes up a place in the array as null.
    h.hold({owner.ref(), {panel.ref(), eng::ObjRef{}}});
    eng::Json f = eng::Json::object();
    h.fields(f);
    std::vector<std::string> keys;
    for (auto& [k, v] : f.items()) keys.push_back(k);
    EXPECT_EQ(keys, (std::vector<std::string>{"Owner", "Level", "Hidden"}));
    EXPECT_EQ(f["Owner"], "owner");
    EXPECT_EQ(f["Hidden"], eng::Json::array({"panel", nullptr}));
    EXPECT_STREQ(h.typeName(), "Held");
}

}  // namespace
