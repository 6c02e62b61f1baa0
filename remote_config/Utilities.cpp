/*
 * Turns comma separated text into typed vectors and creates missing directories. The number and
 * boolean parsers share one path: ParseList cuts the text with Split, passes each piece to
 * ParseNumber or ParseBool and stores a default where that fails, so positions in the result match
 * positions in the text. The directory helpers cut a path with the same Split and let CreateEach
 * build it from the top down.
 */
#include "remote_config/Utilities.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <filesystem>
#include <system_error>

#include "engine/log/Log.h"

namespace tidepool::remote_config {
namespace {

// The pieces are views into text, so its buffer must outlive them. There is at least one piece: ""
// gives one empty piece and "a,,b" gives "a", "", "b". The separator must not be empty, or the
// loop would never advance.
std::vector<std::string_view> Split(std::string_view text, std::string_view separator) {
    std::vector<std::string_view> pieces;
    for (;;) {
        const size_t at = text.find(separator);
        pieces.push_back(text.substr(0, at));
        if (at == std::string_view::npos) return pieces;
        text.remove_prefix(at + separator.size());
    }
}

std::string_view TrimBlanks(std::string_view text) {
    constexpr std::string_view kBlanks = " \t\r\n\v\f";
    const size_t first = text.find_first_not_of(kBlanks);
    // For text of blanks alone, substr(npos) below would throw.
    if (first == std::string_view::npos) return {};
    return text.substr(first, text.find_last_not_of(kBlanks) - first + 1);
}

template <class T>
bool ParseNumber(std::string_view piece, T& out) {
    piece = TrimBlanks(piece);
    // A leading '+' is a valid sign in the number format; from_chars takes only '-'.
    if (piece.starts_with('+') && !piece.starts_with("+-")) piece.remove_prefix(1);
    if (piece.empty()) return false;
    T value{};
    const auto [end, ec] = std::from_chars(piece.data(), piece.data() + piece.size(), value);
    // from_chars stops at the first character it cannot use, so "12x" parses as 12 with end on the
    // x; the end test rejects it. Overflow arrives through ec.
    if (ec != std::errc() || end != piece.data() + piece.size()) return false;
    // from_chars reads "inf" and "nan" as valid floats, so they are turned away here.
    if constexpr (std::is_floating_point_v<T>) {
        if (!std::isfinite(value)) return false;
    }
    out = value;
    return true;
}

bool ParseBool(std::string_view piece, bool& out) {
    piece = TrimBlanks(piece);
    // Lowers the piece but not the word, so words must be given in lower case.
    auto equals = [piece](std::string_view word) {
        if (piece.size() != word.size()) return false;
        for (size_t i = 0; i < word.size(); ++i)
            if (std::tolower(static_cast<unsigned char>(piece[i])) != word[i]) return false;
        return true;
    };
    if (equals("true")) return out = true, true;
    if (equals("false")) return out = false, true;
    return false;
}

// "1,x,3" gives {1, 0, 3} and one log entry. Empty text is one unparsable piece, so it gives one
// default value, not an empty list.
template <class T, class Parse>
std::vector<T> ParseList(std::string_view text, std::string_view parserName, Parse parse) {
    std::vector<T> values;
    for (const std::string_view piece : Split(text, ",")) {
        T value{};
        if (!parse(piece, value)) {
            engine::Log::Exception("[" + std::string(parserName) +
                                   "] Comma Separated Values are not in a valid format!");
            value = T{};
        }
        values.push_back(value);
    }
    return values;
}

bool CreateEach(const std::vector<std::string_view>& pieces, bool absolute) {
    std::filesystem::path path = absolute ? std::filesystem::path("/") : std::filesystem::path();
    for (const std::string_view piece : pieces) {
        if (piece.empty()) continue;  // "a//b" or a leading "/"
        path /= piece;
        std::error_code error;
        if (std::filesystem::is_directory(path, error)) continue;
        // create_directory also returns false without an error when the directory appeared since
        // the check above, so both results are tested. Directories made before a failure stay.
        if (!std::filesystem::create_directory(path, error) && error) {
            engine::Log::Error("Utilities - cannot create the directory " + path.string() + ": " +
                               error.message());
            return false;
        }
    }
    return true;
}

}  // namespace

std::vector<std::string> Utilities::CSVToStringArray(std::string_view commaSeparatedValues) {
    const size_t first = commaSeparatedValues.find_first_not_of('"');
    // Text that is empty or all quotes becomes "", which yields one empty string.
    const std::string_view unquoted =
        first == std::string_view::npos
            ? std::string_view()
            : commaSeparatedValues.substr(first, commaSeparatedValues.find_last_not_of('"') - first + 1);
    std::vector<std::string> items;
    for (const std::string_view piece : Split(unquoted, STRINGSEPERATOR.front())) items.emplace_back(piece);
    return items;
}

std::vector<int> Utilities::CSVToIntegerArray(std::string_view commaSeparatedValues) {
    return ParseList<int>(commaSeparatedValues, "CSVToIntegerArray", ParseNumber<int>);
}

std::vector<float> Utilities::CSVToFloatArray(std::string_view commaSeparatedValues) {
    return ParseList<float>(commaSeparatedValues, "CSVToFloatArray", ParseNumber<float>);
}

std::vector<bool> Utilities::CSVToBoolArray(std::string_view commaSeparatedValues) {
    return ParseList<bool>(commaSeparatedValues, "CSVToBoolArray", ParseBool);
}

std::vector<std::int64_t> Utilities::CSVToLongArray(std::string_view commaSeparatedValues) {
    return ParseList<std::int64_t>(commaSeparatedValues, "CSVToLongArray", ParseNumber<std::int64_t>);
}

bool Utilities::CreatePathDirectories(std::string_view targetPath) {
    return CreateEach(Split(targetPath, "/"), targetPath.starts_with('/'));
}

bool Utilities::CreatePathDirectoriesOfFilePath(std::string_view targetPath) {
    std::vector<std::string_view> pieces = Split(targetPath, "/");
    // Split returns at least one piece, so there is one to pop. "f.txt" leaves none, and
    // CreateEach then returns true.
    pieces.pop_back();
    return CreateEach(pieces, targetPath.starts_with('/'));
}

}  // namespace tidepool::remote_config
