#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tidepool::remote_config {

// List parsers for remote values, and directory helpers.
class Utilities {
public:
    Utilities() = delete;

    // The separator of quoted-item lists: quote, comma, quote.
    inline static const std::vector<std::string> STRINGSEPERATOR = {"\",\""};

    // "\"Ea\",\"Ka\"" gives {"Ea", "Ka"}: every leading and trailing double quote is removed, then the text
    // is split at each quote-comma-quote, keeping empty entries.
    static std::vector<std::string> CSVToStringArray(std::string_view commaSeparatedValues);

    // Split at every comma; each piece is parsed on its own, independent of the device's language
    // (surrounding blanks and a sign allowed; booleans "True"/"False" in any letter case; floats finite
    // only). A piece that does not parse leaves 0 (or false) in its place and logs
    // "[CSVToIntegerArray] Comma Separated Values are not in a valid format!" (with the parser's own name) as
    // an exception; the other pieces are still read.
    static std::vector<int> CSVToIntegerArray(std::string_view commaSeparatedValues);
    static std::vector<float> CSVToFloatArray(std::string_view commaSeparatedValues);
    static std::vector<bool> CSVToBoolArray(std::string_view commaSeparatedValues);
    static std::vector<std::int64_t> CSVToLongArray(std::string_view commaSeparatedValues);

    // Creates every directory of the path that does not exist yet. Returns false (and logs) when one cannot
    // be made. A relative path is created under the current directory.
    static bool CreatePathDirectories(std::string_view targetPath);
    // The same for the folders of a file path: the last piece (the file name) is left out.
    static bool CreatePathDirectoriesOfFilePath(std::string_view targetPath);
};

}  // namespace tidepool::remote_config
