#include "game/frontend/services.h"

#include <algorithm>
#include <limits>

namespace game {

namespace {

using Json = nlohmann::ordered_json;

constexpr size_t kBoardSize = 10;

bool isScore(const Json& v) {
    if (v.is_number_unsigned()) return v.get<uint64_t>() <= uint64_t(std::numeric_limits<int64_t>::max());
    return v.is_number_integer();
}

bool stringField(const Json& o, const char* name) {
    auto it = o.find(name);
    return it != o.end() && it->is_string();
}

// {"achievements": [{"id", "date"}...], "leaderboards": [{"id", "scores": [{"score", "date"}...]}...]}
bool validServices(const Json& doc) {
    if (!doc.is_object()) return false;
    if (auto a = doc.find("achievements"); a != doc.end()) {
        if (!a->is_array()) return false;
        for (const Json& u : *a)
            if (!u.is_object() || !stringField(u, "id") || !stringField(u, "date")) return false;
    }
    if (auto l = doc.find("leaderboards"); l != doc.end()) {
        if (!l->is_array()) return false;
        for (const Json& b : *l) {
            if (!b.is_object() || !stringField(b, "id")) return false;
            auto s = b.find("scores");
            if (s == b.end() || !s->is_array()) return false;
            for (const Json& e : *s) {
                if (!e.is_object() || !stringField(e, "date")) return false;
                auto sc = e.find("score");
                if (sc == e.end() || !isScore(*sc)) return false;
            }
        }
    }
    return true;
}

// Best first; an equal score goes after those already there.
void insertScore(std::vector<GameServices::Entry>& list, GameServices::Entry e) {
    auto at = std::upper_bound(list.begin(), list.end(), e.score,
                               [](int64_t s, const GameServices::Entry& x) { return s > x.score; });
    list.insert(at, std::move(e));
    if (list.size() > kBoardSize) list.resize(kBoardSize);
}

}  // namespace

void GameServices::open(const std::string& path) {
    unlocked_.clear();
    boards_.clear();
    path_ = path;
    Json doc = file_.open(path, "game services", validServices);
    if (!doc.is_object()) return;
    if (auto a = doc.find("achievements"); a != doc.end())
        for (const Json& u : *a) {
            std::string id = u["id"].get<std::string>();
            if (!isUnlocked(id)) unlocked_.push_back({id, u["date"].get<std::string>()});
        }
    if (auto l = doc.find("leaderboards"); l != doc.end())
        for (const Json& b : *l) {
            std::string id = b["id"].get<std::string>();
            auto it = std::find_if(boards_.begin(), boards_.end(), [&](const auto& p) { return p.first == id; });
            if (it == boards_.end()) it = boards_.insert(boards_.end(), {id, {}});
            // A hand-edited file may be out of order or too long; keep it to the rules.
            for (const Json& e : b["scores"]) insertScore(it->second, {e["score"].get<int64_t>(), e["date"].get<std::string>()});
        }
}

void GameServices::openMemory() {
    unlocked_.clear();
    boards_.clear();
    path_.clear();
    file_.close();
}

void GameServices::Activate() { activated_ = true; }

void GameServices::SignIn(const std::function<void(bool)>& done) {
    signedIn_ = true;
    if (done) done(true);
}

void GameServices::SignOut() { signedIn_ = false; }

// Any id is recorded: the callers pass the fixed identifiers, and an id missing
// from that list is better kept than silently lost.
void GameServices::ReportProgress(const std::string& id, double progress, const std::function<void(bool)>& done) {
    if (progress >= 100.0 && !isUnlocked(id)) {
        unlocked_.push_back({id, now()});
        save();
    }
    if (done) done(true);
}

void GameServices::ReportScore(int64_t score, const std::string& board, const std::function<void(bool)>& done) {
    auto it = std::find_if(boards_.begin(), boards_.end(), [&](const auto& p) { return p.first == board; });
    if (it == boards_.end()) it = boards_.insert(boards_.end(), {board, {}});
    auto& list = it->second;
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

bool GameServices::isUnlocked(const std::string& id) const {
    return std::any_of(unlocked_.begin(), unlocked_.end(), [&](const Unlock& u) { return u.id == id; });
}

std::vector<GameServices::Entry> GameServices::board(const std::string& id) const {
    for (const auto& [name, list] : boards_)
        if (name == id) return list;
    return {};
}

std::vector<std::string> GameServices::boards() const {
    std::vector<std::string> out;
    for (const auto& b : boards_) out.push_back(b.first);
    return out;
}

std::string GameServices::now() const {
    return clock ? clock() : durable::utcNow("%Y-%m-%dT%H:%M:%SZ");
}

void GameServices::save() const {
    if (!file_.persistent()) return;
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
