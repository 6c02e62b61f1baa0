/*
 * Imitates a game service in memory: each request is journaled at once, waits out its configured
 * delay, then is decided, applied, journaled again as "notify" and answered. The three report
 * calls differ only in the change they hand to Report, which applies it on success alone. Sign-in
 * state, best scores and progress are shared by these delayed steps, so what counts is their value
 * when the answer is due, not when the call was made.
 */
#include "sdk/social/LocalGameService.h"

#include <algorithm>

#include "engine/core/World.h"

namespace tidepool::sdk {

LocalGameService::LocalGameService(engine::World& world, const SdkEnvironment& environment)
    : _environment(environment),
      _journal(environment.JournalPath("game_service"), world.Time()),
      _callbacks(world) {}

void LocalGameService::SetDebugLogEnabled(bool enabled) {
    _journal.Write("SetDebugLogEnabled", [&] { return Journal::Fields{{"enabled", enabled}}; });
}

void LocalGameService::Activate() {
    _journal.Write("Activate");
}

void LocalGameService::Authenticate(Completion completion) {
    _journal.Write("Authenticate");
    _callbacks.PostAfter(_environment.gameService.signInSeconds, [this, completion = std::move(completion)] {
        const bool success = _environment.gameService.signInSucceeds && _environment.networkReachable;
        // A failed attempt does not sign out a player who is already signed in. The flag is set
        // before the completion runs, so the completion can rely on IsAuthenticated().
        _authenticated = _authenticated || success;
        _journal.Write("notify", [&] {
            return Journal::Fields{{"event", "AuthenticateResult"}, {"success", success}};
        });
        if (completion) completion(success);
    });
}

void LocalGameService::Report(const char* call, nlohmann::ordered_json fields, std::function<void()> apply,
                              Completion completion) {
    _journal.Write(call, [&] { return std::move(fields); });
    // The call name is captured as a bare pointer, so it must outlive the delay; the callers pass
    // string literals.
    _callbacks.PostAfter(_environment.gameService.reportSeconds, [this, call, apply = std::move(apply),
                                                                  completion = std::move(completion)] {
        const bool success =
            _authenticated && _environment.gameService.reportsSucceed && _environment.networkReachable;
        // The change is applied before the completion, which therefore already sees the new score
        // or progress.
        if (success) apply();
        _journal.Write("notify", [&] {
            return Journal::Fields{{"event", std::string(call) + "Result"}, {"success", success}};
        });
        if (completion) completion(success);
    });
}

void LocalGameService::ReportScore(long long score, const std::string& boardId, Completion completion) {
    Report(
        "ReportScore", {{"score", score}, {"boardId", boardId}},
        [this, score, boardId] {
            // A board's first score is stored as it is, so a first score of -5 stays -5 instead of
            // losing to an implied 0. After that only a higher score replaces it.
            auto [it, added] = _bestScores.try_emplace(boardId, score);
            if (!added) it->second = std::max(it->second, score);
        },
        std::move(completion));
}

void LocalGameService::ReportProgress(const std::string& achievementId, double progress,
                                      Completion completion) {
    Report(
        "ReportProgress", {{"achievementId", achievementId}, {"progress", progress}},
        [this, achievementId, progress] {
            // A new achievement starts at 0. Reporting 40 and then 25 leaves 40, and 150 is stored
            // as 100.
            double& stored = _progress[achievementId];
            stored = std::max(stored, std::clamp(progress, 0.0, 100.0));
        },
        std::move(completion));
}

void LocalGameService::IncrementAchievement(const std::string& achievementId, int steps,
                                            Completion completion) {
    Report(
        "IncrementAchievement", {{"achievementId", achievementId}, {"steps", steps}},
        [this, achievementId, steps] { _progress[achievementId] += std::max(0, steps); },
        std::move(completion));
}

void LocalGameService::ShowLeaderboardUI() {
    // The stored boards are listed even when signed out; "shown" tells whether the player would
    // have seen them.
    _journal.Write("ShowLeaderboardUI", [&] {
        Journal::Fields boards = Journal::Fields::object();
        for (const auto& [board, score] : _bestScores) boards[board] = score;
        return Journal::Fields{{"shown", _authenticated}, {"boards", boards}};
    });
}

void LocalGameService::ShowAchievementsUI() {
    _journal.Write("ShowAchievementsUI", [&] {
        Journal::Fields achievements = Journal::Fields::object();
        for (const auto& [id, progress] : _progress) achievements[id] = progress;
        return Journal::Fields{{"shown", _authenticated}, {"achievements", achievements}};
    });
}

// Scores and progress are kept. A report still waiting for its answer fails unless the player is
// signed in again by then.
void LocalGameService::SignOut() {
    _authenticated = false;
    _journal.Write("SignOut");
}

// Returns 0 for a board without a score, so a stored 0 looks the same. The lookup adds no entry.
long long LocalGameService::BestScore(const std::string& boardId) const {
    auto it = _bestScores.find(boardId);
    return it == _bestScores.end() ? 0 : it->second;
}

double LocalGameService::Progress(const std::string& achievementId) const {
    auto it = _progress.find(achievementId);
    return it == _progress.end() ? 0.0 : it->second;
}

}  // namespace tidepool::sdk
