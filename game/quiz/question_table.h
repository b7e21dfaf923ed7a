#pragma once
// A quiz's questions: four answers per question, laid out flat (those of
// question q at 4q to 4q + 3), and the right answer of each.
#include <array>
#include <string>
#include <vector>

#include "engine/core.h"
#include "engine/ui.h"
#include "game/text.h"

namespace game {

struct QuestionTable {
    std::vector<std::string> Qwest;
    std::vector<std::string> Answer;
    std::vector<int> TrueAnswer;

    int size() const { return int(Qwest.size()); }
    // Answer i (0 to 3) of question q; empty outside the table.
    std::string answer(int q, int i) const;
    bool isRight(int q, int answer) const;
};

// Reads [{"question": "...", "answers": ["", "", "", ""], "right": 0..3}, ...].
// A table with any malformed entry is refused as a whole, with `error`
// naming the entry, so a quiz never asks a question it cannot judge.
bool readQuestions(const nlohmann::json& in, QuestionTable& out, std::string& error);

// The same from a text table in variant `v`: the lists PREFIX + "questions"
// and PREFIX + "answers" (four per question), with `right` giving each
// question's right answer (0 to 3) in every language. Refused as above, and
// when the lists and `right` do not line up.
bool readQuestions(const std::string& table, const std::string& prefix, Variant v, const std::vector<int>& right,
                   QuestionTable& out, std::string& error);

// The question panel: question q into `question`, its four answers into the labels.
void showQuestion(const QuestionTable& t, int q, eng::Text* question, const std::array<eng::Text*, 4>& vars);

}  // namespace game
