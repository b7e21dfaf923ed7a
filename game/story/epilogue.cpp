#include "game/story/epilogue.h"

#include "engine/world.h"
#include "game/frontend/prefs.h"
#include "game/frontend/typewriter.h"
#include "game/frontend/ui_kit.h"
#include "game/story/phrases.h"
#include "game/text.h"

namespace game {

namespace {
bool afterGoodEnding = true;
}

void epilogueAfter(bool goodEnding) { afterGoodEnding = goodEnding; }

void Epilogue::Start() { startRoutine("tell", tell()); }

void Epilogue::Update() {
    if (!eng::world().input().tap()) return;
    // As with every typed text: a tap completes the line, the next moves on,
    // and a tap once the last line stands leaves.
    if (Shown >= int(Lines.size())) ToMenu();
    else if (couter_ == 0) couter_ = 1;
    else advance_ = true;
}

void Epilogue::ToMenu() {
    // A tap and the end of the text can both arrive here; only the first loads the scene.
    if (Leaving) return;
    Leaving = true;
    eng::world().setTimeScale(1);
    eng::world().loadScene(0);
}

eng::Routine Epilogue::tell() {
    for (const std::string& l : Lines) {
        Typing t;
        t.box = &Qwote;
        t.rule = TapRule::Complete;
        t.state.couter = &couter_;
        t.state.ThisStr = &typing_;
        t.voice = fixedVoice(28);
        t.last = fixedVoice(27);
        t.sound = Sd;
        couter_ = 0;
        advance_ = false;
        startRoutine("type", typewriter(l, std::move(t)));
        co_await eng::until([this, &l] { return story::textIn(Qwote) == l; });
        ++Shown;
        const double shown = eng::world().time();
        co_await eng::until([this, shown] { return advance_ || eng::world().time() - shown >= 1.2; });
    }
    co_await eng::wait(Linger);
    ToMenu();
}

void buildEpilogue(eng::World& w) {
    AudioManagare& sd = addAudioManagare(w);
    eng::GameObject& bg = ui::node(w, "EpilogueBg", nullptr, {320, 180}, {640, 360}, 0);
    // The salute with the medal after the quizzes were won; the pond the
    // retired captain fishes at after he was beaten.
    ui::addImage(bg, afterGoodEnding ? "cap_end_salute" : "cap_end_fishing", eng::Color::rgb(90, 90, 110));
    afterGoodEnding = true;
    eng::GameObject& text = ui::node(w, "Qwote", nullptr, {320, 64}, {560, 90}, 2);
    ui::addText(text, "", 18, eng::Color::rgb(255, 255, 255), 1, 1);
    eng::GameObject& host = w.create("Canvas");
    auto& e = host.add<Epilogue>();
    e.Lines = lines("story_capitan", "epilogue", storedVariant());
    e.Qwote = text.ref();
    e.Sd = sd.ref<AudioManagare>();
}

}  // namespace game
