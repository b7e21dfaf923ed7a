/*
 * Asks a loaded set of questions one at a time and judges the zone the heart touches. load fills
 * the set and must come before StartAttack, which shows the first question; IsAnswered records and
 * judges each answer, then moves to the next question or schedules EndAttack. GlobIter and
 * ForPalyer run on across sets, so the ending can compare the whole battle's answers with two
 * patterns. The rest holds the quiz content and builds the board, panel and zones.
 */
#include "game/attacks/story/boss2_quiz.h"

#include "engine/physics.h"
#include "engine/render.h"
#include "game/attacks/story/boss2_attacks.h"
#include "game/content.h"
#include "game/frontend/gpgs_ids.h"
#include "game/frontend/prefs.h"
#include "game/frontend/services.h"
#include "game/frontend/ui_kit.h"
#include "game/text.h"

namespace game {

namespace {

constexpr int kWrongSound = 19;
// Where the answers are recorded: two quizzes of 2 and 4 questions, then the exam's one.
constexpr size_t kRecord = 7;

void show(const eng::ObjRef& r, bool on) {
    if (eng::GameObject* o = r.get()) o->setActive(on);
}

StoryHost* storyHost(const AttackContext& c) { return dynamic_cast<StoryHost*>(c.host.get()); }

}  // namespace

// Only the position within the set restarts. GlobIter and ForPalyer are left alone, because the
// patterns are matched against the answers of all sets together.
void Oprosi::load(std::vector<std::string> answers, std::vector<std::string> questions, std::vector<int> right) {
    Qnum = 0;
    KolvoQw = int(questions.size());
    Answer = std::move(answers);
    Qwest = std::move(questions);
    TrueAnswer = std::move(right);
}

void Oprosi::StartAttack() {
    Atk = true;
    centreHeart(envelope().heart);
    gate_.close();
    show(FoRQwest, true);
    show(FoRQwest2, true);
    setBox(envelope().box);
    showCurrent();
}

void Oprosi::showCurrent() {
    if (Qnum < 0 || Qnum >= int(Qwest.size())) return;
    if (eng::Text* t = Qwestion.get()) t->text = Qwest[size_t(Qnum)];
    for (size_t i = 0; i < Vars.size(); ++i) {
        // Answers lie flat, four to a question: question 2 shows entries 8 to 11. A label with no
        // entry is blanked, so no text of the previous question stays on it.
        size_t k = size_t(4 * Qnum) + i;
        if (eng::Text* t = Vars[i].get()) t->text = k < Answer.size() ? Answer[k] : std::string();
    }
}

void Oprosi::IsAnswered(int Otvet) {
    // Between the last answer and the end on the next frame there is no
    // question left to answer.
    if (!Atk || Qnum >= KolvoQw) return;
    // A record that is too short grows by -1 entries, which match no zone number (0 to 3).
    if (size_t(GlobIter) >= ForPalyer.size()) ForPalyer.resize(size_t(GlobIter) + 1, -1);
    ForPalyer[size_t(GlobIter)] = Otvet;
    GlobIter += 1;
    bool right = Qnum >= 0 && size_t(Qnum) < TrueAnswer.size() && TrueAnswer[size_t(Qnum)] == Otvet;
    judged(right);
    if (!right) {
        if (StoryHost* h = storyHost(ctx_)) h->loseHp(1);
        sound(kWrongSound);
        // It blinks until its next hit ends, or the exam clears it.
        if (eng::GameObject* hr = heart())
            if (auto* an = hr->get<eng::Animator>()) an->setBool("IsHit", true);
    }
    Qnum += 1;
    if (Qnum == KolvoQw) invoke("EndAttack", 0, [this] { EndAttack(); });
    // Out of the zone it touched, clear of all four, until the push ends.
    centreHeart();
    // With the gate closed, Update puts the heart back in the centre for as long as hold returns
    // true.
    gate_.close();
    if (Qnum < KolvoQw) showCurrent();
}

void Oprosi::Update() {
    if (Atk && gate_.hold(heart())) centreHeart();
}

void Oprosi::EndAttack() {
    // The exam's own hand-back starts its next stage; the controller's opens the menu.
    handBack();
    FromCap = false;
    // The count tells which quiz has just ended: 2 after the first, which matches neither branch,
    // 2 + 4 = 6 after the second, and 6 + 1 = 7 after the exam's single question.
    if (GlobIter == 7) BadAnswer();
    else if (GlobIter == 6) GoodAnswer();
    // GoodAnswer adds to conter without clearing it first, so it has to be back at zero before
    // another run.
    conter = 0;
    show(FoRQwest, false);
    show(FoRQwest2, false);
    Atk = false;
    cancelInvoke();
    setEnabled(false);
}

// Compares position by position and wins only if every entry of the pattern matches; one wrong
// answer in the first two quizzes leaves conter at 5 or less.
void Oprosi::GoodAnswer() {
    for (size_t j = 0; j < ForAcghievGoodInt.size(); ++j)
        if (j < ForPalyer.size() && ForAcghievGoodInt[j] == ForPalyer[j]) conter += 1;
    if (conter == int(ForAcghievGoodInt.size()))
        if (StoryHost* h = storyHost(ctx_)) h->winNow();
}

// The three entries compared are the first quiz's two answers and the exam's one. The pattern has
// 3 in each, while the right answers there are 1, 2 and 1, so this takes three wrong answers.
void Oprosi::BadAnswer() {
    const std::vector<int>& b = ForAcghievBadInt;
    const std::vector<int>& p = ForPalyer;
    if (b.size() < kRecord || p.size() < kRecord) return;
    if (b[0] == p[0] && b[1] == p[1] && b[6] == p[6] && keys::difficulty() != 0)
        services().ReportProgress(GPGSIds::achievement_so_it_was_in_the_movie, 100.0, [](bool) {});
}

// ---- content -----------------------------------------------------------------------------------

int boss2QuizOfTurn(int turn) {
    switch (turn) {
    case 5: return 1;
    case 8: return 2;
    default: return 0;
    }
}

QuizSet boss2Quiz(int n) {
    // Zone numbers, counted from 0, one per question; quiz n uses row n - 1. Another n returns an
    // empty set before the table is read.
    static const std::vector<int> kRight[3] = {{1, 2}, {3, 3, 3, 3}, {1}};
    QuizSet q;
    if (n < 1 || n > 3) return q;
    Variant v{keys::rus(), false};
    const std::string k = "quiz" + std::to_string(n);
    q.questions = lines("boss2_quiz", k + "_questions", v);
    q.answers = lines("boss2_quiz", k + "_answers", v);
    q.right = kRight[n - 1];
    return q;
}

// The right answers of quizzes 1 and 2 in a row; a change to either in boss2Quiz has to be made
// here too.
std::vector<int> boss2GoodPattern() { return {1, 2, 3, 3, 3, 3}; }
// Entries 2 to 5 are not compared.
std::vector<int> boss2FilmPattern() { return {3, 3, 0, 0, 0, 0, 3}; }

// ---- scene pieces ------------------------------------------------------------------------------

Oprosi& addBoss2Quiz(eng::World& w, eng::GameObject& host, eng::Vec2 box) {
    auto& q = host.add<Oprosi>();
    q.ForAcghievGoodInt = boss2GoodPattern();
    q.ForAcghievBadInt = boss2FilmPattern();
    q.ForPalyer = std::vector<int>(kRecord, -1);

    const eng::Vec3 c = kBoss2BoxCentre;
    // Half the box in logical units: a box of {40, 53} gives 168 by 58.3.
    const eng::Vec2 half{kBoss2BoxBase.x * box.x / 2, kBoss2BoxBase.y * box.y / 2};
    // The board above the box with the question on it: a dark slate in a gold frame.
    const eng::Vec2 boardAt{c.x, c.y + half.y + 24};
    const eng::Vec2 boardSize{2 * half.x + 8, 40};
    eng::GameObject& board = ui::fill(w, "FoRQwest2", nullptr, boardAt, boardSize, 6, eng::Color::rgb(20, 20, 30));
    ui::outline(w, board, boardSize, 2, 6, eng::Color::rgb(200, 154, 48));
    board.setActive(false);
    eng::GameObject& panel = ui::node(w, "FoRQwest", nullptr, {c.x, c.y}, {2 * half.x, 2 * half.y}, 7);
    eng::Text& question =
        ui::label(w, "Qwestion", &panel, boardAt, {boardSize.x - 12, boardSize.y - 6}, 7, "", 12);
    q.Qwestion = question.ref<eng::Text>();
    // A zone in each corner, so a heart steered diagonally ends in one; the
    // centre, where every question puts the heart, touches none.
    const eng::Vec2 zone{48, 28};
    const eng::Vec2 at{half.x - zone.x / 2, half.y - zone.y / 2};
    // The order fixes the answer numbers: 0 top left, 1 top right, 2 bottom left, 3 bottom right.
    const eng::Vec2 corner[4] = {{-at.x, at.y}, {at.x, at.y}, {-at.x, -at.y}, {at.x, -at.y}};
    for (int k = 0; k < 4; ++k) {
        const std::string n = std::to_string(k);
        eng::GameObject& z = w.create("Otvet" + n, &panel);
        z.transform.setPosition({c.x + corner[k].x, c.y + corner[k].y, 0});
        auto& zr = z.add<eng::SpriteRenderer>();
        zr.sprite = sprite("quiz_zone");
        zr.size = zone;
        zr.sortingOrder = 8;
        auto& zc = z.add<eng::BoxCollider>();
        zc.setSize(zone);
        zc.isTrigger = true;
        auto& a = z.add<AnswerZone>();
        a.AnswerNum = k;
        a.op = q.ref<AnswerTaker>();
        // Puts the label on the inner side of its zone. In a box 168 wide to each side the left
        // zone sits at -144 and ends at -120; its label is centred at -144 + 84 = -60 and, 116
        // wide, spans -118 to -2, clear of the zone and of the label opposite.
        const float toMiddle = corner[k].x < 0 ? zone.x / 2 + 60 : -(zone.x / 2 + 60);
        eng::Text& var = ui::label(w, "Var" + n, &panel, {c.x + corner[k].x + toMiddle, c.y + corner[k].y},
                                   {116, 30}, 7, "", 10, ui::kYellow);
        q.Vars[size_t(k)] = var.ref<eng::Text>();
    }
    panel.setActive(false);
    q.FoRQwest = panel.ref();
    q.FoRQwest2 = board.ref();
    return q;
}

}  // namespace game
