// The report, plot-data and run-notes files of a run, replaced as one set:
// the three files of a project always come from one run, and a run that
// cannot finish all three leaves the previous three as they were.
//
// Each output is written to a temporary file beside its target
// ("<target>.part-<process id>-<number>"). A run holds a commit record,
// "<report>.commit" beside the report, from before its first temporary
// until its outputs are in place:
//
//  1. open(): the record is created (only if none is there), locked with
//     flock, and given its heading "TRUVEX OUTPUT SET 1".
//  2. commit(), once all three temporaries are complete: the record is
//     completed with each target, its temporary, the temporary's device and
//     inode, and "END".
//  3. The three temporaries are put in their targets' places (replaceFile).
//  4. The record is removed and its lock released. A run that ends without
//     committing removes its temporaries and its record instead.
//
// A record stays locked for as long as its run goes on, so a record whose
// lock can be taken was left by a run that was killed. A run that finds one
// finishes it before it writes anything: a complete record (killed in step
// 3 or 4) gives each target that does not yet hold its recorded file that
// file; a record cut short (killed in step 1 or 2) means nothing was
// replaced. The device and inode tell which file is which whatever names
// they carry at the moment of the kill (replaceFile swaps the new file with
// the old one, which then lies under the temporary name until it is
// removed). Then the run removes the temporaries of ended writers beside
// the targets, and the record. Only then are folders read for leftovers, so
// ordinary runs list no folder.
//
// So after the next run of a project, a run killed at any point has left
// either its old set or its new one, and no temporaries. One run at a time
// writes a project's outputs: a run that finds the record of a live run
// reports a file error and writes nothing. A file in the record's place
// that is no commit record is never touched: the run reports it and writes
// nothing. The record needs no hard links, so this works on any local file
// system. Nothing is synced to the disk: the protocol holds when the
// process is killed, not when the machine loses power.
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
    // other's, finishes a record left by a killed run (and clears its
    // temporaries), takes the record and opens the three outputs. The
    // message of a failure, or nothing; after a failure no output has been
    // written.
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
    std::optional<std::string> claimRecord();
    void releaseRecord();
    void removeFinished();

    std::filesystem::path project_;
    std::filesystem::path record_;
    std::array<Output, 3> outputs_;
    std::vector<FinishedFile> finished_;   // temporaries written and closed, not yet in place
    int recordFd_ = -1;                    // the commit record, locked, while this run holds it
};

}  // namespace truvex
