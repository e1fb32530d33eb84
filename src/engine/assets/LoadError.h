#pragma once

#include <stdexcept>
#include <string>

namespace escort {

// A scene or template file that cannot be loaded. The message names the file, the object path
// and the field, as far as they are known: "scenes/runner.json: Hero: MyHero.speedHero: ...".
class LoadError : public std::runtime_error {
public:
    LoadError(std::string file, std::string objectPath, std::string field, const std::string& message);
    const std::string& file() const noexcept { return file_; }
    const std::string& objectPath() const noexcept { return objectPath_; }
    const std::string& field() const noexcept { return field_; }
    const std::string& reason() const noexcept { return reason_; }

private:
    std::string file_, objectPath_, field_, reason_;
};

}  // namespace escort
