/*
 * Checks how long objects live in a world and how they are reached: through handles, as copies of
 * templates or live objects, through destruction and by name or tag. Most tests build a small
 * world, tick it and compare either the handles or a log that the components write to. Destruction
 * is only asked for at first and carried out at the end of the tick, so the tests keep handles,
 * not references, to whatever may be gone afterwards. Where a log is used it is declared before
 * the world, because components may still write to it while the world ends.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/physics.h"
#include "engine/world.h"
#include "tests/engine/recorder.h"

namespace {

using enginetest::Log;
using enginetest::Recorder;
using enginetest::tickLog;

// A component with fields of several kinds, to see each one copied.
class Stats : public eng::ComponentT<Stats> {
public:
    int hp = 1;
    float speed = 0;
    std::string label;
    std::vector<int> list;
    eng::ObjRef target;
    eng::Ref<Recorder> listener;
};

// ---- handles ----------------------------------------------------------------

TEST(Handles, ReadEmptyOnlyAfterTheEndOfTheTickOfDestruction) {
    Log log;
    eng::World w;
    auto& o = w.create("a");
    auto& r = o.add<Recorder>("A", &log);
    eng::ObjRef obj = o.ref();
    eng::Ref<Recorder> comp = r.ref<Recorder>();
    // A handle to a component type converts to one for the base type and must empty together with
    // it.
    eng::Ref<eng::Component> base = comp;
    w.tick();
    ASSERT_TRUE(obj);
    ASSERT_TRUE(comp);
    EXPECT_EQ(comp.get(), &r);
    EXPECT_EQ(base.get(), &r);
    EXPECT_EQ(o.getRef<Recorder>(), comp);

    bool seenDuringTick = false;
    // b is created after a, so its update runs after the one that destroys a. That lets it look at
    // the handles between the request and the end of the tick.
    auto& b = w.create("b").add<Recorder>("B", &log);
    w.tick();
    b.onUpdate = [&](Recorder&) { seenDuringTick = bool(obj) && bool(comp); };
    r.onUpdate = [&](Recorder&) { w.destroy(*obj); };
    w.tick();
    EXPECT_TRUE(seenDuringTick) << "destruction is deferred to the end of the tick";
    EXPECT_FALSE(obj);
    EXPECT_FALSE(comp);
    EXPECT_FALSE(base);
    // From here r and o refer to ended objects, so only the handles may be asked.
    EXPECT_EQ(obj.get(), nullptr);
    EXPECT_EQ(comp.get(), nullptr);
    EXPECT_EQ(w.find("a"), nullptr);
    EXPECT_EQ(w.objectCount(), 1u);
}

TEST(Handles, SlotReuseDoesNotReviveOldHandles) {
    Log log;
    eng::World w;
    auto& o = w.create("old");
    o.add<Recorder>("Old", &log);
    eng::ObjRef oldObj = o.ref();
    eng::Ref<Recorder> oldComp = o.getRef<Recorder>();
    w.destroy(o);
    w.tick();
    ASSERT_FALSE(oldObj);

    auto& n = w.create("new");
    auto& nr = n.add<Recorder>("New", &log);
    // Without reuse of the slot the checks below would pass for the wrong reason: it is the
    // generation, not the index, that has to tell the old object from the new one.
    ASSERT_EQ(n.id().index, oldObj.objId().index) << "the test wants the freed slot reused";
    EXPECT_NE(n.id().gen, oldObj.objId().gen);
    EXPECT_FALSE(oldObj);
    EXPECT_FALSE(oldComp) << "same slot and component index, older generation";
    EXPECT_TRUE(n.ref());
    EXPECT_EQ(nr.ref<Recorder>().get(), &nr);
    EXPECT_EQ(w.get(oldObj.objId()), nullptr);
}

TEST(Handles, ComponentHandleOfTheWrongTypeIsEmpty) {
    Log log;
    eng::World w;
    auto& o = w.create("a");
    o.add<Stats>();
    o.add<Recorder>("A", &log);
    // Component 0 is a Stats, so asking for a Recorder there gives an empty handle instead of a
    // wrong cast. Index 5 lies past the two components and is empty as well.
    EXPECT_FALSE((eng::Ref<Recorder>(o.id(), 0)));
    EXPECT_TRUE((eng::Ref<Stats>(o.id(), 0)));
    EXPECT_FALSE((eng::Ref<Stats>(o.id(), 5)));
    eng::ObjRef empty;
    EXPECT_FALSE(empty);
    EXPECT_FALSE(eng::Ref<Stats>(nullptr));
}

// ---- templates and copies ---------------------------------------------------

TEST(Templates, CopyHasChildrenFieldsAndOutsideReferences) {
    Log log;
    eng::World w;
    auto& outside = w.create("Outside");
    auto& outsideRec = outside.add<Recorder>("Out", &log);

    auto& tpl = w.createTemplate("Bullet");
    tpl.tag = "Enemy";
    tpl.transform.localPosition = {1, 2, 3};
    tpl.transform.localScale = {2, 3, 1};
    tpl.transform.localRotation = eng::Orient::fromDegrees(30);
    auto& st = tpl.add<Stats>();
    st.hp = 7;
    st.speed = 2.5f;
    st.label = "fast";
    st.list = {1, 2, 3};
    st.target = outside.ref();
    st.listener = outsideRec.ref<Recorder>();
    // A second component of the same type shows that copies keep the order and each one's own
    // enabled flag, rather than looking components up by type.
    auto& disabled = tpl.add<Stats>();
    disabled.hp = 99;
    disabled.enabled = false;
    auto& gun = w.create("Gun", &tpl);
    gun.transform.localPosition = {5, 0};
    gun.add<Stats>().label = "gun";
    // A template nested inside a template: its own template mark must not pass to the copy, or the
    // barrel would stay out of the scene.
    auto& barrel = w.createTemplate("Barrel", &gun);
    barrel.add<Stats>().label = "barrel";
    auto& hiddenPart = w.create("Hidden", &tpl);
    hiddenPart.setActive(false);

    auto& copy = w.instantiate(tpl);
    EXPECT_EQ(copy.name(), "Bullet(Clone)");
    EXPECT_FALSE(copy.isTemplate());
    EXPECT_TRUE(copy.activeInHierarchy());
    EXPECT_EQ(copy.tag, "Enemy");
    EXPECT_EQ(copy.transform.localPosition, (eng::Vec3{1, 2, 3}));
    EXPECT_EQ(copy.transform.localScale, (eng::Vec3{2, 3, 1}));
    EXPECT_EQ(copy.transform.localRotation, eng::Orient::fromDegrees(30));

    ASSERT_EQ(copy.components().size(), 2u);
    auto* cs = dynamic_cast<Stats*>(copy.components()[0].get());
    ASSERT_NE(cs, nullptr);
    EXPECT_NE(cs, &st);
    EXPECT_EQ(cs->hp, 7);
    EXPECT_FLOAT_EQ(cs->speed, 2.5f);
    EXPECT_EQ(cs->label, "fast");
    EXPECT_EQ(cs->list, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(cs->target, outside.ref()) << "references to outside objects are copied as they are";
    EXPECT_EQ(cs->listener.get(), &outsideRec);
    EXPECT_TRUE(cs->enabled);
    auto* cd = dynamic_cast<Stats*>(copy.components()[1].get());
    ASSERT_NE(cd, nullptr);
    EXPECT_EQ(cd->hp, 99);
    EXPECT_FALSE(cd->enabled);
    EXPECT_EQ(&cs->gameObject(), &copy);

    ASSERT_EQ(copy.children().size(), 2u);
    eng::GameObject* cgun = copy.child("Gun");
    ASSERT_NE(cgun, nullptr);
    EXPECT_NE(cgun, &gun);
    EXPECT_EQ(cgun->transform.parent(), &copy);
    EXPECT_TRUE(cgun->activeInHierarchy());
    EXPECT_EQ(cgun->get<Stats>()->label, "gun");
    // The gun's local (5, 0) is scaled by the parent's 2 to 10, turned by 30 degrees and moved by
    // (1, 2), which gives about (9.66, 7). The copied part must follow the copy's transform for
    // this to hold.
    EXPECT_NEAR(cgun->transform.position().x, 1 + 10 * std::cos(30 * eng::kDeg2Rad), 1e-4);
    EXPECT_NEAR(cgun->transform.position().y, 2 + 10 * std::sin(30 * eng::kDeg2Rad), 1e-4);
    eng::GameObject* cbarrel = cgun->child("Barrel");
    ASSERT_NE(cbarrel, nullptr);
    EXPECT_TRUE(cbarrel->activeInHierarchy()) << "a nested template part comes out live";
    EXPECT_EQ(cbarrel->get<Stats>()->label, "barrel");
    eng::GameObject* chidden = copy.child("Hidden");
    ASSERT_NE(chidden, nullptr);
    EXPECT_FALSE(chidden->activeSelf()) << "a part hidden in the template stays hidden";

    // The copy is its own: changing it leaves the template alone.
    cs->hp = 1;
    cs->list.push_back(4);
    EXPECT_EQ(st.hp, 7);
    EXPECT_EQ(st.list.size(), 3u);
    // The template has a Gun too, but templates are outside the search, so the only match is the
    // copy's part.
    EXPECT_EQ(w.find("Gun"), cgun);
}

TEST(Templates, TemplateIsNeverStartedUpdatedOrFound) {
    Log log;
    eng::World w;
    auto& tpl = w.createTemplate("T");
    tpl.add<Recorder>("T", &log);
    w.create("TChild", &tpl).add<Recorder>("TChild", &log);
    w.ticks(3);
    EXPECT_TRUE(log.empty());
    EXPECT_TRUE(tpl.isTemplate());
    EXPECT_FALSE(tpl.activeInHierarchy());
    EXPECT_EQ(w.find("T"), nullptr);
    EXPECT_EQ(w.find("TChild"), nullptr);
    // Templates and their children are left out of the object count as well, even though the child
    // was made with plain create.
    EXPECT_EQ(w.objectCount(), 0u);
    tpl.setActive(true);  // still outside the scene
    w.tick();
    EXPECT_FALSE(enginetest::contains(log, "Start:T"));
    EXPECT_EQ(w.find("T"), nullptr);
}

TEST(Templates, CopyStartsNextTickWithFreshState) {
    Log log;
    eng::World w;
    auto& live = w.create("Live");
    live.add<Recorder>("Live", &log);
    auto& tpl = w.createTemplate("T");
    tpl.add<Recorder>("T", &log);
    w.tick();
    // Drops the entries of Live's own start, so that a Start:Live seen later can only come from
    // its copy.
    log.clear();

    // Copy a live, started object and a template during a tick.
    auto& r = w.create("spawner").add<Recorder>("S", &log);
    // Both copies are made while the tick is running, one from an object that has already started
    // and one from a template that never does.
    r.onStart = [&](Recorder&) {
        w.instantiate(live);
        w.instantiate(tpl, {10, 20, 0}, eng::Orient::fromDegrees(90));
    };
    // Nothing from the copies shows up in the tick that makes them. In the next one both start
    // before any update runs, and the copy of Live starts although its source had done so long
    // ago. Copies log under their source's id, so the first Update:Live is the original and the
    // second, after S, is the copy.
    EXPECT_EQ(tickLog(w, log), (Log{"Start:S", "Update:Live", "Update:S"}));
    EXPECT_EQ(tickLog(w, log), (Log{"Start:Live", "Start:T", "Update:Live", "Update:S", "Update:Live", "Update:T"}));
    eng::GameObject* c = w.find("T(Clone)");
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->transform.position(), (eng::Vec3{10, 20, 0}));
    EXPECT_NEAR(c->transform.rotation().degrees(), 90, 1e-4);
    ASSERT_NE(w.find("Live(Clone)"), nullptr);
}

// Ended objects leave their component lists for the next copies: a copy holds
// exactly its source's components, in order, and each still takes its part.
TEST(Templates, CopiesAfterDestructionsHoldOnlyTheirOwnComponents) {
    Log log;
    eng::World w;
    std::vector<eng::GameObject*> big;
    for (int i = 0; i < 3; ++i) {
        auto& o = w.create("Big");
        // Six components on each of these objects, against two on the template: a list reused
        // without being emptied would show up as a wrong size or a wrong index in the copies.
        for (int k = 0; k < 5; ++k) o.add<Recorder>("Big", &log);
        o.add<eng::BoxCollider>().setSize({4, 4});
        big.push_back(&o);
    }
    auto& heart = w.create("Heart");
    heart.add<eng::BoxCollider>().setSize({4, 4});
    heart.add<Recorder>("Heart", &log, 0, true);
    auto& tpl = w.createTemplate("T");
    tpl.add<Recorder>("T", &log);
    tpl.add<eng::BoxCollider>().setSize({4, 4});
    w.tick();
    for (eng::GameObject* o : big) w.destroy(*o);
    w.tick();
    log.clear();
    std::vector<eng::GameObject*> copies;
    // The copies stand at x = 0, 100, 200 and 300 with boxes 4 wide, so just the first overlaps
    // the heart's box. The log therefore holds a single pair of Enter lines.
    for (int i = 0; i < 4; ++i) copies.push_back(&w.instantiate(tpl, {float(i) * 100, 0, 0}, {}));
    for (eng::GameObject* c : copies) {
        ASSERT_EQ(c->components().size(), 2u);
        auto* r = dynamic_cast<Recorder*>(c->components()[0].get());
        ASSERT_NE(r, nullptr);
        EXPECT_EQ(r->id, "T");
        EXPECT_EQ(r->index(), 0);
        // A component's index has to match its place in the new object, since handles find it by
        // object id and index.
        EXPECT_EQ(c->components()[1]->index(), 1);
        EXPECT_EQ(c->getRef<eng::BoxCollider>().compIndex(), 1);
    }
    // Only the copy at the heart touches it; the ended objects never come back.
    EXPECT_EQ(tickLog(w, log), (Log{"Enter:Heart:T(Clone)", "Enter:T:Heart", "Start:T", "Start:T", "Start:T", "Start:T",
                                    "Update:Heart", "Update:T", "Update:T", "Update:T", "Update:T"}));
    // The heart and four copies; the three ended objects and the template do not count.
    EXPECT_EQ(w.objectCount(), 5u);
}

TEST(Templates, CopyOfAnInactiveLiveObjectStaysInactive) {
    Log log;
    eng::World w;
    auto& src = w.create("Src");
    src.add<Recorder>("Src", &log);
    // Switched off before the first tick, so the source never starts and the log stays empty until
    // the copy is switched on.
    src.setActive(false);
    auto& copy = w.instantiate(src);
    w.ticks(2);
    EXPECT_FALSE(copy.activeSelf());
    EXPECT_TRUE(log.empty());
    copy.setActive(true);
    w.tick();
    // The copy starts and updates in the same tick it is found active. The entries carry the id
    // Src because the copy took it over; the source itself is still inactive, or there would be
    // two of each.
    EXPECT_EQ(log, (Log{"Start:Src", "Update:Src"}));
}

// ---- destruction ------------------------------------------------------------

struct DestroyCase {
    const char* name;
    std::vector<double> delays;  // requests in this order; < 0 means "now"
    float scale;
    int goneAfter;  // first tick at whose end the object is gone; 0 = never (300 ticks)
};

// GoogleTest finds this by argument lookup and prints the case's name in failures instead of its
// raw bytes.
void PrintTo(const DestroyCase& c, std::ostream* os) { *os << c.name; }

class DestroyTiming : public ::testing::TestWithParam<DestroyCase> {};

TEST_P(DestroyTiming, EarliestRequestWins) {
    const DestroyCase& c = GetParam();
    eng::World w;
    w.setTimeScale(c.scale);
    auto& o = w.create("victim");
    eng::ObjRef ref = o.ref();
    // Brings the tick count to 1 before any request is made, so an object destroyed at once is
    // gone at the end of tick 2.
    w.tick();
    for (double d : c.delays) {
        if (d < 0) w.destroy(o);
        else w.destroy(o, d);
    }
    int gone = 0;
    // Stops at the first tick that leaves the handle empty. If that never happens in 300 ticks,
    // gone keeps its 0, which is how a case says never.
    for (int i = 0; i < 300 && !gone; ++i) {
        w.tick();
        if (!ref) gone = int(w.tickCount());
    }
    EXPECT_EQ(gone, c.goneAfter);
}

// A second of game time is 60 ticks, and the requests come after tick 1, so a delay of 1.0 ends at
// tick 61. Half a second at half speed also needs 60 ticks and ends at 61. At scale 0 game time
// stands still and the delay never runs out.
INSTANTIATE_TEST_SUITE_P(Engine, DestroyTiming,
                         ::testing::Values(DestroyCase{"Now", {-1}, 1, 2},
                                           DestroyCase{"ZeroDelayIsNow", {0}, 1, 2},
                                           DestroyCase{"OneSecond", {1.0}, 1, 61},
                                           DestroyCase{"LaterRequestCannotPostpone", {1.0, 2.0}, 1, 61},
                                           DestroyCase{"EarlierRequestBringsForward", {2.0, 1.0}, 1, 61},
                                           DestroyCase{"NowAfterDelay", {3.0, -1}, 1, 2},
                                           DestroyCase{"ScaledTime", {0.5}, 0.5f, 61},
                                           DestroyCase{"FrozenTimeNeverComes", {0.5}, 0, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Destroy, ChildrenGoWithTheirParentAndParentForgetsChild) {
    eng::World w;
    auto& p = w.create("p");
    auto& c = w.create("c", &p);
    auto& gc = w.create("gc", &c);
    auto& other = w.create("other", &p);
    // Taken before the destruction, because c, gc and other must not be touched once their objects
    // have ended.
    eng::ObjRef cRef = c.ref(), gcRef = gc.ref(), otherRef = other.ref();
    w.destroy(c);
    w.destroy(c);  // twice is harmless
    w.tick();
    EXPECT_FALSE(cRef);
    EXPECT_FALSE(gcRef);
    EXPECT_TRUE(otherRef);
    EXPECT_EQ(p.children().size(), 1u);
    EXPECT_EQ(p.child("c"), nullptr);
    w.destroy(p);
    w.tick();
    EXPECT_FALSE(otherRef);
    EXPECT_EQ(w.objectCount(), 0u);
}

// Says goodbye when it ends and may ask for another object's end on the way.
class Farewell : public eng::ComponentT<Farewell> {
public:
    Farewell(std::string label, Log* log, eng::ObjRef takes = {}) : label(std::move(label)), log(log), takes(takes) {}
    // Writes its label first, so the log gives the order in which components end. The request is
    // made from inside the destructor, while the world is still working through its endings. The
    // handle is tested first because its target may already be gone.
    ~Farewell() override {
        log->push_back(label);
        if (takes) eng::world().destroy(*takes);
    }
    std::string label;
    Log* log;
    eng::ObjRef takes;
};

TEST(Destroy, AsksMadeWhileObjectsEndAreTakenInThatSamePass) {
    Log log;
    eng::World w;
    auto& b = w.create("b");
    auto& inB = w.create("inB", &b);
    inB.add<Farewell>("inB", &log);
    auto& later = w.create("later");
    later.add<Farewell>("later", &log);
    auto& a = w.create("a");
    // a's end asks for the end of a child of b, which b's end takes first, and
    // of an object nobody else asked for.
    a.add<Farewell>("a", &log, inB.ref());
    a.add<Farewell>("a2", &log, later.ref());
    auto& c = w.create("c");
    c.add<Farewell>("c", &log);
    eng::ObjRef laterRef = later.ref();
    w.tick();
    w.destroy(a);
    w.destroy(b);
    w.destroy(c);
    w.tick();
    // The requests stand as a, b, c when the tick ends. While a ends it adds inB and later behind
    // them. Then b goes and takes inB along, c follows, the request for inB finds nothing left to
    // end, and later goes last. So inB is logged once, and later does not wait for another tick.
    EXPECT_EQ(log, (Log{"a", "a2", "inB", "c", "later"}));
    EXPECT_FALSE(laterRef);
    EXPECT_EQ(w.objectCount(), 0u);
}

TEST(Destroy, AsksMadeWhileTheSceneEndsAreForgotten) {
    Log log;
    {
        eng::World w;
        // The first to end asks for the end of one the scene ends next.
        auto& first = w.create("first");
        // keep has to exist before the Farewell on first can hold a handle to it. The scene still
        // ends first before keep, as the log shows, because the object first was created earlier.
        auto& keep = w.create("keep");
        keep.add<Farewell>("keep", &log);
        first.add<Farewell>("first", &log, keep.ref());
        w.scenes().add(0, "Next", [](eng::World& nw) { nw.create("fresh"); });
        w.tick();
        w.loadSceneNow(0);
        // These ticks give a request left over from the old scene the chance to do harm: if it
        // were carried out on the new scene, fresh would be missing below.
        w.tick();
        w.tick();
        EXPECT_EQ(w.objectCount(), 1u);
        EXPECT_NE(w.find("fresh"), nullptr);
    }
    // Compared after the world is gone, so an ending logged twice or late would show too. fresh
    // has no Farewell and adds nothing.
    EXPECT_EQ(log, (Log{"first", "keep"}));
}

// ---- find -------------------------------------------------------------------

TEST(Find, OnlyActiveObjectsAndInactiveParentHidesChildren) {
    eng::World w;
    auto& p = w.create("parent");
    auto& c = w.create("child", &p);
    EXPECT_EQ(w.find("parent"), &p);
    EXPECT_EQ(w.find("child"), &c);
    // The child's own flag is untouched by this; it is hidden only through its parent, so
    // switching the parent back on is enough to find it again.
    p.setActive(false);
    EXPECT_EQ(w.find("parent"), nullptr);
    EXPECT_EQ(w.find("child"), nullptr);
    EXPECT_TRUE(c.activeSelf());
    EXPECT_FALSE(c.activeInHierarchy());
    p.setActive(true);
    EXPECT_EQ(w.find("child"), &c);
    EXPECT_EQ(w.find("nobody"), nullptr);
}

TEST(Find, SkipsInactiveNamesakeAndFollowsRenames) {
    eng::World w;
    auto& first = w.create("dup");
    auto& second = w.create("dup");
    // An inactive object does not block its name: the search goes on to the next active one that
    // has it.
    first.setActive(false);
    EXPECT_EQ(w.find("dup"), &second);
    second.setName("renamed");
    EXPECT_EQ(w.find("dup"), nullptr);
    EXPECT_EQ(w.find("renamed"), &second);
}

TEST(Find, InternedNameFollowsWorldsScenesAndRenames) {
    // Static, so this one name is used with two worlds in turn. Whatever a lookup remembers must
    // belong to the world and not to the name, or the second world could hand out an object of the
    // first.
    static const eng::World::Name kHeart("heart");
    eng::GameObject* first = nullptr;
    {
        eng::World w;
        EXPECT_EQ(w.find(kHeart), nullptr) << "looked up before anything has the name";
        first = &w.create("heart");
        EXPECT_EQ(w.find(kHeart), first);
        first->setActive(false);
        EXPECT_EQ(w.find(kHeart), nullptr);
    }
    eng::World w;
    w.create("other");
    EXPECT_EQ(w.find(kHeart), nullptr) << "a new world has its own names";
    auto& h = w.create("heart");
    EXPECT_EQ(w.find(kHeart), &h);
    // The object gets the name by a rename and not at creation, so the interned lookup has to
    // follow setName while a scene is being built. After the load h must no longer be used.
    w.scenes().add(0, "S", [](eng::World& world) { world.create("x").setName("heart"); });
    w.loadSceneNow(0);
    ASSERT_NE(w.find(kHeart), nullptr);
    EXPECT_EQ(w.find(kHeart)->name(), "heart");
    w.find(kHeart)->setName("gone");
    EXPECT_EQ(w.find(kHeart), nullptr);
}

TEST(Find, FindAllWithTagReturnsActiveOnesInCreationOrder) {
    eng::World w;
    auto& a = w.create("a");
    a.tag = "Enemy";
    auto& b = w.create("b");
    b.tag = "Player";
    auto& c = w.create("c");
    c.tag = "Enemy";
    auto& d = w.create("d");
    d.tag = "Enemy";
    d.setActive(false);
    // b is left out for its tag and d because it is inactive.
    EXPECT_EQ(w.findAllWithTag("Enemy"), (std::vector<eng::GameObject*>{&a, &c}));
}

}  // namespace
