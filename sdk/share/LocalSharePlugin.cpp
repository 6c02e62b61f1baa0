/*
 * Stands in for the native share call: CallStatic validates the class, method and argument count,
 * stores the picture through SavePicture, counts the share and journals it. A rejected call is
 * journaled with its reason and neither saves a picture nor raises the count. The count also
 * numbers the picture files, so saving has to happen before it is raised.
 */
#include "sdk/share/LocalSharePlugin.h"

#include <fstream>
#include <map>

#include "engine/core/World.h"
#include "sdk/common/Base64.h"
#include "sdk/common/Png.h"

namespace tidepool::sdk {
namespace {
// Argument count of each static method, the activity included.
const std::map<std::string, size_t>& Methods() {
    static const std::map<std::string, size_t> methods{
        {"ShareWithChooser", 5}, {"ShareWithoutChooser", 6}, {"NativeShare", 4}};
    return methods;
}
}  // namespace

// The environment is kept by reference and must outlive the plug-in.
LocalSharePlugin::LocalSharePlugin(engine::World& world, const SdkEnvironment& environment)
    : _environment(environment), _journal(environment.JournalPath("share"), world.Time()) {}

void LocalSharePlugin::CallStatic(const std::string& className, const std::string& method,
                                  const std::vector<std::string>& arguments) {
    const auto it = Methods().find(method);
    std::string rejected;
    if (className != kClassName)
        rejected = "unknown class";
    else if (it == Methods().end())
        rejected = "unknown method";
    else if (arguments.size() != it->second)
        rejected = "wrong argument count";
    if (!rejected.empty()) {
        _journal.Write("CallStatic", [&] {
            return Journal::Fields{{"className", className}, {"method", method}, {"rejected", rejected}};
        });
        return;
    }
    // Every accepted method takes at least 4 arguments, so indices 0 to 3 exist from here on. An
    // empty picture argument is a share without a picture.
    const std::string picture = arguments[1].empty() ? std::string() : SavePicture(arguments[1]);
    ++_shares;
    _journal.Write("CallStatic", [&] {
        Journal::Fields fields = {{"method", method},
                                  {"activity", arguments[0]},
                                  {"message", arguments[2]},
                                  {"chooseText", arguments[3]}};
        if (arguments.size() > 4) fields["targetPackage"] = arguments[4];
        if (arguments.size() > 5) fields["targetActivity"] = arguments[5];
        fields["picture"] = picture;
        return fields;
    });
}

// Returns the file path, or a marker in angle brackets that goes into the journal in its place.
std::string LocalSharePlugin::SavePicture(const std::string& base64) {
    const auto bytes = Base64Decode(base64);
    if (!bytes || !HasPngSignature(*bytes)) return "<not a PNG>";
    if (_environment.dataFolder.empty()) return "<not kept>";
    const auto folder = _environment.SdkFolder() / "shares";
    std::error_code error;
    // The error is not inspected: without the folder the stream fails to open and the result is
    // "<not kept>".
    std::filesystem::create_directories(folder, error);
    // The first share gives share_1.png. Shares without a picture also use up a number, and a file
    // of the same name is overwritten.
    const auto file = folder / ("share_" + std::to_string(_shares + 1) + ".png");
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes->data()), static_cast<std::streamsize>(bytes->size()));
    return out ? file.string() : "<not kept>";
}

}  // namespace tidepool::sdk
