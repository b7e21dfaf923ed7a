#include "game/practice/practice_run.h"

#include <algorithm>

#include "engine/audio.h"
#include "engine/world.h"
#include "game/arena/timed/arena_s.h"
#include "game/arena/wave/bonus_round.h"
#include "game/attacks/common/attack_base.h"
#include "game/frontend/comfort.h"
#include "game/frontend/pref_keys.h"
#include "game/frontend/prefs.h"
#include "game/heart/heart_controller.h"
#include "game/attacks/story/boss2_quiz.h"
#include "game/text.h"

namespace game::practice {

namespace {
Variant language() { return Variant{prefs().GetInt(keys::kRus, 1) == 1}; }
}  // namespace

eng::Color PracticeRun::orangeColour() const { return comfort::orange(); }
eng::Color PracticeRun::cyanColour() const { return comfort::blue(); }

eng::AudioSource* PracticeRun::battleMusic() const { return gameObject().get<eng::AudioSource>(); }

void PracticeRun::Start() {
    eng::world().setTimeScale(Speed);
    Hp = lastHp_ = HpMax;
    showHp();
    begin();
}

void PracticeRun::begin() {
    if (begun_) return;
    begun_ = true;
    // As the mode's controller leaves things before an attack: the box at its
    // usual size, the heart in the middle of it, the stick at rest.
    if (eng::GameObject* b = Box.get()) {
        b->setActive(true);
        b->transform.localScale = {BoxSize.x, BoxSize.y, 0};
        if (eng::GameObject* h = Heart.get()) {
            h->setActive(true);
            h->transform.setPosition(b->transform.position());
        }
    }
    if (eng::AnalogStick* k = Knob.get()) k->setValue({0, 0});
    if (eng::GameObject* j = Stick.get()) j->setActive(true);
    eng::Ref<eng::AnalogStick> knob = Knob;
    eng::ObjRef stick = Stick;
    invoke("Jstk", 1.0, [knob, stick] { rearmStick(knob.get(), stick.get()); });
    invoke("Enough", kMostSeconds, [this] { finish(); });

    if (Attack* a = Chosen.get()) {
        AttackContext c;
        c.host = ref<eng::Component>();
        c.box = Box;
        c.heart = Heart;
        c.stick = Stick;
        c.sound = Sd;
        c.handBack = handBackTo(*this, &PracticeRun::finish);
        a->Sd = Sd;
        prepareQuiz(*a);
        launchAttack(*a, std::move(c));
        followQuiz(*a);
    } else if (Spawner) {
        startRoutine("drill", drill());
    } else {
        finish();
    }
}

// A quiz practised alone gets the questions its turn would load.
void PracticeRun::prepareQuiz(Attack& a) {
    auto* q = dynamic_cast<Oprosi*>(&a);
    if (!q) return;
    if (int n = boss2QuizOfTurn(Row)) {
        QuizSet s = boss2Quiz(n);
        q->load(std::move(s.answers), std::move(s.questions), std::move(s.right));
    }
}

// Enough questions to practise on (the wave arena's round may draw its last
// one), and a word after each answer on whether it was right: practice keeps
// no score that would tell.
void PracticeRun::followQuiz(Attack& a) {
    if (auto* r = dynamic_cast<BonusRaund*>(&a)) r->askFrom(std::min(r->Qnum, r->KolvoQw - kQuizQuestions));
    auto* t = dynamic_cast<AnswerTaker*>(&a);
    if (!t) return;
    eng::Ref<eng::Text> label = LineLabel;
    eng::Ref<AudioManagare> sd = Sd;
    t->onJudged = [label, sd](bool right) {
        if (eng::Text* l = label.get()) l->text = line("practice", right ? "quiz_right" : "quiz_wrong", language());
        if (right)
            if (AudioManagare* s = sd.get()) s->SoundPlay(kRightSound);
    };
}

eng::Routine PracticeRun::drill() {
    const auto& all = ArenaS::spawners();
    if (Row < 0 || size_t(Row) >= all.size()) co_return;
    const ArenaS::Spawner& sp = all[size_t(Row)];
    for (double t = 0; t < kDrillSeconds; t += sp.pace) {
        if (ArenaS* a = Spawner.get()) sp.start(*a);
        co_await eng::wait(sp.pace);
    }
    // The last one plays out before the end.
    co_await eng::wait(3);
    finish();
}

void PracticeRun::Update() {
    if (Hp < lastHp_) Hits += 1;
    // The counter shows what the hits cost; it never ends the run.
    if (Hp < 0) Hp = 0;
    lastHp_ = Hp;
    showHp();
    eng::World& w = eng::world();
    if (Finished || w.inputBlocked()) return;
    const eng::Input& in = w.input();
    if (in.keyPressed(eng::Key::X) || in.keyPressed(eng::Key::PadB)) Back();
}

void PracticeRun::showHp() {
    const Variant v = language();
    if (eng::Text* t = HpLabel.get()) t->text = line("practice", "hp", v) + " " + std::to_string(Hp) + "/" + std::to_string(HpMax);
    if (eng::Text* t = HitsLabel.get()) t->text = line("practice", "hits", v) + " " + std::to_string(Hits);
}

void PracticeRun::SpecQwote(const std::string& l) {
    if (eng::Text* t = LineLabel.get()) t->text = l;
}

void PracticeRun::finish() {
    if (Finished) return;
    Finished = true;
    back({choice(), Hits, true});
}

void PracticeRun::Restart() {
    if (Finished) return;
    Finished = true;
    start(choice());
}

void PracticeRun::Back() {
    if (Finished) return;
    Finished = true;
    back({choice(), Hits, false});
}

}  // namespace game::practice
