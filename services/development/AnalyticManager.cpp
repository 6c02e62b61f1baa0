/*
 * Runs the argument checks for each kind of event and then discards the event. Before Initialize
 * the event methods do nothing, so a bad call is reported only once the manager is initialized.
 * The two Set methods work out a band regardless of that state and throw the result away.
 */
#include "services/development/AnalyticManager.h"

#include "engine/log/Log.h"
#include "services/AnalyticBanding.h"

namespace tidepool::services::development {
namespace {
// The parameter that Firebase would refuse (anything but text and numbers), or null.
const std::string* RefusedParameter(const AnalyticParameters* parameters) {
    // A null list means no parameters and is accepted. Otherwise the result points at the name of
    // the first bool inside the caller's list, so it must not outlive that list; an entry won =
    // true gives "won".
    if (!parameters) return nullptr;
    for (const auto& [name, value] : *parameters)
        if (std::holds_alternative<bool>(value)) return &name;
    return nullptr;
}
}  // namespace

void AnalyticManager::SendEvent(const std::string&, const std::vector<AnalyticPlatform>& platforms) {
    if (_isInitialized && platforms.empty())
        engine::Log::Error(
            "Conveyo - AnalyticManager - SendEvent (string label, params AnalyticPlatform[] platforms) "
            "- You should have at least one AnalyticPlatform");
}

void AnalyticManager::SendEvent(const std::string&, float, const std::vector<AnalyticPlatform>& platforms) {
    if (_isInitialized && platforms.empty())
        engine::Log::Error(
            "Conveyo - AnalyticManager - SendEvent (string label, float value, params "
            "AnalyticPlatform[] platforms) - You should have at least one AnalyticPlatform");
}

void AnalyticManager::SendEvent(const std::string&, const AnalyticParameters* parameters) {
    if (_isInitialized && RefusedParameter(parameters))
        engine::Log::Error("SendEvent - Parameter type must be string, float, double, int, long");
}

void AnalyticManager::SendEvent(const std::string&, const AnalyticParameters* parameters, float) {
    if (!_isInitialized) return;
    // Unlike the overload without a value, this one adds the name of the refused parameter to the
    // message.
    if (const std::string* name = RefusedParameter(parameters))
        engine::Log::Error(
            "SendEvent with Value - Parameter type must be string, float, double, int, long : " + *name);
}

void AnalyticManager::SetCustomDimension(const std::string&, int value,
                                         const std::vector<std::pair<std::string, int>>& dimension) {
    std::vector<int> thresholds;
    // Only the number of each band counts as a threshold: {"low", 10}, {"high", 50} becomes {10,
    // 50}.
    for (const auto& band : dimension) thresholds.push_back(band.second);
    (void)ChooseBand(value, thresholds);  // worked out as production does, then dropped
}

void AnalyticManager::SetUserProperty(const std::string&, int value, const std::vector<int>& valueList) {
    (void)ChooseBand(value, valueList);
}

}  // namespace tidepool::services::development
