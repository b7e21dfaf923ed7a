/*
 * Steps through a fixed chain of stages counted by Iter. Each stage is launched with a context
 * whose hand-back calls Smichka, which waits kBreak seconds and enters Smichka2; that adds one to
 * Iter and launches the next stage, until the seventh step calls EndAttack and the exam itself
 * hands back.
 */
#include "game/attacks/story/boss2_exam.h"

#include "engine/render.h"
#include "game/frontend/prefs.h"
#include "game/attacks/story/boss2_quiz.h"
#include "game/text.h"

namespace game {

namespace {

constexpr const char* kTable = "boss2_attacks_0_6";

StoryHost* storyHost(const AttackContext& c) { return dynamic_cast<StoryHost*>(c.host.get()); }

}  // namespace

void Examen::StartAttack() {
    Atk = true;
    // A second exam in one battle starts from its first stage.
    Iter = 0;
    setBox(envelope().box);
    Smichka2();
}

void Examen::Smichka() {
    invoke("Smichka2", kBreak, [this] { Smichka2(); });
}

// Only the copy gets the new hand-back; ctx_ is left as it was, so the exam's own way out survives
// the stages.
AttackContext Examen::stageContext() {
    AttackContext c = ctx_;
    c.handBack = handBackTo(*this, &Examen::Smichka);
    return c;
}

void Examen::launchStage(size_t k) {
    BossTwoAttack* a = k < stages.size() ? stages[k].get() : nullptr;
    if (!a) return;
    // Both are set before the launch because the attacks read them in StartAttack: at 1.25
    // Samolyoti spawns every 1.3 / 1.25 = 1.04 seconds.
    a->FromCap = true;
    a->CapMult = kPace;
    launchAttack(*a, stageContext());
}

void Examen::Smichka2() {
    Iter += 1;
    StoryHost* h = storyHost(ctx_);
    if (h) h->DSkip3();
    auto say = [h](const char* key) {
        if (h) h->SpecQwote(line(kTable, key, storedVariant()));
    };
    switch (Iter) {
    case 1:
        if (Oprosi* q = quiz.get()) {
            QuizSet s = boss2Quiz(3);
            q->load(std::move(s.answers), std::move(s.questions), std::move(s.right));
            launchAttack(*q, stageContext());
            q->FromCap = true;
        }
        break;
    case 2:
        if (eng::GameObject* hr = heart())
            if (auto* an = hr->get<eng::Animator>()) an->setBool("IsHit", false);
        say("exam_surprise");
        // Stages 0 to 3 do not size the box in their StartAttack, so it is done here; X_attack
        // sets its own.
        setBox({16, 47});
        launchStage(0);
        break;
    case 3:
        say("exam_classic");
        launchStage(1);
        break;
    case 4:
        say("exam_army");
        launchStage(2);
        break;
    case 5:
        say("exam_nothing");
        launchStage(3);
        break;
    case 6:
        say("exam_fork");
        launchStage(4);
        break;
    case 7:
        EndAttack();
        break;
    default:
        break;
    }
}

void Examen::EndAttack() {
    if (StoryHost* h = storyHost(ctx_)) h->DSkip3();
    handBack();
    Atk = false;
    cancelInvoke();
    setEnabled(false);
}

}  // namespace game
