// Every scene the game registers, built as a player enters it: each component
// that reports fields names its own class, and the entries tools and tests
// read keep their keys in order.
#include <gtest/gtest.h>

#include <cxxabi.h>

#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

#include "engine/audio.h"
#include "engine/log.h"
#include "engine/world.h"
#include "game/content.h"
#include "game/frontend/prefs.h"
#include "game/frontend/services.h"
#include "game/scenes.h"

namespace {

// Names the object's dynamic type, since typeid looks through a reference to a polymorphic base.
// The result carries no namespace, which lets it be compared with the bare names that components
// report.
std::string className(const eng::Component& c) {
    int status = 0;
    // The demangler hands back a malloc'd buffer, so the owner must release it with free, not
    // delete. On failure the pointer is null and nothing is freed.
    std::unique_ptr<char, void (*)(void*)> d(abi::__cxa_demangle(typeid(c).name(), nullptr, nullptr, &status),
                                             std::free);
    // If demangling fails the mangled name is used, so a failure message still has something to
    // print.
    std::string full = status == 0 && d ? d.get() : typeid(c).name();
    size_t colon = full.rfind("::");
    // Cuts after the last "::". For "a::b::C" rfind gives 4 and the substring from 6 is "C".
    return colon == std::string::npos ? full : full.substr(colon + 2);
}

// Takes the names in iteration order, so the later comparison notices a key that moved as well as
// one added or lost.
std::vector<std::string> keysOf(const eng::Json& j) {
    std::vector<std::string> k;
    for (auto& [key, v] : j.items()) k.push_back(key);
    return k;
}

struct SceneEntries {
    // Per type name, the keys of the first such component's entry.
    std::map<std::string, std::vector<std::string>> keys;
    // Collected as text rather than raised here, because the scene's name is known to the caller,
    // which puts it in front.
    std::vector<std::string> problems;
};

// Asks the components directly instead of reading a dump, so those a dump would omit are checked
// too.
SceneEntries entriesOf(eng::World& w) {
    SceneEntries s;
    for (eng::GameObject* o : w.objects())
        for (const auto& c : o->components()) {
            // A fresh object per component keeps one component's keys out of the next one's entry
            // and makes the emptiness test below meaningful.
            eng::Json f = eng::Json::object();
            c->fields(f);
            const char* t = c->typeName();
            const std::string cls = className(*c);
            if (!t) {
                // The dump leaves out a component without a type name, fields and all.
                if (!f.empty()) s.problems.push_back(o->name() + ": " + cls + " has fields but no type name");
                // Must come before the comparison and the emplace below, as both would read a
                // string from a null pointer.
                continue;
            }
            // A class that inherits its base's list and name would be dumped as the base.
            if (cls != t) s.problems.push_back(o->name() + ": " + cls + " reports itself as " + t);
            // emplace leaves an existing entry alone, so the first component of a type supplies
            // the keys. Later ones have still been through the name check above.
            s.keys.emplace(t, keysOf(f));
        }
    return s;
}

class SceneFields : public ::testing::Test {
protected:
    void SetUp() override {
        // Saved before the next line overwrites it; TearDown puts it back for the rest of the
        // process.
        echo_ = eng::debugLog().echo;
        eng::debugLog().echo = false;
        game::prefs().openMemory();
        game::services().openMemory();
        game::loadContent();
        // Fills the scene list the test loops over, after the stores and content that the scenes
        // may read are in place.
        game::registerAllScenes(w.scenes());
    }
    void TearDown() override {
        game::prefs().openMemory();
        game::services().openMemory();
        eng::audio().setMasterVolume(1);
        eng::debugLog().echo = echo_;
    }
    eng::World w{5};
    bool echo_ = true;
};

using Keys = std::vector<std::string>;

TEST_F(SceneFields, EveryComponentWithFieldsNamesItsOwnClassAndKnownEntriesKeepTheirKeys) {
    // Attack3 and Attack17 begin with these same eight keys. What is appended starts with a space,
    // otherwise "Cp" and "Hleb" would fuse into one key.
    const std::string boss1 = "Canvas FDisable Hurt Jostik BigPlane Atk enabled Cp";
    // Keys the scripted-run comparisons and the scenario tests read, in dump order.
    const std::map<std::string, std::string> known = {
        {"GlobalController",
         "BossName Hp HpMax AttNum IsMenu couter IsText ACTS TwoStrings FromAtack FromACT CTalk CAtt FirstAt "
         "IsSpared CanSpare CountMeal WasAttacked IsGameOver IsGoodEnd StopQwote standart ThisStr SecondStr DopUron "
         "Urmng BossHp OldBossHp PolkovnikWas NoAds Dc Test SoundNumber1 SoundNumber2 Qwote Jostik myPlacementId"},
        {"HeartController", "Mode ForCvet UnDMG speed IsArena DmgIs"},
        {"HealthBar", "Hp width isRight IsArena current"},
        {"ForPhrases", "Actual Qwotes Act_Qwotes End_Qwotes"},
        {"Ending", "couter cout ThisStr FirstSound SecondSound enabled"},
        {"Attack3", boss1 + " Hleb rot MyZ Srat Sd"},
        {"Attack17", boss1 + " Can achievement_secret_end"},
        {"MainMenu", "Test numed Text"},
        {"ArenaControl",
         "Hp HpMax IsText CutDialog IsReady cntrl IsGameOver ThisStr couter SoundNumber1 SoundNumber2 ADSUsed TTT "
         "TakStop gameId myPlacementId IsUsed"},
        {"ArenaS", "enabled i Left counter t s m Mult AntiATK"},
        {"NewArenaContr",
         "Hp HpMax IsText IsGameOver ThisStr couter SoundNumber1 SoundNumber2 TakStop gameId myPlacementId IsUsed "
         "TimreBeforeAttack TimeScaleNow Rus"},
        {"AttController", "AttNum"},
        {"ScoreContrl", "Point delPoint IsAttack NoDmg"},
        {"BonusGenerator", "Xmax Xmin Ymax Ymin"},
        {"BonusRaund", "Atk enabled Cp GlobIter KolvoQw Qnum TrueAnswer"},
        {"BlasterAttack", "Atk enabled Cp Var Blaster"},
        {"ToiletAndFly", "Atk enabled Cp"},
        {"BlasterV2", "Atk enabled Cp radius Iter"},
    };
    std::map<std::string, Keys> seen;
    for (const auto& e : w.scenes().entries()) {
        w.loadSceneNow(e.name);
        // The fields are read after the scene has run for two ticks, not straight from loading.
        w.ticks(2);
        SceneEntries s = entriesOf(w);
        for (const auto& p : s.problems) ADD_FAILURE() << e.name << ": " << p;
        // The first scene that holds a type decides which keys are compared; the same type in
        // later scenes adds nothing here.
        for (auto& [t, k] : s.keys) seen.emplace(t, k);
    }
    for (const auto& [t, list] : known) {
        Keys want;
        // Splits at single spaces. "Atk enabled Cp" has 14 characters: the words start at 0, 4 and
        // 12, the last ends at the string's size, and at becomes 15, which stops the loop. A
        // doubled space would give an empty key.
        for (size_t at = 0; at < list.size();) {
            size_t end = list.find(' ', at);
            if (end == std::string::npos) end = list.size();
            want.push_back(list.substr(at, end - at));
            at = end + 1;
        }
        auto it = seen.find(t);
        // A listed type that no scene contains fails by itself, and the loop moves on so the end
        // iterator is not dereferenced.
        if (it == seen.end()) {
            ADD_FAILURE() << t << " is in no scene";
            continue;
        }
        EXPECT_EQ(it->second, want) << t;
    }
}

}  // namespace
