#include "game/practice/practice_run.h"

#include <algorithm>

#include "engine/audio.h"
#include "engine/world.h"
#include "game/arena/timed/arena_s.h"
#include "game/arena/wave/bonus_round.h"
#include "game/attacks/common/attack_base.h"
#include "game/frontend/comfort.h"
#include "game/frontend/hit_map.h"
#include "game/frontend/pref_keys.h"
#include "game/frontend/prefs.h"
#include "game/frontend/ui_kit.h"
#include "game/heart/heart_controller.h"
#include "game/attacks/story/boss2_quiz.h"
#include "game/practice/stats.h"
#include "game/practice/tape.h"
#include "game/text.h"

namespace game::practice {

namespace {
Variant language() { return Variant{keys::rus()}; }

const std::vector<HeartHit>& hitsOf(const eng::ObjRef& heart) {
    static const std::vector<HeartHit> none;
    const eng::GameObject* o = heart.get();
    const HeartController* h = o ? o->get<HeartController>() : nullptr;
    return h ? h->HitLog : none;
}
}  // namespace

eng::Color PracticeRun::orangeColour() const { return comfort::orange(); }
eng::Color PracticeRun::cyanColour() const { return comfort::blue(); }

eng::AudioSource* PracticeRun::battleMusic() const { return gameObject().get<eng::AudioSource>(); }

void PracticeRun::Start() {
    eng::world().setTimeScale(Speed);
    startedAt_ = eng::world().time();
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

// With a pace of 2 the spawner starts ten times, at 0 to 18, and finish() comes at 23. The pace
// must be above 0, or t never reaches kDrillSeconds.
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

// The tick of each new hit, while the run is being recorded.
void PracticeRun::noteHits() {
    Tape& t = tape();
    if (t.state != Tape::State::Recording) return;
    const std::vector<HeartHit>& log = hitsOf(Heart);
    while (t.hitFrames.size() < log.size()) t.hitFrames.push_back(t.frames.empty() ? 0 : t.frames.size() - 1);
}

void PracticeRun::Update() {
    if (map_) {
        if (ui::backPressed(eng::world().input())) leave();
        return;
    }
    noteHits();
    if (tape().watchOver()) {
        tape().state = Tape::State::Stopped;
        showMap(tape().watched);
        return;
    }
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
    Tape& t = tape();
    if (t.state == Tape::State::Watching) {
        // The attack ended inside the watched seconds.
        t.state = Tape::State::Stopped;
        showMap(t.watched);
        return;
    }
    noteHits();
    countTry();
    t.hits = hitsOf(Heart);
    t.state = Tape::State::Stopped;
    // A clean run has nothing to show: straight back to the list.
    if (t.hits.empty()) back({choice(), Hits, true});
    else showMap(-1);
}

// A try counts once, however it ends; a watched run is no try.
void PracticeRun::countTry() {
    if (tape().state != Tape::State::Recording) return;
    const std::vector<HeartHit>& log = hitsOf(Heart);
    const double clean = log.empty() ? eng::world().time() - startedAt_ : log.front().time;
    addTry(Mode(ModeNum), Row, int(log.size()), clean);
}

void PracticeRun::showMap(int highlight) {
    map_ = true;
    Finished = true;
    eng::World& w = eng::world();
    w.setTimeScale(0);
    if (eng::GameObject* j = Stick.get()) j->setActive(false);
    if (eng::GameObject* n = w.find("WatchNote")) n->setActive(false);
    const Variant v = language();
    hitmap::Options o;
    o.rus = v.rus;
    o.highlight = highlight;
    o.onWatch = [](int i) { watchHit(i); };
    eng::GameObject& root = hitmap::build(w, nullptr, tape().hits, hitmap::currentBox(w), o);
    eng::Ref<PracticeRun> me = ref<PracticeRun>();
    eng::Button& again = ui::button(w, "HitMapAgain", &root, {540, 56}, {58, 20}, o.order, line("hitmap", "again", v), 9,
                                    [c = choice()] { start(c); });
    ui::button(w, "HitMapBack", &root, {604, 56}, {58, 20}, o.order, line("hitmap", "back", v), 9, [me] {
        if (PracticeRun* p = me.get()) p->leave();
    });
    if (tape().hits.empty()) w.showFocus(&again);
}

// From the hit map to the menu, with how the recorded run went.
void PracticeRun::leave() {
    if (left_) return;
    left_ = true;
    back({choice(), int(tape().hits.size()), true});
}

void PracticeRun::Restart() {
    if (Finished) return;
    Finished = true;
    countTry();
    start(choice());
}

void PracticeRun::Back() {
    if (Finished) return;
    Finished = true;
    countTry();
    back({choice(), Hits, false});
}

}  // namespace game::practice
