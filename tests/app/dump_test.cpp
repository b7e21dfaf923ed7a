/*
 * Pins down the JSON that dumpWorld makes of a world: the order of its top-level keys, how numbers
 * are written, which objects and texts appear, and that equal worlds give equal bytes. Small stub
 * components supply the fields, and each test builds its own world. Several checks compare dumped
 * strings, because comparing parsed numbers would miss a change in formatting.
 */
#include <gtest/gtest.h>

#include "engine/dump.h"
#include "engine/physics.h"
#include "engine/render.h"
#include "engine/ui.h"

namespace {

// Covers three number kinds: an int, a float that has to print as short as it was written, and a
// double that has to keep its full precision.
class Gauge : public eng::ComponentT<Gauge> {
public:
    int level = 0;
    float rate = 0.1f;
    double exact = 1.0 / 3.0;
    const char* typeName() const override { return "Gauge"; }
    void fields(eng::Json& out) const override {
        out["level"] = level;
        out["rate"] = rate;
        out["exact"] = exact;
    }
};

// Its fields are expected under plain "Boss", without the object name that Gauge's keys carry.
class Boss : public eng::ComponentT<Boss> {
public:
    const char* typeName() const override { return "Boss"; }
    void fields(eng::Json& out) const override { out["Hp"] = 36; }
};

// Overrides nothing, so an object holding only this adds no entry to "fields".
class Quiet : public eng::ComponentT<Quiet> {};

TEST(EngineDump, KeysInOrderAndStableNumbers) {
    eng::World w;
    w.scenes().add(4, "Arena", [](eng::World& wr) { wr.create("thing").add<Quiet>(); });
    w.loadSceneNow(4);
    w.setTimeScale(0.00002f);
    w.ticks(3);
    eng::Json j = eng::dumpWorld(w);
    std::vector<std::string> keys;
    for (auto& [k, v] : j.items()) keys.push_back(k);
    // Compared as a vector, so the order counts as well as the names.
    EXPECT_EQ(keys, (std::vector<std::string>{"tick", "time", "realTime", "timeScale", "scene", "index", "fields",
                                              "texts", "objects"}));
    EXPECT_EQ(j["tick"], 3);
    // Three ticks of 1/60 second make 0.05; the tiny time scale doesn't slow real time.
    EXPECT_EQ(j["realTime"].dump(), "0.05");
    EXPECT_EQ(j["timeScale"].dump(), "2e-05");
    EXPECT_EQ(j["scene"], "Arena");
    EXPECT_EQ(j["index"], 4);
    EXPECT_TRUE(j["fields"].empty());  // no inspectable component
}

TEST(EngineDump, FieldsTextsAndObjects) {
    eng::World w;
    auto& a = w.create("Left");
    a.add<Gauge>().level = 1;
    a.add<Boss>();
    a.add<eng::SpriteRenderer>();
    // Chosen for rounding to three decimals: x becomes 1.235, and y has to read 0.0, not -0.0.
    a.transform.localPosition = {1.23456f, -0.0001f};
    auto& b = w.create("Right");
    b.add<Gauge>().level = 2;
    b.setActive(false);  // inactive objects still report their fields
    b.add<eng::BoxCollider>();
    auto& c = w.create("Right");
    c.add<Gauge>().level = 3;  // same object name and class: kept under its own key
    auto& t1 = w.create("Label");
    t1.add<eng::Text>().text = "first";
    auto& t2 = w.create("Label");
    t2.add<eng::Text>().text = "second";
    auto& t3 = w.create("Hidden");
    t3.add<eng::Text>().text = "not shown";
    t3.setActive(false);
    auto& parent = w.create("Holder");
    parent.transform.localPosition = {10, 20};
    auto& kid = w.create("Kid", &parent);
    kid.transform.localPosition = {1, 2};
    kid.add<eng::CircleCollider>();
    w.create("Plain");

    eng::Json j = eng::dumpWorld(w);
    const eng::Json& f = j["fields"];
    // Boss, one Gauge on "Left" and two on "Right"; the second of those gets "#2".
    EXPECT_EQ(f.size(), 4u);
    EXPECT_EQ(f["Boss"]["Hp"], 36);
    EXPECT_EQ(f["Left/Gauge"]["level"], 1);
    EXPECT_EQ(f["Right/Gauge"]["level"], 2);
    EXPECT_EQ(f["Right/Gauge#2"]["level"], 3);
    EXPECT_EQ(f["Left/Gauge"]["rate"].dump(), "0.1");
    EXPECT_EQ(f["Left/Gauge"]["exact"].get<double>(), 1.0 / 3.0);

    // Of two active labels with one name the first is kept, and the inactive "Hidden" is left out.
    EXPECT_EQ(j["texts"], (eng::Json{{"Label", "first"}}));

    // Kid is listed at its world position, 10+1 and 20+2. Holder and Plain have neither renderer
    // nor collider, and the "Right" with a collider is inactive, so none of them appear.
    EXPECT_EQ(j["objects"].dump(),
              R"([{"name":"Left","tag":"Untagged","x":1.235,"y":0.0},)"
              R"({"name":"Kid","tag":"Untagged","x":11.0,"y":22.0}])");
}

TEST(EngineDump, SameWorldSameBytes) {
    auto once = [] {
        // The fixed seed makes both runs draw the same positions, so a difference could only come
        // from the world or the dump.
        eng::World w(9);
        for (int i = 0; i < 20; ++i) {
            auto& o = w.create("o" + std::to_string(i));
            o.add<eng::SpriteRenderer>();
            o.transform.localPosition = {w.random().range(0.0f, 640.0f), w.random().range(0.0f, 360.0f)};
        }
        w.ticks(7);
        return eng::dumpWorld(w).dump();
    };
    EXPECT_EQ(once(), once());
}

}  // namespace
