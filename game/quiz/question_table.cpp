/*
 * Reads quiz questions with a check on each entry, looks answers up and puts a question on its
 * labels. The text-table reader only lines up its lists, then rebuilds them as JSON and passes
 * them to the JSON reader, so the rules for an entry live in one place.
 */
#include "game/quiz/question_table.h"

#include "game/text.h"

namespace game {

std::string QuestionTable::answer(int q, int i) const {
    if (q < 0 || i < 0 || i > 3) return {};
    // Answer 1 of question 2 is at 4 * 2 + 1 = 9. The tests above come first because a negative
    // number would turn into a huge size_t, and an i above 3 would land in the next question's
    // answers.
    size_t k = size_t(4 * q + i);
    return k < Answer.size() ? Answer[k] : std::string();
}

bool QuestionTable::isRight(int q, int a) const {
    return q >= 0 && size_t(q) < TrueAnswer.size() && TrueAnswer[size_t(q)] == a;
}

bool readQuestions(const nlohmann::json& in, QuestionTable& out, std::string& error) {
    if (!in.is_array()) {
        error = "the questions are not a list";
        return false;
    }
    // Built apart from out, so a refusal halfway leaves the caller's table as it was. An empty
    // list passes here and gives an empty table.
    QuestionTable t;
    for (size_t k = 0; k < in.size(); ++k) {
        const nlohmann::json& e = in[k];
        std::string at = "question " + std::to_string(k) + ": ";
        if (!e.is_object()) {
            error = at + "not an object";
            return false;
        }
        auto q = e.find("question");
        auto a = e.find("answers");
        auto r = e.find("right");
        if (q == e.end() || !q->is_string()) {
            error = at + "no question text";
            return false;
        }
        if (a == e.end() || !a->is_array() || a->size() != 4) {
            error = at + "needs four answers";
            return false;
        }
        for (const auto& s : *a)
            if (!s.is_string()) {
                error = at + "an answer is not a text";
                return false;
            }
        if (r == e.end() || !r->is_number_integer() || r->get<int>() < 0 || r->get<int>() > 3) {
            error = at + "the right answer must be 0 to 3";
            return false;
        }
        // Reached only when the whole entry has passed, which keeps the three lists in step.
        t.Qwest.push_back(q->get<std::string>());
        for (const auto& s : *a) t.Answer.push_back(s.get<std::string>());
        t.TrueAnswer.push_back(r->get<int>());
    }
    out = std::move(t);
    return true;
}

bool readQuestions(const std::string& table, const std::string& prefix, Variant v, const std::vector<int>& right,
                   QuestionTable& out, std::string& error) {
    const std::vector<std::string>& q = lines(table, prefix + "questions", v);
    const std::vector<std::string>& a = lines(table, prefix + "answers", v);
    const std::string at = table + " (" + variantKey(v) + "): ";
    if (q.empty()) {
        error = at + "no questions";
        return false;
    }
    // Three questions need 12 answers and 3 right numbers; the loop below indexes all the lists by
    // k with no check of its own.
    if (a.size() != 4 * q.size() || right.size() != q.size()) {
        error = at + std::to_string(q.size()) + " questions, " + std::to_string(a.size()) + " answers and " +
                std::to_string(right.size()) + " right ones do not line up";
        return false;
    }
    nlohmann::json in = nlohmann::json::array();
    for (size_t k = 0; k < q.size(); ++k)
        in.push_back({{"question", q[k]},
                      {"answers", {a[4 * k], a[4 * k + 1], a[4 * k + 2], a[4 * k + 3]}},
                      {"right", right[k]}});
    if (readQuestions(in, out, error)) return true;
    error = at + error;
    return false;
}

// A null label is skipped, and a q outside the table leaves the old texts standing.
void showQuestion(const QuestionTable& t, int q, eng::Text* question, const std::array<eng::Text*, 4>& vars) {
    if (q < 0 || q >= t.size()) return;
    if (question) question->text = t.Qwest[size_t(q)];
    for (int i = 0; i < 4; ++i)
        if (vars[size_t(i)]) vars[size_t(i)]->text = t.answer(q, i);
}

}  // namespace game
