#include "game/frontend/services.h"

#include <algorithm>
#include <limits>

#include "engine/log.h"

namespace game {

namespace {

using Json = nlohmann::json;

// Ids and dates longer than this are hostile or broken; such entries are dropped.
constexpr size_t kMaxText = 4096;

constexpr size_t kBoardSize = 10;

bool isScore(const Json& v) {
    // Scores are later read as int64_t, where 9223372036854775808 would turn negative, so unsigned
    // values above the signed maximum are refused. Negative integers pass; fractions do not.
    if (v.is_number_unsigned()) return v.get<uint64_t>() <= uint64_t(std::numeric_limits<int64_t>::max());
    return v.is_number_integer();
}

// A text field that is there, valid and of a sane length.
const std::string* textField(const Json& o, const char* name) {
    auto it = o.find(name);
    if (it == o.end() || !it->is_string()) return nullptr;
    const std::string& s = it->get_ref<const std::string&>();
    return s.size() <= kMaxText && s != durable::kBadText ? &s : nullptr;
}

// The list `name` of `doc`, or nullptr (counting it as dropped when it is there but not a list).
const Json* listField(const Json& doc, const char* name, size_t& dropped) {
    auto it = doc.find(name);
    if (it == doc.end()) return nullptr;
    if (it->is_array()) return &*it;
    ++dropped;
    return nullptr;
}

// Best first; an equal score goes after those already there.
void insertScore(std::vector<GameServices::Entry>& list, GameServices::Entry e) {
    // The list must already be in descending order. Adding 40 to 50, 40, 40, 30 finds the place
    // just before 30, behind both equal scores.
    auto at = std::upper_bound(list.begin(), list.end(), e.score,
                               [](int64_t s, const GameServices::Entry& x) { return s > x.score; });
    list.insert(at, std::move(e));
    // On a full board the eleventh entry falls off, which may be the one just added.
    if (list.size() > kBoardSize) list.resize(kBoardSize);
}

}  // namespace

// The four containers are emptied together, because boardIndex_ holds positions in boards_. The
// sign-in and held flags and the callbacks stay as they are.
void GameServices::clear() {
    unlocked_.clear();
    unlockedIds_.clear();
    boards_.clear();
    boardIndex_.clear();
}

std::vector<GameServices::Entry>& GameServices::boardFor(const std::string& id) {
    // The size before the push is the position a new board will get; for a known id, emplace
    // changes nothing and returns the old position. Boards are never removed singly, so positions
    // stay valid. The returned reference lasts only until another board is added, as the vector
    // may then move.
    auto [it, added] = boardIndex_.emplace(id, boards_.size());
    if (added) boards_.push_back({id, {}});
    return boards_[it->second].second;
}

// {"achievements": [{"id", "date"}...], "leaderboards": [{"id", "scores": [{"score", "date"}...]}...]}
// Entries that break this shape are dropped one by one; the rest is kept.
void GameServices::open(const std::string& path, bool readOnly) {
    clear();
    path_ = path;
    Json doc = file_.open(path, "game services", [](const Json& d) { return d.is_object(); }, readOnly);
    if (!doc.is_object()) return;
    size_t dropped = 0;
    if (const Json* a = listField(doc, "achievements", dropped))
        for (const Json& u : *a) {
            const std::string* id = u.is_object() ? textField(u, "id") : nullptr;
            const std::string* date = u.is_object() ? textField(u, "date") : nullptr;
            if (!id || !date) ++dropped;
            else if (unlockedIds_.insert(*id).second) unlocked_.push_back({*id, *date});
        }
    if (const Json* l = listField(doc, "leaderboards", dropped))
        for (const Json& b : *l) {
            const std::string* id = b.is_object() ? textField(b, "id") : nullptr;
            const Json* scores = id ? listField(b, "scores", dropped) : nullptr;
            if (!scores) {
                dropped += !id || !b.contains("scores");
                continue;
            }
            auto& list = boardFor(*id);
            // A hand-edited file may be out of order or too long; keep it to the rules.
            for (const Json& e : *scores) {
                const std::string* date = e.is_object() ? textField(e, "date") : nullptr;
                auto sc = e.is_object() ? e.find("score") : e.end();
                if (!date || sc == e.end() || !isScore(*sc)) ++dropped;
                else insertScore(list, {sc->get<int64_t>(), *date});
            }
        }
    if (dropped > 0)
        eng::logLine("Game services " + path + ": dropped " + std::to_string(dropped) +
                     " entries that were broken or too long; the rest is kept.");
}

void GameServices::openMemory() {
    clear();
    // A fresh store starts as a scene that reports; the scene being built decides again.
    held_ = false;
    path_.clear();
    file_.close();
}

void GameServices::Activate() { activated_ = true; }

// Succeeds at once and runs the callback before returning. The report methods do not consult
// signedIn_ or activated_.
void GameServices::SignIn(const std::function<void(bool)>& done) {
    signedIn_ = true;
    if (done) done(true);
}

void GameServices::SignOut() { signedIn_ = false; }

// Any id is recorded: the callers pass the fixed identifiers, and an id missing
// from that list is better kept than silently lost.
void GameServices::ReportProgress(const std::string& id, double progress, const std::function<void(bool)>& done) {
    if (held_) {
        if (done) done(false);
        return;
    }
    // The insert stands last because it changes the set: partial progress such as 50 must leave no
    // mark, or the later 100 would look like a repeat. Partial progress is not kept, yet done
    // still receives true.
    if (progress >= 100.0 && id.size() <= kMaxText && unlockedIds_.insert(id).second) {
        unlocked_.push_back({id, now()});
        save();
    }
    if (done) done(true);
}

void GameServices::ReportScore(int64_t score, const std::string& board, const std::function<void(bool)>& done) {
    if (held_) {
        if (done) done(false);
        return;
    }
    if (board.size() > kMaxText) {
        if (done) done(true);
        return;
    }
    auto& list = boardFor(board);
    // The size test also guards back(), which must not be called on an empty list. On a full board
    // a tie with the last score does not enter: if tenth place is 120, another 120 is ignored and
    // saves a write, while 121 gets in.
    bool makesIt = list.size() < kBoardSize || score > list.back().score;
    if (makesIt) {
        insertScore(list, {score, now()});
        save();
    }
    if (done) done(true);
}

void GameServices::ShowAchievementsUI() {
    if (onShowAchievements) onShowAchievements();
}

void GameServices::ShowLeaderboardUI() {
    if (onShowLeaderboards) onShowLeaderboards();
}

bool GameServices::isUnlocked(const std::string& id) const { return unlockedIds_.count(id) != 0; }

// Returns a copy, and an unknown id gives an empty list without creating a board, unlike boardFor.
std::vector<GameServices::Entry> GameServices::board(const std::string& id) const {
    auto it = boardIndex_.find(id);
    return it == boardIndex_.end() ? std::vector<Entry>{} : boards_[it->second].second;
}

std::vector<std::string> GameServices::boards() const {
    std::vector<std::string> out;
    for (const auto& b : boards_) out.push_back(b.first);
    return out;
}

std::string GameServices::now() const {
    return clock ? clock() : durable::utcNow("%Y-%m-%dT%H:%M:%SZ");
}

GameServices::Batch::~Batch() {
    if (--s_.batch_ == 0 && s_.dirty_) s_.save();
}

void GameServices::save() {
    if (batch_ > 0) {
        dirty_ = true;
        return;
    }
    dirty_ = false;
    if (!file_.persistent()) return;
    using Json = nlohmann::ordered_json;  // keeps "achievements" first and "id" before "date"
    Json doc = Json::object();
    Json& ach = doc["achievements"] = Json::array();
    for (const Unlock& u : unlocked_) ach.push_back({{"id", u.id}, {"date", u.date}});
    Json& lb = doc["leaderboards"] = Json::array();
    for (const auto& [name, list] : boards_) {
        Json scores = Json::array();
        for (const Entry& e : list) scores.push_back({{"score", e.score}, {"date", e.date}});
        lb.push_back({{"id", name}, {"scores", std::move(scores)}});
    }
    file_.save(doc.dump(1, ' ', false, Json::error_handler_t::replace) + "\n");
}

GameServices& services() {
    static GameServices s;
    return s;
}

}  // namespace game
