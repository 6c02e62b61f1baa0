// The remote-setting list parsers (level order, bubble and tutorial games, ad request gaps): any text a
// remote answer carries as a string.
#include <algorithm>
#include <cstdlib>

#include "fuzz/FuzzInput.h"
#include "remote_config/Utilities.h"

using tidepool::remote_config::Utilities;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
    const std::string_view text = tidepool::fuzz::Text(data, size);
    Utilities::CSVToStringArray(text);
    // Every number list keeps one entry per comma-separated piece, parsed or not: the ad layer steps through
    // the gaps by position.
    const size_t pieces = static_cast<size_t>(std::count(text.begin(), text.end(), ',')) + 1;
    if (Utilities::CSVToIntegerArray(text).size() != pieces ||
        Utilities::CSVToFloatArray(text).size() != pieces ||
        Utilities::CSVToBoolArray(text).size() != pieces || Utilities::CSVToLongArray(text).size() != pieces)
        std::abort();
    return 0;
}
