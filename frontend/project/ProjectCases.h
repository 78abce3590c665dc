// A project file held in memory with every case it has, for changing its
// values by name and writing its text without touching a file: one project
// object with its own tables for each stage of a staged project, or one for
// a project of one stage (its long-term case included). The desktop
// program keeps a staged project's other stages in stage files instead.
#pragma once

#include "ProgramData.h"
#include "ProjectParameters.h"

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace truvex {

class TProjectCases {
public:
    TProjectCases() = default;
    TProjectCases(const TProjectCases&) = delete;
    TProjectCases& operator=(const TProjectCases&) = delete;

    // Reads a project file's text, every stage of a staged one; `fileName`
    // names it in messages. A reading error raises EInOutError with the
    // reader's message (a later stage's named).
    void Read(const std::string& fileName, const std::string& content, FileLayout layout);

    int StageCount() const { return static_cast<int>(stagesRead_); }
    // Stage 1 to StageCount(); a project of one stage has stage 1 only.
    TProgramData& Stage(int stage) { return *stages_[static_cast<std::size_t>(stage - 1)]->project; }
    const TProgramData& Stage(int stage) const { return *stages_[static_cast<std::size_t>(stage - 1)]->project; }

    // Whether some stage has the value.
    bool Has(const TParameterRef& ref) const;
    // Sets the value in every stage that has it. EParameterError when none
    // has it or the value is beyond its range.
    void Set(const TParameterRef& ref, long double value);
    // The first stage's problem with the limits that depend on the model
    // (ModelLimitProblem); empty when there is none.
    std::string ModelLimitProblem(const TParameterRef& ref) const;

    // Keeps the increment count and every node number of every stage, and
    // puts them back: a changed increment count moves nodes by where they
    // are, so a project changed again and again needs them back first.
    void KeepNodes();
    void RestoreNodes();

    // The project file's text as the project library writes it: the joined
    // stage files of a staged project. Switched-off tables are emptied on
    // the way, as a save empties them.
    std::string Text();

private:
    struct StageData {
        explicit StageData(std::unique_ptr<TInputTables> stageTables) : tables(std::move(stageTables)) {}
        std::unique_ptr<TInputTables> tables;
        std::optional<TProgramData> project;
    };
    // A fresh project object on stage `index`'s tables, made when first needed.
    TProgramData& FreshProject(std::size_t index);

    std::vector<std::unique_ptr<StageData>> stages_;
    std::size_t stagesRead_ = 0;
    struct KeptValue {
        int stage;
        TParameterRef ref;
        long double value;
    };
    std::vector<KeptValue> keptNodes_;   // the increment count of each stage first
};

}  // namespace truvex
