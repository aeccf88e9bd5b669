#pragma once

#include <string>

// Puts new content in a file's place whole and for good: until the call
// returns true the path keeps its old content (or stays absent), and once it
// has returned true the new content and its name are on the disk, so neither
// a crash of the game nor a power cut can leave a part of either. A symbolic
// link at the path is followed, so the link stays and the file it names is
// replaced, keeping its permissions and, where the system allows, its owner
// and group.
//
// The content goes to a hidden temporary file beside the target first, named
// "." + target name + "." + a per-process number + TEMPORARY_SUFFIX; of a
// target name too long to leave room for the rest within the longest name
// the folder holds, only the start is kept. A save killed half-way can leave
// one such file behind; it never ends in ".txt", so the load dialog never
// offers it as a city, and the next save of the same target removes it.
namespace file_replacement {

inline constexpr char const* TEMPORARY_SUFFIX = ".quillmere-save";

// What a replacement came to, with the system's error number (errno) of the
// step that failed, so that the player can be told why in the system's words.
struct Result {
    enum Outcome {
        REPLACED,      // the new content and its name are on the disk
        UNCHANGED,     // nothing was put in place: the path holds what it held
        NOT_SYNCED,    // the path holds the new content whole, but the folder
                       // could not be synced, so a power cut may undo the rename
    };
    Outcome outcome = REPLACED;
    int error = 0;  // 0 when REPLACED

    bool is_replaced() const { return outcome == REPLACED; }
};

// UNCHANGED when the content could not be written, synced or put in place
// completely; the old file, or its absence, then stays as it was.
Result replace(std::string const& path, std::string const& content);

} // namespace file_replacement
