#include "sdk/common/Journal.h"

#include <system_error>

#include "engine/core/FrameTime.h"
#include "engine/log/Log.h"

namespace tidepool::sdk {

Journal::Journal(std::filesystem::path file, const engine::FrameTime& time)
    : _file(std::move(file)), _time(time) {}

void Journal::Append(std::string_view call, Fields fields) {
    Fields line = Fields::object();
    line["t"] = _time.RealtimeExact();
    line["call"] = call;
    if (fields.is_object())
        for (auto& [key, value] : fields.items()) line[key] = std::move(value);
    // Replace rather than throw on bad UTF-8: a journal must never take the game down.
    const std::string text = line.dump(-1, ' ', false, Fields::error_handler_t::replace);
    // Opened at the first line, so a stand-in that is never called leaves no file behind.
    if (!_out.is_open()) {
        std::error_code error;
        std::filesystem::create_directories(_file.parent_path(), error);
        _out.open(_file, std::ios::app);
        if (!_out) {
            engine::Log::Warning("SDK journal could not be opened: " + _file.string());
            _file.clear();
            return;
        }
    }
    _out << text << '\n';
    _out.flush();
}

std::vector<nlohmann::ordered_json> Journal::ReadLines(const std::filesystem::path& file) {
    std::vector<nlohmann::ordered_json> lines;
    std::ifstream in(file);
    std::string text;
    while (std::getline(in, text)) {
        auto parsed = nlohmann::ordered_json::parse(text, nullptr, false);
        if (!parsed.is_discarded()) lines.push_back(std::move(parsed));
    }
    return lines;
}

}  // namespace tidepool::sdk
