#include "game/story/boss.h"

#include <limits>

#include "engine/audio.h"
#include "engine/render.h"
#include "engine/ui.h"
#include "game/attacks/common/attack_base.h"
#include "game/attacks/story/boss1_table.h"
#include "game/attacks/story/boss2_quiz.h"
#include "game/attacks/story/boss2_table.h"
#include "game/story/boss_acts.h"
#include "game/story/global_controller.h"

namespace game {

bool BossDescription::isEndless(int attNum) const {
    return !endless.empty() && attNum >= int(turns.size()) && attNum < parked;
}

const BossTurn* BossDescription::turnFor(int attNum) const {
    return attNum >= 0 && attNum < int(turns.size()) ? &turns[size_t(attNum)] : nullptr;
}

Attack* BossDescription::attackFor(int attNum, int draw) const {
    if (const BossTurn* t = turnFor(attNum)) return t->attack.get();
    if (isEndless(attNum) && draw >= 0 && draw < int(endless.size())) return endless[size_t(draw)].get();
    return nullptr;
}

void BossDescription::fill(const TurnTable& attacks) {
    if (turns.size() < attacks.size()) turns.resize(attacks.size());
    for (size_t i = 0; i < attacks.size(); ++i) turns[i].attack = attacks[i];
}

const BossLine* BossDescription::lineFor(int attNum) const {
    size_t i = size_t(attNum + 1);
    return attNum >= -1 && i < lines.size() && lines[i].line >= 0 ? &lines[i] : nullptr;
}

namespace {

// Lines from turn -1 on: most say the line after their number; the entries
// given here say something else.
std::vector<BossLine> lineTable(int lastTurn, std::vector<std::pair<int, BossLine>> special) {
    std::vector<BossLine> t;
    for (int n = -1; n <= lastTurn; ++n) t.push_back({n + 1});
    for (auto& [n, l] : special) t[size_t(n + 1)] = l;
    return t;
}

}  // namespace

BossDescription boss1Description() {
    BossDescription d;
    // One turn per row of its turn table (boss1_table.h).
    d.turns.resize(boss1Rows().size());
    d.lines = lineTable(15, {{-1, {0, 20, true}},
                             {1, {2, 21, true}},
                             {2, {3, 22, true}},
                             {3, {4, 23, true}},
                             {15, {16, 24, true}}});
    d.openingNarration = "story_boss1";
    d.deathTurn = 15;
    d.act = {{"Check", "act_check", boss1Check},
             {"Talk", "act_talk", boss1Talk},
             {"Feed", "act_feed", boss1Feed}};
    return d;
}

BossDescription boss2Description() {
    BossDescription d;
    d.name = "Capitan";
    d.lines = lineTable(19, {{0, {1, 21, true}},
                             {1, {2, -1, true}},
                             {2, {3, 22, true}},
                             {4, {5, 23, true}},
                             {12, {13, 24, false}},
                             {13, {14, 25, true}}});
    d.openingExchange = "story_capitan";
    d.endlessLinesFrom = 20;
    d.endlessLine = 17;
    d.endlessLineCount = 3;
    d.voice = 28;
    d.lastVoice = 27;
    d.opensWithTurn = true;
    d.box = {16, 47};
    d.timingFieldUntil = std::numeric_limits<int>::max();
    d.barAt = {621, 150, 0};
    d.barScale = eng::Vec3{0.8f, 70, 1};
    d.takesDamage = true;
    d.endings = BossDescription::Endings::Capitan;
    d.figureIsBoss = true;
    d.act = {{"Check", "act_check", boss2Check},
             {"Talk", "act_talk", boss2Talk},
             {"Feed", "act_feed", boss2Feed},
             {"Search", "act_search", boss2Search},
             {"Provoke", "act_provoke", boss2Provoke}};
    // One turn per row of its turn table (boss2_table.h).
    d.turns.resize(size_t(kBoss2Turns));
    // The battle music starts with the first attack, as against the first boss.
    d.turns[0].before = [](GlobalController& c) {
        if (eng::AudioSource* m = c.battleMusic(); m && !m->isPlaying()) m->play();
    };
    // The first quiz (2 questions) and the second (4), in the player's language.
    for (int turn : {5, 8})
        d.turns[size_t(turn)].before = [quiz = boss2QuizOfTurn(turn)](GlobalController& c) {
            QuizSet q = boss2Quiz(quiz);
            c.NewOpros(std::move(q.answers), std::move(q.questions), std::move(q.right));
        };
    // Another speaker takes over while the boss hides behind its shield.
    d.turns[11].before = [](GlobalController& c) {
        c.description.PolkovnikWas = true;
        c.setVoice(26, 25);
    };
    d.turns[11].after = [](GlobalController& c) {
        c.description.OldBossHp = c.description.BossHp;
        c.description.BossHp = 150000;
    };
    // The exam: the boss's own voice, the shield off and its second picture.
    d.turns[15].before = [](GlobalController& c) {
        c.setVoice(28, 27);
        c.description.BossHp = c.description.OldBossHp;
        const BossFigures& f = c.description.figures;
        if (f.Skins.size() > 1)
            if (eng::GameObject* b = f.Boss.get()) {
                if (auto* sr = b->get<eng::SpriteRenderer>()) sr->sprite = f.Skins[1];
                if (auto* img = b->get<eng::Image>()) img->sprite = f.Skins[1];
            }
    };
    // The rows of its endless draw: PlaneHard, UndyneStyle, Lyaguha.
    d.endless.resize(size_t(boss2EndlessCount()));
    d.parked = 100500;
    d.emptyTurnsHandBack = true;
    return d;
}

}  // namespace game
