#pragma once
// Where the pictures named inside model and scene files are found: the file name after the
// last '/' of the stored path (the whole path when it has none) under this folder.
#include <string>
#include <string_view>

inline constexpr std::string_view kTextureFolder = "Assets/Images/Textures/";

inline std::string TextureFilePath(std::string_view storedPath)
{
    const size_t slash = storedPath.rfind('/');
    const std::string_view name = slash == std::string_view::npos ? storedPath : storedPath.substr(slash + 1);
    return std::string(kTextureFolder) + std::string(name);
}
