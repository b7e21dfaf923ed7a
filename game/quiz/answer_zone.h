#pragma once
// The answer zones of a quiz inside the box: steering the heart into one
// gives that zone's answer. The second boss's quizzes and the wave arena's
// quiz round both answer this way.
#include <functional>

#include "engine/core.h"

namespace game {

// A quiz that takes answers from its zones.
class AnswerTaker {
public:
    virtual ~AnswerTaker() = default;
    virtual void IsAnswered(int Otvet) = 0;
    // Told of every answer counted, right or not (the practice shows which).
    std::function<void(bool right)> onJudged;

protected:
    void judged(bool right) {
        if (onJudged) onJudged(right);
    }
};

class AnswerZone : public eng::ComponentT<AnswerZone> {
public:
    int AnswerNum = 0;  // the answer this zone stands for, 0 to 3
    eng::Ref<AnswerTaker> op;

    // Each entry of the heart is one answer; leaving and coming back is another.
    void OnTriggerEnter(eng::ObjRef other) override;
    bool wantsContacts() const override { return true; }
};

}  // namespace game
