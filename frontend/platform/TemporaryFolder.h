// A fresh folder of one's own in the system's temporary folder, for the
// scratch files of one analysis (the engine's hand-off and working files,
// a conversion's intermediate files), so that work going on at the same
// time never shares them.
//
// The folder is "truvex-run-PID-XXXXXX": it is removed with everything in
// it when its owner ends however it ends, and when a process is killed
// instead, a later one clears its folders away by the process in the name.
#pragma once

#include <filesystem>
#include <stdexcept>

namespace truvex {

// No temporary folder can be made; the message says where and why.
class ETemporaryFolderError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class TTemporaryFolder {
public:
    // Creates the folder, empty and for this user only; raises
    // ETemporaryFolderError when it cannot.
    TTemporaryFolder();
    // Removes the folder and everything in it.
    ~TTemporaryFolder();
    TTemporaryFolder(const TTemporaryFolder&) = delete;
    TTemporaryFolder& operator=(const TTemporaryFolder&) = delete;

    const std::filesystem::path& Path() const { return path_; }

    // Removes the temporary folders of processes no longer alive from the
    // system's temporary folder; those of live processes, links and what
    // belongs to other users stay.
    static void RemoveStale();

private:
    std::filesystem::path path_;
};

}  // namespace truvex
