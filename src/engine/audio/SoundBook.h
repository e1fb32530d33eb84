#pragma once

#include <cstddef>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/assets/LoadError.h"
#include "engine/audio/SoundRecipe.h"

namespace escort {

// The sound recipes of an assets folder, sounds/NAME.json each, read when first named and kept.
// Each has an index, in the order they were read, that stays for the book's life.
class SoundBook {
public:
    explicit SoundBook(std::filesystem::path folder) : folder_(std::move(folder)) { }

    // The recipe of that name. Throws LoadError naming the file and the field.
    const SoundRecipe& get(std::string_view name);
    // Only what has been read already; null otherwise.
    const SoundRecipe* find(std::string_view name) const noexcept;
    // Reads every recipe file of the folder; returns the errors of those that cannot be read.
    std::vector<LoadError> readAll();

    std::size_t size() const noexcept { return recipes_.size(); }
    const SoundRecipe& at(std::size_t index) const { return *recipes_.at(index); }
    const std::filesystem::path& folder() const noexcept { return folder_; }

    // How a recipe's file is named in messages: "sounds/coin.json".
    static std::string displayName(std::string_view name);

private:
    std::filesystem::path folder_;
    std::vector<std::unique_ptr<SoundRecipe>> recipes_;
    std::map<std::string, std::size_t, std::less<>> byName_;
};

}  // namespace escort
