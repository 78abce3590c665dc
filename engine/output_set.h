// The report, plot-data and run-notes files of a run, replaced as one set:
// the three files of a project always come from one run, and a run that
// cannot finish all three leaves the previous three as they were.
//
// Each output is written to a temporary file beside its target
// ("<target>.part-<process id>-<number>"). When all three are complete they
// are put in place by this protocol:
//
//  1. A commit record is written under a temporary name beside the report,
//     locked with flock, and linked to its name "<report>.commit"; the link
//     fails if a record is there already. The record names each target, its
//     temporary, and the temporary's device and inode.
//  2. The three temporaries are put in their targets' places (replaceFile).
//  3. The record is removed; its lock ends when its descriptor is closed.
//
// A record is locked for as long as its writer runs, so a record whose lock
// can be taken was left by a run that was killed between steps 1 and 3.
// Before it writes anything, a run finishes such a record: each target that
// does not yet hold its recorded file gets it, and the record goes. The
// device and inode tell which file is which whatever names they carry at the
// moment of the kill (replaceFile swaps the new file with the old one, which
// then lies under the temporary name until it is removed). Then the run
// removes the temporaries of its four files whose writers have ended.
//
// So after the next run of a project, a run killed at any point has left
// either its old set (killed before step 1) or its new one, and no
// temporaries. A record of a live run is left to that run: a run that must
// commit while another holds the record reports a file error. A file in the
// record's place that is no commit record is never touched: the run
// reports it and writes nothing. The files are not synced to the disk: the
// protocol holds when the process is killed, not when the machine loses
// power.
#pragma once

#include "truvex/engine.h"

#include "text_output.h"

#include <array>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace truvex {

// The text of a commit record naming `files`: "TRUVEX OUTPUT SET 1", then
// each file's target, temporary, device and inode, then "END", every field
// ended by a NUL character.
std::string commitRecordText(const std::vector<FinishedFile>& files);

class OutputSet {
public:
    explicit OutputSet(const RunRequest& request);
    ~OutputSet();
    OutputSet(const OutputSet&) = delete;
    OutputSet& operator=(const OutputSet&) = delete;

    // Refuses outputs without a name, in the project's place or in each
    // other's, finishes a record left by a killed run, clears the dead
    // runs' temporaries and opens the three outputs. The message of a
    // failure, or nothing; after a failure nothing has been written.
    std::optional<std::string> open();

    // Puts the three outputs in place together. The message of a failure,
    // or nothing. When an output could not be written whole the previous
    // set stays as it was.
    std::optional<std::string> commit();

    TextOutput& report() { return outputs_[0].file; }
    TextOutput& plot() { return outputs_[1].file; }
    TextOutput& notes() { return outputs_[2].file; }

    // The name of the commit record of outputs with this report.
    static std::filesystem::path recordFor(const std::filesystem::path& reportFile);

private:
    struct Output {
        TextOutput file;
        std::filesystem::path path;
        const char* what;   // "THE REPORT FILE", ...
    };

    std::optional<std::string> namingProblem() const;
    std::optional<std::string> lockAndLinkRecord(int& recordFd);
    void removeFinished();

    std::filesystem::path project_;
    std::filesystem::path record_;
    std::array<Output, 3> outputs_;
    std::vector<FinishedFile> finished_;   // temporaries written and closed, not yet in place
};

}  // namespace truvex
