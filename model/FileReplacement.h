#pragma once

#include <string>

// Puts new content in a file's place whole and for good: until the call
// returns true the path keeps its old content (or stays absent), and once it
// has returned true the new content and its name are on the disk, so neither
// a crash of the game nor a power cut can leave a part of either. A symbolic
// link at the path is followed, so the link stays and the file it names is
// replaced, keeping its permissions.
//
// The content goes to a hidden temporary file beside the target first, named
// "." + target name + "." + a per-process number + TEMPORARY_SUFFIX. A save
// killed half-way can leave one such file behind; it never ends in ".txt", so
// the load dialog never offers it as a city, and the next save of the same
// target removes it.
namespace file_replacement {

inline constexpr char const* TEMPORARY_SUFFIX = ".quillmere-save";

// False when the content could not be written, synced or put in place
// completely. Before the new content is in place that leaves the old file as
// it was; only a failure to sync the folder after the rename leaves the new,
// complete file at the path without the promise that it survives a power cut.
bool replace(std::string const& path, std::string const& content);

} // namespace file_replacement
