#include "game/arena/wave/wave_table.h"

#include <string>

#include "engine/log.h"
#include "engine/physics.h"
#include "engine/render.h"
#include "engine/ui.h"
#include "game/arena/wave/bonus_round.h"
#include "game/arena/wave/score_counter.h"
#include "game/attacks/common/behaviours.h"
#include "game/attacks/common/templates.h"
#include "game/attacks/wave/wave_0_4.h"
#include "game/attacks/wave/wave_5_9.h"
#include "game/attacks/wave/wave_10_13.h"
#include "game/attacks/wave/wave_15_19.h"
#include "game/attacks/wave/wave_templates.h"
#include "game/content.h"
#include "game/frontend/comfort.h"
#include "game/frontend/ui_kit.h"
#include "game/quiz/answer_zone.h"

namespace game {

using namespace wave_scene;

eng::GameObject& WaveKit::blackFon() {
    if (!blackFon_) blackFon_ = &wave::blackCover(w, "BlackFon");
    return *blackFon_;
}

eng::GameObject& WaveKit::caply() {
    if (!caply_) {
        caply_ = &templates::heron(w);
        caply_->get<Moving>()->IsLine = true;
    }
    return *caply_;
}

eng::GameObject& WaveKit::runnerPlane() {
    if (!runnerPlane_) runnerPlane_ = &templates::plane(w);
    return *runnerPlane_;
}

eng::GameObject& WaveKit::ringPlane() {
    if (!ringPlane_) {
        ringPlane_ = &templates::circlingPlane(w);
        // Rings turn their planes every way: each keeps its nose on its path.
        wave::facesTravel(*ringPlane_);
    }
    return *ringPlane_;
}

eng::GameObject& WaveKit::fork() {
    if (!fork_) fork_ = &wave::fork(w);
    return *fork_;
}

eng::GameObject& WaveKit::aiming() {
    if (!aiming_) aiming_ = &wave::aimingBlaster(w);
    return *aiming_;
}

eng::GameObject& WaveKit::reaching() {
    if (!reaching_) reaching_ = &wave::reachingBeam(w);
    return *reaching_;
}

namespace {

// 0: rows of blasters left of the box, beams reaching right across it.
Attack& blasterRows(WaveKit& k, const WaveRow&) {
    eng::GameObject& blackFon = k.blackFon();
    auto& a = k.host.add<BlasterAttack>();
    a.Bl = wave::standingBlaster(k.w).ref();
    eng::GameObject& rowBeam = templates::beam(k.w);
    rowBeam.transform.localScale = {1, 1.2f, 1};
    a.Luch = rowBeam.ref();
    a.BlackFon = blackFon.ref();
    return a;
}

// 1: herons across the moved box. Their lanes come from the host's height
// (its y - 90, - 15 and + 60): the herons are drawn, and hurt, high enough
// that the middle lane runs through the moved box's centre and the other two
// through its upper and lower thirds.
Attack& heronLanes(WaveKit& k, const WaveRow&) {
    auto& a = k.host.add<CaplyAndFly>();
    k.caply();
    a.Caply = wave::laneHeron(k.w, CaplyAndFly::kMovedBox.y - (kHost.y - 15)).ref();
    a.Hleb = wave::lyingPiece(k.w).ref();
    return a;
}

// 2: the checkerboard over the 38 x 68 box (x 124 to 443, y 32 to 182).
Attack& checkerboard(WaveKit& k, const WaveRow&) {
    auto& a = k.host.add<Shahki>();
    const eng::Vec3 board[4] = {{442, 107, 0}, {124, 107, 0}, {283, 183, 0}, {283, 32, 0}};
    const char* boardNames[4] = {"BoardRight", "BoardLeft", "BoardTop", "BoardBottom"};
    for (size_t i = 0; i < 4; ++i) {
        eng::GameObject& m = k.w.create(boardNames[i]);
        m.transform.localPosition = board[i];
        a.pos[i] = m.ref();
    }
    a.SC = k.s.sc;
    a.Warning = wave::checkerSquare(k.w).ref();
    a.Obmanka = wave::checkerGoal(k.w).ref();
    return a;
}

// 3: dives and runs.
Attack& runner(WaveKit& k, const WaveRow&) {
    auto& a = k.host.add<Runner>();
    a.DownOb = k.runnerPlane().ref();
    a.LeftOb = k.runnerPlane().ref();
    return a;
}

// 4: rings of planes.
Attack& planeRings(WaveKit& k, const WaveRow&) {
    auto& a = k.host.add<PlanesCircule>();
    a.Samolt = k.ringPlane().ref();
    a.radius = 40;
    return a;
}

// 5: the fork, cyan or orange in its last seconds.
Attack& megaFork(WaveKit& k, const WaveRow&) {
    auto& a = k.host.add<MegaFork>();
    a.Vert = k.fork().ref();
    a.Colored = {comfort::blue(), comfort::orange()};
    a.ColoreName = {"BlueAttack", "OrangeAttack"};
    return a;
}

// 6: the figure's blow (drawn over the whole box of its row, and a heart's
// half-width past its walls, struck from the host's x + 100) and planes from
// a ring around the box.
Attack& figureBlow(WaveKit& k, const WaveRow& r) {
    auto& a = k.host.add<PlaneAndVurdals>();
    a.Samolt = k.runnerPlane().ref();
    a.radius = 110;
    a.Vurdal1 = wave::warningFigure(k.w).ref();
    const eng::Vec2 blowCover{kBaseSize.x * r.env.box.x + 7, kBaseSize.y * r.env.box.y + 7};
    a.Vurdal2 = wave::strikingFigure(k.w, kCentre.x - (kHost.x + 100), blowCover).ref();
    return a;
}

// 7: toilets under the raised box, flies from above.
Attack& toilets(WaveKit& k, const WaveRow&) {
    auto& a = k.host.add<ToiletAndFly>();
    a.Tolkan = wave::toilet(k.w).ref();
    a.Govno = wave::thrownLump(k.w).ref();
    a.Muhi = templates::fly(k.w).ref();
    return a;
}

// 8: the circling plane and dropper.
Attack& circlingDropper(WaveKit& k, const WaveRow&) {
    auto& a = k.host.add<SratPlane>();
    a.Plane = wave::smallCirclingPlane(k.w).ref();
    a.Srat = wave::dropper(k.w).ref();
    a.govno = wave::flungLump(k.w).ref();
    return a;
}

// 9: the swaying backdrop and the breathing ring.
Attack& swayingBackdrop(WaveKit& k, const WaveRow&) {
    auto& a = k.host.add<Tryaska>();
    a.Samolt = k.ringPlane().ref();
    a.radius = 70;
    a.Bg = k.s.backdrop;
    return a;
}

// 10: the wandering ring.
Attack& wanderingRing(WaveKit& k, const WaveRow&) {
    auto& a = k.host.add<MassForkV2>();
    a.Samolt = k.ringPlane().ref();
    a.radius = 50;
    return a;
}

// 11: the spiral from the figure in the middle of the moved box, among plates.
Attack& spiral(WaveKit& k, const WaveRow& r) {
    auto& a = k.host.add<Kalovrat>();
    a.Sru = wave::dropper(k.w).ref();
    a.Hleb = templates::bread(k.w).ref();
    a.Plate = wave::lyingPlate(k.w).ref();
    a.pos = {{190, 110}, {394, 110}, {190, 230}, {394, 230}, {0, 0}};
    a.EndAttackT = int(r.env.seconds);
    return a;
}

// 12: the half fork and the bread droppers.
Attack& halfFork(WaveKit& k, const WaveRow&) {
    auto& a = k.host.add<PoluFork>();
    a.Caplya = k.caply().ref();
    eng::GameObject& falling = templates::bread(k.w);
    falling.get<Moving>()->IsLine = true;
    a.Hleb = falling.ref();
    a.Vert = k.fork().ref();
    return a;
}

// 13: planes around the heart and blackouts; the HUD stays readable.
Attack& blackouts(WaveKit& k, const WaveRow&) {
    auto& a = k.host.add<PlaneAndMig>();
    a.Samolt = k.runnerPlane().ref();
    a.Blackfon = k.blackFon().ref();
    a.radius = 100;
    a.JC = k.s.hud;
    return a;
}

// 15: stacks of plates sliding in pairs at the host's height plus and minus
// 40, the middles of the two halves of the 45 x 75 box: each stack covers its
// half, so a heart dodges by changing halves.
Attack& plateStacks(WaveKit& k, const WaveRow&) {
    auto& a = k.host.add<TarelkiAgain>();
    a.Tarelka = wave::plateStack(k.w).ref();
    return a;
}

// 16 to 19: the blaster attacks (and the crossing planes).
template <class A>
Attack& aimingBlasters(WaveKit& k, float radius) {
    k.aiming();
    k.reaching();
    auto& a = k.host.add<A>();
    a.Blaster = k.aiming().ref();
    a.Beam = k.reaching().ref();
    a.radius = radius;
    return a;
}
Attack& blasterCircle(WaveKit& k, const WaveRow&) { return aimingBlasters<CircleBlasters>(k, 90); }
Attack& blasterRing(WaveKit& k, const WaveRow&) { return aimingBlasters<BlasterV2>(k, 150); }
Attack& planeCross(WaveKit& k, const WaveRow&) {
    auto& a = k.host.add<PlaneKrest>();
    a.Samolt = k.runnerPlane().ref();
    a.radius = 60;
    return a;
}
Attack& finaleBlasters(WaveKit& k, const WaveRow&) { return aimingBlasters<FinaleBlaster>(k, 130); }

// 14: the quiz round, with its board above the box and four zones in the
// enlarged box's corners.
Attack& quizRound(WaveKit& k, const WaveRow&) {
    eng::World& w = k.w;
    auto& quiz = k.host.add<BonusRaund>();
    eng::GameObject& board2 = w.create("FoRQwest2");
    board2.transform.localPosition = {283, 262, 0};
    auto& boardPic = board2.add<eng::SpriteRenderer>();
    boardPic.sprite = sprite("quiz_panel");
    boardPic.sortingOrder = 70;
    board2.setActive(false);
    eng::GameObject& panel = ui::node(w, "FoRQwest", nullptr, {283, 262}, {300, 90}, 7);
    eng::Text& question = ui::label(w, "Qwestion", &panel, {283, 262}, {300, 88}, 7, "", 14);
    // In the corners, so a heart steered diagonally ends up in one.
    const eng::Vec2 zoneAt[4] = {{143, 167}, {423, 167}, {143, 47}, {423, 47}};
    for (int i = 0; i < 4; ++i) {
        const std::string n = std::to_string(i + 1);
        eng::GameObject& zone = w.create("Zone" + n, &panel);
        zone.transform.setPosition({zoneAt[i].x, zoneAt[i].y, 0});
        auto& zr = zone.add<eng::SpriteRenderer>();
        zr.sprite = sprite("quiz_zone");
        zr.sortingOrder = 8;
        auto& zc = zone.add<eng::BoxCollider>();
        zc.setSize({44, 26});
        zc.isTrigger = true;
        auto& help = zone.add<AnswerZone>();
        help.AnswerNum = i + 1;
        help.op = quiz.ref<AnswerTaker>();
        // The answer beside its zone, towards the middle of the box.
        const float toMiddle = zoneAt[i].x < kCentre.x ? 60 : -60;
        eng::Text& var = ui::label(w, "Var" + n, &panel, {zoneAt[i].x + toMiddle, zoneAt[i].y}, {110, 20}, 7, "",
                                   11, ui::kYellow);
        quiz.Vars[size_t(i)] = var.ref<eng::Text>();
    }
    panel.setActive(false);
    quiz.Qwestion = question.ref<eng::Text>();
    if (std::string error; !quiz.loadQuestions(error)) eng::logLine("wave quiz: " + error);
    quiz.KolvoQw = 12;
    quiz.SC = k.s.sc;
    quiz.FoRQwest = panel.ref();
    quiz.FoRQwest2 = board2.ref();
    return quiz;
}

// Number, builder, {box, heart, whether it places the heart, seconds (0: its
// own goal ends it)}, title, endless slot. The quiz round's box holds the
// answer zones in its corners; it is added last.
constexpr WaveRow kRows[] = {
    {0, blasterRows, {{13, 53}, {}, false, 25}, "wave_0", -1},
    {1, heronLanes, {{42, 102}, {60, -60}, true, 30}, "wave_1", -1},
    {2, checkerboard, {{38, 68}, {}, false, 0}, "wave_2", -1},  // ended by its crossings
    {3, runner, {{11, 96}, {}, false, 25}, "wave_3", -1},
    {4, planeRings, {{16, 47}, {}, false, 30}, "wave_4", -1},  // 12 s after the captain
    {5, megaFork, {{15, 61}, {30, 30}, true, 30}, "wave_5", 0},
    {6, figureBlow, {{18, 60}, {}, false, 20}, "wave_6", -1},
    {7, toilets, {{34.1f, 60}, {}, false, 30}, "wave_7", -1},
    {8, circlingDropper, {{11, 45}, {}, false, 30}, "wave_8", -1},
    {9, swayingBackdrop, {{16, 47}, {0, 30}, true, 30}, "wave_9", -1},
    {10, wanderingRing, {{20, 55}, {}, false, 20}, "wave_10", -1},
    {11, spiral, {{43, 128}, {80, -60}, true, 30}, "wave_11", -1},
    {12, halfFork, {{18, 63}, {0, -50}, true, 40}, "wave_12", -1},
    {13, blackouts, {{14.4f, 48}, {}, false, 50}, "wave_13", 2},
    {15, plateStacks, {{45, 75}, {}, false, 30}, "wave_15", -1},
    {16, blasterCircle, {{12, 49}, {}, false, 30}, "wave_16", -1},
    {17, blasterRing, {{45, 75}, {}, false, 30}, "wave_17", 1},
    {18, planeCross, {{43, 78}, {}, false, 30}, "wave_18", 4},
    {19, finaleBlasters, {{14.4f, 48}, {0, 50}, true, 0}, "wave_19", 3},  // ends after its last blaster
    {14, quizRound, {{38, 65}, {}, true, 0}, "wave_14", -1},  // ended by its answers
};

}  // namespace

std::span<const WaveRow> waveRows() { return kRows; }

const WaveRow& waveRow(int num) { return rowOf(waveRows(), num); }

int waveFixedCount() {
    int n = 0;
    for (const WaveRow& r : kRows) n = std::max(n, r.num + 1);
    return n;
}

int waveEndlessCycleLength() { return endlessCycleLength(waveRows()); }

int waveEndlessAttack(int slot) { return endlessAttack(waveRows(), slot); }

}  // namespace game
