#pragma once
// Collectable bonuses of the wave arena: the random ones a generator drops into
// the box during waves, and the two shop items between waves.
#include <string>
#include <vector>

#include "engine/core.h"
#include "engine/fields.h"

namespace game {

class NewArenaContr;
class ScoreContrl;

class Bonus : public eng::ComponentT<Bonus> {
public:
    std::string BonusName;  // "Point", "Heal" or "SlowMode"; any other only costs
    eng::Ref<NewArenaContr> AC;
    eng::Ref<ScoreContrl> SC;
    int Cost = 0;

    static constexpr int kPointBonus = 350;
    static constexpr int kHeal = 5;
    static constexpr double kGone = 20;  // a collected item is removed this long after
    static constexpr double kTagFor = 1.2;  // how long the price paid shows at the item

    void Start() override;
    void OnCollisionEnter(eng::ObjRef other) override;
    ENG_FIELDS(Bonus, ENG_FIELD(BonusName), ENG_FIELD(Cost));

    void collect();
    bool taken() const { return taken_; }

private:
    // A short "-200" at the item: a touch buys even into a negative score, so
    // the player sees what it cost.
    void showPrice();
    bool taken_ = false;
};

class BonusGenerator : public eng::ComponentT<BonusGenerator> {
public:
    eng::Ref<ScoreContrl> SC;
    float Xmax = 0, Xmin = 0, Ymax = 0, Ymin = 0;
    std::vector<eng::ObjRef> Points4;  // [0] gives Xmax, [1] Xmin, [2] Ymax, [3] Ymin
    std::vector<eng::ObjRef> Bonuses;
    eng::RoutineHandle Generator;

    ENG_FIELDS(BonusGenerator, ENG_FIELD(Xmax), ENG_FIELD(Xmin), ENG_FIELD(Ymax), ENG_FIELD(Ymin));

    // The generator waits while this many of its bonuses lie uncollected, so
    // an endless phase cannot fill the box without end.
    static constexpr int kMaxLying = 8;

    void GeneratorStart();
    void StopGenerate();
    // How many of its bonuses lie in the box, not yet taken.
    int lying();

private:
    eng::Routine generate();
    std::vector<eng::ObjRef> dropped_;
};

// Turns an item off for good: no collider, no picture.
void disarm(eng::GameObject* o);

}  // namespace game
